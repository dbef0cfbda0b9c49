#include "platform/DataFolder.h"

#include <cstdlib>

namespace purso {

namespace {

std::optional<std::filesystem::path> fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> dataFolderPath() {
    if (auto explicitFolder = fromEnvironment("PURSO_DATA_DIR")) return explicitFolder;
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base directory rules say.
    if (auto xdg = fromEnvironment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "purso";
    if (auto home = fromEnvironment("HOME")) return *home / ".local" / "share" / "purso";
    return std::nullopt;
}

std::optional<std::filesystem::path> backupFolderPath() {
    if (auto explicitFolder = fromEnvironment("PURSO_CLOUD_DIR")) return explicitFolder;
    if (auto data = dataFolderPath()) return *data / "Cloud";
    return std::nullopt;
}

}  // namespace purso
