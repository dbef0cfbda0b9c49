#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "model/Record.h"
#include "storage/SqliteStore.h"

namespace purso::cli {

// Exit codes: a value the command cannot use, and a command that could not be done.
inline constexpr int kUsageError = 2;
inline constexpr int kFailure = 1;

// Prints "purso-cli: <message>" on the standard error and gives `exitCode` back.
int fail(int exitCode, std::string_view message);

// Writes the bytes to the standard output; false (errno set) when they could not all be written.
bool writeStandardOutput(std::string_view bytes);

// The true cause of the store's last failure, for "<what>: <cause>" messages.
std::string storeFailure(const SqliteStore& storage);

// Wall-clock time stamps as ISO 8601 text without a zone: "2025-05-03T14:30:00", "2025-05-03".
std::string isoDateTime(TimeStamp date);
std::string isoDate(int year, int month, int day);
std::string isoMonth(int year, int month);

// An entry for scripts: id, date, amount, category, subcategory and note (null when absent).
nlohmann::json recordJson(const Record& record);
// Income marked with "+" as the keypad types it; expenses keep the formatter's minus.
std::string signedAmount(const std::string& amountText, bool isPositive);
// An entry as the journal's row shows it, after its time of day.
std::string recordLine(const Record& record, const ActualFormatAmountStringFormatter& amounts);

void printJson(const nlohmann::json& value);

// A bar on the standard error while a long import or export runs, only when the standard error
// is a terminal; it clears its line when done.
class ProgressBar {
public:
    explicit ProgressBar(std::string label);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(double fraction);
    void finish();

private:
    std::string label_;
    bool shown_ = false;
    bool active_ = false;
    int lastPercent_ = -1;
};

}  // namespace purso::cli
