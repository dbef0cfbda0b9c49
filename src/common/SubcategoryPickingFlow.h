#pragma once

#include <optional>
#include <string_view>

#include "common/CategoryPickingFlow.h"

// Choosing a subcategory of one category, or choosing to have none.
namespace purso::SubcategoryPickingFlow {

struct Input {
    CategoryPickingFlow::Purpose purpose = CategoryPickingFlow::Purpose::recordCategory;
    Category category;
    std::optional<Subcategory> selectedSubcategory;
};

// subcategories, subcategoriesMatching
class DataSource : public virtual SubcategoryGetter {};

class ActionDelegate {
public:
    virtual ~ActionDelegate() = default;
    virtual StorageDone createSubcategory(std::string_view name, const Identifier<Category>& category) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    // Nothing: the user chose to have no subcategory. The parent closes the list and drops the flow.
    virtual void didPickSubcategory(const std::optional<Subcategory>& subcategory,
                                    CategoryPickingFlow::Purpose purpose, Coordinator& flow) = 0;
    // Only the batch filter's list offers it: only the entries without a subcategory are wanted.
    // The parent closes the list and drops the flow; a parent that never opens that list ends the
    // flow as if nothing was picked.
    virtual void didPickWithoutSubcategory(CategoryPickingFlow::Purpose /*purpose*/, Coordinator& flow) {
        subcategoryPickingFinished(flow);
    }
    virtual void subcategoryPickingFinished(Coordinator& flow) = 0;
};

}  // namespace purso::SubcategoryPickingFlow
