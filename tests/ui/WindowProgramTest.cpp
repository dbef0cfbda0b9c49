// The `purso` executable before any window: its help and version, and the word it gives where
// there is no display (instead of Qt's abort), all without a display; and when Qt would find
// none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "support/TempFolder.h"
#include "ui/CommandLine.h"

namespace purso::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Starts the built programs as child processes with the display variables removed or blanked, and
// checks their exit codes and output; the last test calls the display check directly on made-up
// environments instead. The two process tests share one runner and give it a temporary data
// folder, so that they can check at the end that nothing was written there. The exit code stays -1
// when a program timed out or did not end normally, so such a run cannot pass for 0 or 1.
struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end with an environment of no display at all (QT_QPA_PLATFORM unset,
// DISPLAY and WAYLAND_DISPLAY empty) on a data folder of its own.
Finished runWithoutDisplay(const QString& program, const QStringList& arguments, const TempFolder& data) {
    auto environment = QProcessEnvironment::systemEnvironment();
    // Removed and not blanked: a platform variable that is set but empty still counts as a choice
    // (see "even an empty choice" below), while an empty DISPLAY counts as none.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), QString());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString());
    environment.insert(QStringLiteral("PURSO_DATA_DIR"), QString::fromStdString(data.path().string()));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Finished finished;
    // Also false when the program could not be started. The second wait lets a killed child end
    // before its QProcess is destroyed; the caller then gets -1 and two empty texts.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return finished;
    }
    // An exit code means something only after a normal exit. After a crash the output is still
    // collected, so the failure message can show it.
    if (process.exitStatus() == QProcess::NormalExit) finished.exitCode = process.exitCode();
    finished.out = process.readAllStandardOutput().toStdString();
    finished.err = process.readAllStandardError().toStdString();
    return finished;
}

TEST(WindowProgram, WithoutADisplayItSaysSoInOneParagraphAndExitsWithOne) {
    TempFolder data;
    // Once bare and once with a file to open: a file argument must not change the message or the
    // code.
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("March.csv")}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const auto run = runWithoutDisplay(QStringLiteral(PURSO_WINDOW_BINARY), arguments, data);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_THAT(run.out, IsEmpty());
        EXPECT_EQ(run.err, ui::kNoDisplayMessage);
        EXPECT_THAT(run.err, HasSubstr("needs a desktop session"));
        EXPECT_THAT(run.err, HasSubstr("no X11 or Wayland display was found"));
        EXPECT_THAT(run.err, HasSubstr("xvfb-run purso"));
        EXPECT_THAT(run.err, HasSubstr("purso-cli"));
        // The first line break must also be the last character: in "ab\n" it is found at 2, and
        // the size 3 less 1 is 2.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one paragraph";
    }
    EXPECT_TRUE(std::filesystem::is_empty(data.path())) << "no journal was made";
}

TEST(WindowProgram, HelpAndVersionNeedNoDisplay) {
    TempFolder data;
    // purso-cli's answer is the reference for the window program's, so the test stops here if it
    // cannot be had.
    const auto cliVersion = runWithoutDisplay(QStringLiteral(PURSO_CLI_PATH), {QStringLiteral("--version")}, data);
    ASSERT_EQ(cliVersion.exitCode, 0) << cliVersion.err;
    for (const char* flag : {"--version", "-v"}) {
        const auto version = runWithoutDisplay(QStringLiteral(PURSO_WINDOW_BINARY), {QString::fromLatin1(flag)}, data);
        EXPECT_EQ(version.exitCode, 0) << flag << version.err;
        EXPECT_EQ(version.out, cliVersion.out) << flag << ": the same version as purso-cli's";
        EXPECT_THAT(version.err, IsEmpty()) << flag;
    }
    for (const char* flag : {"--help", "-h"}) {
        const auto help = runWithoutDisplay(QStringLiteral(PURSO_WINDOW_BINARY), {QString::fromLatin1(flag)}, data);
        EXPECT_EQ(help.exitCode, 0) << flag << help.err;
        EXPECT_THAT(help.out, HasSubstr("Usage: purso [options] [file...]")) << flag;
        for (const char* option : {"--help", "--version", "Exchange files"}) EXPECT_THAT(help.out, HasSubstr(option));
        EXPECT_THAT(help.err, IsEmpty()) << flag;
    }
    EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

TEST(WindowProgram, ADisplayIsLackingOnlyWhenNothingNamesOneOrAPlatform) {
    const QStringList plain{QStringLiteral("purso")};
    // Arguments begin with the program's own name, as in argv. In the last row "--" ends the
    // options, so "-platform" after it is a file name and chooses no platform.
    const struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> environment;
        QStringList arguments;
        bool lacks;
    } cases[] = {
        {"nothing", {}, plain, true},
        {"empty names", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, plain, true},
        {"X11", {{"DISPLAY", ":0"}}, plain, false},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, plain, false},
        {"a platform chosen", {{"QT_QPA_PLATFORM", "offscreen"}}, plain, false},
        {"even an empty choice", {{"QT_QPA_PLATFORM", ""}}, plain, false},
        {"-platform", {}, {"purso", "-platform", "offscreen"}, false},
        {"--platform", {}, {"purso", "--platform", "offscreen", "a.csv"}, false},
        {"-platform=", {}, {"purso", "-platform=offscreen"}, false},
        {"a file named so", {}, {"purso", "--", "-platform"}, true},
    };
    for (const auto& c : cases) {
        // Starts empty and not from the system's environment, so the display of the machine
        // running the tests cannot change a result.
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment) environment.insert(name, value);
        EXPECT_EQ(ui::lacksDisplay(c.arguments, environment), c.lacks) << c.what;
    }
}

}  // namespace
}  // namespace purso::testing
