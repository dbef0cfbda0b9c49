#pragma once

#include <string>

#include "model/Identifier.h"

namespace purso {

struct Category {
    struct Data {
        std::string name;
        friend bool operator==(const Data&, const Data&) = default;
    };

    Identifier<Category> id;
    Data data;

    // A renamed category is a different value from the one read before the rename.
    friend bool operator==(const Category&, const Category&) = default;
};

struct Subcategory {
    struct Data {
        std::string name;
        friend bool operator==(const Data&, const Data&) = default;
    };

    Identifier<Subcategory> id;
    Data data;

    friend bool operator==(const Subcategory&, const Subcategory&) = default;
};

}  // namespace purso

template <>
struct std::hash<purso::Category> {
    std::size_t operator()(const purso::Category& c) const noexcept {
        return purso::hashCombine(c.id.hash(), std::hash<std::string>{}(c.data.name));
    }
};

template <>
struct std::hash<purso::Subcategory> {
    std::size_t operator()(const purso::Subcategory& c) const noexcept {
        return purso::hashCombine(c.id.hash(), std::hash<std::string>{}(c.data.name));
    }
};
