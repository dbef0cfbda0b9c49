#pragma once

#include <filesystem>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/FileSaveDialog.h"

class QWindow;

namespace purso::ui {

// "Save as" in the window: the window's save dialog (Qt Quick's FileDialog, which is the
// desktop's own dialog or its portal where there is one, else Qt's dialog drawn in the window),
// opened by QML when openRequested is emitted and answered through accept or reject.
//
// Each question is answered exactly once, on the main thread and never before
// chooseDestination has returned: with the chosen path, or with nothing when the user
// cancelled, when no window can ask, when another question is still open, when the window goes
// while asking, or when the chosen file is one of the application's own in the data folder (the
// journal and its companion files, the settings, the credentials): writing there would destroy
// the journal. That refusal is told by `refused`, for the window to say why.
class QuickFileSaveDialog final : public QObject, public FileSaveDialog {
    Q_OBJECT

public:
    explicit QuickFileSaveDialog(std::filesystem::path dataFolder, QObject* parent = nullptr);
    ~QuickFileSaveDialog() override;

    void chooseDestination(std::string suggestedName, std::string mimeType, Completion completion) override;
    // Answers the open question with nothing and asks QML to close the dialog; a choice the
    // desktop's dialog still reports afterwards answers nothing.
    void closeQuestion() override;

    // The window the dialog opens over; questions are only asked while it is there. The front
    // end hands it over once its QML is loaded.
    void setWindow(QWindow* window);
    // Whether a question waits for the user's answer.
    bool asking() const { return static_cast<bool>(pending_); }

    // The user's answers, from QML: the file chosen (a local file's URL), or the dialog closed
    // without one. Either ends the open question; without one they do nothing.
    Q_INVOKABLE void accept(const QUrl& file);
    Q_INVOKABLE void reject();

    // Whether `destination` names one of the application's own files in `dataFolder`, through
    // whatever links lead there; those are never replaced by a saved file.
    static bool isOwnFile(const std::filesystem::path& dataFolder, const std::filesystem::path& destination);

signals:
    // QML opens the save dialog titled `title` in `folder` with `file` (a file in it) chosen,
    // offering `nameFilters` (the first chosen) and adding `suffix` to a name typed without one.
    void openRequested(const QString& title, const QUrl& folder, const QUrl& file, const QStringList& nameFilters,
                       const QString& suffix);
    // The user chose one of the application's own files; nothing was answered but nothing.
    void refused(const QString& path);
    // QML closes the dialog without an answer (closeQuestion).
    void closeRequested();

private:
    // Answers the open question on a later turn of the event loop.
    void answer(std::optional<std::filesystem::path> destination);
    static void answerLater(QObject* context, Completion completion, std::optional<std::filesystem::path> destination);

    std::filesystem::path dataFolder_;
    QPointer<QWindow> window_;
    Completion pending_;
    // Where the next dialog opens: the folder of the last file chosen, else the documents folder.
    std::optional<std::filesystem::path> lastFolder_;
};

}  // namespace purso::ui
