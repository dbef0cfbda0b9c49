#include "platform/JsonFileUserDefaults.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

namespace purso {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Closes a descriptor on every path out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // close() reports late write errors of some file systems, so the writer checks it.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The whole file, or the errno that stopped the read.
std::expected<std::string, int> readWholeFile(const fs::path& file) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::unexpected(errno);
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) return bytes;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(errno);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Either the old file stays or the complete new one replaces it; the folder entry is synced so
// the rename itself survives a power loss.
std::expected<void, std::string> writeAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return std::unexpected(fmt::format("cannot make {}: {}", folder.string(), ec.message()));

    std::string temporary = (folder / (file.filename().string() + ".XXXXXX")).string();
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return std::unexpected(fmt::format("cannot write in {}: {}", folder.string(), std::strerror(errno)));

    int writeError = 0;
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) writeError = errno;
    if (!fd.close() && writeError == 0) writeError = errno;
    if (writeError != 0) {
        ::unlink(temporary.c_str());
        return std::unexpected(fmt::format("cannot write {}: {}", temporary, std::strerror(writeError)));
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return std::unexpected(
            fmt::format("cannot replace {}: {}", file.string(), std::strerror(renameError)));
    }
    Descriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0 || ::fsync(folderFd.get()) != 0)
        return std::unexpected(fmt::format("cannot sync {}: {}", folder.string(), std::strerror(errno)));
    return {};
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// A name that no file has yet, so an earlier damaged file is never replaced by a later one.
fs::path damagedFileName(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + utcStamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n)
        candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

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

}  // namespace

struct JsonFileUserDefaults::State {
    std::mutex mutex;
    fs::path file;
    json values = json::object();
    // The file on disk holds something this store could not read; it is moved aside, never
    // overwritten.
    bool keepFileAside = false;

    std::expected<void, _Error> write() {
        if (keepFileAside) {
            const fs::path aside = damagedFileName(file);
            if (::rename(file.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
                const int error = errno;
                diagnose(fmt::format("cannot move {} aside: {}; changes are kept until the application quits",
                                     file.string(), std::strerror(error)));
                return std::unexpected(_Error::writeFailed);
            }
            keepFileAside = false;
        }
        // Texts that are not valid UTF-8 are written with replacement characters rather than
        // failing the whole write.
        const std::string text = values.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
        if (auto written = writeAtomically(file, text); !written) {
            diagnose(written.error());
            return std::unexpected(_Error::writeFailed);
        }
        return {};
    }
};

JsonFileUserDefaults::JsonFileUserDefaults(const fs::path& folder) : state_(std::make_unique<State>()) {
    state_->file = folder / kFileName;
    auto bytes = readWholeFile(state_->file);
    if (!bytes) {
        if (bytes.error() == ENOENT) return;
        state_->keepFileAside = true;
        diagnose(fmt::format("cannot read {}: {}; using the defaults", state_->file.string(),
                             std::strerror(bytes.error())));
        return;
    }
    auto parsed = json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        state_->keepFileAside = true;
        diagnose(fmt::format("{} is damaged; using the defaults and keeping it aside at the next change",
                             state_->file.string()));
        return;
    }
    state_->values = std::move(parsed);
}

JsonFileUserDefaults::~JsonFileUserDefaults() = default;

const fs::path& JsonFileUserDefaults::filePath() const {
    return state_->file;
}

std::optional<UserDefaultsValue> JsonFileUserDefaults::storedValue(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->values.find(key);
    if (found == state_->values.end()) return std::nullopt;
    return fromJson(*found);
}

std::expected<void, UserDefaults::_Error> JsonFileUserDefaults::set(std::string_view key,
                                                                    UserDefaultsValue value) {
    std::lock_guard lock(state_->mutex);
    state_->values[std::string(key)] = std::visit(ToJson{}, value);
    return state_->write();
}

std::expected<void, UserDefaults::_Error> JsonFileUserDefaults::remove(std::string_view key) {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->values.find(key);
    if (found == state_->values.end()) return {};
    state_->values.erase(found);
    return state_->write();
}

}  // namespace purso
