/*
 * Answers and changes texts by key in one JSON file, keeping no copy of it in memory. A plain read
 * opens the file without the lock; a damaged file sends it on to underLock, which takes the lock,
 * reads again and renames the file away. A change takes the same lock, merges one key into what
 * the file holds at that moment and writes the whole object back. Anything that renames or writes
 * the file has to hold the lock, or two writers could overwrite each other's keys.
 */
#include "platform/CredentialFile.h"

#include <fmt/core.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <new>
#include <nlohmann/json.hpp>

#include "platform/PrivateFiles.h"
#include "platform/RegularFile.h"

namespace purso {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

void diagnose(const std::string& message) {
    fmt::print(stderr, "purso: credentials: {}\n", message);
}

// What a read of the file found.
struct Reading {
    // damaged and failed must stay apart: a damaged file may be renamed out of the way, while a
    // failed read says nothing about the contents, so the file stays where it is.
    enum class Outcome { credentials, absent, damaged, failed } outcome;
    json credentials = json::object();
    std::string problem = {};  // why a damaged file cannot be used, or why the file cannot be read
};

Reading readCredentials(const fs::path& file) {
    using Outcome = Reading::Outcome;
    try {
        auto contents = readRegularFile(file, CredentialFile::kMaxFileSize);
        if (!contents) {
            const auto error = contents.error();
            switch (error.kind) {
                case RegularFileError::Kind::absent: return {Outcome::absent};
                case RegularFileError::Kind::notRegular:
                    return {Outcome::damaged, {}, "is not a regular file"};
                case RegularFileError::Kind::tooLarge: return {Outcome::damaged, {}, "is too large"};
                case RegularFileError::Kind::unreadable:
                    // No permission, an input/output error, no memory: the file is not to blame,
                    // and what it holds is unknown.
                    return {Outcome::failed,
                            {},
                            fmt::format("{} cannot be read ({})", file.string(), std::strerror(error.systemError))};
            }
        }
        // The file is flat: deeper values are not built at all, so a hostile file cannot make
        // the writing recurse once per level.
        bool tooDeep = false;
        json parsed = json::parse(
            contents->bytes,
            [&tooDeep](int depth, json::parse_event_t, const json&) {
                // The root has depth 0 and its members depth 1, so with kMaxDepth at 16 a value at
                // depth 17 is refused. Returning false only drops that value and parsing goes on,
                // which is why the flag is needed.
                if (depth <= CredentialFile::kMaxDepth) return true;
                tooDeep = true;
                return false;
            },
            /*allow_exceptions=*/false);
        // The parser refuses bytes that are not UTF-8, so such a file is no object either.
        if (tooDeep) return {Outcome::damaged, {}, "is nested too deeply"};
        // With exceptions off, a syntax error gives a discarded value; an empty file ends here
        // too.
        if (parsed.is_discarded() || !parsed.is_object())
            return {Outcome::damaged, {}, "is not a JSON object in UTF-8"};
        return {Outcome::credentials, std::move(parsed)};
    } catch (const std::bad_alloc&) {
        return {Outcome::failed, {}, fmt::format("{} cannot be read (out of memory)", file.string())};
    }
}

CredentialReading lookUp(const json& credentials, std::string_view key) {
    const auto found = credentials.find(key);
    if (found == credentials.end()) return CredentialReading::none();
    if (found->is_string()) return CredentialReading::of(found->get<std::string>());
    // A stored number 5 comes back as notText with the text "5", so the caller can pass the same
    // reading to keepAside.
    return {CredentialReading::Kind::notText, found->dump(), {}};
}

}  // namespace

// folder_ is declared before file_ and so is set first; file_ must be built from the member, as
// the parameter has been moved from.
CredentialFile::CredentialFile(fs::path folder) : folder_(std::move(folder)), file_(folder_ / kFileName) {}

CredentialReading CredentialFile::credential(std::string_view key) const {
    try {
        Reading reading = readCredentials(file_);
        switch (reading.outcome) {
            case Reading::Outcome::absent: return CredentialReading::none();
            case Reading::Outcome::failed: return CredentialReading::unreadable(std::move(reading.problem));
            case Reading::Outcome::credentials: return lookUp(reading.credentials, key);
            case Reading::Outcome::damaged: break;
        }
        // A damaged file counts as none only once it is out of the way.
        return underLock(key, [](const CredentialReading&) { return false; }, {});
    } catch (const std::bad_alloc&) {
        return CredentialReading::unreadable("out of memory");
    }
}

CredentialReading CredentialFile::keepAside(std::string_view key, const CredentialReading& seen,
                                            std::string_view why) {
    try {
        // Kind, text and problem are all compared: if the caller saw "abc" and another process has
        // since stored "abd", the file stays and "abd" is returned.
        return underLock(key, [&seen](const CredentialReading& now) { return now == seen; }, why);
    } catch (const std::bad_alloc&) {
        return CredentialReading::unreadable("out of memory");
    }
}

CredentialReading CredentialFile::underLock(std::string_view key,
                                            const std::function<bool(const CredentialReading&)>& unusable,
                                            std::string_view why) const {
    if (auto made = ensurePrivateFolder(folder_); !made) return CredentialReading::unreadable(made.error().message);
    // The lock is a file of its own because the credentials file gets renamed and replaced, and a
    // lock on it would stay with the old file. It is held until this method returns.
    auto lock = FileLock::acquire(folder_ / kLockFileName);
    if (!lock) return CredentialReading::unreadable(lock.error().message);
    // Read again under the lock: a writer may have replaced the file since.
    Reading disk = readCredentials(file_);
    std::string problem;
    switch (disk.outcome) {
        // Another process may have moved the damaged file aside first.
        case Reading::Outcome::absent: return CredentialReading::none();
        case Reading::Outcome::failed: return CredentialReading::unreadable(std::move(disk.problem));
        case Reading::Outcome::credentials: {
            auto now = lookUp(disk.credentials, key);
            if (!unusable(now)) return now;
            problem = fmt::format("holds under \"{}\" {}", key, why);
            break;
        }
        case Reading::Outcome::damaged: problem = std::move(disk.problem); break;
    }
    const fs::path aside = damagedFileName(file_);
    // ENOENT means the file is already gone, which serves as well as moving it.
    if (::rename(file_.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
        // Saved first, as formatting and printing may change errno.
        const int error = errno;
        diagnose(fmt::format("{} {} and cannot be moved aside: {}", file_.string(), problem, std::strerror(error)));
        return CredentialReading::unreadable(fmt::format("{} {} and cannot be moved aside ({})", file_.string(),
                                                         problem, std::strerror(error)));
    }
    diagnose(fmt::format("{} {}; kept as {}", file_.string(), problem, aside.string()));
    return CredentialReading::none();
}

std::expected<void, CredentialStore::Error> CredentialFile::setCredential(
    std::string_view key, std::optional<std::string_view> text) {
    try {
        return write(key, text);
    } catch (const std::bad_alloc&) {
        diagnose("out of memory; the credentials are unchanged");
        return std::unexpected(Error{"out of memory"});
    }
}

std::expected<void, CredentialStore::Error> CredentialFile::write(std::string_view key,
                                                                   std::optional<std::string_view> text) {
    const auto failed = [](const std::string& message) {
        diagnose(fmt::format("{}; the credentials are unchanged", message));
        return std::unexpected(Error{message});
    };
    // Removing what is not there changes nothing, and leaves a damaged file where it is.
    if (!text && credential(key).kind == CredentialReading::Kind::none) return {};

    if (auto made = ensurePrivateFolder(folder_); !made) return failed(made.error().message);
    auto lock = FileLock::acquire(folder_ / kLockFileName);
    if (!lock) return failed(lock.error().message);
    // exchange returns the old value, so only the first change of this object cleans up. It runs
    // under the lock, where no other writer that takes the lock can still need its temporary file.
    if (!leftoversRemoved_.exchange(true)) removeLeftoverTemporaries(file_);

    // What other processes wrote since this one last looked is the base of the change.
    Reading disk = readCredentials(file_);
    // The contents are unknown, so writing now would lose the other keys.
    if (disk.outcome == Reading::Outcome::failed) return failed(disk.problem);
    // Other keys pass through untouched. If a key to remove is gone by now, the method ends
    // without writing.
    json merged = std::move(disk.credentials);
    if (text)
        merged[std::string(key)] = std::string(*text);
    else if (merged.erase(std::string(key)) == 0)
        return {};

    // Serialised before the rename below, so a text that dump refuses as not UTF-8 is reported
    // while a damaged file still has its name.
    std::string bytes;
    try {
        bytes = merged.dump(2) + "\n";
    } catch (const json::type_error&) {
        return failed("a text that is not UTF-8 cannot be kept");
    }

    if (disk.outcome == Reading::Outcome::damaged) {
        const fs::path aside = damagedFileName(file_);
        if (::rename(file_.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            const int error = errno;
            return failed(fmt::format("cannot move {} aside: {}", file_.string(), std::strerror(error)));
        }
        diagnose(fmt::format("{} {}; kept as {}", file_.string(), disk.problem, aside.string()));
    }
    if (auto written = writeFileAtomically(file_, bytes); !written) return failed(written.error().message);
    return {};
}

}  // namespace purso
