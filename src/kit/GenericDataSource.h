#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/TableDataSource.h"

namespace purso {

// The table model of most screens: sections of items and a configurator that turns an item
// into a cell. Screens specialise it with the few fields of their own.
template <class Item>
class GenericDataSource : public TableDataSource {
public:
    struct Section {
        std::optional<std::string> title;
        std::vector<Item> items;
    };

    using CellConfigurator = std::function<Cell(const Item&)>;

    GenericDataSource() = default;
    GenericDataSource(std::vector<Section> sections, CellConfigurator cellConfigurator)
        : sections(std::move(sections)), cellConfigurator(std::move(cellConfigurator)) {}

    std::vector<Section> sections;
    CellConfigurator cellConfigurator;

    // The item at a row; nothing when the index names no row.
    std::optional<Item> item(IndexPath indexPath) const {
        if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections.size())) return std::nullopt;
        const auto& items = sections[static_cast<std::size_t>(indexPath.section)].items;
        if (indexPath.row < 0 || indexPath.row >= static_cast<int>(items.size())) return std::nullopt;
        return items[static_cast<std::size_t>(indexPath.row)];
    }

    int numberOfSections() const override { return static_cast<int>(sections.size()); }

    int numberOfRows(int section) const override {
        if (section < 0 || section >= static_cast<int>(sections.size())) return 0;
        return static_cast<int>(sections[static_cast<std::size_t>(section)].items.size());
    }

    std::optional<std::string> titleForHeader(int section) const override {
        if (section < 0 || section >= static_cast<int>(sections.size())) return std::nullopt;
        return sections[static_cast<std::size_t>(section)].title;
    }

    Cell cell(IndexPath indexPath) const override {
        auto found = item(indexPath);
        if (!found || !cellConfigurator) return Cell{};
        return cellConfigurator(*found);
    }
};

}  // namespace purso
