#pragma once

#include <memory>
#include <string>

#include "common/import/CanImportRecords.h"
#include "exchange/backups/BackupDataSource.h"
#include "exchange/backups/BackupScreen.h"
#include "kit/CanReloadData.h"
#include "kit/TableViewController.h"

namespace purso {

class CircularProgressViewController;
class BackupViewController;
class MainQueue;

namespace BackupScreen {
// The flow that pushed the screen.
class FlowDelegate {
public:
    virtual ~FlowDelegate() = default;
    // The screen left its stack (the user went back): the flow has ended.
    virtual void backupScreenDidLeave(BackupViewController& screen) = 0;
};
}  // namespace BackupScreen

// The backup screen. It reads the two settings and lists the backup folder each time it is about
// to appear and after everything it does, and shows:
// - the sync switch: a tap turns backups on or off; while they are off nothing else shows
//   and the folder is not listed;
// - the automatic backup's frequency: a tap stores the next one of the cycle;
// - "back up now": behind the progress overlay, the folder is checked, all entries are exported
//   (oldest first) and written as a backup by hand; the overlay's mark says how it went;
// - the backups, newest first: a tap reads the backup behind the overlay, then runs the import
//   dialogue with it (policy choice, progress, result; the screen reloads after a successful
//   import); a swipe-delete asks first and deletes the file on confirmation.
// Every failure (a folder that is missing or cannot be listed, a backup that cannot be read, a
// backup that cannot be written, a file that cannot be deleted) ends with an alert that says
// why, after the overlay's failure mark where there is one. A listing that fails shows no
// backups. The screen takes no input while a presentation covers it.
class BackupViewController final : public TableViewController, public CanImportRecords, public CanReloadData {
public:
    BackupViewController(std::shared_ptr<const PeriodStringFormatter> periodFormatter,
                         std::shared_ptr<MainQueue> mainQueue);

    BackupScreen::DataSource* dataSource = nullptr;      // not owned
    BackupScreen::Delegate* delegate = nullptr;          // not owned
    BackupScreen::FlowDelegate* flowDelegate = nullptr;  // not owned

    const TableDataSource* tableDataSource() const override { return rows_.get(); }
    const BackupDataSource& rows() const { return *rows_; }

    void didSelectRow(IndexPath indexPath) override;
    void commitDelete(IndexPath indexPath) override;

    // Reads the settings again and, while backups are on, lists the folder again.
    void reloadData() override;
    // The import dialogue on this screen with a backup's bytes.
    void importRecords(std::string data, std::string fileName = {}) override;

protected:
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void listBackups();
    void backUpNow();
    void exportAndSave(std::weak_ptr<CircularProgressViewController> overlay);
    void restore(const BackupFile& backup);
    void confirmDeletion(const BackupFile& backup);
    void deleteBackup(const std::string& filename);

    // Ends the overlay with the failure mark, then says why in an alert titled by `titleKey`.
    void fail(const std::weak_ptr<CircularProgressViewController>& overlay, const char* titleKey,
              std::string reason);
    void showFailure(const char* titleKey, std::string reason);

    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<BackupDataSource> rows_;
    // Counts the listings started: only the answer of the latest one is shown.
    unsigned long listings_ = 0;
};

}  // namespace purso
