#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/BackupFile.h"

namespace purso {

// Backup names carry their own description: "<yyyy-MM-dd HH:mm:ss> ##<count>##<device>[#AUTO#].csv".
class BackupFilenameService {
public:
    virtual ~BackupFilenameService() = default;
    // A backup name for this moment (local wall-clock time) and this device; no count part for a
    // count of 0 or less.
    virtual std::string makeBackupFilename(std::int64_t recordsCount, bool isAutobackup) const = 0;
    // Nothing for a name that does not follow the grammar. A leading full stop and a ".csv.icloud"
    // ending are read past, so such a name describes the backup its other parts name.
    virtual std::optional<BackupFile::Metadata> parseBackupFilename(std::string_view filename) const = 0;
    // The name of a mailed export: "<yyyy-MM-dd HH:mm:ss> <device>.csv".
    virtual std::string makeExportFilename() const = 0;
};

}  // namespace purso
