// The window over a journal, started as main() starts it, timed once: from the start of the
// process's work to the window shown, and to the journal's months on screen once the Journal
// tab is chosen; then the resident memory.
//
//   PURSO_DATA_DIR=FOLDER QT_QPA_PLATFORM=offscreen purso_window_bench
//
// bench/run_window_bench.sh runs it over a generated journal of 1 000 000 entries.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include "app/AllDependencies.h"
#include "app/AppDelegate.h"
#include "settings/SettingsKeys.h"
#include "text/LocalizedText.h"
#include "ui/FrontEnd.h"
#include "ui/QtMainQueue.h"

namespace {

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Visible items of that object name in the window (with that text, when one is given).
int shown(QQuickWindow& window, const QString& objectName, const QString& text = {}) {
    int count = 0;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!item->isVisible()) return;
        if (item->objectName() == objectName && (text.isNull() || item->property("text").toString() == text)) ++count;
        for (auto* child : item->childItems()) visit(child);
    };
    visit(window.contentItem());
    return count;
}

// Runs the event loop until `done` holds (or 60 s have passed); false on the time-out.
bool until(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 60'000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    purso::ui::configureApplication();
    QElapsedTimer clock;
    clock.start();

    auto mainQueue = std::make_shared<purso::ui::QtMainQueue>();
    auto delegate = std::make_unique<purso::AppDelegate>(purso::AllDependencies::Ports::standard(mainQueue));
    // The introduction counts as seen: the window opens on its tabs.
    (void)delegate->allDependencies().userDefaults().set(purso::settingsKeys::kKeyShouldShowOnboarding, true);
    purso::ui::FrontEnd frontEnd(*delegate);
    if (!frontEnd.launch()) {
        std::fprintf(stderr, "the window could not be made\n");
        return 1;
    }
    QQuickWindow& window = *frontEnd.window();
    if (!until([&] { return window.isExposed() && shown(window, QStringLiteral("tab")) == 4; })) {
        std::fprintf(stderr, "the window did not show its tabs\n");
        return 1;
    }
    const double shownAt = clock.nsecsElapsed() / 1e6;

    // Ctrl+2 chooses the Journal tab, as the user would.
    frontEnd.commands().selectTab(1);
    const auto journalTitle = QString::fromStdString(purso::localizedText("JournalFlow", "journalTitle"));
    if (!until([&] {
            return shown(window, QStringLiteral("largeTitle"), journalTitle) > 0 && shown(window, QStringLiteral("row")) > 0;
        })) {
        std::fprintf(stderr, "the journal showed no months\n");
        return 1;
    }
    const double monthsAt = clock.nsecsElapsed() / 1e6;
    std::printf("%-40s %10.1f ms\n", "window shown with its tabs", shownAt);
    std::printf("%-40s %10.1f ms\n", "journal's months on screen", monthsAt);
    std::printf("%-40s %10.1f MB (peak %.1f MB)\n", "resident memory", residentMegabytes(), peakMegabytes());
    return 0;
}
