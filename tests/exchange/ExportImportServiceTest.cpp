#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <new>
#include <system_error>

#include "exchange/ExchangeFixture.h"

namespace purso::testing {
namespace {

using Error = ImportServiceError;

std::string fileOf(const std::vector<std::string>& lines) {
    std::string text = "Sum,Category,Subcategory,Note,Date";
    for (const auto& line : lines) text += "\n" + line;
    return text;
}

// The line of an entry of 2024-03-<day> 10:00:00.
std::string line(double amount, int day, const std::string& category = "Food",
                 const std::string& sub = "(null)") {
    return fmt::format("{},{},{},(null),2024-03-{:02} 10:00:00", amount, category, sub, day);
}

std::vector<std::string> linesOf(const std::string& file) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = file.find('\n'); end != std::string::npos; end = file.find('\n', start)) {
        lines.push_back(file.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(file.substr(start));
    return lines;
}

class ExportImport : public ExchangeTest {};

TEST_F(ExportImport, ExportWritesTheTitleThenOneLinePerEntryInTheAskedOrder) {
    const Category food = category("Food");
    add(-1, food, at(2024, 3, 1));
    add(-2, food, at(2024, 3, 2));
    add(-3, food, at(2024, 3, 3));
    const auto records = allRecords();  // newest first

    std::vector<double> progress;
    const auto oldestFirst = exportFile(records, ExportOrder::reversed, &progress);
    ASSERT_TRUE(oldestFirst);
    EXPECT_EQ(*oldestFirst, fileOf({"-1,Food,(null),(null),2024-03-01 12:00:00",
                                    "-2,Food,(null),(null),2024-03-02 12:00:00",
                                    "-3,Food,(null),(null),2024-03-03 12:00:00"}));
    EXPECT_EQ(progress, (std::vector<double>{0, 1.0 / 3, 2.0 / 3}));

    const auto asGiven = exportFile(records, ExportOrder::asGiven);
    ASSERT_TRUE(asGiven);
    EXPECT_EQ(linesOf(*asGiven)[1], "-3,Food,(null),(null),2024-03-03 12:00:00");

    EXPECT_EQ(exportFile(std::make_shared<const std::vector<Record>>(), ExportOrder::reversed), fileOf({}));
}

TEST_F(ExportImport, ExportRefusesToWriteAFileThatIsNotUtf8) {
    add(-1, category("Food"), at(2024, 3, 1), std::string("caf\xe9"));  // a Latin-1 byte in a note
    EXPECT_EQ(exportFile(allRecords(), ExportOrder::reversed),
              std::unexpected(ExportServiceError::conversionToDataFailed));
}

TEST_F(ExportImport, AnExportedJournalImportsBackAsTheSameEntries) {
    const Category food = category("Food, drinks");
    const Category pay = category("Salary \"main\"");
    add(-12.5, food, at(2024, 3, 5, 14, 7, 9), "two\nlines", subcategory(food, "Cafe; bar"));
    add(1000, pay, at(2024, 3, 1, 9, 0, 0) + 0.75);
    add(-0.01, food, at(2023, 12, 31, 23, 59, 59), std::string(""));
    add(-4, food, at(2023, 12, 31, 23, 59, 59), "it's");

    const auto file = exportFile(allRecords(), ExportOrder::reversed);
    ASSERT_TRUE(file);
    ASSERT_TRUE(importFile(*file, ImportPolicy::replace));

    // Up to what the format cannot carry: whole seconds, and substitutions one way only.
    const std::vector<PlainRecordData> expected = {
        {-12.5, "Food, drinks", "Cafe, bar", "two lines", at(2024, 3, 5, 14, 7, 9)},
        {1000, "Salary \"main\"", std::nullopt, std::nullopt, at(2024, 3, 1, 9, 0, 0)},
        {-0.01, "Food, drinks", std::nullopt, "", at(2023, 12, 31, 23, 59, 59)},
        {-4, "Food, drinks", std::nullopt, "it\"s", at(2023, 12, 31, 23, 59, 59)},
    };
    EXPECT_EQ(sorted(journal()), sorted(expected));

    // Read in file order: exported again, the file is the same.
    const auto again = exportFile(allRecords(), ExportOrder::reversed);
    ASSERT_TRUE(again);
    EXPECT_EQ(linesOf(*again), linesOf(*file));
    // Names from the file found or made their categories and subcategories.
    EXPECT_TRUE(findCategory("Food, drinks"));
    EXPECT_TRUE(findCategory("Cafe; bar") == std::nullopt);
}

TEST_F(ExportImport, AddDoublesJoinAddsOnlyWhatIsNotStoredReplaceStartsOver) {
    const std::string file = fileOf({line(-1, 1), line(-2, 2, "Travel", "Trains"), line(3, 3, "Salary")});
    ASSERT_TRUE(importFile(file, ImportPolicy::add));
    ASSERT_TRUE(importFile(file, ImportPolicy::add));
    EXPECT_EQ(journal().size(), 6u);

    ASSERT_TRUE(importFile(file, ImportPolicy::replace));
    EXPECT_EQ(journal().size(), 3u);
    ASSERT_TRUE(importFile(file, ImportPolicy::join));
    EXPECT_EQ(journal().size(), 3u);

    // Two equal new lines give one entry; a line equal to a stored entry gives none.
    ASSERT_TRUE(importFile(fileOf({line(-9, 9), line(-9, 9), line(-1, 1), line(-1, 2)}), ImportPolicy::join));
    EXPECT_EQ(sorted(journal()), sorted({{-1, "Food", std::nullopt, std::nullopt, at(2024, 3, 1, 10)},
                                         {-2, "Travel", "Trains", std::nullopt, at(2024, 3, 2, 10)},
                                         {3, "Salary", std::nullopt, std::nullopt, at(2024, 3, 3, 10)},
                                         {-9, "Food", std::nullopt, std::nullopt, at(2024, 3, 9, 10)},
                                         {-1, "Food", std::nullopt, std::nullopt, at(2024, 3, 2, 10)}}));
}

TEST_F(ExportImport, JoinAddsAgainAnEntryWhoseSecondsHaveAFraction) {
    add(-5, category("Food"), at(2024, 3, 1) + 0.5);
    const auto file = exportFile(allRecords(), ExportOrder::reversed);
    ASSERT_TRUE(file);
    ASSERT_TRUE(importFile(*file, ImportPolicy::join));
    EXPECT_EQ(journal().size(), 2u);
}

TEST_F(ExportImport, ReplaceWithAFileWithoutEntriesIsRefusedAndChangesNothing) {
    add(-1, category("Food"), at(2024, 3, 1));
    for (const std::string& file : {fileOf({}), std::string("not an exchange file\nat all"), std::string()}) {
        EXPECT_EQ(importFile(file, ImportPolicy::replace), std::unexpected(ImportFailure(Error::noValidEntries)));
        EXPECT_EQ(journal().size(), 1u);
    }
}

TEST_F(ExportImport, BytesThatAreNotUtf8ChangeNothingWhateverThePolicy) {
    add(-1, category("Food"), at(2024, 3, 1));
    const std::string bad[] = {
        fileOf({line(-2, 2)}) + "\n-3,Caf\xe9,(null),(null),2024-03-03 10:00:00",
        fileOf({line(-2, 2)}) + "\xc0\xaf",      // an overlong form
        fileOf({line(-2, 2)}) + "\xed\xa0\x80",  // a surrogate
        fileOf({line(-2, 2)}) + "\xe2\x82",      // cut off
    };
    for (const auto policy : {ImportPolicy::add, ImportPolicy::replace, ImportPolicy::join}) {
        for (const auto& file : bad) {
            EXPECT_EQ(importFile(file, policy), std::unexpected(ImportFailure(Error::dataDecodingFailed)));
            EXPECT_EQ(journal().size(), 1u);
        }
    }
}

TEST_F(ExportImport, ProgressIsReportedAtEveryHundredthOfTheEntries) {
    for (const int count : {50, 250, 1000}) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) lines.push_back(line(-1 - i, 1 + i % 28));
        std::vector<double> progress;
        ASSERT_TRUE(importFile(fileOf(lines), ImportPolicy::replace, &progress));
        const int step = std::max(1, count / 100);
        std::vector<double> expected;
        for (int i = 0; i < count; i += step) expected.push_back(static_cast<double>(i) / count);
        EXPECT_EQ(progress, expected) << count;
        EXPECT_EQ(journal().size(), static_cast<std::size_t>(count));
    }
}

TEST_F(ExportImport, LinesThatAreNotEntriesAreCountedAndAStrictImportRefusesThem) {
    const std::string file = fileOf({line(-1, 1), "inf,Food,(null),x,2024-03-02 10:00:00", "", "-1e17,Food,(null),(null),2024-03-03 10:00:00",
                                     "12,Food", line(-2, 2)});
    StoreImportService importer(converter, *store, queue, main);
    const auto lenient = importer.importText(file, ImportPolicy::add, {}, {});
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->imported, 2u);
    EXPECT_EQ(lenient->skipped, 3u);  // the title line and the blank line are no skipped entries
    EXPECT_EQ(lenient->firstSkippedLines, (std::vector<std::size_t>{3, 5, 6}));

    const auto strict = importer.importText(file, ImportPolicy::add, {.strict = true}, {});
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().failure, ImportFailure(Error::invalidLine));
    EXPECT_EQ(strict.error().line, 3u);
    EXPECT_EQ(journal().size(), 2u);
}

// Lines read from a descriptor as they come: a pipe, with a short line limit.
TEST_F(ExportImport, LinesReadInPartsFailOnALineTooLongOrAFailedRead) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const std::string text = fileOf({line(-1, 1), line(-2, 2)}) + "\n" + std::string(200, 'x');
    ASSERT_EQ(::write(pipe[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(pipe[1]);
    FileLineSource lines(pipe[0], std::nullopt, 100);
    StoreImportService importer(converter, *store, queue, main);
    const auto outcome = importer.importLines(lines, ImportPolicy::add, {}, {});
    ::close(pipe[0]);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().failure, ImportFailure(Error::lineTooLong));
    EXPECT_EQ(outcome.error().line, 4u);
    EXPECT_TRUE(journal().empty());

    FileLineSource unreadable(-1, std::nullopt);
    const auto failed = importer.importLines(unreadable, ImportPolicy::add, {}, {});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().failure, ImportFailure(Error::readFailed));
    EXPECT_EQ(failed.error().error, std::errc::bad_file_descriptor);
}

// An imported amount enters in whole cents, as the export writes it back: the export of the
// journal imports as the same entries, and the first file joined again adds nothing.
TEST_F(ExportImport, ImportedAmountsAreWholeCentsSoARoundTripKeepsEveryEntry) {
    const struct {
        const char* text;
        double stored;
    } cases[] = {
        {"-1.12345678901235", -1.12}, {"0.004", 0}, {"-0.004", 0}, {"-0.005", -0.01}, {"12.345", 12.35},
        {"0.125", 0.13}, {"-2.675", -2.68}, {"7", 7}, {"-1e-9", 0},
    };
    std::vector<std::string> lines;
    std::vector<double> expected;
    for (int i = 0; const auto& c : cases) {
        lines.push_back(fmt::format("{},Food,(null),(null),2024-03-{:02} 10:00:00", c.text, ++i));
        expected.push_back(c.stored);
    }
    const std::string file = fileOf(lines);
    ASSERT_TRUE(importFile(file, ImportPolicy::add));
    auto amounts = [&] {
        std::vector<double> out;
        for (const auto& entry : sorted(journal())) out.push_back(entry.amount);
        return out;
    };
    EXPECT_EQ(amounts(), expected);
    const auto before = sorted(journal());

    ASSERT_TRUE(importFile(file, ImportPolicy::join));
    EXPECT_EQ(sorted(journal()), before) << "the file's entries are the stored ones";
    const auto exported = exportFile(allRecords(), ExportOrder::reversed);
    ASSERT_TRUE(exported);
    ASSERT_TRUE(importFile(*exported, ImportPolicy::replace));
    EXPECT_EQ(sorted(journal()), before);
}

// Files from other editors and systems: a byte-order mark, with or without the title line, and
// line ends of every kind. Each reads whole, nothing skipped, through the text in memory (the
// window's import) and through a file read in blocks (the command line's).
TEST_F(ExportImport, EveryEntryIsReadWhateverTheMarkAndLineEnds) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string title = "Sum,Category,Subcategory,Note,Date";
    const std::string a = line(-1, 1), b = line(-2, 2);
    // A line whose end lands on the last byte of the file's first block (64 KiB), so that the
    // reader sees a carriage return before it knows what follows it.
    auto padded = [&](std::size_t endAt) {
        const std::string head = "-3,Food,(null),";
        const std::string tail = ",2024-03-03 10:00:00";
        return head + std::string(endAt - head.size() - tail.size(), 'n') + tail;
    };
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    struct Case {
        const char* name;
        std::string text;
        std::vector<double> amounts;  // the journal afterwards, oldest first
    };
    const std::vector<Case> cases = {
        {"mark, no title line", bom + a + "\n" + b, {-1, -2}},
        {"mark and title line", bom + title + "\n" + a + "\n" + b + "\n", {-1, -2}},
        {"CR only", title + "\r" + a + "\r" + b, {-1, -2}},
        {"CR only, no title line, CR at the end", a + "\r" + b + "\r", {-1, -2}},
        {"mark, CR only, no title line", bom + a + "\r" + b, {-1, -2}},
        {"CR LF", title + "\r\n" + a + "\r\n" + b + "\r\n", {-1, -2}},
        {"CR only, then LF and CR LF", title + "\r" + a + "\n" + b + "\r\n", {-1, -2}},
        {"CR LF across the first block's end", padded(kBlock - 1) + "\r\n" + a, {-1, -3}},
        {"CR only across the first block's end", padded(kBlock - 1) + "\r" + a + "\r" + b, {-1, -2, -3}},
    };
    StoreImportService importer(converter, *store, queue, main);
    for (const auto& c : cases) {
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(fmt::format("{} ({})", c.name, fromFile ? "file" : "text"));
            ImportOutcome outcome = std::unexpected(ImportProblem{Error::readFailed});
            if (fromFile) {
                const auto path = (folder / "exchange.csv").string();
                const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::write(fd, c.text.data(), c.text.size()), static_cast<ssize_t>(c.text.size()));
                ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
                FileLineSource lines(fd, c.text.size());
                outcome = importer.importLines(lines, ImportPolicy::replace, {.strict = true}, {});
                ::close(fd);
            } else {
                outcome = importer.importText(c.text, ImportPolicy::replace, {.strict = true}, {});
            }
            ASSERT_TRUE(outcome) << static_cast<int>(outcome.error().line);
            EXPECT_EQ(outcome->imported, c.amounts.size());
            EXPECT_EQ(outcome->skipped, 0u);
            std::vector<double> amounts;
            for (const auto& entry : sorted(journal())) amounts.push_back(entry.amount);
            EXPECT_EQ(amounts, c.amounts);
        }
    }
}

// Only a first line that names the fields is the title line: one that begins with an amount is a
// broken entry, counted, and refused by a strict import.
TEST_F(ExportImport, ABrokenFirstEntryIsNoTitleLine) {
    StoreImportService importer(converter, *store, queue, main);
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        const std::string file = mark + "-1.5,Food,(null),(null),2024-13-45 10:00:00\n" + line(-2, 2);
        const auto lenient = importer.importText(file, ImportPolicy::replace, {}, {});
        ASSERT_TRUE(lenient);
        EXPECT_EQ(lenient->imported, 1u);
        EXPECT_EQ(lenient->skipped, 1u);
        EXPECT_EQ(lenient->firstSkippedLines, std::vector<std::size_t>{1});
        const auto strict = importer.importText(file, ImportPolicy::replace, {.strict = true}, {});
        ASSERT_FALSE(strict);
        EXPECT_EQ(strict.error().line, 1u);
    }
}

// Only the first line end decides how lines end: a file of line feeds keeps a lone carriage
// return inside a note as it was.
TEST_F(ExportImport, ALoneCarriageReturnInANoteOfALineFeedFileStaysInTheNote) {
    const std::string file = fileOf({"-1,Food,(null),one\rtwo,2024-03-01 10:00:00", line(-2, 2)});
    StoreImportService importer(converter, *store, queue, main);
    const auto outcome = importer.importText(file, ImportPolicy::add, {.strict = true}, {});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->imported, 2u);
    const auto entries = sorted(journal());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].note, std::optional<std::string>("one\rtwo"));
}

// Forwards to the real store; before each entry it asks `beforeImport` (with the entry's number,
// from 1) whether to go on, so a test can refuse an entry or fail in the middle of the inserts.
class InterposedStorage final : public ImportableStorage {
public:
    InterposedStorage(ImportableStorage& store, std::function<bool(int)> beforeImport)
        : store_(store), beforeImport_(std::move(beforeImport)) {}
    StorageDone removeAllRecords() override { return store_.removeAllRecords(); }
    StorageResult<RecordArray> allRecords() override { return store_.allRecords(); }
    bool importRecord(const PlainRecordData& data) override { return beforeImport_(++imported_) && store_.importRecord(data); }
    StorageDone openImportContext() override { return store_.openImportContext(); }
    void commitImportContext() override { store_.commitImportContext(); }
    void abandonImportContext() override { store_.abandonImportContext(); }
    StorageDone save() override { return store_.save(); }

private:
    ImportableStorage& store_;
    std::function<bool(int)> beforeImport_;
    int imported_ = 0;
};

TEST_F(ExportImport, AnEntryTheStoreRefusesFailsTheWholeImport) {
    add(-1, category("Food"), at(2024, 3, 1));
    for (const auto policy : {ImportPolicy::add, ImportPolicy::replace, ImportPolicy::join}) {
        // Refuses the second entry, the way a store that runs out of memory or disk does.
        InterposedStorage refusing(*store, [](int entry) { return entry != 2; });
        EXPECT_EQ(importInto(refusing, fileOf({line(-5, 5), line(-6, 6), line(-7, 7)}), policy),
                  std::unexpected(ImportFailure(Error::recordNotStored)));
        EXPECT_EQ(journal().size(), 1u);
    }
}


class ImportInterruption : public ExportImport {
protected:
    void SetUp() override {
        ExportImport::SetUp();
        const Category food = category("Food");
        for (int day = 1; day <= 5; ++day) add(-day, food, at(2024, 1, day));
        before = sorted(journal());
    }

    std::string file() {
        std::vector<std::string> lines;
        for (int day = 1; day <= 6; ++day) lines.push_back(line(100 + day, day, "Imported"));
        return fileOf(lines);
    }

    std::vector<PlainRecordData> before;
};

TEST_F(ImportInterruption, AFailedImportLeavesTheJournalAsItWas) {
    for (const auto policy : {ImportPolicy::replace, ImportPolicy::add}) {
        SCOPED_TRACE(static_cast<int>(policy));
        InterposedStorage failing(*store, [](int entry) {
            if (entry == 3) throw std::bad_alloc();
            return true;
        });
        EXPECT_FALSE(importInto(failing, file(), policy));
        EXPECT_EQ(sorted(journal()), before);
        // The store is back to ordinary changes: the next one is saved on its own, and the
        // failed import's removal never comes with it.
        add(-99, category("Food"), at(2024, 2, static_cast<int>(policy) + 1));
        const auto count = before.size();
        before = sorted(journal());
        EXPECT_EQ(before.size(), count + 1);
        reopen();
        EXPECT_EQ(sorted(journal()), before);
    }
}

TEST_F(ImportInterruption, AProcessEndingInTheMiddleOfAnImportLeavesTheJournalAsItWas) {
    store.reset();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the file on its own and dies after the removal and a few inserts.
        reopen();
        InterposedStorage dying(*store, [](int entry) {
            if (entry == 3) ::_exit(0);
            return true;
        });
        StoreImportService importer(converter, dying, queue, main);
        (void)importer.importData(file(), ImportPolicy::replace, {});
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    reopen();
    EXPECT_EQ(sorted(journal()), before);
}

}  // namespace
}  // namespace purso::testing
