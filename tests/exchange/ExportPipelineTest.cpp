#include "entry/ActualFormatAmountStringFormatterFactory.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/ExportMail.h"
#include "exchange/ExportPipeline.h"
#include "reports/StatsService.h"
#include "settings/SettingsKeys.h"
#include "support/InMemoryUserDefaults.h"

namespace purso::testing {
namespace {

using Failure = ExportPipeline::Failure;

// Answers every query with the given result.
class CannedRecords final : public RecordFetchService {
public:
    explicit CannedRecords(StorageResult<RecordArray> answer) : answer_(std::move(answer)) {}
    void fetchRecords(const RecordFetchPredicate&, Completion completion) override { completion(answer_); }

private:
    StorageResult<RecordArray> answer_;
};

class ExportFromAScreen : public ExchangeTest {
protected:
    std::expected<ExportPipeline::Exported, Failure> runPipeline(RecordFetchService& records,
                                                                 const RecordFetchPredicate& predicate,
                                                                 std::vector<double>* progress = nullptr) {
        ExportPipeline pipeline(records,
                                std::make_shared<CsvExportService>(converter, queue, main), main);
        int calls = 0;
        std::optional<std::expected<ExportPipeline::Exported, Failure>> result;
        ExportPipeline::Progress report;
        if (progress) report = [progress](double f) { progress->push_back(f); };
        pipeline.run(predicate, report, [&](auto r) {
            ++calls;
            result = std::move(r);
        });
        settle();
        EXPECT_EQ(calls, 1);
        return result.value_or(std::unexpected(Failure::queryFailed));
    }
};

TEST_F(ExportFromAScreen, ExportsTheMatchingEntriesOldestFirst) {
    const Category food = category("Food");
    const Category rent = category("Rent");
    add(-1, food, at(2024, 3, 1), "first");
    add(-2, rent, at(2024, 3, 2));
    add(-3, food, at(2024, 3, 2), "same time as rent");
    add(-4, food, at(2024, 4, 1));
    const auto storeOrder = journal();  // newest first, as the store gives them

    const RecordFetchPredicate march{Interval{at(2024, 3, 1, 0), at(2024, 3, 31, 23, 59, 59)}, std::nullopt};
    std::vector<double> progress;
    const auto exported = runPipeline(*store, march, &progress);
    ASSERT_TRUE(exported);
    ASSERT_EQ(exported->records->size(), 3u);

    // Oldest first; entries with equal dates in the reverse of the store's order.
    std::vector<std::string> expected = {"-1,Food,(null),first,2024-03-01 12:00:00"};
    for (auto it = storeOrder.rbegin(); it != storeOrder.rend(); ++it)
        if (it->date == at(2024, 3, 2)) expected.push_back(converter->makeLine(*it));
    std::string file = converter->makeTitleLine();
    for (const auto& line : expected) file += "\n" + line;
    EXPECT_EQ(exported->data, file);
    EXPECT_EQ(progress, (std::vector<double>{0, 1.0 / 3, 2.0 / 3}));
}

TEST_F(ExportFromAScreen, FailsWhenThereIsNothingToExport) {
    add(-1, category("Food"), at(2024, 3, 1));
    const RecordFetchPredicate may{Interval{at(2024, 5, 1, 0), at(2024, 5, 31, 23, 59, 59)}, std::nullopt};
    EXPECT_EQ(runPipeline(*store, may), std::unexpected(Failure::noRecords));

    CannedRecords failing{std::unexpected(StorageError::fetchFailed)};
    EXPECT_EQ(runPipeline(failing, {}), std::unexpected(Failure::queryFailed));

    add(-2, category("Food"), at(2024, 3, 2), std::string("caf\xe9"));
    EXPECT_EQ(runPipeline(*store, {}), std::unexpected(Failure::conversionToDataFailed));
}

TEST_F(ExportFromAScreen, TheMailSumsTheExportedEntriesInTheUsersAmountFormat) {
    const Category food = category("Food");
    add(-1000.5, food, at(2024, 3, 1));
    add(-0.25, food, at(2024, 3, 2));
    add(2500, food, at(2024, 3, 3));
    add(0, food, at(2024, 3, 4));
    const auto exported = runPipeline(*store, {});
    ASSERT_TRUE(exported);

    auto defaults = std::make_shared<InMemoryUserDefaults>();
    const auto formatter = ActualFormatAmountStringFormatterFactory(defaults).make();
    const StatsService stats;
    const MailMessage mail =
        makeExportMail(exported->data, "2024-03-05 14:07:09 Pad.csv", *exported->records, stats, *formatter);
    EXPECT_TRUE(mail.recipients.empty());
    EXPECT_EQ(mail.subject, "Purso entries");
    EXPECT_EQ(mail.body, "Income: " + formatter->amountText(2500) +
                             "\nExpenses: " + formatter->amountText(-1000.75) +
                             "\nTotal: " + formatter->amountText(1499.25) + "\n\n4 entries");
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].mimeType, "application/purso");
    EXPECT_EQ(mail.attachments[0].content->filename(), "2024-03-05 14:07:09 Pad.csv");
    EXPECT_EQ(mail.attachments[0].content->data(), exported->data);

    // The user's format is read when the body is made.
    ASSERT_TRUE(defaults->set(settingsKeys::kKeySumFormatStyle, std::int64_t{1}));  // currency
    EXPECT_NE(exportMailBody(*exported->records, stats, *formatter), mail.body);
}

}  // namespace
}  // namespace purso::testing
