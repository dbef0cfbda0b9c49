#pragma once

#include <optional>

#include "kit/Coordinator.h"
#include "model/Category.h"
#include "storage/StorageServices.h"

// Choosing a category from the list, with search and (for most purposes) adding one.
namespace purso::CategoryPickingFlow {

// Why a category is picked.
enum class Purpose { recordCategory, batchChangePredicateCategory, batchChangeNewCategory };

struct Input {
    Purpose purpose = Purpose::recordCategory;
    std::optional<Category> selectedCategory;
};

// categories, categoriesMatching
class DataSource : public virtual CategoryGetter {};

// createCategory
class ActionDelegate : public virtual CategoryCreater {};

class Delegate {
public:
    virtual ~Delegate() = default;
    // The parent takes the category, closes the list and drops the flow.
    virtual void didPickCategory(const Category& category, Purpose purpose, Coordinator& flow) = 0;
    // The list left the stack without a pick; the parent drops the flow.
    virtual void categoryPickingFinished(Coordinator& flow) = 0;
};

}  // namespace purso::CategoryPickingFlow
