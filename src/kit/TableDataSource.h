#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Cell.h"
#include "kit/IndexPath.h"

namespace purso {

// What a table screen shows: sections with optional header titles and rows as cells. Indices
// out of range answer nothing: no rows, no title, an empty cell.
class TableDataSource : public std::enable_shared_from_this<TableDataSource> {
public:
    virtual ~TableDataSource() = default;
    virtual int numberOfSections() const = 0;
    virtual int numberOfRows(int section) const = 0;
    virtual std::optional<std::string> titleForHeader(int section) const = 0;
    virtual Cell cell(IndexPath indexPath) const = 0;
};

}  // namespace purso
