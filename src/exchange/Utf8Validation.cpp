#include "exchange/Utf8Validation.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

namespace purso {

bool isValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int64_t>(bytes.size());
    std::int64_t i = 0;
    while (i < length) {
        // Exchange files are mostly ASCII: skip eight such bytes at a time.
        if (i + 8 <= length) {
            std::uint64_t block;
            std::memcpy(&block, s + i, sizeof block);
            if ((block & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace purso
