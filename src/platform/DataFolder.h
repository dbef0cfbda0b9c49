#pragma once

#include <filesystem>
#include <optional>

namespace purso {

// Where the journal keeps its files: PURSO_DATA_DIR, else $XDG_DATA_HOME/purso, else
// ~/.local/share/purso. Nothing when none of these can be named (no home folder); the folder
// itself may not exist yet. Whoever makes it makes it private: ensurePrivateFolder
// (platform/PrivateFiles.h).
std::optional<std::filesystem::path> dataFolderPath();

// The cloud document container: PURSO_CLOUD_DIR, else <data folder>/Cloud.
std::optional<std::filesystem::path> backupFolderPath();

}  // namespace purso
