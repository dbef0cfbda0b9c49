#include "ui/CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include "text/LocalizedText.h"

namespace purso::ui {

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// Qt's own choice of platform on the command line: -platform NAME, --platform NAME,
// -platform=NAME.
bool choosesPlatform(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString argument = arguments[i];
        if (argument == QStringLiteral("--")) return false;
        if (argument.startsWith(QStringLiteral("--"))) argument.remove(0, 1);
        if (argument == QStringLiteral("-platform") || argument.startsWith(QStringLiteral("-platform=")))
            return true;
    }
    return false;
}

// Says once that the window is on screen, at its first exposure.
class ShownAnnouncer final : public QObject {
public:
    explicit ShownAnnouncer(QWindow* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            std::fputs("purso: the journal is shown\n", stdout);
            std::fflush(stdout);
            window_->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWindow* window_;
};

}  // namespace

void announceWhenShown(QWindow* window) {
    if (!window || !qEnvironmentVariableIsSet("PURSO_ANNOUNCE_SHOWN")) return;
    if (window->isExposed()) {
        std::fputs("purso: the journal is shown\n", stdout);
        std::fflush(stdout);
        return;
    }
    window->installEventFilter(new ShownAnnouncer(window));
}

const char* const kNoDisplayMessage =
    "purso: the Purso window needs a desktop session, and no X11 or Wayland display was found "
    "(DISPLAY and WAYLAND_DISPLAY are empty). Start it from a desktop session, or here on a "
    "virtual display with `xvfb-run purso`. The command line works without a display: "
    "`purso-cli --help` lists what it does.\n";

void describeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Purso, a personal money journal: the window. Each file named is offered for import as an "
                       "exchange file; purso-cli is the same journal from a terminal."));
    parser.addOption(QCommandLineOption({QStringLiteral("h"), kHelp}, QStringLiteral("Show this help and exit.")));
    parser.addOption(
        QCommandLineOption({QStringLiteral("v"), kVersion}, QStringLiteral("Show the version and exit.")));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Exchange files (CSV) to import."),
                                 QStringLiteral("[file...]"));
}

bool lacksDisplay(const QStringList& arguments, const QProcessEnvironment& environment) {
    const auto empty = [&](const char* name) { return environment.value(QString::fromLatin1(name)).isEmpty(); };
    return empty("DISPLAY") && empty("WAYLAND_DISPLAY") && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")) &&
           !choosesPlatform(arguments);
}

std::optional<int> answerBeforeWindow(int argc, char* argv[]) {
    // A core application of its own, gone before the window's is made, reads the arguments as
    // the window's will; the help names the program as its manual does, not by the path it was
    // started from.
    std::string program = "purso";
    std::vector<char*> arguments{program.data()};
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;
    QCoreApplication reader(count, arguments.data());

    QCommandLineParser parser;
    describeCommandLine(parser);
    // Qt's own options (-platform, -style, ...) are unknown here; the window's parser, after Qt
    // has taken them, reports what is left.
    (void)parser.parse(QCoreApplication::arguments());
    if (parser.isSet(kHelp)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(kVersion)) {
        std::printf("%s\n", applicationVersion().c_str());
        return 0;
    }
    if (lacksDisplay(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment())) {
        std::fputs(kNoDisplayMessage, stderr);
        return 1;
    }
    return std::nullopt;
}

}  // namespace purso::ui
