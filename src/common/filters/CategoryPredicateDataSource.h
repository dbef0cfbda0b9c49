#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/GenericDataSource.h"
#include "model/Category.h"
#include "model/CheckableItem.h"

namespace purso {

// The category filter's untitled section: every category by name, checked when it is in the
// filter. The rows are always rebuilt from the pair read last: all categories and the saved
// names (nothing: every category checked). Saved names that are no category any more (renamed or
// deleted since) follow in a second section of one row that cannot be chosen: "No longer in the
// journal: Food, Taxi".
class CategoryPredicateDataSource final : public GenericDataSource<CheckableItem<Category>> {
public:
    using Names = std::optional<std::vector<std::string>>;

    CategoryPredicateDataSource();

    std::optional<std::pair<std::vector<Category>, Names>> categoriesAndPredicate;

    // Keeps the pair and rebuilds the rows from it.
    void update(std::vector<Category> categories, Names names);
    // Keeps the categories, takes new names and rebuilds the rows.
    void update(Names names);

    // The categories of the pair, in order; empty before the first update.
    const std::vector<Category>& categories() const;
    const Names& names() const;
    // The saved names that are no category of the pair, once each, in their saved order.
    const std::vector<std::string>& missingNames() const { return missing_; }

    int numberOfSections() const override;
    int numberOfRows(int section) const override;
    std::optional<std::string> titleForHeader(int section) const override;
    Cell cell(IndexPath indexPath) const override;

private:
    // The section after the categories, when there are missing names.
    bool isMissingSection(int section) const;

    std::vector<std::string> missing_;
};

}  // namespace purso
