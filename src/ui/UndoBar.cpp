/*
 * Shows JournalUndo's bar to QML. The getters read it afresh and keep no copy, so changed() is
 * what makes QML read again.
 */
#include "ui/UndoBar.h"

#include "app/JournalUndo.h"
#include "text/LocalizedText.h"

namespace purso::ui {

UndoBar::UndoBar(QObject* parent) : QObject(parent) {}

void UndoBar::attach(JournalUndo* undo) {
    undo_ = undo;
    if (undo_) undo_->barChanged = [this] { emit changed(); };
    emit changed();
}

bool UndoBar::shown() const { return undo_ && undo_->bar(); }

QString UndoBar::text() const {
    return shown() ? QString::fromStdString(undo_->bar()->text) : QString();
}

QString UndoBar::actionTitle() const {
    // shown() goes first because it rules out a missing undo or bar before either is dereferenced.
    if (!shown() || !undo_->bar()->action) return {};
    const bool undo = *undo_->bar()->action == JournalUndo::Bar::Action::undo;
    return QString::fromStdString(localizedText("Undo", undo ? "undo" : "redo"));
}

int UndoBar::interval() const { return static_cast<int>(JournalUndo::kBarSeconds * 1000); }

void UndoBar::act() {
    // undo_ is tested when the queued call runs, so a detach in between turns the press into
    // nothing.
    QMetaObject::invokeMethod(
        this, [this] { if (undo_) undo_->tapBarButton(); }, Qt::QueuedConnection);
}

void UndoBar::dismiss() {
    QMetaObject::invokeMethod(
        this, [this] { if (undo_) undo_->dismissBar(); }, Qt::QueuedConnection);
}

}  // namespace purso::ui
