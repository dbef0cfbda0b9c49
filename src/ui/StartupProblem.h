#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>

#include "app/JournalRecovery.h"
#include "storage/MakeMainContext.h"
#include "ui/WindowAppearance.h"

class QJSEngine;
class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

namespace purso {
class AppDelegate;
}

namespace purso::ui {

// The window a start-up that failed shows instead of the application (a journal that cannot be
// opened, no data folder): why, what that means, and the ways on. A journal that this build
// will not use can be kept aside and the newest backup restored into a new one (the recovery
// of JournalRecovery; the import runs on the new application's background queue, its progress
// on screen); a journal another program holds can be tried again; quitting is always there.
// Once the journal opens, the application's delegate over it is ready (takeDelegate) and the
// window goes on as after a normal start.
class StartupProblem final : public QObject {
    Q_OBJECT
    // StartupProblem.qml's singleton: the problem shown.
    QML_NAMED_ELEMENT(Problem)
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    Q_PROPERTY(QString meaning READ meaning NOTIFY changed)
    Q_PROPERTY(QString backupText READ backupText NOTIFY changed)
    // Why the last way tried did not work; empty before.
    Q_PROPERTY(QString outcome READ outcome NOTIFY changed)
    Q_PROPERTY(bool canRestore READ canRestore NOTIFY changed)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY changed)
    // A restore is under way: nothing else may be done, the window does not close.
    Q_PROPERTY(bool working READ working NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString restoreTitle READ restoreTitle CONSTANT)
    Q_PROPERTY(QString retryTitle READ retryTitle CONSTANT)
    Q_PROPERTY(QString quitTitle READ quitTitle CONSTANT)
    Q_PROPERTY(QString progressTitle READ progressTitle CONSTANT)

public:
    // Makes the application over the journal the usual way (FatalStartupError when it cannot).
    using MakeDelegate = std::function<std::unique_ptr<AppDelegate>()>;

    StartupProblem(const FatalStartupError& error, MakeDelegate makeDelegate, QObject* parent = nullptr);
    // The problem that made `engine` (QML_SINGLETON).
    static StartupProblem* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    ~StartupProblem() override;

    // Opens the window. False when it could not be made (the QML errors have been printed).
    bool show();
    QQuickWindow* window() const;
    WindowAppearance& appearance() { return appearance_; }

    // The journal opened, or the user quit.
    bool isResolved() const { return resolved_; }
    // The application over the journal once it opened; nothing when the user quit.
    std::unique_ptr<AppDelegate> takeDelegate();

    QString title() const;
    QString reason() const { return reason_; }
    QString meaning() const { return meaning_; }
    QString backupText() const { return backupText_; }
    QString outcome() const { return outcome_; }
    bool canRestore() const;
    bool canRetry() const;
    bool working() const { return working_; }
    double progress() const { return progress_; }
    QString restoreTitle() const;
    QString retryTitle() const;
    QString quitTitle() const;
    QString progressTitle() const;

    Q_INVOKABLE void restore();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void quit();

signals:
    void changed();
    void resolved();

private:
    void describe(const FatalStartupError& error);
    void finishRestore(const std::expected<std::size_t, RecoveryFailure>& result);
    void fail(const RecoveryFailure& failure);
    void resolve(std::unique_ptr<AppDelegate> delegate);

    MakeDelegate makeDelegate_;
    std::optional<StoreOpenFailure> failure_;
    std::optional<JournalRecovery> recovery_;
    std::optional<RecoveryBackup> backup_;
    QString reason_;
    QString meaning_;
    QString backupText_;
    QString outcome_;
    bool working_ = false;
    // The journal was set aside: no second restore over the new one.
    bool setAside_ = false;
    bool resolved_ = false;
    double progress_ = 0;
    WindowAppearance appearance_;
    // The application over the new journal while the backup goes into it; then the result.
    std::unique_ptr<AppDelegate> delegate_;
    // Last, so that the QML goes before the object it shows.
    std::unique_ptr<QQmlApplicationEngine> engine_;
};

// Shows the problem and waits, handling the window's events, until the user quits (nothing) or
// the journal opens (the application's delegate over it).
std::unique_ptr<AppDelegate> resolveStartupProblem(const FatalStartupError& error,
                                                   const StartupProblem::MakeDelegate& makeDelegate);

}  // namespace purso::ui
