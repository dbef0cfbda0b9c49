#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/Identifier.h"
#include "model/Record.h"

namespace purso {

// An entry as the exchange file carries it: names instead of identifiers, no buckets.
struct PlainRecordData {
    double amount = 0;
    std::string category;
    std::optional<std::string> subcategory;
    std::optional<std::string> note;
    TimeStamp date = 0;

    friend bool operator==(const PlainRecordData&, const PlainRecordData&) = default;
};

inline PlainRecordData plainRecordData(const Record& record) {
    return {record.data.amount, record.data.category->data.name,
            record.data.subcategory ? std::optional(record.data.subcategory->data.name) : std::nullopt,
            record.data.note, record.data.date};
}

}  // namespace purso

template <>
struct std::hash<purso::PlainRecordData> {
    std::size_t operator()(const purso::PlainRecordData& d) const noexcept {
        // +0.0 and -0.0 compare equal, so they must hash alike.
        auto number = [](double v) { return std::hash<double>{}(v == 0 ? 0.0 : v); };
        auto text = [](const std::optional<std::string>& t) {
            return t ? purso::hashCombine(1, std::hash<std::string>{}(*t)) : std::size_t{0};
        };
        std::size_t h = number(d.amount);
        h = purso::hashCombine(h, std::hash<std::string>{}(d.category));
        h = purso::hashCombine(h, text(d.subcategory));
        h = purso::hashCombine(h, text(d.note));
        return purso::hashCombine(h, number(d.date));
    }
};
