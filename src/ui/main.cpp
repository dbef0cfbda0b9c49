// The Purso window: `purso [--help] [--version] [file ...]`. Each file named is handed to the
// application as an exchange file to import.
#include <cstdio>
#include <memory>

#include <QCommandLineParser>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QQuickWindow>

#include "app/AppDelegate.h"
#include "storage/MakeMainContext.h"
#include "ui/CommandLine.h"
#include "ui/FrontEnd.h"
#include "ui/QtMainQueue.h"
#include "ui/QuickFileSaveDialog.h"
#include "ui/SingleWindow.h"
#include "ui/StartupProblem.h"
#include "ui/fprintd/FprintdBiometricAuthService.h"

int main(int argc, char* argv[]) {
    // The help, the version and the word that there is no display need no window: answered
    // before Qt looks for its platform (which aborts where there is none).
    if (const auto answered = purso::ui::answerBeforeWindow(argc, argv)) return *answered;
    // Sizes in the QML are logical pixels: Qt scales them, fonts and spacing alike, by the
    // screen's factor, fractional ones (125 %, 150 %) included, as the desktop sets it.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QGuiApplication application(argc, argv);
    purso::ui::configureApplication();

    QCommandLineParser parser;
    purso::ui::describeCommandLine(parser);
    parser.process(application);
    // One window per data folder: when one is open on it, it takes the files and comes forward.
    purso::ui::SingleWindow singleWindow;
    if (const auto handedOver = singleWindow.claimOrHandOver(parser.positionalArguments())) return *handedOver;

    // Declared first: background work of the delegate may still post to it while it goes.
    auto mainQueue = std::make_shared<purso::ui::QtMainQueue>();
    const auto makeDelegate = [&mainQueue] {
        auto ports = purso::AllDependencies::Ports::standard(mainQueue);
        // "Save as" asks in the window, which the front end gives it once it is made.
        ports.fileSaveDialog = std::make_shared<purso::ui::QuickFileSaveDialog>(ports.dataFolder);
        // Fingerprint unlock where fprintd answers on the system bus; it asks each time, so a
        // reader plugged in later counts.
        if (auto systemBus = QDBusConnection::systemBus(); systemBus.isConnected())
            ports.biometricAuthService =
                std::make_shared<purso::ui::FprintdBiometricAuthService>(systemBus, purso::ui::currentLoginName());
        return std::make_unique<purso::AppDelegate>(std::move(ports));
    };
    std::unique_ptr<purso::AppDelegate> delegate;
    try {
        delegate = makeDelegate();
    } catch (const purso::FatalStartupError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        // The window says why and offers the ways on; the application goes on once the journal
        // opens, and ends when the user quits there.
        delegate = purso::ui::resolveStartupProblem(error, makeDelegate);
        if (!delegate) return 1;
    }

    purso::ui::FrontEnd frontEnd(*delegate);
    if (!frontEnd.launch()) {
        std::fprintf(stderr, "The Purso window could not be made.\n");
        return 1;
    }
    // The session's screen lock and the machine's sleep send the application to the background, as
    // minimising does.
    frontEnd.background().watchSession(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    purso::ui::announceWhenShown(frontEnd.window());
    // With a PIN set, files named here wait until the PIN is entered. Files another `purso`
    // handed over meanwhile (while a journal that could not be opened was being restored) follow.
    for (const auto& file : parser.positionalArguments()) frontEnd.openFile(file);
    singleWindow.serve(frontEnd);
    // Closing the window (its close button, Ctrl+Q) ends the application; the front end has
    // stored the window's geometry by then.
    return application.exec();
}
