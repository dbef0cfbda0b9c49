#pragma once

// Filling a real store by names, for the tests that drive the whole application over it.
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "model/DateFunctions.h"
#include "model/Record.h"
#include "storage/SqliteStore.h"

namespace purso::testing {

// The category of that name; throws when there is none.
inline Category categoryNamed(SqliteStore& store, const std::string& name) {
    const auto categories = store.categories();
    if (categories)
        for (const auto& c : *categories)
            if (c.data.name == name) return c;
    throw std::runtime_error("no category " + name);
}

// Adds an entry filed by its category's and subcategory's names; false when the store refuses it.
inline bool addNamed(SqliteStore& store, double amount, const std::string& categoryName,
                     TimeStamp date, std::optional<std::string> note = std::nullopt,
                     std::optional<std::string> subcategoryName = std::nullopt) {
    const Category owner = categoryNamed(store, categoryName);
    std::optional<Subcategory> subcategory;
    if (subcategoryName)
        if (const auto subcategories = store.subcategories(owner.id))
            for (const auto& s : *subcategories)
                if (s.data.name == *subcategoryName) subcategory = s;
    return store.addRecord({amount, owner, subcategory, std::move(note), date}).has_value();
}

// The small journal the end-to-end and window tests browse: Food (with Coffee), Salary and
// Transport; two entries on 14 March 2024, one on 2 March, two in February.
inline void addSampleJournal(SqliteStore& store) {
    for (const char* name : {"Food", "Salary", "Transport"}) ASSERT_TRUE(store.createCategory(name));
    ASSERT_TRUE(store.createSubcategory("Coffee", categoryNamed(store, "Food").id));
    const auto at = [](int month, int day, int hour) { return *makeTimeStamp(2024, month, day, hour, 0, 0); };
    ASSERT_TRUE(addNamed(store, -4.2, "Food", at(3, 14, 9), "coffee with Ann", "Coffee"));
    ASSERT_TRUE(addNamed(store, -12.5, "Food", at(3, 14, 13), "lunch"));
    ASSERT_TRUE(addNamed(store, -2.5, "Transport", at(3, 2, 12)));
    ASSERT_TRUE(addNamed(store, 2500, "Salary", at(2, 28, 12), "February pay"));
    ASSERT_TRUE(addNamed(store, 12.5, "Salary", at(2, 3, 12), "refund"));
}

}  // namespace purso::testing
