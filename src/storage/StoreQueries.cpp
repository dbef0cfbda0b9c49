// The store's journal queries (months, days, a day's entries, search) and the cached entry lists
// fetched in the background.

#include "storage/SqliteStoreInternals.h"

#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "platform/BackgroundQueue.h"
#include "storage/RawStatement.h"
#include "storage/StoreSchema.h"
#include "storage/TextMatching.h"

namespace purso {

namespace {

// The whole text read as a single-precision number in the C locale, or nothing: no white space
// around it, no decimal comma.
std::optional<float> singlePrecisionNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* end = nullptr;
    const float value = strtof_l(text.c_str(), &end, cLocale);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

// Large result lists are filled once, front to back: huge pages make that first touch of
// fresh memory several times cheaper. Only a hint; nothing depends on it.
void adviseHugePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    if (bytes < 4 * kHugePage) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Newest first, as the date index would give them: equal dates by row, later rows first. The
// table is read from its last row back, and entries usually come in the order of their dates, so
// most lists are in order already.
void sortNewestFirst(std::vector<Record>& records) {
    auto newer = [](const Record& a, const Record& b) {
        return a.data.date > b.data.date || (a.data.date == b.data.date && a.id.row() > b.id.row());
    };
    if (!std::is_sorted(records.begin(), records.end(), newer)) std::sort(records.begin(), records.end(), newer);
}

std::string placeholders(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += i ? ", ?" : "?";
    return text;
}

// The index query that finds every note holding the folded text: each of its trigrams (taken
// three characters apart, and the last three), quoted. Nothing for a text of fewer than three
// characters, which the index cannot find.
std::optional<std::string> trigramQuery(std::string_view folded) {
    std::vector<std::size_t> starts;  // where each character begins; the text is valid UTF-8
    for (std::size_t i = 0; i < folded.size(); ++i)
        if ((static_cast<unsigned char>(folded[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() < 3) return std::nullopt;
    starts.push_back(folded.size());
    const std::size_t characters = starts.size() - 1;
    std::string query;
    auto add = [&](std::size_t first) {
        if (!query.empty()) query += " AND ";
        query += '"';
        for (char c : folded.substr(starts[first], starts[first + 3] - starts[first])) {
            if (c == '"') query += '"';
            query += c;
        }
        query += '"';
    };
    for (std::size_t first = 0; first + 3 <= characters; first += 3) add(first);
    if (characters % 3) add(characters - 3);
    return query;
}

}  // namespace

std::vector<Record> SqliteStore::queryRecords(StoreConnection& c, const std::string& sql,
                                                                const std::function<void(RawStatement&)>& bind) {
    RecordMapper mapper(c.db(), shared_->spaces);
    RawStatement query(c.db().getHandle(), sql);
    bind(query);
    std::vector<Record> records;
    while (query.step())
        if (auto record = mapper.map(query.handle())) records.push_back(std::move(*record));
    return records;
}

StorageResult<std::vector<Month>> SqliteStore::months() {
    if (!mainUsable(false)) return std::unexpected(Error::fetchFailed);
    try {
        std::vector<Month> result;
        SQLite::Statement query(main_->db(), "SELECT id, year, month, recordCount FROM Month ORDER BY year DESC, month DESC");
        while (query.executeStep())
            if (auto month = RecordMapper::makeMonth(query, shared_->spaces)) result.push_back(std::move(*month));
        return result;
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(Error::fetchFailed);
    }
}

StorageResult<std::vector<Day>> SqliteStore::days(const Identifier<Month>& month) {
    const auto row = resolve(month);
    if (!row) return std::unexpected(Error::gettingObjectByIdFailed);
    try {
        SQLite::Statement read(main_->db(), "SELECT id, year, month, recordCount FROM Month WHERE id = ?");
        read.bind(1, *row);
        if (!read.executeStep()) return std::unexpected(Error::gettingObjectByIdFailed);
        const auto value = RecordMapper::makeMonth(read, shared_->spaces);
        if (!value) return std::unexpected(Error::transformationFromStoredRowFailed);
        std::vector<Day> result;
        SQLite::Statement query(main_->db(),
                                "SELECT id, year, month, day, recordCount FROM Day WHERE month = ? AND year = ? "
                                "ORDER BY year DESC, month DESC, day DESC");
        query.bind(1, value->data.month);
        query.bind(2, value->data.year);
        while (query.executeStep())
            if (auto day = RecordMapper::makeDay(query, shared_->spaces)) result.push_back(std::move(*day));
        return result;
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(Error::fetchFailed);
    }
}

StorageResult<std::vector<Record>> SqliteStore::dayRecords(const Identifier<Day>& day) {
    const auto row = resolve(day);
    if (!row) return std::unexpected(Error::gettingObjectByIdFailed);
    try {
        return queryRecords(*main_, kRecordQuery + " WHERE toDay = ? ORDER BY date DESC",
                            [&](RawStatement& s) { s.bind(1, *row); });
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(Error::fetchFailed);
    }
}

StorageResult<std::vector<Record>> SqliteStore::searchRecords(std::string_view text) {
    if (!mainUsable(false)) return std::unexpected(Error::fetchFailed);
    return searchOn(*main_, text);
}

void SqliteStore::searchRecords(std::string text, SearchCompletion completion) {
    if (!mainUsable(false)) return completion(std::unexpected(Error::fetchFailed));
    // The store outlives the work it queued (its owner waits for the queue before letting it
    // go); a store already gone answers nothing.
    std::weak_ptr<Shared> weak = shared_;
    queue_.async([this, weak, text = std::move(text), completion = std::move(completion)] {
        auto shared = weak.lock();
        if (!shared) return completion(std::unexpected(Error::fetchFailed));
        try {
            StoreConnection reader(openReadConnection(shared->file), "search");
            completion(searchOn(reader, text));
        } catch (const std::exception& error) {
            noteFailure(error);
            completion(std::unexpected(Error::fetchFailed));
        }
    });
}

StorageResult<std::vector<Record>> SqliteStore::searchOn(StoreConnection& c, std::string_view text) {
    const std::string untrimmed(text);
    if (trimmed(untrimmed).empty()) return std::vector<Record>{};
    const std::string needle = foldedForSearch(untrimmed);
    const auto number = singlePrecisionNumber(untrimmed);

    // A text that cannot be an amount is looked up in the notes' trigram index first, when it is
    // long enough to have a trigram; the folded note of each entry found is still checked.
    const auto trigrams = number ? std::nullopt : trigramQuery(needle);
    std::vector<std::string> parts;
    if (trigrams)
        parts.push_back(
            "id IN (SELECT rowid FROM RecordNoteIndex WHERE RecordNoteIndex MATCH ?) AND instr(noteFolded, ?) > 0");
    else if (!needle.empty())
        parts.push_back("instr(noteFolded, ?) > 0");
    if (number) parts.push_back("sum = ? OR sum = ?");
    if (parts.empty()) return std::vector<Record>{};
    std::string sql = kRecordQuery + " WHERE ";
    for (std::size_t i = 0; i < parts.size(); ++i) sql += (i ? " OR " : "") + parts[i];
    // One pass over the table and a sort of what matched: walking the date index instead would
    // look up every entry of the journal by row. Equal dates come newest row first, as the index
    // would give them.
    sql += " ORDER BY +date DESC, id DESC";
    try {
        return queryRecords(c, sql, [&](RawStatement& s) {
            int index = 1;
            if (trigrams) s.bind(index++, *trigrams);
            if (!needle.empty()) s.bind(index++, needle);
            if (number) {
                s.bind(index++, static_cast<double>(*number));
                s.bind(index++, -static_cast<double>(*number));
            }
        });
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(Error::fetchFailed);
    }
}

// ---- entry queries ----

void SqliteStore::fetchRecords(const RecordFetchPredicate& predicate, Completion completion) {
    if (!mainUsable(false)) {
        completion(std::unexpected(Error::fetchFailed));
        return;
    }
    // Another process (or this one's bulk change) may have committed since the answers were cached.
    dropCacheIfChangedElsewhere();
    const std::string key = cacheKey(predicate);
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(shared_->mutex);
        if (auto hit = shared_->cache.find(key); hit != shared_->cache.end()) {
            auto records = hit->second;
            completion(std::move(records));
            return;
        }
        generation = shared_->generation;
    }

    std::vector<std::int64_t> categoryRows;
    if (predicate.categoryPredicate)
        for (const auto& id : predicate.categoryPredicate->ids)
            if (auto row = resolve(id)) categoryRows.push_back(*row);
    // A category filter none of whose categories is in the journal (any more) takes no entry:
    // answered without asking SQLite, and never as the unfiltered question.
    if (predicate.categoryPredicate && categoryRows.empty()) {
        completion(RecordArray(std::make_shared<const std::vector<Record>>()));
        return;
    }

    // The same filter twice: as written, for SQLite to answer through the indexes, and with
    // the indexes turned off ("+column") for a plain pass over the table.
    std::string where;
    std::string scanWhere;
    std::vector<std::pair<std::string, std::string>> parts;
    if (predicate.interval) parts.push_back({"date >= ? AND date <= ?", "+date >= ? AND +date <= ?"});
    if (!categoryRows.empty()) {
        const std::string list = "(" + placeholders(categoryRows.size()) + ")";
        parts.push_back({"toCategory IN " + list, "+toCategory IN " + list});
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        where += (i ? " AND " : " WHERE ") + parts[i].first;
        scanWhere += (i ? " AND " : " WHERE ") + parts[i].second;
    }
    std::string sql = kRecordQuery + where + " ORDER BY date DESC, id DESC";
    std::string scanSql = kRecordQuery + scanWhere + " ORDER BY id DESC";
    std::string countSql = "SELECT count(*) FROM Record" + where;

    std::weak_ptr<Shared> weak = shared_;
    queue_.async([weak, sql = std::move(sql), scanSql = std::move(scanSql), countSql = std::move(countSql), interval = predicate.interval, categoryRows = std::move(categoryRows),
                  key, generation, completion = std::move(completion)] {
        std::filesystem::path file;
        StoreSpaces spaces{};
        if (auto shared = weak.lock()) {
            file = shared->file;
            spaces = shared->spaces;
        } else {
            completion(RecordArray(std::make_shared<const std::vector<Record>>()));
            return;
        }
        std::vector<Record> records;
        try {
            auto db = openReadConnection(file);
            // One read transaction: the lookups and the entries come from the same state.
            SQLite::Transaction snapshot(*db);
            RecordMapper mapper(*db, spaces);
            auto bound = [&](const std::string& text) {
                auto query = std::make_unique<RawStatement>(db->getHandle(), text);
                int index = 1;
                if (interval) {
                    query->bind(index++, interval->start);
                    query->bind(index++, interval->end);
                }
                for (auto row : categoryRows) query->bind(index++, row);
                return query;
            };
            // Counting first lets the list be made once at its size: growing it by doubling
            // would touch twice the memory, and fresh memory is the slowest part of a large fetch.
            auto count = bound(countSql);
            const std::int64_t matching = count->step() ? sqlite3_column_int64(count->handle(), 0) : 0;
            records.reserve(static_cast<std::size_t>(matching));
            adviseHugePages(records.data(), records.capacity() * sizeof(Record));
            // Walking the date index visits the table in index order, one lookup per entry; when
            // much of the journal matches, one pass over the table and a sort here is far faster.
            const std::int64_t total =
                interval || !categoryRows.empty() ? db->execAndGet("SELECT count(*) FROM Record").getInt64() : matching;
            const bool scan = matching * 8 > total;
            auto query = bound(scan ? scanSql : sql);
            while (query->step())
                if (auto record = mapper.map(query->handle())) records.push_back(std::move(*record));
            if (scan) sortNewestFirst(records);
        } catch (const std::exception&) {
            completion(std::unexpected(Error::fetchFailed));
            return;
        }
        RecordArray result = std::make_shared<const std::vector<Record>>(std::move(records));
        if (auto shared = weak.lock()) {
            std::lock_guard lock(shared->mutex);
            if (shared->generation == generation) shared->cache[key] = result;
        } else {
            result = std::make_shared<const std::vector<Record>>();
        }
        completion(std::move(result));
    });
}

}  // namespace purso
