#include "ui/QtMainQueue.h"

#include <cmath>

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>

namespace purso::ui {

QtMainQueue::QtMainQueue() : context_(new QObject) {}

QtMainQueue::~QtMainQueue() {
    // The last owner may be a background task finishing late.
    if (QThread::currentThread() == context_->thread())
        delete context_;
    else
        context_->deleteLater();
}

void QtMainQueue::async(std::function<void()> work) {
    QMetaObject::invokeMethod(context_, [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

void QtMainQueue::asyncAfter(double seconds, std::function<void()> work) {
    // Rounded up and precise: the work must never run before its time.
    const double milliseconds = std::isfinite(seconds) && seconds > 0 ? std::ceil(seconds * 1000) : 0;
    const int delay = milliseconds > 1e9 ? 1'000'000'000 : static_cast<int>(milliseconds);
    // The timer must start on the GUI thread, whichever thread asks.
    QObject* context = context_;
    QMetaObject::invokeMethod(
        context_,
        [context, delay, work = std::move(work)]() mutable {
            QTimer::singleShot(delay, Qt::PreciseTimer, context, [work = std::move(work)] { work(); });
        },
        Qt::QueuedConnection);
}

}  // namespace purso::ui
