#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <QObject>
#include <QtQml/qqmlregistration.h>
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
// the journal; or when it is no file on this computer. A refusal is told by `refused`, for the
// window to say why.
//
// The name typed is the one saved, with the suggested name's extension added when it has none.
// A file that exists is replaced only after a question: the desktop's dialog asks itself; where
// Qt's dialog drawn in the window asked (which does not ask, or not about the name with its
// extension added), `replaceAsked` has the window ask, and confirmReplace answers.
class QuickFileSaveDialog final : public QObject, public FileSaveDialog {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The front end's fileSaveDialog")
    // The dialog's accept button.
    Q_PROPERTY(QString acceptLabel READ acceptLabel CONSTANT)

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
    // Called by QML once the dialog is open. Where it is Qt's own dialog drawn in the window,
    // fits it: Enter in its name field accepts, its "up" button gets a name; answers whether it
    // is that dialog (whose own question about replacing a file QML then turns off).
    Q_INVOKABLE bool dialogOpened();
    // The window's answer to replaceAsked: the file is replaced, or nothing is saved.
    void confirmReplace(bool replace);

    QString acceptLabel() const;

    // Whether `destination` names one of the application's own files in `dataFolder`, through
    // whatever links lead there; those are never replaced by a saved file.
    static bool isOwnFile(const std::filesystem::path& dataFolder, const std::filesystem::path& destination);

signals:
    // QML opens the save dialog titled `title` in `folder` with `file` (a file in it) chosen,
    // offering `nameFilters` (the first chosen) and adding `suffix` to a name typed without one.
    void openRequested(const QString& title, const QUrl& folder, const QUrl& file, const QStringList& nameFilters,
                       const QString& suffix);
    // The user chose a file that is never written (`reason` says why); nothing was answered but
    // nothing.
    void refused(const QString& path, const QString& reason);
    // The chosen file exists and no dialog asked whether to replace it: the window asks.
    void replaceAsked(const QString& path);
    // QML closes the dialog without an answer (closeQuestion).
    void closeRequested();

private slots:
    // Enter in the in-window dialog's name field: its accept button is pressed.
    void pressAccept();

private:
    // Answers the open question with nothing and tells `refused` why, afterwards.
    void refuse(const QString& path, const std::string& reason);
    // Answers the open question on a later turn of the event loop.
    void answer(std::optional<std::filesystem::path> destination);
    static void answerLater(QObject* context, Completion completion, std::optional<std::filesystem::path> destination);

    std::filesystem::path dataFolder_;
    QPointer<QWindow> window_;
    Completion pending_;
    // Where the next dialog opens: the folder of the last file chosen, else the documents folder.
    std::optional<std::filesystem::path> lastFolder_;
    // The open question's: the suggested name's extension, whether Qt's in-window dialog asks
    // it, and the existing file the window is asked about replacing.
    QString suffix_;
    bool inWindow_ = false;
    std::optional<std::filesystem::path> replacing_;
    // Qt's in-window dialog last fitted (it is made once and shown again).
    QPointer<QObject> fittedDialog_;
};

}  // namespace purso::ui
