#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace purso {

// The journal's file name in the data folder.
inline constexpr const char* kJournalFileName = "newPurso.sqlite";
// What the window open on the data folder holds where there is no session bus: a lock file (its
// flock decides which window serves the folder) and the socket a later `purso` hands files to.
inline constexpr const char* kWindowLockFileName = "window.lock";
inline constexpr const char* kWindowSocketFileName = "window.socket";

// The names of the files of the data folder that are Purso's own and that nothing but Purso's
// own code may write, replace or read as something else: the journal and the files SQLite keeps
// beside it, the settings, the credentials, the lock files of each, and the window's lock file
// and socket.
const std::vector<std::string>& ownDataFileNames();

// Whether `path` is one of those files: the same file (device and inode, links followed) as one
// that exists in the data folder, or, for a file that is not there yet, one of their names in
// the data folder (reached under any name). Only asks the file system about names (stat), never
// opens anything: a descriptor of the journal closed in this process would drop SQLite's locks.
bool isOwnDataFile(const std::filesystem::path& dataFolder, const std::filesystem::path& path);

}  // namespace purso
