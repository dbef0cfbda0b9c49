#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "model/DateFunctions.h"
#include "storage/SqliteStore.h"
#include "support/ManualQueue.h"

namespace purso::fuzzing {

namespace fs = std::filesystem;

// A folder of this process under the temporary folder, emptied when made and removed at exit.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::unique_ptr<SqliteStore> openStore(const fs::path& file, testing::ManualQueue& queue) {
    auto opened = SqliteStore::open(file, queue);
    require(opened.has_value(), "the store opens");
    return std::move(*opened);
}

// A small journal: two categories (one with a subcategory), a deleted category, entries on a few
// days of two months, one deleted entry.
inline void fillSampleJournal(SqliteStore& store) {
    auto stamp = [](int y, int mo, int d, int h) { return *makeTimeStamp(y, mo, d, h, 0, 0); };
    require(store.createCategory("Food").has_value(), "a category is made");
    require(store.createCategory("Salary").has_value(), "a category is made");
    require(store.createCategory("Gone").has_value(), "a category is made");
    Category food, salary, gone;
    for (const auto& c : *store.categories()) {
        if (c.data.name == "Food") food = c;
        if (c.data.name == "Salary") salary = c;
        if (c.data.name == "Gone") gone = c;
    }
    require(store.createSubcategory("Bakery", food.id).has_value(), "a subcategory is made");
    const Subcategory bakery = store.subcategories(food.id)->front();
    require(store.addRecord({-12.5, food, bakery, std::string("Croissants"), stamp(2024, 3, 5, 9)}).has_value(),
            "an entry is added");
    require(store.addRecord({-3.2, food, std::nullopt, std::nullopt, stamp(2024, 3, 5, 18)}).has_value(),
            "an entry is added");
    require(store.addRecord({1000, salary, std::nullopt, std::string("March"), stamp(2024, 3, 1, 8)}).has_value(),
            "an entry is added");
    require(store.addRecord({-7, gone, std::nullopt, std::nullopt, stamp(2024, 2, 20, 12)}).has_value(),
            "an entry is added");
    require(store.addRecord({-1, food, std::nullopt, std::string("gone"), stamp(2024, 2, 21, 12)}).has_value(),
            "an entry is added");
    for (const auto& day : *store.dayRecords(store.days(store.months()->back().id)->front().id))
        if (day.data.note == std::string("gone")) require(store.deleteRecord(day.id).has_value(), "deleted");
    require(store.deleteCategory(gone.id).has_value(), "a category is deleted");
}

}  // namespace purso::fuzzing
