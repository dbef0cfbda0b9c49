#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace purso::testing {

// Every table of an SQLite file (rows in row order, the schema version, the AUTOINCREMENT
// counters) as one text, read over a read-only connection of its own. Two dumps are equal
// exactly when the journals are. A file that cannot be read gives a text that says so.
inline std::string dumpTables(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "unreadable: " + file.string();
    }
    std::string out;
    auto run = [&](const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            out += "error: " + sql + ": " + sqlite3_errmsg(db) + "\n";
            return;
        }
        int status = SQLITE_ROW;
        while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (column > 0) out += '|';
                if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
                    out += "NULL";
                } else if (sqlite3_column_type(statement, column) == SQLITE_FLOAT) {
                    char text[40];
                    snprintf(text, sizeof text, "%.17g", sqlite3_column_double(statement, column));
                    out += text;
                } else {
                    const auto* text = sqlite3_column_text(statement, column);
                    out.append(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column));
                }
            }
            out += '\n';
        }
        if (status != SQLITE_DONE) out += "error: " + sql + ": " + sqlite3_errmsg(db) + "\n";
        sqlite3_finalize(statement);
    };
    run("PRAGMA user_version");
    std::string tables;
    std::swap(tables, out);
    run("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    std::swap(tables, out);
    std::size_t start = 0;
    for (auto end = tables.find('\n'); end != std::string::npos; start = end + 1, end = tables.find('\n', start)) {
        const std::string table = tables.substr(start, end - start);
        out += "[" + table + "]\n";
        run("SELECT * FROM \"" + table + "\" ORDER BY rowid");
    }
    sqlite3_close(db);
    return out;
}

}  // namespace purso::testing
