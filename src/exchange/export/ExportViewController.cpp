#include "exchange/export/ExportViewController.h"

#include <iostream>

#include "exchange/ExportMail.h"
#include "kit/StackDeparture.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "platform/PrivateFiles.h"
#include "reports/SummaryService.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

// The mail body's totals, from the data source's statistics.
class DataSourceSummary final : public SummaryService {
public:
    explicit DataSourceSummary(ExportScreen::DataSource& dataSource) : dataSource_(dataSource) {}
    Summary makeSummary(RecordRange records) const override { return dataSource_.makeSummary(records); }

private:
    ExportScreen::DataSource& dataSource_;
};

}  // namespace

ExportViewController::ExportViewController(std::shared_ptr<const PeriodStringFormatter> periodFormatter,
                                           std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                                           std::shared_ptr<MainQueue> mainQueue)
    : amountFormatter_(std::move(amountFormatter)),
      mainQueue_(std::move(mainQueue)),
      rows_(std::make_shared<ExportDataSource>(std::move(periodFormatter))) {
    setTitle(localizedText("OthersFlow", "export"));
    setPrefersLargeTitle(false);
    setHidesBottomBarWhenPushed(true);
}

void ExportViewController::viewWillAppear(bool /*animated*/) {
    reloadData();
}

void ExportViewController::viewDidDisappear(bool /*animated*/) {
    if (!mainQueue_) return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    checkStackDeparture(*this, *mainQueue_, [this, weak] {
        if (weak.expired() || !delegate) return;
        delegate->exportScreenDidLeave();
    });
}

void ExportViewController::reloadData() {
    if (dataSource) {
        rows_->period = dataSource->storedPeriodType(Purpose::export_);
        categoryNames_ = dataSource->savedCategoryNames(CategoryPredicateScreen::Purpose::export_);
        rows_->categories = categoryPredicateType(dataSource->predicate(rows_->period, categoryNames_));
    }
    notify(ScreenChange::Kind::reloadData);
}

void ExportViewController::didSelectRow(IndexPath indexPath) {
    const auto item = rows_->item(indexPath);
    if (!item || isCoveredByPresentation() || choosingDestination_) return;
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    auto keepAlive = shared_from_this();
    switch (*item) {
        case ExportScreen::Item::period:
            if (delegate) delegate->periodRowChosen();
            return;
        case ExportScreen::Item::categories:
            if (delegate) delegate->categoriesRowChosen();
            return;
        case ExportScreen::Item::export_: return exportAndSend();
        case ExportScreen::Item::saveAs: return saveAs();
    }
}

void ExportViewController::exportAndSend() {
    if (!dataSource || !exportDelegate || !actionDelegate || !mainQueue_) return;
    if (!dataSource->canSendMail()) return showCannotSendMail();
    std::weak_ptr<ViewController> weak = weak_from_this();
    runExport([weak](ExportPipeline::Exported exported) {
        auto shared = std::make_shared<ExportPipeline::Exported>(std::move(exported));
        return std::pair{true, std::function<void()>([weak, shared] {
                             if (auto self = std::static_pointer_cast<ExportViewController>(weak.lock()))
                                 self->sendMail(*shared);
                         })};
    });
}

void ExportViewController::sendMail(const ExportPipeline::Exported& exported) {
    if (!dataSource || !actionDelegate || !amountFormatter_) return;
    const DataSourceSummary summary(*dataSource);
    const std::vector<Record> noRecords;
    const MailMessage mail = makeExportMail(exported.data, dataSource->makeExportFilename(),
                                            exported.records ? *exported.records : noRecords, summary,
                                            *amountFormatter_);
    std::weak_ptr<ViewController> weak = weak_from_this();
    const auto failedLater = [weak] {
        if (auto self = std::static_pointer_cast<ExportViewController>(weak.lock())) self->showCannotSendMail();
    };
    if (!actionDelegate->composeMail(mail, failedLater)) showCannotSendMail();
}

void ExportViewController::saveAs() {
    if (!dataSource || !exportDelegate || !actionDelegate || !mainQueue_) return;
    choosingDestination_ = true;
    std::weak_ptr<ViewController> weak = weak_from_this();
    actionDelegate->chooseExportDestination(
        dataSource->makeExportFilename(), std::string(kExchangeFileMimeType),
        [weak](std::optional<std::filesystem::path> destination) {
            auto self = std::static_pointer_cast<ExportViewController>(weak.lock());
            if (!self || !self->choosingDestination_) return;
            self->choosingDestination_ = false;
            if (!destination || self->isCoveredByPresentation()) return;
            self->runExport([weak, destination = *destination](ExportPipeline::Exported exported) {
                auto written = writeFileAtomically(destination, exported.data);
                if (written) return std::pair{true, std::function<void()>()};
                std::cerr << "purso: the export was not saved: " << written.error().message << "\n";
                return std::pair{false, std::function<void()>([weak, destination,
                                                               reason = written.error().code.message()] {
                                     if (auto self = std::static_pointer_cast<ExportViewController>(weak.lock()))
                                         self->showSaveFailed(destination, reason);
                                 })};
            });
        });
}

void ExportViewController::runExport(Made made) {
    if (!dataSource || !exportDelegate || !mainQueue_) return;
    const auto predicate = dataSource->predicate(rows_->period, categoryNames_);
    auto overlay = CircularProgressViewController::present(*this, *mainQueue_);
    std::weak_ptr<CircularProgressViewController> weakOverlay = overlay;
    std::weak_ptr<ViewController> weak = weak_from_this();
    exportDelegate->exportRecords(
        predicate,
        [weakOverlay](double fraction) {
            if (auto overlay = weakOverlay.lock()) overlay->setProgress(fraction);
        },
        [weakOverlay, weak, made = std::move(made)](
            std::expected<ExportPipeline::Exported, ExportPipeline::Failure> result) {
            auto overlay = weakOverlay.lock();
            if (!result) {
                // Nothing to export is said in words, once the overlay has gone: the period or the
                // category filter (its categories may all have gone) selects no entry.
                std::function<void()> afterwards;
                if (result.error() == ExportPipeline::Failure::noRecords)
                    afterwards = [weak] {
                        if (auto self = std::static_pointer_cast<ExportViewController>(weak.lock()))
                            self->showNothingToExport();
                    };
                if (overlay) return overlay->finish(false, std::move(afterwards));
                if (afterwards) afterwards();
                return;
            }
            auto [succeeded, afterwards] = made(std::move(*result));
            if (overlay) return overlay->finish(succeeded, std::move(afterwards));
            if (afterwards) afterwards();
        });
}

void ExportViewController::showCannotSendMail() {
    present(AlertController::notice("", localizedText("OthersFlow", "canNotSendMailMessage")), true);
}

void ExportViewController::showNothingToExport() {
    present(AlertController::notice(localizedText("Export", "nothingToExportTitle"),
                                    localizedText("Export", "nothingToExportMessage")),
            true);
}

void ExportViewController::showSaveFailed(const std::filesystem::path& destination, const std::string& reason) {
    present(AlertController::notice(localizedText("Export", "saveFailedTitle"),
                                    localizedFormat("Export", "saveFailedMessage", {destination.string(), reason})),
            true);
}

}  // namespace purso
