#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/GenericDataSource.h"
#include "model/Category.h"
#include "model/CheckableItem.h"

namespace purso {

// The category filter's one untitled section: every category by name, checked when it is in the
// filter. The rows are always rebuilt from the pair read last: all categories and the saved
// names (nothing: every category checked).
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
};

}  // namespace purso
