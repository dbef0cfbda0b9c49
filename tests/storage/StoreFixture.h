#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "model/DateFunctions.h"
#include "storage/SqliteStore.h"
#include "support/ManualQueue.h"
#include "support/TempFolder.h"

namespace purso::testing {

inline TimeStamp at(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    return *makeTimeStamp(y, mo, d, h, mi, s);
}

// A real store file in a temporary folder, with background work run when the test drains it.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }

    void reopen() {
        store.reset();
        auto opened = SqliteStore::open(folder / "newPurso.sqlite", queue);
        ASSERT_TRUE(opened) << opened.error().message;
        store = std::move(*opened);
    }

    // The value of a result that must succeed; safe to loop over, unlike value() of a temporary.
    template <class T>
    static T ok(StorageResult<T> result) {
        EXPECT_TRUE(result);
        return result ? std::move(*result) : T{};
    }

    Category category(const std::string& name) {
        if (auto existing = findCategory(name)) return *existing;
        EXPECT_TRUE(store->createCategory(name));
        return *findCategory(name);
    }

    std::optional<Category> findCategory(const std::string& name) {
        for (auto& c : ok(store->categories()))
            if (c.data.name == name) return c;
        return std::nullopt;
    }

    Subcategory subcategory(const Category& owner, const std::string& name) {
        for (auto& s : ok(store->subcategories(owner.id)))
            if (s.data.name == name) return s;
        EXPECT_TRUE(store->createSubcategory(name, owner.id));
        for (auto& s : ok(store->subcategories(owner.id)))
            if (s.data.name == name) return s;
        throw std::runtime_error("subcategory not created");
    }

    void add(double amount, const Category& c, TimeStamp date, std::optional<std::string> note = std::nullopt,
             std::optional<Subcategory> sub = std::nullopt) {
        ASSERT_TRUE(store->addRecord({amount, c, sub, note, date}));
    }

    // Every entry, newest first, through the cached query path.
    std::vector<Record> all() {
        std::optional<StorageResult<RecordArray>> result;
        store->fetchRecords({}, [&](StorageResult<RecordArray> r) { result = std::move(r); });
        queue.drain();
        EXPECT_TRUE(result && *result);
        return result && *result ? ***result : std::vector<Record>{};
    }

    TempFolder folder;
    ManualQueue queue;
    std::unique_ptr<SqliteStore> store;
};

}  // namespace purso::testing
