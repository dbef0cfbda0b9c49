#include "storage/RecordMapper.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <cmath>

#include "model/JournalValues.h"

namespace purso {

StoreSpaces StoreSpaces::forStore(const std::string& storeIdentifier) {
    return {IdentifierSpace::intern(prefix(storeIdentifier, "Record")),
            IdentifierSpace::intern(prefix(storeIdentifier, "Category")),
            IdentifierSpace::intern(prefix(storeIdentifier, "Subcategory")),
            IdentifierSpace::intern(prefix(storeIdentifier, "Day")),
            IdentifierSpace::intern(prefix(storeIdentifier, "Month"))};
}

std::string StoreSpaces::prefix(const std::string& storeIdentifier, const char* entity) {
    return "x-purso://" + storeIdentifier + "/" + entity + "/p";
}

double RecordMapper::readAmount(double stored) { return wholeCents(stored); }

std::optional<Category> RecordMapper::makeCategory(SQLite::Statement& row, const StoreSpaces& spaces) {
    if (row.isColumnNull(1)) return std::nullopt;
    return Category{{spaces.category, row.getColumn(0).getInt64()}, {row.getColumn(1).getString()}};
}

std::optional<Subcategory> RecordMapper::makeSubcategory(SQLite::Statement& row, const StoreSpaces& spaces) {
    if (row.isColumnNull(1)) return std::nullopt;
    return Subcategory{{spaces.subcategory, row.getColumn(0).getInt64()}, {row.getColumn(1).getString()}};
}

std::optional<Day> RecordMapper::makeDay(SQLite::Statement& row, const StoreSpaces& spaces) {
    if (row.isColumnNull(1) || row.isColumnNull(2) || row.isColumnNull(3)) return std::nullopt;
    return Day{{spaces.day, row.getColumn(0).getInt64()},
               {row.getColumn(1).getInt(), row.getColumn(2).getInt(), row.getColumn(3).getInt()},
               row.getColumn(4).getInt()};
}

std::optional<Month> RecordMapper::makeMonth(SQLite::Statement& row, const StoreSpaces& spaces) {
    if (row.isColumnNull(1) || row.isColumnNull(2)) return std::nullopt;
    return Month{{spaces.month, row.getColumn(0).getInt64()},
                 {row.getColumn(1).getInt(), row.getColumn(2).getInt()},
                 row.getColumn(3).getInt()};
}

RecordMapper::RecordMapper(SQLite::Database& db, const StoreSpaces& spaces) : spaces_(spaces) {
    SQLite::Statement categories(db, "SELECT id, name FROM Category");
    while (categories.executeStep())
        if (auto c = makeCategory(categories, spaces)) categories_.emplace(categories.getColumn(0).getInt64(), *c);
    SQLite::Statement subcategories(db, "SELECT id, name FROM Subcategory");
    while (subcategories.executeStep())
        subcategories_.emplace(subcategories.getColumn(0).getInt64(), makeSubcategory(subcategories, spaces));
    SQLite::Statement days(db, "SELECT id, year, month, day, recordCount FROM Day");
    while (days.executeStep())
        if (auto d = makeDay(days, spaces)) days_.emplace(days.getColumn(0).getInt64(), *d);
    SQLite::Statement months(db, "SELECT id, year, month, recordCount FROM Month");
    while (months.executeStep())
        if (auto m = makeMonth(months, spaces)) months_.emplace(months.getColumn(0).getInt64(), *m);
}

std::optional<Record> RecordMapper::map(sqlite3_stmt* s) const {
    // Columns: id 0, sum 1, date 2, note 3, toCategory 4, toSubcategory 5, toDay 6, toMonth 7.
    // Read through the raw statement: this runs once per entry of the journal.
    auto isNull = [s](int column) { return sqlite3_column_type(s, column) == SQLITE_NULL; };
    if (isNull(6) || isNull(7) || isNull(1) || isNull(4) || isNull(2)) return std::nullopt;
    const auto day = days_.find(sqlite3_column_int64(s, 6));
    if (day == days_.end()) return std::nullopt;
    const auto month = months_.find(sqlite3_column_int64(s, 7));
    if (month == months_.end()) return std::nullopt;
    const auto category = categories_.find(sqlite3_column_int64(s, 4));
    if (category == categories_.end()) return std::nullopt;

    Record record;
    if (!isNull(5)) {
        const auto subcategory = subcategories_.find(sqlite3_column_int64(s, 5));
        if (subcategory == subcategories_.end() || !subcategory->second) return std::nullopt;
        record.data.subcategory = subcategory->second;
    }
    record.id = Identifier<Record>(spaces_.record, sqlite3_column_int64(s, 0));
    record.data.amount = readAmount(sqlite3_column_double(s, 1));
    record.data.category = category->second;
    if (!isNull(3)) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
        record.data.note = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 3)));
    }
    record.data.date = sqlite3_column_double(s, 2);
    record.day = day->second;
    record.month = month->second;
    return record;
}

}  // namespace purso
