#pragma once

#include <string_view>

// The fixed texts of the exchange file. Files already written depend on them.
namespace purso::ExportImportConstants {

inline constexpr char fieldSeparator = ',';
inline constexpr char lineSeparator = '\n';
// An absent subcategory or note.
inline constexpr std::string_view nullValue = "(null)";
inline constexpr std::string_view dateFormat = "yyyy-MM-dd HH:mm:ss";

// What a name or note may not contain in the file, and what stands for it there. Written in this
// order; read back in reverse, where only the first two can be undone.
inline constexpr char comma = ',';
inline constexpr char commaReplacement = ';';
inline constexpr char doubleQuote = '"';
inline constexpr char doubleQuoteReplacement = '\'';
inline constexpr char lineFeed = '\n';
inline constexpr char lineFeedReplacement = ' ';

}  // namespace purso::ExportImportConstants
