#pragma once

#include <string_view>

namespace purso {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF), as ICU defines it.
bool isValidUtf8(std::string_view bytes);

}  // namespace purso
