#pragma once

#include <optional>
#include <string_view>

#include "common/CategoryPickingFlow.h"
#include "common/SubcategoryPickingFlow.h"

// Maintaining categories and subcategories: lists, names, deletion with the entries' count.
namespace purso::EditCategoriesFlow {

class DataSource : public virtual CategoryGetter,
                   public virtual SubcategoryGetter,
                   public virtual CategorySubcategoriesCountGetter {
public:
    virtual std::optional<int> categoryRecordsCount(const Identifier<Category>& category) = 0;
    virtual std::optional<int> subcategoryRecordsCount(const Identifier<Subcategory>& subcategory) = 0;
};

class ActionDelegate : public virtual CategoryPickingFlow::ActionDelegate,
                       public virtual SubcategoryPickingFlow::ActionDelegate {
public:
    virtual StorageDone renameCategory(const Identifier<Category>& category, std::string_view name) = 0;
    // The category, its subcategories and all their entries go.
    virtual StorageDone deleteCategory(const Identifier<Category>& category) = 0;
    virtual StorageDone renameSubcategory(const Identifier<Subcategory>& subcategory,
                                          std::string_view name) = 0;
    // The subcategory and all its entries go.
    virtual StorageDone deleteSubcategory(const Identifier<Subcategory>& subcategory) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    // The category list left the stack; the parent drops the flow.
    virtual void editCategoriesFinished(Coordinator& flow) = 0;
};

}  // namespace purso::EditCategoriesFlow
