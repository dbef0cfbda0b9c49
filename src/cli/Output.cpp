#include "cli/Output.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "common/RecordCellViewModel.h"
#include "model/DateFunctions.h"
#include "storage/SqliteStore.h"
#include "storage/StoreFailure.h"

namespace purso::cli {

int fail(int exitCode, std::string_view message) {
    // Never throws: a standard error that cannot be written must not turn a failure into a crash.
    const std::string line = fmt::format("purso-cli: {}\n", message);
    std::fwrite(line.data(), 1, line.size(), stderr);
    return exitCode;
}

bool writeStandardOutput(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0 &&
           !std::ferror(stdout);
}

std::string storeFailure(const SqliteStore& storage) {
    const auto reason = storage.lastFailureReason();
    return std::string(storeFailureMessage(reason == StoreFailureReason::none ? StoreFailureReason::other : reason));
}

std::string isoDateTime(TimeStamp date) {
    const auto day = dayComponents(date);
    const auto time = timeComponents(date);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", day.year, day.month, day.day, time.hour, time.minute,
                       time.second);
}

std::string isoDate(int year, int month, int day) { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

std::string isoMonth(int year, int month) { return fmt::format("{:04}-{:02}", year, month); }

nlohmann::json recordJson(const Record& record) {
    const auto& data = record.data;
    nlohmann::json json;
    json["id"] = record.id.rawValue();
    json["date"] = isoDateTime(data.date);
    json["amount"] = data.amount;
    json["category"] = data.category->data.name;
    json["subcategory"] = data.subcategory ? nlohmann::json(data.subcategory->data.name) : nlohmann::json(nullptr);
    json["note"] = data.note ? nlohmann::json(*data.note) : nlohmann::json(nullptr);
    return json;
}

std::string signedAmount(const std::string& amountText, bool isPositive) {
    return isPositive && !amountText.starts_with('+') ? "+" + amountText : amountText;
}

std::string recordLine(const Record& record, const ActualFormatAmountStringFormatter& amounts) {
    // The row the journal shows; a terminal has no green, so income carries a "+".
    const auto row = RecordCellViewModel::make(record, amounts);
    std::string line = fmt::format("{:>14}  {}", signedAmount(row.amount, row.isPositive), row.category);
    if (row.note && !row.note->empty()) line += fmt::format("  \u2014 {}", *row.note);
    return line;
}

void printJson(const nlohmann::json& value) { fmt::print("{}\n", value.dump(2)); }

ProgressBar::ProgressBar(std::string label) : label_(std::move(label)), active_(isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(double fraction) {
    if (!active_) return;
    const int percent = std::clamp(static_cast<int>(fraction * 100), 0, 100);
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    constexpr int kWidth = 30;
    const int filled = percent * kWidth / 100;
    fmt::print(stderr, "\r{} [{}{}] {:3}%", label_, std::string(filled, '#'), std::string(kWidth - filled, ' '),
               percent);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressBar::finish() {
    if (!shown_) return;
    fmt::print(stderr, "\r\033[K");
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace purso::cli
