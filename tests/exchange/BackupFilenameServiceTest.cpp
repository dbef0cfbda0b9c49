#include <gtest/gtest.h>

#include <memory>

#include "exchange/DatedBackupFilenameService.h"
#include "model/DateFunctions.h"
#include "model/DateService.h"
#include "support/FakeClock.h"
#include "support/FakeDeviceInfo.h"

namespace purso::testing {
namespace {

TimeStamp at(int y, int mo, int d, int h, int mi, int s) {
    return *makeTimeStamp(y, mo, d, h, mi, s);
}

class BackupNames : public ::testing::Test {
protected:
    // 14:07:09 on 5 March 2024 in Moscow (UTC+3) is 11:07:09 UTC.
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(at(2024, 3, 5, 11, 7, 9) + 0.6, *TimeZone::named("Europe/Moscow"));
    std::shared_ptr<FakeDeviceInfo> device = std::make_shared<FakeDeviceInfo>("Kitchen Pad");
    DatedBackupFilenameService names{std::make_shared<ClockDateService>(*clock), device};
};

TEST_F(BackupNames, NamesCarryTheLocalWallClockTimeCountDeviceAndMark) {
    EXPECT_EQ(names.makeBackupFilename(250, true), "2024-03-05 14:07:09 ##250##Kitchen Pad#AUTO#.csv");
    EXPECT_EQ(names.makeBackupFilename(3, false), "2024-03-05 14:07:09 ##3##Kitchen Pad.csv");
    EXPECT_EQ(names.makeBackupFilename(0, false), "2024-03-05 14:07:09 Kitchen Pad.csv");
    EXPECT_EQ(names.makeExportFilename(), "2024-03-05 14:07:09 Kitchen Pad.csv");
}

TEST_F(BackupNames, ReadsTheGrammarAndNothingElse) {
    using M = BackupFile::Metadata;
    const TimeStamp when = at(2024, 3, 5, 14, 7, 9);
    const std::pair<const char*, std::optional<M>> cases[] = {
        {"2024-03-05 14:07:09 ##250##Kitchen Pad#AUTO#.csv", M{"Kitchen Pad", 250, when, true}},
        {".2024-03-05 14:07:09 ##250##Kitchen Pad#AUTO#.csv.icloud", M{"Kitchen Pad", 250, when, true}},
        {"2024-03-05 14:07:09 ##3##Kitchen Pad.csv", M{"Kitchen Pad", 3, when, false}},
        {"2024-03-05 14:07:09 ##+3##  Kitchen Pad  .csv", M{"Kitchen Pad", 3, when, false}},
        {"2024-03-05 14:07:09 ##-3##Pad.csv", M{"Pad", -3, when, false}},
        {"2024-03-05 14:07:09 ##3##Pad#2#AUTO#.csv", M{"Pad", 3, when, false}},  // cut at the first "#"
        {"2024-03-05 14:07:09 ##3##Pad#AUTO", M{"Pad", 3, when, true}},
        {"2024-03-05 14:07:09 ##3##", M{"", 3, when, false}},
        {"2024-03-05 14:07:09 Kitchen Pad.csv", std::nullopt},  // a mailed export: no count
        {"2024-03-05 14:07:09 ##3##Kitchen ##Pad#AUTO#.csv", M{"Kitchen", 3, when, false}},  // "##" misreads
        {"2024-03-05 14:07:09 ##Pad.csv", std::nullopt},
        {"2024-03-05 14:07:09 ##3x##Pad.csv", std::nullopt},
        {"2024-03-05 14:07:09 ## 3##Pad.csv", std::nullopt},
        {"2024-03-05 14:07:09 ##99999999999999999999##Pad.csv", std::nullopt},
        {"2024-03-05 14:07:09 ####Pad.csv", std::nullopt},
        {"2024-02-30 14:07:09 ##3##Pad.csv", std::nullopt},
        {"2024-03-05 ##3##Pad.csv", std::nullopt},
        {"notes.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(names.parseBackupFilename(name), expected) << name;
}

TEST_F(BackupNames, WrittenNamesReadBackWithTheWrittenMetadata) {
    for (const std::string deviceName :
         {"Kitchen Pad", "  Spaced  ", "Anna's PC / home", "Pad #2", "Ноутбук"}) {
        device->deviceName = deviceName;
        for (const bool automatic : {false, true}) {
            const auto name = names.makeBackupFilename(42, automatic);
            EXPECT_EQ(name.find('/'), std::string::npos) << name;  // always one file in the folder
            const auto read = names.parseBackupFilename(name);
            ASSERT_TRUE(read) << name;
            EXPECT_EQ(read->recordsCount, 42);
            EXPECT_EQ(read->isAutobackup, automatic) << name;
            EXPECT_EQ(read->date, at(2024, 3, 5, 14, 7, 9));
            EXPECT_EQ(read->deviceName, trimmedWhitespace(names.deviceNameForFiles()));
        }
    }
    device->deviceName = "Anna's PC / home";
    EXPECT_EQ(names.makeExportFilename(), "2024-03-05 14:07:09 Anna's PC - home.csv");
}

}  // namespace
}  // namespace purso::testing
