#include "ui/QuickFileSaveDialog.h"

#include <string_view>

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QWindow>

#include "platform/DataFolderFiles.h"
#include "text/LocalizedText.h"

namespace purso::ui {

namespace fs = std::filesystem;

namespace {

// Where a dialog opens when no file was chosen yet: the documents folder, else the home folder.
fs::path startingFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents.toStdString();
    return QDir::homePath().toStdString();
}

// Qt's own file dialog drawn in the window (Qt Quick Dialogs' non-native one), as its items know
// it: the dialog they belong to.
QObject* owningQtDialog(QObject* object) {
    for (; object; object = object->parent())
        if (object->inherits("QQuickFileDialogImpl")) return object;
    return nullptr;
}

// The items of `dialog` in the window, in their order in the item tree.
std::vector<QQuickItem*> dialogItems(QQuickItem* root, const QObject* dialog) {
    std::vector<QQuickItem*> found;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (owningQtDialog(item) == dialog) found.push_back(item);
        for (auto* child : item->childItems()) visit(child);
    };
    if (root && dialog) visit(root);
    return found;
}

// An attached property of an item of Qt's dialog ("Accessible.name"), read or written in the
// context of the dialog's own QML, which imports what attaches it.
QQmlProperty attachedProperty(QObject* item, const QString& name) {
    return QQmlProperty(item, name, qmlContext(item));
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
    inWindow_ = false;
    // A name, never a path: the dialog opens in the folder given.
    const std::string fileName = fs::path(suggestedName).filename().string();
    const QString name = QString::fromStdString(fileName);
    // The exchange file's MIME type names no extension of its own: the suggested name's is the
    // filter, and is added to a name typed without one.
    const QString suffix = QFileInfo(name).suffix();
    suffix_ = suffix;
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

void QuickFileSaveDialog::accept(const QUrl& chosen) {
    if (!pending_ || replacing_) return;
    // Qt's dialog in the window reports a typed name as a bare path, without the file scheme.
    QUrl file = chosen;
    if (file.scheme().isEmpty() && QDir::isAbsolutePath(file.path(QUrl::FullyDecoded)))
        file = QUrl::fromLocalFile(file.path(QUrl::FullyDecoded));
    if (file.isEmpty()) return answer(std::nullopt);
    if (!file.isLocalFile() || file.toLocalFile().isEmpty())
        return refuse(file.toDisplayString(QUrl::PreferLocalFile), localizedText("Export", "notLocalFile"));
    fs::path destination = file.toLocalFile().toStdString();
    // A name without an extension gets the suggested name's: no dialog asked about that file.
    bool renamed = false;
    if (!suffix_.isEmpty() && !destination.filename().empty() && destination.extension().empty()) {
        destination += "." + suffix_.toStdString();
        renamed = true;
    }
    if (isOwnFile(dataFolder_, destination))
        return refuse(QString::fromStdString(destination.string()), localizedText("Export", "ownFileRefused"));
    lastFolder_ = destination.parent_path();
    std::error_code error;
    const auto status = fs::symlink_status(destination, error);
    const bool replaces = !error && fs::exists(status) && !fs::is_directory(fs::status(destination, error));
    if (replaces && (inWindow_ || renamed)) {
        replacing_ = destination;
        const QString path = QString::fromStdString(destination.string());
        QMetaObject::invokeMethod(
            this, [this, path] { if (replacing_) emit replaceAsked(path); }, Qt::QueuedConnection);
        return;
    }
    answer(destination);
}

void QuickFileSaveDialog::confirmReplace(bool replace) {
    if (!pending_ || !replacing_) return;
    const fs::path destination = *std::exchange(replacing_, std::nullopt);
    if (replace) return answer(destination);
    answer(std::nullopt);
}

void QuickFileSaveDialog::refuse(const QString& path, const std::string& reason) {
    answer(std::nullopt);
    // After the answer, so that the screen that asked has given up its question.
    const QString why = QString::fromStdString(reason);
    QMetaObject::invokeMethod(this, [this, path, why] { emit refused(path, why); }, Qt::QueuedConnection);
}

QString QuickFileSaveDialog::acceptLabel() const {
    return QString::fromStdString(localizedText("Export", "save"));
}

bool QuickFileSaveDialog::dialogOpened() {
    inWindow_ = false;
    auto* quickWindow = qobject_cast<QQuickWindow*>(window_.data());
    if (!pending_ || !quickWindow) return false;
    // Qt's dialog is the one whose name field is shown; the desktop's dialog leaves none.
    QObject* dialog = nullptr;
    QQuickItem* nameField = nullptr;
    std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
        if (nameField) return;
        if (item->objectName() == QLatin1String("fileNameTextField") && item->isVisible() &&
            (dialog = owningQtDialog(item))) {
            nameField = item;
            return;
        }
        for (auto* child : item->childItems()) find(child);
    };
    find(quickWindow->contentItem());
    if (!nameField) return false;
    inWindow_ = true;
    // Its "up" button shows an arrow only: it is named for the accessibility bus.
    for (auto* item : dialogItems(quickWindow->contentItem(), dialog)) {
        if (!item->inherits("QQuickFolderBreadcrumbBar")) continue;
        if (auto* up = item->property("upButton").value<QObject*>())
            attachedProperty(up, QStringLiteral("Accessible.name"))
                .write(QString::fromStdString(localizedText("Export", "upFolder")));
    }
    // Enter in the name field accepts, once the field has handed the dialog its text.
    if (fittedDialog_ != dialog) {
        fittedDialog_ = dialog;
        const auto* fieldType = nameField->metaObject();
        const QMetaMethod accepted = fieldType->method(fieldType->indexOfSignal("accepted()"));
        const QMetaMethod press = metaObject()->method(metaObject()->indexOfSlot("pressAccept()"));
        if (accepted.isValid() && press.isValid()) connect(nameField, accepted, this, press, Qt::QueuedConnection);
    }
    return true;
}

void QuickFileSaveDialog::pressAccept() {
    auto* quickWindow = qobject_cast<QQuickWindow*>(window_.data());
    if (!pending_ || !fittedDialog_ || !quickWindow) return;
    constexpr int acceptRole = 0;  // QPlatformDialogHelper::AcceptRole
    for (auto* item : dialogItems(quickWindow->contentItem(), fittedDialog_)) {
        if (!item->inherits("QQuickAbstractButton") || !item->isVisible() || !item->isEnabled()) continue;
        const QVariant role = attachedProperty(item, QStringLiteral("DialogButtonBox.buttonRole")).read();
        if (!role.isValid() || role.toInt() != acceptRole) continue;
        // As a click does: the dialog's button box takes it from the button's signal.
        QMetaObject::invokeMethod(item, "clicked");
        return;
    }
}

void QuickFileSaveDialog::closeQuestion() {
    if (!pending_) return;
    answer(std::nullopt);
    emit closeRequested();
}

void QuickFileSaveDialog::reject() {
    // The dialog closing after its choice leaves the window's question about replacing standing.
    if (pending_ && !replacing_) answer(std::nullopt);
}

void QuickFileSaveDialog::answer(std::optional<fs::path> destination) {
    if (!pending_) return;
    replacing_.reset();
    inWindow_ = false;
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
