#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "model/Record.h"

struct sqlite3_stmt;

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace purso {

// The identifier spaces of one store: "x-purso://<uuid>/<Entity>/p".
struct StoreSpaces {
    const IdentifierSpace* record;
    const IdentifierSpace* category;
    const IdentifierSpace* subcategory;
    const IdentifierSpace* day;
    const IdentifierSpace* month;

    static StoreSpaces forStore(const std::string& storeIdentifier);
    static std::string prefix(const std::string& storeIdentifier, const char* entity);
};

// Turns stored rows into values. Categories, subcategories, days and months are read once per
// query and shared by its entries; a row that breaks a mapping rule gives no value.
class RecordMapper {
public:
    // The columns, in order, that map() reads from a Record row.
    static constexpr const char* kColumns = "id, sum, date, note, toCategory, toSubcategory, toDay, toMonth";

    RecordMapper(SQLite::Database& db, const StoreSpaces& spaces);

    // The current row of a statement selecting kColumns.
    std::optional<Record> map(sqlite3_stmt* row) const;

    static std::optional<Category> makeCategory(SQLite::Statement& row, const StoreSpaces& spaces);  // id, name
    static std::optional<Subcategory> makeSubcategory(SQLite::Statement& row, const StoreSpaces& spaces);
    static std::optional<Day> makeDay(SQLite::Statement& row, const StoreSpaces& spaces);  // id, y, m, d, count
    static std::optional<Month> makeMonth(SQLite::Statement& row, const StoreSpaces& spaces);  // id, y, m, count

    // Read rounding: amounts come back with two fraction digits, half away from zero.
    static double readAmount(double stored);

private:
    const StoreSpaces& spaces_;
    std::unordered_map<std::int64_t, Shared<Category>> categories_;
    std::unordered_map<std::int64_t, SharedOptional<Subcategory>> subcategories_;
    std::unordered_map<std::int64_t, Shared<Day>> days_;
    std::unordered_map<std::int64_t, Shared<Month>> months_;
};

}  // namespace purso
