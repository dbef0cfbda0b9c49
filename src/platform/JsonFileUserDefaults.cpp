#include "platform/JsonFileUserDefaults.h"

#include <fmt/core.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/PrivateFiles.h"
#include "platform/RegularFile.h"

namespace purso {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::optional<UserDefaultsValue> fromJson(const json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_unsigned()) {
        const auto value = j.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    if (j.is_number_integer()) return j.get<std::int64_t>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object()) {
        const auto date = j.find("date");
        if (j.size() != 1 || date == j.end() || !date->is_number()) return std::nullopt;
        return UserDefaultsDate{date->get<double>()};
    }
    if (j.is_array()) {
        std::vector<std::string> texts;
        texts.reserve(j.size());
        for (const auto& element : j) {
            if (!element.is_string()) return std::nullopt;
            texts.push_back(element.get<std::string>());
        }
        return texts;
    }
    return std::nullopt;
}

struct ToJson {
    json operator()(bool value) const { return value; }
    json operator()(std::int64_t value) const { return value; }
    json operator()(const std::string& value) const { return value; }
    json operator()(const UserDefaultsDate& value) const { return json{{"date", value.timeStamp}}; }
    json operator()(const std::vector<std::string>& value) const { return value; }
};

void diagnose(const std::string& message) {
    fmt::print(stderr, "purso: settings: {}\n", message);
}

// What a read of the file found.
struct Reading {
    enum class Outcome { values, absent, damaged, outOfMemory } outcome;
    json values = json::object();
    std::string problem = {};  // why a damaged file cannot be used
};

const char* describe(RegularFileError::Kind kind) {
    switch (kind) {
        case RegularFileError::Kind::notRegular: return "is not a regular file";
        case RegularFileError::Kind::tooLarge: return "is too large for a settings file";
        default: return "cannot be read";
    }
}

Reading readSettings(const fs::path& file) {
    using Outcome = Reading::Outcome;
    try {
        auto contents = readRegularFile(file, JsonFileUserDefaults::kMaxFileSize);
        if (!contents) {
            const auto error = contents.error();
            if (error.kind == RegularFileError::Kind::absent) return {Outcome::absent};
            if (error.systemError == ENOMEM) return {Outcome::outOfMemory};
            std::string problem = describe(error.kind);
            if (error.systemError != 0) problem += fmt::format(" ({})", std::strerror(error.systemError));
            return {Outcome::damaged, json::object(), std::move(problem)};
        }
        // Deeper values are not built at all: nothing this store writes is deeper than two, and
        // writing a deep value back would recurse once per level.
        bool tooDeep = false;
        json parsed = json::parse(
            contents->bytes,
            [&tooDeep](int depth, json::parse_event_t, const json&) {
                if (depth <= JsonFileUserDefaults::kMaxDepth) return true;
                tooDeep = true;
                return false;
            },
            /*allow_exceptions=*/false);
        if (tooDeep) return {Outcome::damaged, json::object(), "is nested too deeply"};
        if (parsed.is_discarded() || !parsed.is_object())
            return {Outcome::damaged, json::object(), "is not a JSON object"};
        return {Outcome::values, std::move(parsed)};
    } catch (const std::bad_alloc&) {
        return {Outcome::outOfMemory};
    }
}

}  // namespace

struct JsonFileUserDefaults::State {
    using Stamp = std::expected<FileStamp, RegularFileError>;

    std::mutex mutex;
    fs::path folder;
    fs::path file;
    // The file as last read or written, and the stamp it had then (nothing before the first
    // read).
    json values = json::object();
    std::optional<Stamp> seen;
    // Changes of this process that are not in the file yet: a value, or nothing for a removal.
    std::map<std::string, std::optional<json>, std::less<>> pending;
    bool leftoversRemoved = false;

    void refresh() {
        const Stamp now = fileStamp(file);
        if (seen && *seen == now) return;
        Reading reading = readSettings(file);
        switch (reading.outcome) {
            case Reading::Outcome::outOfMemory:
                return;  // tried again at the next read
            case Reading::Outcome::damaged:
                diagnose(fmt::format("{} {}; using the defaults and keeping it aside at the next change",
                                     file.string(), reading.problem));
                break;
            case Reading::Outcome::values:
            case Reading::Outcome::absent:
                break;
        }
        values = std::move(reading.values);
        seen = now;
    }

    std::optional<json> lookUp(std::string_view key) {
        refresh();
        if (const auto change = pending.find(key); change != pending.end()) return change->second;
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return *found;
    }

    std::expected<void, Error> write() {
        try {
            return writeLocked();
        } catch (const std::bad_alloc&) {
            diagnose("out of memory; changes are kept until the application quits");
            return std::unexpected(Error::writeFailed);
        }
    }

    std::expected<void, Error> failed(const std::string& message) {
        diagnose(fmt::format("{}; changes are kept until the application quits", message));
        return std::unexpected(Error::writeFailed);
    }

    std::expected<void, Error> writeLocked() {
        if (auto made = ensurePrivateFolder(folder); !made) return failed(made.error().message);
        auto lock = FileLock::acquire(folder / kLockFileName);
        if (!lock) return failed(lock.error().message);
        if (!leftoversRemoved) {
            removeLeftoverTemporaries(file);
            leftoversRemoved = true;
        }

        // What other processes wrote since this one last looked is the base of the change.
        Reading disk = readSettings(file);
        if (disk.outcome == Reading::Outcome::outOfMemory) return failed("out of memory");
        if (disk.outcome == Reading::Outcome::damaged) {
            const fs::path aside = damagedFileName(file);
            if (::rename(file.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
                const int error = errno;
                return failed(fmt::format("cannot move {} aside: {}", file.string(), std::strerror(error)));
            }
            diagnose(fmt::format("{} {}; kept as {}", file.string(), disk.problem, aside.string()));
        }
        json merged = std::move(disk.values);
        for (const auto& [key, change] : pending) {
            if (change) merged[key] = *change;
            else merged.erase(key);
        }
        // Texts that are not valid UTF-8 are written with replacement characters rather than
        // failing the whole write.
        const std::string text = merged.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
        if (auto written = writeFileAtomically(file, text); !written) {
            seen.reset();  // the file may have been moved aside or replaced: look again
            return failed(written.error().message);
        }
        values = std::move(merged);
        pending.clear();
        seen = fileStamp(file);
        return {};
    }
};

JsonFileUserDefaults::JsonFileUserDefaults(const fs::path& folder) : state_(std::make_unique<State>()) {
    state_->folder = folder;
    state_->file = folder / kFileName;
    state_->refresh();
}

JsonFileUserDefaults::~JsonFileUserDefaults() = default;

const fs::path& JsonFileUserDefaults::filePath() const {
    return state_->file;
}

std::optional<UserDefaultsValue> JsonFileUserDefaults::storedValue(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    try {
        const auto found = state_->lookUp(key);
        if (!found) return std::nullopt;
        return fromJson(*found);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::expected<void, UserDefaults::Error> JsonFileUserDefaults::set(std::string_view key,
                                                                    UserDefaultsValue value) {
    std::lock_guard lock(state_->mutex);
    try {
        state_->pending.insert_or_assign(std::string(key), std::visit(ToJson{}, value));
    } catch (const std::bad_alloc&) {
        return std::unexpected(Error::writeFailed);
    }
    return state_->write();
}

std::expected<void, UserDefaults::Error> JsonFileUserDefaults::remove(std::string_view key) {
    std::lock_guard lock(state_->mutex);
    try {
        if (!state_->lookUp(key)) return {};
        state_->pending.insert_or_assign(std::string(key), std::nullopt);
    } catch (const std::bad_alloc&) {
        return std::unexpected(Error::writeFailed);
    }
    return state_->write();
}

}  // namespace purso
