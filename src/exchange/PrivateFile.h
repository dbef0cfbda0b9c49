#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace purso {

// How long a temporary file of ours must have been left unchanged before a later run may take it
// for the remains of a run that was killed. Far longer than any write takes, so that a write of
// another device that a synchronisation client is copying in is never taken for one.
inline constexpr std::chrono::seconds kStaleTemporaryAge{3600};

// Writes `data` as the whole content of `target`, readable and writable by its owner only
// whatever the umask: a temporary file beside it (`temporaryPrefix` and six random characters,
// locked while it is written), flushed to disk, renamed over the target, and the folder flushed.
// The target appears complete or not at all, and a failure removes the temporary file.
std::expected<void, std::error_code> writePrivateFile(const std::filesystem::path& target, std::string_view data,
                                                      std::string_view temporaryPrefix);

// Removes the files of `folder` (not below it) whose names start with `prefix`, that no process
// holds locked and that have not changed for `minimumAge`: temporary files of a run that ended
// before it could rename or remove them. Links and anything but regular files are left alone.
void removeStaleTemporaries(const std::filesystem::path& folder, std::string_view prefix,
                            std::chrono::seconds minimumAge = kStaleTemporaryAge);

}  // namespace purso
