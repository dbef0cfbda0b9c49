#pragma once

// Filling a real store by names, for the tests that drive the whole application over it.
#include <optional>
#include <stdexcept>
#include <string>

#include "model/Record.h"
#include "storage/CoreDataStorageImplementation.h"

namespace purso::testing {

// The category of that name; throws when there is none.
inline Category categoryNamed(CoreDataStorageImplementation& store, const std::string& name) {
    const auto categories = store.categories();
    if (categories)
        for (const auto& c : *categories)
            if (c.data.name == name) return c;
    throw std::runtime_error("no category " + name);
}

// Adds an entry filed by its category's and subcategory's names; false when the store refuses it.
inline bool addNamed(CoreDataStorageImplementation& store, double amount, const std::string& categoryName,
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

}  // namespace purso::testing
