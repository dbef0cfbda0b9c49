#pragma once

#include <memory>
#include <string>

#include "exchange/BackupFilenameService.h"
#include "model/TextTrimming.h"

namespace purso {

class DateService;
class DeviceInfo;

class DatedBackupFilenameService final : public BackupFilenameService {
public:
    DatedBackupFilenameService(std::shared_ptr<const DateService> dateService,
                                        std::shared_ptr<const DeviceInfo> device,
                                        std::string autoBackupMark = "#AUTO#",
                                        std::string recordsCountSeparator = "##")
        : dateService_(std::move(dateService)),
          device_(std::move(device)),
          autoBackupMark_(std::move(autoBackupMark)),
          recordsCountSeparator_(std::move(recordsCountSeparator)) {}

    std::string makeBackupFilename(std::int64_t recordsCount, bool isAutobackup) const override;
    std::optional<BackupFile::Metadata> parseBackupFilename(std::string_view filename) const override;
    std::string makeExportFilename() const override;

    // The device's name as file names carry it: characters that would make the name a path
    // ("/"), cut it ("#") or that a file name cannot hold (controls) become "-".
    std::string deviceNameForFiles() const;

private:
    std::shared_ptr<const DateService> dateService_;
    std::shared_ptr<const DeviceInfo> device_;
    std::string autoBackupMark_;
    std::string recordsCountSeparator_;
};

}  // namespace purso
