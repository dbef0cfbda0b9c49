#pragma once

#include <compare>

#include "model/Identifier.h"

namespace purso {

// A calendar day that holds at least one entry. Ordered by date alone; equal only when the
// identifier and the record count agree too.
struct Day {
    struct Data {
        int year = 0;
        int month = 0;
        int day = 0;
        friend bool operator==(const Data&, const Data&) = default;
        friend auto operator<=>(const Data&, const Data&) = default;
    };

    Identifier<Day> id;
    Data data;
    int recordCount = 0;

    friend bool operator==(const Day&, const Day&) = default;
    friend std::weak_ordering operator<=>(const Day& a, const Day& b) { return a.data <=> b.data; }
};

// A calendar month that holds at least one entry.
struct Month {
    struct Data {
        int year = 0;
        int month = 0;
        friend bool operator==(const Data&, const Data&) = default;
        friend auto operator<=>(const Data&, const Data&) = default;
    };

    Identifier<Month> id;
    Data data;
    int recordCount = 0;

    friend bool operator==(const Month&, const Month&) = default;
    friend std::weak_ordering operator<=>(const Month& a, const Month& b) { return a.data <=> b.data; }
};

}  // namespace purso

template <>
struct std::hash<purso::Day::Data> {
    std::size_t operator()(const purso::Day::Data& d) const noexcept {
        std::size_t h = std::hash<int>{}(d.year);
        h = purso::hashCombine(h, std::hash<int>{}(d.month));
        return purso::hashCombine(h, std::hash<int>{}(d.day));
    }
};

template <>
struct std::hash<purso::Month::Data> {
    std::size_t operator()(const purso::Month::Data& m) const noexcept {
        return purso::hashCombine(std::hash<int>{}(m.year), std::hash<int>{}(m.month));
    }
};

template <>
struct std::hash<purso::Day> {
    std::size_t operator()(const purso::Day& d) const noexcept {
        std::size_t h = d.id.hash();
        h = purso::hashCombine(h, std::hash<int>{}(d.data.year));
        h = purso::hashCombine(h, std::hash<int>{}(d.data.month));
        h = purso::hashCombine(h, std::hash<int>{}(d.data.day));
        return purso::hashCombine(h, std::hash<int>{}(d.recordCount));
    }
};

template <>
struct std::hash<purso::Month> {
    std::size_t operator()(const purso::Month& m) const noexcept {
        std::size_t h = m.id.hash();
        h = purso::hashCombine(h, std::hash<int>{}(m.data.year));
        h = purso::hashCombine(h, std::hash<int>{}(m.data.month));
        return purso::hashCombine(h, std::hash<int>{}(m.recordCount));
    }
};
