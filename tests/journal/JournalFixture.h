/*
 * Puts a double that can fail or hold back its answers between the journal's screens and a real
 * store, and flattens table data sources into nested vectors a test can compare. JournalTest
 * builds the double on the store its base class prepares, so the base SetUp has to run first.
 * Reads and deletions pass through to the store unless a flag is set. A search is logged and its
 * answer fixed before it is delivered or parked for the test to release.
 */
#pragma once

#include <memory>

#include "entry/ActualFormatAmountStringFormatterFactory.h"
#include "journal/JournalFlow.h"
#include "kit/KitFixture.h"
#include "kit/Window.h"
#include "model/PeriodStringFormatter.h"
#include "storage/StoreFixture.h"
#include "support/InMemoryUserDefaults.h"
#include "text/LocalizedText.h"

namespace purso::testing {

// The journal's data source and action delegate over a real store, able to fail on demand.
class JournalDouble final : public JournalFlow::DataSource, public JournalFlow::ActionDelegate {
public:
    // Keeps a reference only, so the store must outlive the double.
    explicit JournalDouble(SqliteStore& store) : store_(store) {}

    StorageResult<std::vector<Month>> months() override {
        if (failReads) return std::unexpected(StorageError::fetchFailed);
        return store_.months();
    }
    // Answers at once, or, while searches are held, when the test answers them.
    void searchRecords(std::string text, SearchCompletion completion) override {
        searches.emplace_back(text);
        // The answer is read now even if it is delivered later: a held search returns the store as
        // it was when asked, whatever changes or flags follow.
        auto answer = failReads ? StorageResult<std::vector<Record>>(std::unexpected(StorageError::fetchFailed))
                                : store_.searchRecords(text);
        // The closure passes a copy of its answer and stays in the list after it runs, so the
        // indexes of held searches never shift during a test.
        if (holdSearches)
            heldSearches.push_back([answer = std::move(answer), completion = std::move(completion)] { completion(answer); });
        else
            completion(std::move(answer));
    }
    StorageResult<std::vector<Day>> days(const Identifier<Month>& month) override {
        if (failReads) return std::unexpected(StorageError::fetchFailed);
        return store_.days(month);
    }
    StorageResult<std::vector<Record>> dayRecords(const Identifier<Day>& day) override {
        if (failReads) return std::unexpected(StorageError::fetchFailed);
        return store_.dayRecords(day);
    }
    StorageDone deleteMonth(const Identifier<Month>& month) override {
        // Fails before the store is touched, so the row a screen keeps still matches stored data.
        if (failDeletes) return std::unexpected(StorageError::contextNotSaved);
        return store_.deleteMonth(month);
    }
    StorageDone deleteDay(const Identifier<Day>& day) override {
        if (failDeletes) return std::unexpected(StorageError::contextNotSaved);
        return store_.deleteDay(day);
    }
    StorageDone deleteRecord(const Identifier<Record>& record) override {
        if (failDeletes) return std::unexpected(StorageError::contextNotSaved);
        return store_.deleteRecord(record);
    }

    bool failReads = false;
    bool failDeletes = false;
    std::vector<std::string> searches;
    bool holdSearches = false;
    std::vector<std::function<void()>> heldSearches;

private:
    SqliteStore& store_;
};

// A real store, the journal double over it, the formatters screens hold and a shown window.
class JournalTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        setCurrentLanguage("en");
        // The store exists only once the base SetUp has run, which is why the double is built here
        // and not as a member initializer.
        journal = std::make_unique<JournalDouble>(*store);
        window.makeKeyAndVisible();
    }

    std::shared_ptr<UserDefaults> userDefaults = std::make_shared<InMemoryUserDefaults>();
    // Must stay declared after userDefaults, which its initializer reads.
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter =
        ActualFormatAmountStringFormatterFactory(userDefaults).make();
    std::shared_ptr<const PeriodStringFormatter> periodFormatter = std::make_shared<IcuPeriodStringFormatter>();
    std::unique_ptr<JournalDouble> journal;
    // Declared after the double so that it is destroyed first, while the raw pointers its screens
    // hold to the double are still valid.
    Window window;
};

// Every cell of a table, section by section.
inline std::vector<std::vector<Cell>> cellsOf(const TableDataSource* table) {
    std::vector<std::vector<Cell>> out;
    // A null table reads as one without sections, so a test comparing contents fails on the
    // comparison instead of crashing.
    if (!table) return out;
    for (int s = 0; s < table->numberOfSections(); ++s) {
        out.emplace_back();
        for (int r = 0; r < table->numberOfRows(s); ++r) out.back().push_back(table->cell({s, r}));
    }
    return out;
}

inline std::vector<std::vector<std::string>> titlesOf(const TableDataSource* table) {
    std::vector<std::vector<std::string>> out;
    for (const auto& section : cellsOf(table)) {
        out.emplace_back();
        for (const auto& cell : section) out.back().push_back(cell.title);
    }
    return out;
}

// Gives one entry for each section, with nullopt for a section that has no header, so the size
// also tells the number of sections.
inline std::vector<std::optional<std::string>> headersOf(const TableDataSource* table) {
    std::vector<std::optional<std::string>> out;
    if (!table) return out;
    for (int s = 0; s < table->numberOfSections(); ++s) out.push_back(table->titleForHeader(s));
    return out;
}

}  // namespace purso::testing
