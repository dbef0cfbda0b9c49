/*
 * Turns taps and swipes on the backup screen into requests to the delegate and the data source,
 * and their answers into row changes and alerts. Completions hold the screen weakly, so an answer
 * that comes after it is gone does nothing. A backup made by hand goes through listing, export and
 * save behind one progress overlay; a restore reads the file, then hands its bytes to the import
 * dialogue. After an action the rows are read again through reloadData, so that they follow the
 * stored settings and the folder.
 */
#include "exchange/backups/BackupViewController.h"

#include <unicode/locid.h>

#include "exchange/BackupFilenameService.h"
#include "exchange/backups/BackupFailureText.h"
#include "kit/StackDeparture.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "model/PeriodStringFormatter.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

// The cast is not checked at run time, so Screen must be the real type behind the pointer; here
// each one comes from weak_from_this of a BackupViewController. An expired pointer gives null.
template <class Screen>
std::shared_ptr<Screen> lockAs(const std::weak_ptr<ViewController>& weak) {
    return std::static_pointer_cast<Screen>(weak.lock());
}

}  // namespace

// The rows start with sync off and no backups. The real settings replace these values in the first
// reloadData, when the screen is about to appear.
BackupViewController::BackupViewController(std::shared_ptr<const PeriodStringFormatter> periodFormatter,
                                           std::shared_ptr<MainQueue> mainQueue)
    : mainQueue_(std::move(mainQueue)),
      rows_(std::make_shared<BackupDataSource>(false, AutoBackupFrequency::daily,
                                               std::vector<BackupFile>{}, std::move(periodFormatter))) {
    setTitle(localizedText("OthersFlow", "iCloud"));
    // What this screen imports are backups: a replace with one is a restore.
    importing_->restore = true;
}

void BackupViewController::viewWillAppear(bool /*animated*/) {
    reloadData();
}

void BackupViewController::viewDidDisappear(bool /*animated*/) {
    if (!mainQueue_) return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    checkStackDeparture(*this, *mainQueue_, [this, weak] {
        // weak is tested first because the captured this would dangle once the screen is gone. The
        // flow's destructor may have cleared flowDelegate in the meantime.
        if (weak.expired() || !flowDelegate) return;
        flowDelegate->backupScreenDidLeave(*this);
    });
}

void BackupViewController::reloadData() {
    if (!dataSource) return;
    rows_->setSyncEnabled(dataSource->isBackupSyncEnabled());
    rows_->setAutobackupFrequency(dataSource->autobackupFrequency());
    if (!rows_->isSyncEnabled()) {
        ++listings_;  // an answer still to come is no longer wanted
        rows_->setBackups({});
        return notify(ScreenChange::Kind::reloadData);
    }
    // The settings show at once, with the backups known so far. This comes before the listing
    // because its completion may run inside the call, and its newer rows should be announced last.
    notify(ScreenChange::Kind::reloadData);
    listBackups();
}

void BackupViewController::listBackups() {
    // Each listing takes a number. If number 4 is still out when number 5 starts, listings_ is 5,
    // so the answer to 4 is dropped and only the answer to 5 fills the rows.
    const auto listing = ++listings_;
    std::weak_ptr<ViewController> weak = weak_from_this();
    dataSource->listBackupFiles([weak, listing](BackupService::Result<std::vector<std::string>> names) {
        auto self = lockAs<BackupViewController>(weak);
        if (!self || listing != self->listings_ || !self->dataSource) return;
        if (!names) {
            self->rows_->setBackups({});
            self->notify(ScreenChange::Kind::reloadData);
            // Under a presentation (an overlay still up) the next appearance tells.
            if (!self->isCoveredByPresentation())
                self->showFailure("listFailed", backupFailureReason(names.error()));
            return;
        }
        self->rows_->setBackups(
            BackupDataSource::readBackups(*names, self->dataSource->backupFilenameService()));
        self->notify(ScreenChange::Kind::reloadData);
    });
}

void BackupViewController::didSelectRow(IndexPath indexPath) {
    const auto item = rows_->item(indexPath);
    if (!item || isCoveredByPresentation()) return;
    // Sent before the check for the delegate, so that a tap which can do nothing still does not
    // leave the row selected.
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    if (!dataSource || !delegate) return;
    // The calls below reach outside code and may run completions at once; this reference keeps the
    // screen alive until the switch is done.
    auto keepAlive = shared_from_this();
    switch (item->kind) {
        case BackupItem::Kind::syncEnabled:
            // The new value is not worked out here: reloadData reads back what the delegate
            // stored. When sync has just gone off, it also empties the list.
            delegate->toggleBackupSetting(BackupSettingItem::syncEnabled);
            return reloadData();
        case BackupItem::Kind::autobackupFrequency:
            delegate->toggleBackupSetting(BackupSettingItem::autobackupFrequency);
            return reloadData();
        case BackupItem::Kind::backupNow: return backUpNow();
        case BackupItem::Kind::backup: return restore(*item->backup);
    }
}

void BackupViewController::backUpNow() {
    if (!mainQueue_) return;
    std::weak_ptr<CircularProgressViewController> overlay =
        CircularProgressViewController::present(*this, *mainQueue_);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // A folder that is not there fails at once, before the whole journal is exported.
    dataSource->listBackupFiles([weak, overlay](BackupService::Result<std::vector<std::string>> names) {
        auto self = lockAs<BackupViewController>(weak);
        if (!self) return;
        // Only success or failure counts here; the names are not used. listings_ is left alone, so
        // a listing under way for the rows stays valid.
        if (!names) return self->fail(overlay, "backupFailed", backupFailureReason(names.error()));
        self->exportAndSave(overlay);
    });
}

// Second half of backUpNow, run once the folder has answered. The overlay is passed on weakly from
// step to step, so the work goes on even if the overlay goes away.
void BackupViewController::exportAndSave(std::weak_ptr<CircularProgressViewController> overlay) {
    if (!delegate) return fail(overlay, "backupFailed", backupFailureReason(BackupServiceError::unknown));
    std::weak_ptr<ViewController> weak = weak_from_this();
    delegate->exportRecords(
        RecordFetchPredicate{},
        [overlay](double fraction) {
            if (auto shown = overlay.lock()) shown->setProgress(fraction);
        },
        [weak, overlay](std::expected<ExportPipeline::Exported, ExportPipeline::Failure> exported) {
            auto self = lockAs<BackupViewController>(weak);
            if (!self) return;
            if (!exported) return self->fail(overlay, "backupFailed", backupFailureReason(exported.error()));
            // Checked again because the export may take a while, and the end of the flow clears
            // both pointers.
            if (!self->dataSource || !self->delegate)
                return self->fail(overlay, "backupFailed", backupFailureReason(BackupServiceError::unknown));
            // The count becomes part of the file name, from which the list later reads it without
            // opening the file. An export without a record list counts as 0.
            const auto count = exported->records ? static_cast<std::int64_t>(exported->records->size()) : 0;
            auto filename = self->dataSource->backupFilenameService().makeBackupFilename(count, false);
            self->delegate->saveBackupFile(std::move(exported->data), std::move(filename),
                                           [weak, overlay](BackupService::Result<void> saved) {
                                               auto self = lockAs<BackupViewController>(weak);
                                               if (!self) return;
                                               if (!saved)
                                                   return self->fail(overlay, "backupFailed",
                                                                     backupFailureReason(saved.error()));
                                               auto shown = overlay.lock();
                                               // With the overlay gone there is no mark to wait
                                               // for, so the rows are read again at once; otherwise
                                               // that waits until the success mark has finished.
                                               if (!shown) return self->reloadData();
                                               shown->finish(true, [weak] {
                                                   if (auto self = lockAs<BackupViewController>(weak))
                                                       self->reloadData();
                                               });
                                           });
        });
}

// Needs delegate to be set: didSelectRow, the only caller, has checked it.
void BackupViewController::restore(const BackupFile& backup) {
    if (!mainQueue_) return;
    std::weak_ptr<CircularProgressViewController> overlay =
        CircularProgressViewController::present(*this, *mainQueue_);
    std::weak_ptr<ViewController> weak = weak_from_this();
    delegate->readBackupFile(backup.filename, [weak, overlay, filename = backup.filename](
                                                  BackupService::Result<std::string> data) {
        auto self = lockAs<BackupViewController>(weak);
        if (!self) return;
        if (!data) return self->fail(overlay, "restoreFailed", backupFailureReason(data.error()));
        // The import dialogue starts once the overlay has gone.
        auto bytes = std::make_shared<std::string>(std::move(*data));
        // The bytes are shared, so copying this closure does not copy the file's contents. The
        // import moves them out, which makes the closure good for one run: after the dismissal or
        // directly below, not both.
        auto startImport = [weak, bytes, filename] {
            if (auto self = lockAs<BackupViewController>(weak))
                self->importRecords(std::move(*bytes), filename);
        };
        auto shown = overlay.lock();
        // An overlay that is no longer presented has nothing to dismiss, so the import then starts
        // right away.
        if (shown && shown->presentingViewController()) return shown->dismiss(true, std::move(startImport));
        startImport();
    });
}

// Without an import delegate or a main queue the data is dropped silently. importing_ carries the
// restore mark set in the constructor.
void BackupViewController::importRecords(std::string data, std::string fileName) {
    if (!importDelegate || !mainQueue_) return;
    runImportDialogue(*this, *importDelegate, std::move(data), *mainQueue_, importing_, std::move(fileName));
}

// A refused swipe still ends editing, so that the row does not stay open. An accepted one leaves
// the row in place until the file has been deleted.
void BackupViewController::commitDelete(IndexPath indexPath) {
    const auto item = rows_->item(indexPath);
    if (!item || item->kind != BackupItem::Kind::backup || !delegate || isCoveredByPresentation())
        return notify(ScreenChange::Kind::endEditing);
    confirmDeletion(*item->backup);
}

void BackupViewController::confirmDeletion(const BackupFile& backup) {
    const auto& metadata = backup.metadata;
    auto alert = std::make_shared<AlertController>(
        localizedText("DeleteConfirmation", "confirmDeletion"),
        localizedFormat("ICloud", "deleteBackupMessage",
                        {rows_->dateText(metadata.date), metadata.deviceName,
                         localizedFormat("Plurals", "records", {metadata.recordsCount})}));
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The name is copied into the action because the user may answer much later, when the list
    // that backup refers to may have been replaced.
    alert->addAction({localizedText("Common", "delete"), AlertAction::Style::destructive,
                      [weak, filename = backup.filename] {
                          if (auto self = lockAs<BackupViewController>(weak)) self->deleteBackup(filename);
                      }});
    alert->addAction({localizedText("Common", "cancel"), AlertAction::Style::cancel, [weak] {
                          if (auto self = lockAs<BackupViewController>(weak))
                              self->notify(ScreenChange::Kind::endEditing);
                      }});
    present(std::move(alert), true);
}

void BackupViewController::deleteBackup(const std::string& filename) {
    if (!delegate) return notify(ScreenChange::Kind::endEditing);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The row goes only after the store has confirmed the deletion, so a failure leaves the backup
    // in the list.
    delegate->deleteBackupFile(filename, [weak, filename](BackupService::Result<void> deleted) {
        auto self = lockAs<BackupViewController>(weak);
        if (!self) return;
        if (!deleted) {
            self->notify(ScreenChange::Kind::endEditing);
            self->showFailure("deleteFailed", backupFailureReason(deleted.error()));
            return self->reloadData();
        }
        // Looked up by name, not by the swiped position, since the list may have changed
        // meanwhile. If a newer listing has already dropped the backup there is no row to report,
        // and announcing one would not match the table.
        if (const auto row = self->rows_->removeBackup(filename))
            self->notify(ScreenChange::rowsDeleted({*row}));
        self->reloadData();
    });
}

void BackupViewController::fail(const std::weak_ptr<CircularProgressViewController>& overlay,
                                const char* titleKey, std::string reason) {
    // titleKey is kept as a bare pointer until the overlay has finished, so it must outlive this
    // call; the callers pass string literals.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto tell = [weak, titleKey, reason = std::move(reason)] {
        auto self = lockAs<BackupViewController>(weak);
        if (!self) return;
        // The alert comes before the reload. In the other order, a listing that fails at once
        // would find the screen uncovered and put up an alert of its own first.
        self->showFailure(titleKey, reason);
        self->reloadData();
    };
    // finish runs tell after the failure mark; without an overlay the alert comes at once.
    if (auto shown = overlay.lock()) return shown->finish(false, std::move(tell));
    tell();
}

// Over everything else: the alert is the last thing the failure leaves. A listing that fails
// while it is up does not add an alert of its own.
void BackupViewController::showFailure(const char* titleKey, std::string reason) {
    auto alert = AlertController::notice(localizedText("ICloud", titleKey), std::move(reason));
    present(std::move(alert), true);
}

}  // namespace purso
