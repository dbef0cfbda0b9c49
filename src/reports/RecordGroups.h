#pragma once

// Grouping of entries by category, subcategory, month or day for the statistics. Internal to
// the reports subsystem.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/Record.h"
#include "reports/NoneSubcategory.h"
#include "reports/RecordRange.h"
#include "reports/SummaryAccumulator.h"

namespace purso::detail {

inline std::uint64_t mixBits(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

// A hash of an identifier that needs no text: store-made identifiers hash their space and row.
// Equal identifiers of the same form hash alike; the rare equal pair of different forms (one
// made by the store, one from text) is joined after grouping.
template <class Kind>
std::uint64_t quickHash(const Identifier<Kind>& id) {
    if (const IdentifierSpace* space = id.space()) {
        return mixBits(reinterpret_cast<std::uintptr_t>(space) ^
                       (static_cast<std::uint64_t>(id.row()) * 0x9e3779b97f4a7c15ull));
    }
    return mixBits(id.hash());
}

// Identifier equality with the common case (same space) answered inline.
template <class Kind>
bool sameIdentifier(const Identifier<Kind>& a, const Identifier<Kind>& b) {
    if (a.space() != nullptr && a.space() == b.space()) return a.row() == b.row();
    return a == b;
}

// Byte equality of two stored names (the store keeps names composed, so equal names are equal
// bytes): for the short names of categories an inline loop beats a call to memcmp when it runs
// once per entry.
inline bool sameStoredName(const std::string& a, const std::string& b) {
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    for (std::size_t i = 0; i < size; ++i) {
        if (p[i] != q[i]) return false;
    }
    return true;
}

template <class Value>
struct RecordGroup {
    Value value;
    SummaryAccumulator sums;
};

// An open-addressing table from a key's hash to the index of its group, so an entry finds its
// group without building or hashing a key value.
class GroupTable {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The index of the group that `hash` and `equal(index)` accept, or `create()`'s new one.
    template <class Equal, class Create>
    std::size_t findOrInsert(std::uint64_t hash, Equal&& equal, Create&& create) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.index == npos) {
                slot = {hash, create()};
                ++count_;
                return slot.index;
            }
            if (slot.hash == hash && equal(slot.index)) return slot.index;
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t index = npos;
    };

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.index == npos) continue;
            std::size_t i = slot.hash & mask;
            while (slots_[i].index != npos) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Groups the entries by Key and sums each group. Key supplies View (a cheap reference to an
// entry's key), view(record), hash(view), equal(view, view) and value(view). Groups come out in
// the order of their first entry; groups whose values are equal (identifier and every field)
// are one group, whatever form their identifiers came in.
template <class Key>
std::vector<RecordGroup<typename Key::Value>> groupRecords(RecordRange records) {
    using View = typename Key::View;
    using Value = typename Key::Value;

    GroupTable table;
    std::vector<View> views;
    std::vector<SummaryAccumulator> sums;
    records.forEach([&](const Record& record) {
        const View view = Key::view(record);
        const std::size_t index = table.findOrInsert(
            Key::hash(view), [&](std::size_t candidate) { return Key::equal(views[candidate], view); },
            [&] {
                views.push_back(view);
                sums.emplace_back();
                return views.size() - 1;
            });
        sums[index].add(record.data.amount);
    });

    std::vector<RecordGroup<Value>> groups;
    groups.reserve(views.size());
    std::unordered_map<Value, std::size_t> indexOfValue;
    indexOfValue.reserve(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        Value value = Key::value(views[i]);
        const auto [it, inserted] = indexOfValue.try_emplace(value, groups.size());
        if (inserted) {
            groups.push_back({std::move(value), sums[i]});
        } else {
            groups[it->second].sums.add(sums[i]);
        }
    }
    return groups;
}

struct CategoryKey {
    using Value = Category;
    using View = const Category*;
    static View view(const Record& record) { return &*record.data.category; }
    static std::uint64_t hash(View c) { return quickHash(c->id); }
    static bool equal(View a, View b) {
        return sameIdentifier(a->id, b->id) && sameStoredName(a->data.name, b->data.name);
    }
    static Value value(View c) { return *c; }
};

// An entry without a subcategory is keyed by its category's identifier alone, because that and
// the fixed name are all its no-subcategory value holds.
struct SubcategoryKey {
    using Value = Subcategory;
    struct View {
        const Subcategory* subcategory;
        const Category* category;
    };
    static View view(const Record& record) {
        return {record.data.subcategory ? &*record.data.subcategory : nullptr, &*record.data.category};
    }
    static std::uint64_t hash(View v) {
        return v.subcategory ? quickHash(v.subcategory->id) : ~quickHash(v.category->id);
    }
    static bool equal(View a, View b) {
        if (a.subcategory && b.subcategory) {
            return sameIdentifier(a.subcategory->id, b.subcategory->id) &&
                   sameStoredName(a.subcategory->data.name, b.subcategory->data.name);
        }
        if (!a.subcategory && !b.subcategory) return sameIdentifier(a.category->id, b.category->id);
        return false;
    }
    static Value value(View v) { return v.subcategory ? *v.subcategory : noneSubcategory(*v.category); }
};

// Months and days compare by identifier, date and record count.
template <class Period, Shared<Period> Record::*member>
struct PeriodKey {
    using Value = Period;
    using View = const Period*;
    static View view(const Record& record) { return &*(record.*member); }
    static std::uint64_t hash(View p) {
        return quickHash(p->id) ^ std::hash<typename Period::Data>{}(p->data);
    }
    static bool equal(View a, View b) {
        return sameIdentifier(a->id, b->id) && a->data == b->data && a->recordCount == b->recordCount;
    }
    static Value value(View p) { return *p; }
};

using MonthKey = PeriodKey<Month, &Record::month>;
using DayKey = PeriodKey<Day, &Record::day>;

}  // namespace purso::detail
