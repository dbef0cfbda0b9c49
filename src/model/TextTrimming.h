#pragma once

#include <string>
#include <string_view>

namespace purso {

// The text without white space and line breaks at either end, Unicode spaces included (no-break
// spaces, the typographic spaces, line and paragraph separators). Search fields and name input
// use it to tell an empty entry from a real one.
std::string_view trimmedWhitespace(std::string_view text);

}  // namespace purso
