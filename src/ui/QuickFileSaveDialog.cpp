#include "ui/QuickFileSaveDialog.h"

#include <string_view>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWindow>

#include "platform/DataFolderFiles.h"
#include "settings/LocalizedText.h"

namespace purso::ui {

namespace fs = std::filesystem;

namespace {

// Where a dialog opens when no file was chosen yet: the documents folder, else the home folder.
fs::path startingFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents.toStdString();
    return QDir::homePath().toStdString();
}

}  // namespace

QuickFileSaveDialog::QuickFileSaveDialog(fs::path dataFolder, QObject* parent)
    : QObject(parent), dataFolder_(std::move(dataFolder)) {}

// A question still open when the application ends stays unanswered: no one waits for it then.
QuickFileSaveDialog::~QuickFileSaveDialog() = default;

bool QuickFileSaveDialog::isOwnFile(const fs::path& dataFolder, const fs::path& destination) {
    return isOwnDataFile(dataFolder, destination);
}

void QuickFileSaveDialog::setWindow(QWindow* window) {
    if (window_ == window) return;
    if (window_) disconnect(window_, nullptr, this, nullptr);
    window_ = window;
    if (!window) return answer(std::nullopt);
    // The window going (the application closing) ends the question it showed.
    connect(window, &QObject::destroyed, this, [this] { answer(std::nullopt); });
}

void QuickFileSaveDialog::chooseDestination(std::string suggestedName, std::string /*mimeType*/,
                                            Completion completion) {
    // One question at a time, and only where a window can show it.
    if (pending_ || !window_) return answerLater(this, std::move(completion), std::nullopt);
    pending_ = std::move(completion);
    // A name, never a path: the dialog opens in the folder given.
    const std::string fileName = fs::path(suggestedName).filename().string();
    const QString name = QString::fromStdString(fileName);
    // The exchange file's MIME type names no extension of its own: the suggested name's is the
    // filter, and is added to a name typed without one.
    const QString suffix = QFileInfo(name).suffix();
    QStringList filters;
    if (!suffix.isEmpty()) filters.push_back(QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix));
    const fs::path folder = lastFolder_ && fs::is_directory(*lastFolder_) ? *lastFolder_ : startingFolder();
    const QUrl folderUrl = QUrl::fromLocalFile(QString::fromStdString(folder.string()));
    const QUrl fileUrl = QUrl::fromLocalFile(QString::fromStdString((folder / fileName).string()));
    // Opened from the event loop, not from inside the screen's action.
    QMetaObject::invokeMethod(
        this,
        [this, folderUrl, fileUrl, filters, suffix] {
            if (!pending_) return;
            if (!window_) return answer(std::nullopt);
            emit openRequested(QString::fromStdString(localizedText("Export", "saveAs")), folderUrl, fileUrl, filters,
                               suffix);
        },
        Qt::QueuedConnection);
}

void QuickFileSaveDialog::accept(const QUrl& file) {
    if (!pending_) return;
    if (!file.isLocalFile() || file.toLocalFile().isEmpty()) return answer(std::nullopt);
    const fs::path destination = file.toLocalFile().toStdString();
    if (isOwnFile(dataFolder_, destination)) {
        answer(std::nullopt);
        // After the answer, so that the screen that asked has given up its question.
        const QString path = QString::fromStdString(destination.string());
        QMetaObject::invokeMethod(this, [this, path] { emit refused(path); }, Qt::QueuedConnection);
        return;
    }
    lastFolder_ = destination.parent_path();
    answer(destination);
}

void QuickFileSaveDialog::closeQuestion() {
    if (!pending_) return;
    answer(std::nullopt);
    emit closeRequested();
}

void QuickFileSaveDialog::reject() {
    if (pending_) answer(std::nullopt);
}

void QuickFileSaveDialog::answer(std::optional<fs::path> destination) {
    if (!pending_) return;
    answerLater(this, std::exchange(pending_, {}), std::move(destination));
}

void QuickFileSaveDialog::answerLater(QObject* context, Completion completion, std::optional<fs::path> destination) {
    if (!completion) return;
    QMetaObject::invokeMethod(
        context,
        [completion = std::move(completion), destination = std::move(destination)] { completion(destination); },
        Qt::QueuedConnection);
}

}  // namespace purso::ui
