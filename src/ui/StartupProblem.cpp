/*
 * Drives the window that stands in for the application when start-up fails. resolveStartupProblem
 * shows it and runs a nested event loop; the restore, retry and quit calls then either end that
 * loop through the resolved signal or leave the window open with a text in outcome_. working_,
 * setAside_ and resolved_ together decide which of them still act. A new AppDelegate passes from
 * makeDelegate_ into delegate_ and, once the problem is resolved, out through takeDelegate.
 */
#include "ui/StartupProblem.h"

#include <cstdio>

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>

#include "app/AppDelegate.h"
#include "text/LocalizedText.h"
#include "ui/FrontEnd.h"
#include "ui/QmlSingletons.h"

namespace purso::ui {

namespace {

constexpr std::string_view kTable = "StartupProblem";

QString text(std::string_view key) { return QString::fromStdString(localizedText(kTable, key)); }

}  // namespace

StartupProblem::StartupProblem(const FatalStartupError& error, MakeDelegate makeDelegate, QObject* parent)
    : QObject(parent), makeDelegate_(std::move(makeDelegate)), appearance_(nullptr) {
    // Has to come before describe, which looks for a backup only when recovery_ is set.
    recovery_ = JournalRecovery::standard();
    describe(error);
}

// Gives QML the object that show() registered on the engine, so that registration has to come
// before the QML loads.
StartupProblem* StartupProblem::create(QQmlEngine* engine, QJSEngine*) { return providedSingleton<StartupProblem>(engine); }

StartupProblem::~StartupProblem() {
    // The delegate is dropped in this body, ahead of the member destructors, so the engine has to
    // be dropped here too if the QML is still to go first.
    engine_.reset();
    // A restore still under way ends before its application goes (the container waits for its
    // background work and drops what that posted).
    delegate_.reset();
}

// Runs again when a retry fails, so it first clears the backup found for the earlier failure. It
// emits nothing: a caller with a window open emits changed() itself.
void StartupProblem::describe(const FatalStartupError& error) {
    failure_ = error.storeFailure();
    reason_ = QString::fromUtf8(error.what());
    // An error without a store failure gets the meaning of `other`. canRestore and canRetry both
    // need failure_, so quitting is then the one way on.
    meaning_ = QString::fromStdString(storeOpenFailureMeaning(failure_ ? failure_->kind : StoreOpenFailure::Kind::other));
    backup_.reset();
    backupText_.clear();
    if (failure_ && canBeSetAside(failure_->kind) && recovery_) {
        backup_ = recovery_->newestBackup();
        if (backup_) {
            backupText_ = QString::fromStdString(recoveryBackupText(*backup_) + " " + localizedText(kTable, "restoreExplained"));
        } else {
            const auto folder = recovery_->backupFolder();
            backupText_ = QString::fromStdString(
                localizedFormat(kTable, "noBackup", {folder ? folder->string() : std::string("?")}));
        }
    }
}

// A second call makes no second engine; it just tells whether the first one has a window. Both
// singletons are provided before load, because the QML may ask for them while it loads.
bool StartupProblem::show() {
    if (engine_) return window() != nullptr;
    engine_ = std::make_unique<QQmlApplicationEngine>();
    prepareEngine(*engine_);
    provideSingleton(*engine_, *this);
    provideSingleton(*engine_, appearance_);
    engine_->load(moduleFile(QStringLiteral("StartupProblem.qml")));
    auto* shown = window();
    if (!shown) return false;
    const auto* screen = shown->screen() ? shown->screen() : QGuiApplication::primaryScreen();
    shown->setGeometry(WindowGeometry::defaultGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 720)));
    shown->show();
    shown->requestActivate();
    return true;
}

// Null when the QML failed to load (no root object) or when its root is not a window.
QQuickWindow* StartupProblem::window() const {
    if (!engine_ || engine_->rootObjects().isEmpty()) return nullptr;
    return qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
}

// Nothing before the problem is resolved: during a restore delegate_ is already set, but the
// background task still works on its dependencies. The move empties delegate_, so a second call
// gives nothing.
std::unique_ptr<AppDelegate> StartupProblem::takeDelegate() {
    if (!resolved_) return nullptr;
    return std::move(delegate_);
}

QString StartupProblem::title() const { return text("title"); }
QString StartupProblem::restoreTitle() const { return text("restore"); }
QString StartupProblem::retryTitle() const { return text("tryAgain"); }
QString StartupProblem::quitTitle() const { return text("quit"); }
QString StartupProblem::progressTitle() const { return text("restoring"); }

// Once setAside_ is true both this and canRetry stay false, so a restore that fails after that
// point leaves quitting.
bool StartupProblem::canRestore() const {
    return !working_ && !setAside_ && !resolved_ && backup_ && recovery_ && failure_ && canBeSetAside(failure_->kind);
}

bool StartupProblem::canRetry() const {
    return !working_ && !setAside_ && !resolved_ && failure_ && failure_->kind == StoreOpenFailure::Kind::busy;
}

void StartupProblem::restore() {
    if (!canRestore()) return;
    // Steps 1 and 2 here: quick, and the journal stays where it is when they fail.
    auto setAside = recovery_->setJournalAside();
    // setAside_ is still false here, so canRestore holds as before and the user can try again.
    if (!setAside) return fail(setAside.error());
    setAside_ = true;
    // Step 3: the application over a new journal, made the usual way.
    std::unique_ptr<AppDelegate> delegate;
    try {
        delegate = makeDelegate_();
    } catch (const FatalStartupError& error) {
        // Hands on the files set aside, as the old journal is no longer in its place.
        return fail(RecoveryFailure{RecoveryFailure::Kind::openFailed, error.what(), setAside->files});
    }
    // Step 4 on its background queue: a backup of a million entries takes a while.
    working_ = true;
    // Both are reset before changed(), so the window does not show the outcome of an earlier
    // attempt beside the new progress.
    progress_ = 0;
    outcome_.clear();
    emit changed();
    // Taken before the move below empties the local pointer. The AppDelegate itself stays where it
    // is, so the reference remains good.
    auto& dependencies = delegate->allDependencies();
    delegate_ = std::move(delegate);
    // What the task posts goes through the container's main queue, which drops it once the
    // container (and with it this object's hold on it) has gone.
    dependencies.backgroundQueue().async([this, &dependencies, backup = *backup_, aside = *setAside] {
        // On the background queue from here. The backup and the files set aside are copies, since
        // restore() has returned by then, and this object's members are changed only in what is
        // posted to the main queue.
        auto& main = dependencies.mainQueue();
        const auto result = JournalRecovery::restore(dependencies, backup, aside, [this, &main](double fraction) {
            main.async([this, fraction] {
                progress_ = fraction;
                emit changed();
            });
        });
        main.async([this, result] { finishRestore(result); });
    });
}

void StartupProblem::finishRestore(const std::expected<std::size_t, RecoveryFailure>& result) {
    working_ = false;
    if (!result) {
        // The new journal stays, empty; the next start opens it.
        delegate_.reset();
        return fail(result.error());
    }
    // Ends at 1 whatever fraction was reported last; resolve() emits changed() for it.
    progress_ = 1;
    resolve(std::move(delegate_));
}

void StartupProblem::retry() {
    if (!canRetry()) return;
    try {
        resolve(makeDelegate_());
    } catch (const FatalStartupError& error) {
        // The journal may fail otherwise now (no longer busy, but damaged): its ways on follow.
        describe(error);
        // Still busy gets its own text, as the reason alone would look as if nothing had been
        // tried. With another failure the new reason and meaning say enough, so the outcome is
        // emptied.
        outcome_ = failure_ && failure_->kind == StoreOpenFailure::Kind::busy ? text("stillBusy") : QString();
        emit changed();
    }
}

void StartupProblem::quit() {
    // Refused during a restore, whose task uses the delegate, and after the end, so that
    // resolved() is not emitted twice.
    if (working_ || resolved_) return;
    // With no delegate left, takeDelegate gives nothing although resolved_ is true; the caller
    // reads that as the user having quit.
    delegate_.reset();
    resolved_ = true;
    emit changed();
    emit resolved();
}

void StartupProblem::fail(const RecoveryFailure& failure) {
    outcome_ = QString::fromStdString(recoveryFailureText(failure));
    emit changed();
}

// Shared end of a restore and a retry that worked. The delegate and the flag are set before the
// signals, since a receiver of resolved() may call takeDelegate at once.
void StartupProblem::resolve(std::unique_ptr<AppDelegate> delegate) {
    delegate_ = std::move(delegate);
    resolved_ = true;
    emit changed();
    emit resolved();
}

std::unique_ptr<AppDelegate> resolveStartupProblem(const FatalStartupError& error,
                                                   const StartupProblem::MakeDelegate& makeDelegate) {
    // The problem's window closes before the application's opens: that ends nothing.
    const bool quitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<AppDelegate> delegate;
    {
        // The block destroys the problem, and its window with it, before the quit setting is put
        // back.
        StartupProblem problem(error, makeDelegate);
        if (problem.show()) {
            QEventLoop loop;
            QObject::connect(&problem, &StartupProblem::resolved, &loop, &QEventLoop::quit);
            // Quitting a loop that does not run yet has no effect, so a problem already resolved
            // must not enter it: nothing would end the wait.
            if (!problem.isResolved()) loop.exec();
            // If the loop ended without a resolution, as when the whole application is told to
            // quit, this is nothing as well.
            delegate = problem.takeDelegate();
        } else {
            std::fprintf(stderr, "The Purso window could not be made.\n");
        }
    }
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    return delegate;
}

}  // namespace purso::ui
