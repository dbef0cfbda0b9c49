#include "ui/QuickFileSaveDialog.h"

#include <array>
#include <string_view>
#include <system_error>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWindow>

#include "platform/CredentialFile.h"
#include "platform/JsonFileUserDefaults.h"
#include "settings/LocalizedText.h"
#include "storage/MakeMainContext.h"

namespace purso::ui {

namespace fs = std::filesystem;

namespace {

// The files of the data folder that a saved file must never replace: the journal with the
// files SQLite keeps beside it, the settings with their lock, the PIN's credential file.
bool isOwnFileName(const std::string& name) {
    const std::string journal = kStoreFileName;
    const std::array<std::string, 7> names{journal,
                                           journal + "-wal",
                                           journal + "-shm",
                                           journal + "-journal",
                                           JsonFileUserDefaults::kFileName,
                                           JsonFileUserDefaults::kLockFileName,
                                           CredentialFile::kFileName};
    for (const auto& own : names)
        if (name == own) return true;
    return false;
}

// The folder as the file system resolves it (links followed, "." and ".." gone), as far as it
// exists.
fs::path resolved(const fs::path& folder) {
    std::error_code error;
    auto path = fs::weakly_canonical(fs::absolute(folder, error), error);
    return error ? folder.lexically_normal() : path;
}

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
    if (!isOwnFileName(destination.filename().string())) return false;
    const fs::path folder = resolved(destination.parent_path());
    const fs::path data = resolved(dataFolder);
    if (folder == data) return true;
    // One folder reached under two names (a bind mount).
    std::error_code error;
    return fs::equivalent(folder, data, error);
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
