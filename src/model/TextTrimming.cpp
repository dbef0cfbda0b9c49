#include "model/TextTrimming.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace purso {

namespace {

bool isSpaceOrBreak(UChar32 c) {
    return u_isUWhiteSpace(c) || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string_view trimmedWhitespace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isSpaceOrBreak(c)) break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !isSpaceOrBreak(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace purso
