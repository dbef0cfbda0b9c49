#pragma once

#include <string>
#include <vector>

#include "kit/TableViewController.h"

namespace purso::testing {

// The row titles of a table, section by section.
inline std::vector<std::vector<std::string>> rowTitlesBySection(const TableViewController& table) {
    std::vector<std::vector<std::string>> out;
    const auto* source = table.tableDataSource();
    for (int s = 0; source && s < source->numberOfSections(); ++s) {
        out.emplace_back();
        for (int r = 0; r < source->numberOfRows(s); ++r) out.back().push_back(source->cell({s, r}).title);
    }
    return out;
}

// Every row of a table, as "title | value" per section.
inline std::vector<std::vector<std::string>> rowTexts(const TableViewController& table) {
    std::vector<std::vector<std::string>> out;
    const auto* source = table.tableDataSource();
    for (int s = 0; source && s < source->numberOfSections(); ++s) {
        out.emplace_back();
        for (int r = 0; r < source->numberOfRows(s); ++r) {
            const Cell cell = source->cell({s, r});
            out.back().push_back(cell.title + " | " + cell.valueText.value_or(""));
        }
    }
    return out;
}

}  // namespace purso::testing
