#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Category.h"
#include "settings/SettingsStorage.h"
#include "storage/StorageServices.h"

// The category filter of the report or the export: which categories they cover, stored as the
// categories' names. No stored names, or an empty list, means all categories.
namespace purso::CategoryPredicateScreen {

// Whose filter the screen changes (the batch changes have none).
enum class Purpose { report, export_ };

struct Input {
    Purpose purpose = Purpose::report;
};

// The settings purpose under whose key the filter is stored.
constexpr purso::Purpose settingsPurpose(Purpose purpose) {
    return purpose == Purpose::report ? purso::Purpose::report : purso::Purpose::export_;
}

class DataSource {
public:
    virtual ~DataSource() = default;
    // Every category, by name (localized, ignoring case).
    virtual StorageResult<std::vector<Category>> categories() = 0;
    // The stored names of the purpose's filter; nothing when none are stored or the list is empty.
    virtual std::optional<std::vector<std::string>> savedCategoryNames(Purpose purpose) const = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    // The filter changed: the flow has these names stored under the purpose (nothing removes the
    // filter); the export also takes them for its screen.
    virtual void categoryNamesChosen(const std::optional<std::vector<std::string>>& names,
                                     Purpose purpose) = 0;
    // The done button: the flow closes the screen.
    virtual void categoryPredicateDone() = 0;
};

}  // namespace purso::CategoryPredicateScreen
