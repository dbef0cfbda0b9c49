// The export screen and its flow over a real store, the real export pipeline and the settings in
// memory, on a shown stack; the mail program and the save dialog are doubles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <fstream>
#include <sstream>

#include "common/filters/CategoryPredicateViewController.h"
#include "common/filters/PeriodPredicateFlowCoordinator.h"
#include "common/filters/PeriodPredicateViewController.h"
#include "entry/EntryFixture.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "exchange/CsvExportService.h"
#include "exchange/export/ExportFlowCoordinator.h"
#include "exchange/export/ExportViewController.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "model/DateIntervalService.h"
#include "reports/StatsService.h"
#include "settings/UserDefaultsSettingsStorage.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Names = std::optional<std::vector<std::string>>;

// Fixed in place of a name made from the current time, so the tests can compare the mail
// attachment's name and the dialog's suggested name with one constant.
constexpr const char* kExportFilename = "2024-05-10 14:30:00 Desk.csv";

// What the main controller answers for the export flow: the settings, the store's categories and
// queries, the real export pipeline and statistics; the mail program and the save dialog are
// recorded, and answer as the test says.
class ExportServicesDouble final : public ExportFlow::DataSource, public ExportFlow::ActionDelegate {
public:
    // The store, settings, main queue and clock are held by reference and must outlive this
    // object. The export service is shared, and the interval service is built here from the dates
    // given.
    ExportServicesDouble(SqliteStore& store, UserDefaultsSettingsStorage& settings,
                         std::shared_ptr<ExportService> exportService, MainQueue& main, const DateService& dates,
                         const Clock& clock)
        : store_(store),
          settings_(settings),
          exportService_(std::move(exportService)),
          main_(main),
          intervals_(dates),
          clock_(clock) {}

    PeriodType storedPeriodType(Purpose purpose) const override { return settings_.storedPeriodType(purpose); }
    void storePeriodType(const PeriodType& value, Purpose purpose) override {
        settings_.storePeriodType(value, purpose);
    }
    DateInputType recordDateInputType() const override { return settings_.recordDateInputType(); }
    DateInputType periodDateInputType() const override { return settings_.periodDateInputType(); }
    StorageResult<std::vector<Category>> categories() override { return store_.categories(); }
    // The category screen has its own purpose type. settingsPurpose maps it to the one the
    // settings use, which keeps the export's names apart from the report's. No value means that no
    // choice is stored.
    Names savedCategoryNames(CategoryPredicateScreen::Purpose purpose) const override {
        return settings_.storedCategoryNames(CategoryPredicateScreen::settingsPurpose(purpose));
    }
    void saveCategoryNames(const Names& names, CategoryPredicateScreen::Purpose purpose) override {
        settings_.storeCategoryNames(names, CategoryPredicateScreen::settingsPurpose(purpose));
    }

    // The saved filters' rule: names matched exactly, every category kept means no filter, none
    // kept a filter of no category.
    RecordFetchPredicate predicate(const PeriodType& periodType, const Names& names) override {
        RecordFetchPredicate predicate;
        // A named period is resolved against the test's clock at each call, so "last month"
        // becomes April when that clock stands in May.
        predicate.interval = resolvedInterval(periodType, intervals_, clock_);
        // An empty list of names counts as no filter, just like no list. It differs from a list
        // whose names match no category, which goes on to the code below and ends as a filter that
        // takes nothing.
        if (!names || names->empty()) return predicate;
        const auto all = store_.categories();
        if (!all) return predicate;
        RecordFetchPredicate::CategoryPredicate kept;
        // The total counts the categories in the store, not the names in the list, so a stored
        // name that no longer exists does not raise it.
        kept.totalCount = static_cast<int>(all->size());
        for (const auto& category : *all)
            if (std::ranges::find(*names, category.data.name) != names->end()) kept.ids.push_back(category.id);
        // With three categories in the store, "Food" and "Rent" keep 2 ids of 3 and set the
        // filter; all three names keep 3 of 3 and set none; "Gone" alone keeps 0 and sets a filter
        // without ids. The test for empty ids decides only when the store has no categories at
        // all, since 0 of 0 would otherwise pass as every category kept.
        if (kept.ids.empty() || kept.ids.size() != all->size()) predicate.categoryPredicate = std::move(kept);
        return predicate;
    }
    Summary makeSummary(RecordRange records) override { return stats_.makeSummary(records); }
    std::string makeExportFilename() override { return kExportFilename; }
    bool canSendMail() override { return mailAvailable; }

    void exportRecords(const RecordFetchPredicate& predicate, ExportPipeline::Progress progress,
                       ExportPipeline::Completion completion) override {
        // Counted before the pipeline runs, so exports that end in a failure or find no entries
        // count too.
        ++exports;
        // The pipeline object lasts only for this statement. Its progress and completion reach the
        // screen when a test drains the queues.
        ExportPipeline(store_, exportService_, main_).run(predicate, std::move(progress), std::move(completion));
    }
    // The callback for a later failure is dropped, so this double can only refuse a mail at once,
    // through its return value.
    std::expected<void, MailComposer::Error> composeMail(const MailMessage& message,
                                                          std::function<void()> /*failedLater*/) override {
        // Recorded before the refusal is decided, so a mail that the program refuses is in the
        // list as well.
        mails.push_back(message);
        if (!mailProgramTakesIt) return std::unexpected(MailComposer::Error::launcherFailed);
        return {};
    }
    void chooseExportDestination(std::string suggestedName, std::string mimeType,
                                 FileSaveDialog::Completion completion) override {
        dialogs.push_back({std::move(suggestedName), std::move(mimeType)});
        // The dialog counts as open from here until the test calls the kept completion, with a
        // path for a chosen file or with no value for a cancelled dialog. A later dialog replaces
        // the completion of the earlier one.
        dialogAnswer = std::move(completion);
    }

    // The two switches act at different moments: this one is asked before anything is exported,
    // while mailProgramTakesIt matters only once the finished mail is handed over.
    bool mailAvailable = true;
    bool mailProgramTakesIt = true;
    int exports = 0;
    std::vector<MailMessage> mails;
    std::vector<std::pair<std::string, std::string>> dialogs;  // suggested name, MIME type
    // Empty until the first dialog is asked for, which is why tests check it before calling it.
    FileSaveDialog::Completion dialogAnswer;

private:
    SqliteStore& store_;
    UserDefaultsSettingsStorage& settings_;
    std::shared_ptr<ExportService> exportService_;
    MainQueue& main_;
    CalendarDateIntervalService intervals_;
    const Clock& clock_;
    StatsService stats_;
};

// Plays the flow that owns the export flow: it holds the child and lets go of it when the child
// reports its end.
struct ParentFlow final : ExportFlow::Delegate {
    void exportFlowDidFinish(Coordinator& flow) override {
        ++finished;
        // Only the flow held here is released. The reset may destroy the very object that is
        // calling, so the flow must not be touched after it.
        if (child.get() == &flow) child.reset();
    }
    std::shared_ptr<ExportFlowCoordinator> child;
    // A count rather than a flag, so that a flow which reports its end twice is noticed.
    int finished = 0;
};

class ExportScreensTest : public EntryTest {
protected:
    // The base set-up has to come first, because everything after it uses the base fixture's
    // store, queues, clock and stack. The three categories made here are the whole set, hence the
    // "of 3" in the expected texts.
    void SetUp() override {
        EntryTest::SetUp();
        exportServices = std::make_unique<ExportServicesDouble>(
            *store, settings, std::make_shared<CsvExportService>(converter, queue, *mainQueue), *mainQueue,
            *dateService, *clock);
        food = category("Food");
        rent = category("Rent");
        travel = category("Travel");
        // The others menu under the export screen.
        stack->setViewControllers({std::make_shared<TableViewController>()}, false);
        // The one double serves as both data source and action delegate. The child is stored and
        // its delegate set before the start, so an end reported at any time finds its owner. The
        // menu screen placed below lets a test pop the export screen off the stack.
        parent.child = std::make_shared<ExportFlowCoordinator>(stack, *exportServices, *exportServices, presentation());
        parent.child->flowDelegate = &parent;
        parent.child->start();
    }

    // Valid only while the flow is running: once it has finished, the parent's child is null.
    ExportViewController& exportScreen() const { return *parent.child->exportScreen(); }

    // The value texts of the period and categories rows of the export screen.
    std::pair<std::string, std::string> choiceTexts() const {
        // A row without a value text reads as "-", so a missing text shows up as a plain mismatch
        // instead of an access to an empty optional.
        const auto& rows = exportScreen().rows();
        return {rows.cell({0, 0}).valueText.value_or("-"), rows.cell({0, 1}).valueText.value_or("-")};
    }

    // Another screen over the export screen and back: it appears again.
    void showExportScreenAgain() {
        // Tests write to the settings directly, without the screen being told. The push and pop
        // make it appear again, and that is when its rows take up the new values.
        stack->pushViewController(std::make_shared<TableViewController>(), false);
        stack->popViewController(false);
    }

    // Looks the row up by its item, so the tests do not depend on its place in the table. The
    // return inside the loops leaves both at once, and the failure is reached only when no row
    // matches. It ends this helper, not the calling test.
    void tapRow(ExportScreen::Item item) {
        const auto& rows = exportScreen().rows();
        for (int s = 0; s < rows.numberOfSections(); ++s)
            for (int r = 0; r < rows.numberOfRows(s); ++r)
                if (rows.item({s, r}) == item) return exportScreen().didSelectRow({s, r});
        FAIL() << "no such row";
    }

    // Runs the background and main-queue work, then lets the overlay's mark pass.
    void settle() {
        // Work on one queue can post work to the other, so both are drained in turn until a whole
        // pass has run nothing.
        while (queue.drain() + mainQueue->drain() > 0) {
        }
        // The time moves only after the queues are empty, when the overlay already shows its mark.
        // Tests that look at the mark itself repeat the loop above without this step, because
        // afterwards the overlay is gone.
        mainQueue->advance(CircularProgressViewController::kMarkDuration);
    }

    ViewController* presented() const { return stack->presentedViewController(); }
    template <class Screen>
    Screen* presentedAs() const {
        // Null when nothing is presented and also when the presented screen is of another type, so
        // one null check covers both.
        return dynamic_cast<Screen*>(presented());
    }

    // The entries of an exchange file as the import reads them, in file order.
    std::vector<PlainRecordData> readBack(const std::string& file) {
        std::vector<PlainRecordData> entries;
        std::istringstream lines(file);
        // Lines that the converter does not take as an entry are skipped without a failure. A lost
        // entry still shows, because the callers compare the whole list.
        for (std::string line; std::getline(lines, line);)
            if (auto entry = converter->parseLine(line)) entries.push_back(*entry);
        return entries;
    }

    // The names in the test's folder other than the store's files.
    std::vector<std::string> filesBesideTheStore() const {
        std::vector<std::string> names;
        // Matching by prefix also leaves out files that SQLite puts beside the database under its
        // name with a suffix. The order of the names is unspecified, which does not matter to
        // callers that expect none.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (!entry.path().filename().string().starts_with("newPurso.sqlite"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    static std::string fileContents(const std::filesystem::path& path) {
        // Read as binary so the bytes can be compared unchanged. A file that cannot be opened
        // gives an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Each test has its own fixture and so starts with no stored choice: all entries and all
    // categories.
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    UserDefaultsSettingsStorage settings{defaults};
    // The same converter writes the export and reads it back in readBack.
    std::shared_ptr<CsvExportImportDataConverter> converter =
        std::make_shared<CsvExportImportDataConverter>();
    // The order of these members matters: they are destroyed from the last to the first, so the
    // flow in parent goes before the services it was given, and those go before the settings they
    // refer to.
    std::unique_ptr<ExportServicesDouble> exportServices;
    ParentFlow parent;
    Category food, rent, travel;
};

TEST_F(ExportScreensTest, RowsShowTheStoredExportChoice) {
    const Interval may{at(2024, 5, 3, 0), at(2024, 5, 20, 23, 59, 59)};
    // The categories text gives the names that still exist out of all categories: "Rent" and
    // "Gone" make "1 of 3". All three names read as "All categories", in whatever order they are
    // stored.
    const struct Case {
        const char* what;
        PeriodType period;
        Names names;
        std::string periodText;
        std::string categoriesText;
    } cases[] = {
        {"nothing stored", PeriodType::allRecords(), std::nullopt, "All entries", "All categories"},
        {"a named period and two of three categories", PeriodType::period(Period::lastMonth),
         std::vector<std::string>{"Food", "Rent"}, "Last month", "2 of 3"},
        {"a custom interval and every category by name", PeriodType::custom(may),
         std::vector<std::string>{"Travel", "Food", "Rent"},
         periodFormatter->intervalText(may.start, may.end, icu::Locale::getDefault()), "All categories"},
        {"a name of no category is left out", PeriodType::period(Period::thisWeek),
         std::vector<std::string>{"Rent", "Gone"}, "This week", "1 of 3"},
    };
    // Each case stores both the period and the names, so none depends on what the case before it
    // left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.storePeriodType(c.period, Purpose::export_);
        settings.storeCategoryNames(c.names, Purpose::export_);
        showExportScreenAgain();
        EXPECT_EQ(choiceTexts(), std::pair(c.periodText, c.categoriesText));
    }
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Period", "Categories"), ElementsAre("Export and send", "Save as…")));
    // The report's choice is its own.
    settings.storePeriodType(PeriodType::period(Period::today), Purpose::report);
    showExportScreenAgain();
    // The last case left this week as the export's period. "Today", stored for the report, would
    // show here if the two were mixed up.
    EXPECT_EQ(choiceTexts().first, "This week");
}

TEST_F(ExportScreensTest, ThePeriodRowOpensTheExportsPeriodChoiceAndShowsTheChoiceOnReturn) {
    // The report gets a different period on purpose. With nothing stored for the export, the check
    // mark belongs on the first row, for all entries; reading the report's choice would put it
    // elsewhere.
    settings.storePeriodType(PeriodType::period(Period::thisYear), Purpose::report);
    tapRow(ExportScreen::Item::period);
    // An assertion that ends the test, because the next line takes the first element.
    ASSERT_THAT(parent.child->childCoordinators(), ::testing::SizeIs(1));
    auto* periodFlow = dynamic_cast<PeriodPredicateFlowCoordinator*>(parent.child->childCoordinators()[0].get());
    ASSERT_NE(periodFlow, nullptr);
    EXPECT_EQ(periodFlow->input().purpose, Purpose::export_);
    // The list checks the export's stored period, not the report's.
    EXPECT_EQ(topAs<PeriodPredicateViewController>().tableDataSource()->cell({0, 0}).accessory,
              CellAccessory::checkmark);

    tap("Last week");
    EXPECT_EQ(top(), &exportScreen());
    EXPECT_EQ(choiceTexts().first, "Last week");
    EXPECT_EQ(settings.storedPeriodType(Purpose::export_), PeriodType::period(Period::lastWeek));
    EXPECT_EQ(settings.storedPeriodType(Purpose::report), PeriodType::period(Period::thisYear));
    EXPECT_THAT(parent.child->childCoordinators(), IsEmpty());

    // Going back from the list chooses nothing and ends only the period choice.
    tapRow(ExportScreen::Item::period);
    // Leaves the list without a tap on a row, so the period stored before must stay and the parent
    // must not hear of an end.
    stack->popViewController(false);
    mainQueue->drain();
    EXPECT_THAT(parent.child->childCoordinators(), IsEmpty());
    EXPECT_EQ(choiceTexts().first, "Last week");
    EXPECT_EQ(parent.finished, 0);
}

TEST_F(ExportScreensTest, TheCategoriesRowOpensTheExportsFilterAndShowsTheChoiceOnReturn) {
    settings.storeCategoryNames(std::vector<std::string>{"Travel"}, Purpose::report);
    tapRow(ExportScreen::Item::categories);
    auto& filter = topAs<CategoryPredicateViewController>();
    EXPECT_EQ(filter.input.purpose, CategoryPredicateScreen::Purpose::export_);

    // With no stored filter all three categories start checked, so this tap takes Food out and
    // leaves Rent and Travel. Had the screen started from the report's "Travel", the result would
    // be Food and Travel.
    tap("Food");
    filter.tapRightBarButton();  // done
    EXPECT_EQ(top(), &exportScreen());
    EXPECT_EQ(choiceTexts().second, "2 of 3");
    EXPECT_EQ(settings.storedCategoryNames(Purpose::export_), (std::vector<std::string>{"Rent", "Travel"}));
    EXPECT_EQ(settings.storedCategoryNames(Purpose::report), (std::vector<std::string>{"Travel"}));
}

TEST_F(ExportScreensTest, ExportAndSendMailsTheEntriesOfThePeriodAndCategories) {
    // The entries stand on both sides of April's limits: this one is a second too early, the
    // refund falls in the month's last second, and the last rent is in May. Travel falls in April
    // but is not among the chosen categories, so 3 of the 6 remain.
    add(-10, food, at(2024, 3, 31, 23, 59, 59));
    add(-20, food, at(2024, 4, 2), "lunch");
    add(-500, rent, at(2024, 4, 1, 9));
    add(-300, travel, at(2024, 4, 15));
    add(15.5, food, at(2024, 4, 30, 23, 59, 59), std::nullopt, subcategory(food, "Refund"));
    add(-500, rent, at(2024, 5, 1, 9));
    settings.storePeriodType(PeriodType::period(Period::lastMonth), Purpose::export_);  // April
    settings.storeCategoryNames(std::vector<std::string>{"Food", "Rent"}, Purpose::export_);
    showExportScreenAgain();

    tapRow(ExportScreen::Item::export_);
    ASSERT_NE(presentedAs<CircularProgressViewController>(), nullptr);
    EXPECT_THAT(exportServices->mails, IsEmpty()) << "the mail waits for the overlay to go";
    // Runs the export and lets the overlay's mark pass. Only then is the mail handed over.
    settle();
    EXPECT_EQ(presented(), nullptr);

    ASSERT_THAT(exportServices->mails, ::testing::SizeIs(1));
    const MailMessage& mail = exportServices->mails[0];
    EXPECT_THAT(mail.recipients, IsEmpty());
    EXPECT_EQ(mail.subject, localizedText("OthersFlow", "backupMailSuject"));
    EXPECT_THAT(mail.body, ::testing::EndsWith("\n\n3 entries"));
    ASSERT_THAT(mail.attachments, ::testing::SizeIs(1));
    EXPECT_EQ(mail.attachments[0].mimeType, "application/purso");
    EXPECT_EQ(mail.attachments[0].content->filename(), kExportFilename);
    // Compares entries as an import would read them, not raw text. They come in date order
    // although they were added in another: the rent of 1 April was added after the lunch of 2
    // April.
    EXPECT_THAT(readBack(mail.attachments[0].content->data()),
                ElementsAre(PlainRecordData{-500, "Rent", std::nullopt, std::nullopt, at(2024, 4, 1, 9)},
                            PlainRecordData{-20, "Food", std::nullopt, "lunch", at(2024, 4, 2)},
                            PlainRecordData{15.5, "Food", "Refund", std::nullopt, at(2024, 4, 30, 23, 59, 59)}));
}

TEST_F(ExportScreensTest, WithoutMailTheAlertSaysSo) {
    add(-20, food, at(2024, 4, 2));
    const struct Case {
        const char* what;
        bool mailAvailable;
        bool mailProgramTakesIt;
        int exports;
    } cases[] = {
        {"no mail program: nothing is exported", false, true, 0},
        {"the mail program refuses the mail", true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exportServices->mailAvailable = c.mailAvailable;
        exportServices->mailProgramTakesIt = c.mailProgramTakesIt;
        exportServices->exports = 0;
        tapRow(ExportScreen::Item::export_);
        settle();
        // Without a mail program the screen stops before the export, so the count stays 0. A
        // refusal comes only when the finished mail is handed over, so there the count is 1.
        EXPECT_EQ(exportServices->exports, c.exports);
        auto* alert = presentedAs<AlertController>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "");
        EXPECT_EQ(alert->message(), localizedText("OthersFlow", "canNotSendMailMessage"));
        ASSERT_THAT(alert->actions(), ::testing::SizeIs(1));
        EXPECT_EQ(alert->actions()[0].title, "OK");
        // Closes the alert so the next case starts with nothing presented and cannot mistake this
        // alert for its own.
        alert->tapAction(0);
        EXPECT_EQ(presented(), nullptr);
    }
}

// Nothing to export, by mail or to a file: a period without entries, or a category filter whose
// categories have all gone (renamed), which takes no entry rather than all of them.
TEST_F(ExportScreensTest, NothingToExportEndsWithTheFailureMarkAndSaysWhy) {
    add(-20, food, at(2024, 4, 2));
    add(-500, rent, at(2024, 4, 1, 9));
    const struct Case {
        const char* what;
        std::function<void()> prepare;
        ExportScreen::Item action;
    } cases[] = {
        {"a period without entries, by mail",
         [&] { settings.storePeriodType(PeriodType::period(Period::today), Purpose::export_); },
         ExportScreen::Item::export_},
        {"a period without entries, to a file",
         [&] { settings.storePeriodType(PeriodType::period(Period::today), Purpose::export_); },
         ExportScreen::Item::saveAs},
        {"a filter whose categories are all gone, by mail",
         [&] {
             settings.storeCategoryNames(std::vector<std::string>{"Food", "Rent"}, Purpose::export_);
             // The stored names still say Food and Rent, and names are matched exactly, so after
             // both renames no category is kept. An assertion that fails in here leaves only the
             // lambda.
             ASSERT_TRUE(store->renameCategory(food.id, "Meals"));
             ASSERT_TRUE(store->renameCategory(rent.id, "Housing"));
         },
         ExportScreen::Item::export_},
        {"a filter whose categories are all gone, to a file", [] {}, ExportScreen::Item::saveAs},
    };
    const auto destination = folder / "nothing.csv";
    // The order of the cases matters: the last one prepares nothing and relies on the filter and
    // the renames of the case before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to all entries, so that in the last two cases only the category filter can be what
        // leaves nothing to export.
        settings.storePeriodType(PeriodType::allRecords(), Purpose::export_);
        c.prepare();
        showExportScreenAgain();
        tapRow(c.action);
        if (c.action == ExportScreen::Item::saveAs) {
            ASSERT_TRUE(exportServices->dialogAnswer);
            exportServices->dialogAnswer(destination);
        }
        // Drains the queues without moving the time, so the overlay is still there with its
        // failure mark.
        while (queue.drain() + mainQueue->drain() > 0) {
        }
        auto* overlay = presentedAs<CircularProgressViewController>();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->state(), CircularProgressViewController::State::failure);
        settle();
        auto* alert = presentedAs<AlertController>();
        ASSERT_NE(alert, nullptr) << "the overlay gives way to the reason";
        EXPECT_EQ(alert->title(), "Nothing to export");
        EXPECT_EQ(alert->message(), "No entries match the period and categories chosen.");
        alert->tapAction(0);
        settle();
        EXPECT_EQ(presented(), nullptr);
        EXPECT_THAT(exportServices->mails, IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(destination));
    }
    EXPECT_EQ(choiceTexts().second, "0 of 3") << "the filter keeps none of the three categories";
}

TEST_F(ExportScreensTest, SaveAsWritesTheMailedBytesWhereTheUserChooses) {
    add(-20, food, at(2024, 4, 2), "lunch");
    add(-500, rent, at(2024, 4, 1, 9));
    tapRow(ExportScreen::Item::export_);
    settle();
    ASSERT_THAT(exportServices->mails, ::testing::SizeIs(1));
    // A copy of the bytes, taken before the second export, to compare the saved file with.
    const std::string mailed = exportServices->mails[0].attachments[0].content->data();

    tapRow(ExportScreen::Item::saveAs);
    EXPECT_THAT(exportServices->dialogs, ElementsAre(std::pair<std::string, std::string>(kExportFilename,
                                                                                         "application/purso")));
    EXPECT_EQ(presented(), nullptr) << "nothing is exported before the user has chosen";
    ASSERT_TRUE(exportServices->dialogAnswer);
    const auto destination = folder / "april.csv";
    exportServices->dialogAnswer(destination);
    // The overlay appears only once a destination is known, unlike with the mail, where the tap on
    // the row brings it up.
    ASSERT_NE(presentedAs<CircularProgressViewController>(), nullptr);
    while (queue.drain() + mainQueue->drain() > 0) {
    }
    EXPECT_EQ(presentedAs<CircularProgressViewController>()->state(), CircularProgressViewController::State::success);
    settle();
    EXPECT_EQ(presented(), nullptr);
    // Both ways out must give the same bytes for the same choice, here the default of all entries.
    EXPECT_EQ(fileContents(destination), mailed);
    EXPECT_THAT(exportServices->mails, ::testing::SizeIs(1)) << "saving sends no mail";
}

TEST_F(ExportScreensTest, ACancelledSaveDialogWritesNothing) {
    add(-20, food, at(2024, 4, 2));
    tapRow(ExportScreen::Item::saveAs);
    // While the dialog is open the screen takes no other action.
    tapRow(ExportScreen::Item::export_);
    tapRow(ExportScreen::Item::saveAs);
    EXPECT_EQ(exportServices->dialogs.size(), 1u);
    EXPECT_EQ(presented(), nullptr);

    // No value is the dialog's answer when the user cancels.
    exportServices->dialogAnswer(std::nullopt);
    settle();
    EXPECT_EQ(presented(), nullptr);
    // Also covers the tap on the mail row while the dialog was open: it was ignored, not put off
    // until the dialog closed.
    EXPECT_EQ(exportServices->exports, 0);
    EXPECT_THAT(exportServices->mails, IsEmpty());
    EXPECT_THAT(filesBesideTheStore(), IsEmpty());

    tapRow(ExportScreen::Item::saveAs);
    EXPECT_EQ(exportServices->dialogs.size(), 2u) << "the action is offered again";
}

TEST_F(ExportScreensTest, AFailedWriteShowsTheReasonNeverASuccess) {
    add(-20, food, at(2024, 4, 2));
    tapRow(ExportScreen::Item::saveAs);
    // The folder "gone" is never created, so the file cannot be opened and the system reports
    // ENOENT.
    const auto destination = folder / "gone" / "april.csv";
    exportServices->dialogAnswer(destination);
    while (queue.drain() + mainQueue->drain() > 0) {
    }
    ASSERT_NE(presentedAs<CircularProgressViewController>(), nullptr);
    EXPECT_EQ(presentedAs<CircularProgressViewController>()->state(), CircularProgressViewController::State::failure);
    settle();

    auto* alert = presentedAs<AlertController>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "The file was not saved");
    // The reason is built from the system's own text for ENOENT, so the expectation does not
    // depend on how the platform words it.
    EXPECT_EQ(alert->message(), destination.string() + " could not be written: " +
                                    std::generic_category().message(ENOENT));
    EXPECT_FALSE(std::filesystem::exists(destination));
    // Neither a partly written file nor a temporary one may stay behind.
    EXPECT_THAT(filesBesideTheStore(), IsEmpty());
}

TEST_F(ExportScreensTest, TheFlowEndsWhenTheExportScreenLeaves) {
    tapRow(ExportScreen::Item::categories);
    // Done without a change brings back the export screen. It appears again but has not left the
    // stack, so the flow goes on.
    topAs<CategoryPredicateViewController>().tapRightBarButton();
    mainQueue->drain();
    EXPECT_EQ(parent.finished, 0) << "a child screen's return is no departure";

    // Now the export screen itself leaves. Once the main queue has run, the flow has reported its
    // end exactly once and the parent has released it.
    stack->popViewController(false);
    mainQueue->drain();
    EXPECT_EQ(parent.finished, 1);
    EXPECT_EQ(parent.child, nullptr);
}

}  // namespace
}  // namespace purso::testing
