#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/DeviceInfo.h"
#include "platform/RegularFile.h"

namespace purso {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A value of a shell-style assignment file: unquoted, or in single or double quotes with
// backslash escapes inside double quotes.
std::string unquoted(const std::string& value) {
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return value.substr(1, value.size() - 2);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        std::string out;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            if (value[i] == '\\' && i + 2 < value.size()) ++i;
            out.push_back(value[i]);
        }
        return out;
    }
    return value;
}

std::optional<std::string> prettyHostName(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::optional<std::string> found;
    while (std::getline(in, line)) {
        constexpr std::string_view key = "PRETTY_HOSTNAME=";
        const std::string text = trimmed(line);
        if (text.starts_with(key)) found = unquoted(text.substr(key.size()));
    }
    if (found && trimmed(*found).empty()) return std::nullopt;
    return found;
}

// The assignments of an os-release file; nothing when the file cannot be read. A file of more
// than 64 KiB is not one.
std::optional<std::map<std::string, std::string>> osReleaseFields(const std::filesystem::path& file) {
    auto contents = readRegularFile(file, 64 * 1024);
    if (!contents) return std::nullopt;
    std::map<std::string, std::string> fields;
    std::istringstream in(contents->bytes);
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trimmed(line);
        const auto equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string::npos) continue;
        fields[text.substr(0, equals)] = trimmed(unquoted(text.substr(equals + 1)));
    }
    return fields;
}

}  // namespace

std::string operatingSystemDescription(const std::vector<std::filesystem::path>& osReleaseFiles) {
    for (const auto& file : osReleaseFiles) {
        const auto fields = osReleaseFields(file);
        if (!fields) continue;
        auto field = [&](const char* key) {
            const auto found = fields->find(key);
            return found == fields->end() ? std::string() : found->second;
        };
        const std::string versionId = field("VERSION_ID");
        if (std::string pretty = field("PRETTY_NAME"); !pretty.empty()) {
            if (!versionId.empty() && pretty.find(versionId) == std::string::npos) pretty += " " + versionId;
            return pretty;
        }
        std::string name = field("NAME");
        const std::string version = field("VERSION").empty() ? versionId : field("VERSION");
        if (name.empty() && version.empty()) continue;
        if (name.empty()) name = "Linux";
        return version.empty() ? name : name + " " + version;
    }
    utsname system{};
    if (::uname(&system) == 0) return std::string(system.sysname) + " " + system.release;
    return "Linux";
}

std::string HostDeviceInfo::name() const {
    if (auto pretty = prettyHostName(machineInfo_)) return *pretty;
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
    return "Linux";
}

std::string HostDeviceInfo::modelIdentifier() const {
    std::ifstream in(productName_);
    std::string product;
    std::getline(in, product);
    product = trimmed(product);
    if (!product.empty()) return product;
    utsname system{};
    if (::uname(&system) == 0) return system.machine;
    return "unknown";
}

}  // namespace purso
