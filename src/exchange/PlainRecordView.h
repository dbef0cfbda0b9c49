#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "model/PlainRecordData.h"
#include "model/Record.h"

namespace purso {

// A `PlainRecordData` that borrows its texts: a stored entry or a read line seen in the exchange
// form without copying names and notes. Export and the join of an import handle a million of
// them. The viewed entry must outlive the view.
struct PlainRecordView {
    double amount = 0;
    std::string_view category;
    std::optional<std::string_view> subcategory;
    std::optional<std::string_view> note;
    TimeStamp date = 0;

    // The equality of `PlainRecordData`: amounts and dates as numbers, texts and their presence.
    friend bool operator==(const PlainRecordView&, const PlainRecordView&) = default;
};

inline PlainRecordView plainRecordView(const PlainRecordData& data) {
    return {data.amount, data.category,
            data.subcategory ? std::optional<std::string_view>(*data.subcategory) : std::nullopt,
            data.note ? std::optional<std::string_view>(*data.note) : std::nullopt, data.date};
}

inline PlainRecordView plainRecordView(const Record& record) {
    const auto& data = record.data;
    return {data.amount, data.category->data.name,
            data.subcategory ? std::optional<std::string_view>(data.subcategory->data.name) : std::nullopt,
            data.note ? std::optional<std::string_view>(*data.note) : std::nullopt, data.date};
}

// Hashes views consistently with their equality (+0 and -0 alike).
struct PlainRecordViewHash {
    std::size_t operator()(const PlainRecordView& v) const noexcept {
        auto number = [](double d) { return std::hash<double>{}(d == 0 ? 0.0 : d); };
        auto text = [](const std::optional<std::string_view>& t) {
            return t ? hashCombine(1, std::hash<std::string_view>{}(*t)) : std::size_t{0};
        };
        std::size_t h = number(v.amount);
        h = hashCombine(h, std::hash<std::string_view>{}(v.category));
        h = hashCombine(h, text(v.subcategory));
        h = hashCombine(h, text(v.note));
        return hashCombine(h, number(v.date));
    }
};

}  // namespace purso
