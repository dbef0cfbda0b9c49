// Identifier texts from outside, resolved against a real store: only the canonical text of a live
// object of the asked kind names it.
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <set>
#include <string>
#include <vector>

#include "FuzzStore.h"

using namespace purso;
using namespace purso::fuzzing;

namespace {

struct Setup {
    ScratchFolder scratch{"purso-identifier-fuzz"};
    testing::ManualQueue queue;
    std::unique_ptr<SqliteStore> store;
    std::set<std::string> categories, subcategories, months, days, records;
    // Texts to start from: live identifiers of every kind, and their row numbers' neighbours.
    std::vector<std::string> bases;
    std::vector<Record> liveRecords;

    Setup() {
        store = openStore(scratch.path() / "newPurso.sqlite", queue);
        fillSampleJournal(*store);
        for (const auto& c : *store->categories()) {
            categories.insert(c.id.rawValue());
            for (const auto& s : *store->subcategories(c.id)) subcategories.insert(s.id.rawValue());
        }
        for (const auto& m : *store->months()) {
            months.insert(m.id.rawValue());
            for (const auto& d : *store->days(m.id)) {
                days.insert(d.id.rawValue());
                for (const auto& r : *store->dayRecords(d.id)) {
                    records.insert(r.id.rawValue());
                    liveRecords.push_back(r);
                }
            }
        }
        for (const auto* kind : {&categories, &subcategories, &months, &days, &records})
            bases.insert(bases.end(), kind->begin(), kind->end());
    }
};

template <class Kind>
void checkEquality(const std::string& text, const std::vector<Identifier<Kind>>& made) {
    const Identifier<Kind> outside(text);
    require(outside.rawValue() == text, "an identifier keeps its text");
    for (const auto& id : made) {
        const bool same = id.rawValue() == text;
        require((id == outside) == same, "identifiers are equal exactly when their texts are");
        require((outside == id) == same, "equality is symmetric");
        if (same) require(id.hash() == outside.hash(), "equal identifiers hash alike");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    FuzzedDataProvider input(data, size);

    // A live identifier's text, cut somewhere, with fuzzed bytes after it; or fuzzed bytes alone.
    std::string text;
    if (input.ConsumeBool()) {
        const auto& base = setup.bases[input.ConsumeIntegralInRange<std::size_t>(0, setup.bases.size() - 1)];
        text = base.substr(0, input.ConsumeIntegralInRange<std::size_t>(0, base.size()));
    }
    text += input.ConsumeRemainingBytesAsString();

    auto& store = *setup.store;
    const bool category = setup.categories.contains(text);
    require(store.categoryRecordsCount(Identifier<Category>(text)).has_value() == category,
            "a category resolves exactly from a live category's text");
    require(store.subcategoriesCount(Identifier<Category>(text)).has_value() == category,
            "a category resolves exactly from a live category's text");
    require(store.subcategoryRecordsCount(Identifier<Subcategory>(text)).has_value() ==
                setup.subcategories.contains(text),
            "a subcategory resolves exactly from a live subcategory's text");
    require(store.days(Identifier<Month>(text)).has_value() == setup.months.contains(text),
            "a month resolves exactly from a live month's text");
    require(store.dayRecords(Identifier<Day>(text)).has_value() == setup.days.contains(text),
            "a day resolves exactly from a live day's text");

    // An entry is rewritten with its own values (so the journal stays the same) only through its
    // own text; any other text changes nothing.
    const Record* named = &setup.liveRecords.front();
    for (const auto& r : setup.liveRecords)
        if (r.id.rawValue() == text) named = &r;
    const bool updated = store.updateRecord(Identifier<Record>(text), named->data).has_value();
    require(updated == setup.records.contains(text), "an entry resolves exactly from a live entry's text");

    std::vector<Identifier<Record>> made;
    for (const auto& r : setup.liveRecords) made.push_back(r.id);
    checkEquality(text, made);
    return 0;
}
