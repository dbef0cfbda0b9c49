#pragma once

#include <filesystem>
#include <memory>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "exchange/export/ExportDataSource.h"
#include "exchange/export/ExportScreen.h"
#include "kit/CanReloadData.h"
#include "kit/TableViewController.h"

namespace purso {

class MainQueue;

// The export screen: the export's stored period and category filter, read anew each time the
// screen is about to appear, and two actions over the same exchange file of the entries they
// select, made behind the progress overlay:
// - export and send: when no mail can be sent, an alert says so and nothing is exported; else,
//   once the overlay has gone, the file goes as the one attachment of a mail with the totals
//   in its body; a mail program that cannot take it gets the same alert;
// - save as: the user chooses where (a cancel does nothing); the file is written there whole
//   or not at all, and the overlay's mark says which; a failed write then shows an alert with
//   the reason.
// A failed query ends with the failure mark and nothing else; a query that selects no entry (the
// period holds none, or the category filter's categories are all gone) ends with the failure mark
// and then an alert that says no entries match the choice. The screen takes no
// input while a presentation covers it or the destination is being chosen.
class ExportViewController final : public TableViewController, public CanReloadData {
public:
    ExportViewController(std::shared_ptr<const PeriodStringFormatter> periodFormatter,
                         std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                         std::shared_ptr<MainQueue> mainQueue);

    ExportScreen::DataSource* dataSource = nullptr;          // not owned
    ExportScreen::Delegate* delegate = nullptr;              // not owned
    ExportScreen::ExportDelegate* exportDelegate = nullptr;  // not owned
    ExportScreen::ActionDelegate* actionDelegate = nullptr;  // not owned

    const TableDataSource* tableDataSource() const override { return rows_.get(); }
    const ExportDataSource& rows() const { return *rows_; }
    void didSelectRow(IndexPath indexPath) override;

    // Reads the stored period and category filter and rebuilds the rows.
    void reloadData() override;

protected:
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void exportAndSend();
    void saveAs();
    // Runs the export of the stored choice behind a fresh overlay; `made` gets the file and the
    // entries and answers whether what it did with them succeeded, for the overlay's mark, and
    // what to do once the overlay has gone.
    using Made = std::function<std::pair<bool, std::function<void()>>(ExportPipeline::Exported)>;
    void runExport(Made made);
    void sendMail(const ExportPipeline::Exported& exported);
    void showCannotSendMail();
    void showNothingToExport();
    void showSaveFailed(const std::filesystem::path& destination, const std::string& reason);

    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter_;
    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<ExportDataSource> rows_;
    // The stored category names as of the last reload; the export matches them against the
    // categories of the moment it starts, as it resolves the period.
    std::optional<std::vector<std::string>> categoryNames_;
    // The save dialog is open: its answer is awaited before anything else starts.
    bool choosingDestination_ = false;
};

}  // namespace purso
