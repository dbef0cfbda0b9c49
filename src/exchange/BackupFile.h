#pragma once

#include <cstdint>
#include <string>

#include "model/Interval.h"

namespace purso {

// One backup file in the backup folder, described by its name alone.
struct BackupFile {
    struct Metadata {
        std::string deviceName;
        std::int64_t recordsCount = 0;
        // The local wall-clock time of writing, read as if it were UTC.
        TimeStamp date = 0;
        bool isAutobackup = false;
        friend bool operator==(const Metadata&, const Metadata&) = default;
    };

    Metadata metadata;
    std::string filename;  // as listed, relative to the Documents folder
    friend bool operator==(const BackupFile&, const BackupFile&) = default;
};

}  // namespace purso
