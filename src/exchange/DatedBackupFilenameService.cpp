#include "exchange/DatedBackupFilenameService.h"

#include <charconv>
#include <vector>

#include "exchange/ExchangeDateFormatter.h"
#include "model/DateService.h"
#include "platform/DeviceInfo.h"

namespace purso {

namespace {

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto found = text.find(separator, start);
        if (found == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
}

std::string_view trimmed(std::string_view text, char c) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
    return text;
}

std::string removingAll(std::string text, std::string_view what) {
    for (auto found = text.find(what); found != std::string::npos; found = text.find(what, found))
        text.erase(found, what.size());
    return text;
}

// A decimal integer with an optional sign, digits only, within 64 bits.
std::optional<std::int64_t> integer(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string DatedBackupFilenameService::deviceNameForFiles() const {
    std::string name = device_->name();
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '#' || byte < 0x20 || byte == 0x7f) c = '-';
    }
    return name;
}

std::string DatedBackupFilenameService::makeBackupFilename(std::int64_t recordsCount,
                                                                    bool isAutobackup) const {
    std::string name = ExchangeDateFormatter::string(dateService_->currentDate());
    name += ' ';
    if (recordsCount >= 1)
        name += recordsCountSeparator_ + std::to_string(recordsCount) + recordsCountSeparator_;
    name += deviceNameForFiles();
    if (isAutobackup) name += autoBackupMark_;
    return name + ".csv";
}

std::string DatedBackupFilenameService::makeExportFilename() const {
    return ExchangeDateFormatter::string(dateService_->currentDate()) + " " + deviceNameForFiles() + ".csv";
}

std::optional<BackupFile::Metadata> DatedBackupFilenameService::parseBackupFilename(
    std::string_view filename) const {
    const auto parts = split(filename, recordsCountSeparator_);
    // A leading full stop (as in a hidden copy a sync client left) goes with the white space.
    const auto date = ExchangeDateFormatter::date(trimmed(trimmedWhitespace(parts[0]), '.'));
    if (!date || parts.size() < 2) return std::nullopt;
    const auto count = integer(parts[1]);
    if (!count || parts.size() < 3) return std::nullopt;

    const auto pieces = split(parts[2], "#");
    std::string device(trimmedWhitespace(pieces[0]));
    device = removingAll(std::move(device), ".csv.icloud");
    device = removingAll(std::move(device), ".csv");
    const std::string_view mark = trimmed(autoBackupMark_, '#');
    return BackupFile::Metadata{std::string(trimmedWhitespace(device)), *count, *date,
                                  pieces.size() > 1 && pieces[1] == mark};
}

}  // namespace purso
