#pragma once

#include <optional>
#include <string>

#include "model/Record.h"
#include "settings/SettingsStorage.h"
#include "storage/StorageServices.h"

// The entry screen's questions and events.
namespace purso::RecordScreen {

// isQuickInputEnabled, isShakeToClearEnabled, subcategoriesCount
class DataSource : public virtual RecordInputConvenienceSettingsGetter,
                   public virtual CategorySubcategoriesCountGetter {};

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void showCategoryPicking(const std::optional<Category>& selected) = 0;
    virtual void showSubcategoryPicking(const Category& category,
                                        const std::optional<Subcategory>& selected) = 0;
    virtual void showNote(const std::optional<std::string>& note) = 0;
    virtual void showDatePicker(TimeStamp date) = 0;
    // The entry was stored and the overlay has gone.
    virtual void didStoreRecord() = 0;
    // An edit's screen left its stack (the back button) without a save.
    virtual void didLeaveEdit() = 0;
};

}  // namespace purso::RecordScreen
