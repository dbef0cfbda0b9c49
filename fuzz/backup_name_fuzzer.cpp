// Backup names: any text as a listed file name, and names made for any device name, count and moment.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "exchange/DatedBackupFilenameService.h"
#include "model/DateService.h"
#include "support/FakeClock.h"
#include "support/FakeDeviceInfo.h"

using namespace purso;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto zone = *TimeZone::named("Europe/Moscow");
    FuzzedDataProvider input(data, size);

    // The years 1 to 9999 in seconds from 2001-01-01, as the clock reports instants.
    auto clock = std::make_shared<testing::FakeClock>(
        static_cast<double>(input.ConsumeIntegralInRange<std::int64_t>(-63113904000, 252423993599 - 86400)) +
            input.ConsumeProbability<double>(),
        zone);
    auto device = std::make_shared<testing::FakeDeviceInfo>(input.ConsumeRandomLengthString(64));
    const DatedBackupFilenameService names(std::make_shared<ClockDateService>(*clock), device);
    const auto count = input.ConsumeIntegral<std::int64_t>();
    const bool automatic = input.ConsumeBool();

    // Whatever a listing holds, reading its name never fails badly.
    if (const auto listed = names.parseBackupFilename(input.ConsumeRemainingBytesAsString()))
        require(std::isfinite(listed->date), "a listed backup's date is finite");

    // A name this device makes is one file in the folder and describes its backup.
    const std::string made = names.makeBackupFilename(count, automatic);
    require(made.find('/') == std::string::npos, "a backup name is no path");
    require(made.find('\0') == std::string::npos, "a backup name holds no NUL");
    require(made.size() <= 255 + 64, "a backup name is about as long as the device's name allows");
    if (count < 1) return 0;
    const auto read = names.parseBackupFilename(made);
    require(read.has_value(), "a backup name this device made reads back");
    require(read->recordsCount == count, "a backup name keeps its entry count");
    require(read->isAutobackup == automatic, "a backup name keeps its automatic mark");
    require(std::isfinite(read->date), "a backup name's date is finite");
    require(read->deviceName.find('#') == std::string::npos, "a device name read back holds no mark");
    return 0;
}
