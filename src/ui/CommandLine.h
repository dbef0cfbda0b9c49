#pragma once

#include <optional>

#include <QCommandLineParser>
#include <QProcessEnvironment>
#include <QStringList>

class QWindow;

namespace purso::ui {

// The window's command line: `purso [--help] [--version] [file ...]`, each file an exchange file
// to import.
void describeCommandLine(QCommandLineParser& parser);

// Whether Qt would find no display to show the window on: neither DISPLAY (X11) nor
// WAYLAND_DISPLAY names one, and no platform is chosen by QT_QPA_PLATFORM or -platform.
bool lacksDisplay(const QStringList& arguments, const QProcessEnvironment& environment);

// What `purso` says on the standard error where there is no display, one paragraph.
extern const char* const kNoDisplayMessage;

// What `purso` answers before any window is made, so that it needs no display: the help on the
// standard output, the version (the text `purso-cli --version` prints) or, without a display,
// kNoDisplayMessage on the standard error, and the exit code. Nothing when the window goes on.
std::optional<int> answerBeforeWindow(int argc, char* argv[]);

// With PURSO_ANNOUNCE_SHOWN set, one line on the standard output once the window, with the journal
// open, is first on screen ("purso: the journal is shown"), for scripts that start the program
// and wait for it (scripts/check-package).
void announceWhenShown(QWindow* window);

}  // namespace purso::ui
