#include "reports/lists/GenericReportPredicateRecordListViewController.h"

namespace purso {

GenericReportPredicateRecordListViewController::GenericReportPredicateRecordListViewController(
    std::shared_ptr<const GenericReportPredicateRecordListInput> input, const PresentationServices& services,
    bool displayHeaderForOnlySection)
    : input_(std::move(input)),
      recordList_(std::make_shared<RecordListDataSource>(services.amountFormatter, services.periodFormatter,
                                                         DayStringFormat::full, displayHeaderForOnlySection)) {
    setPrefersLargeTitle(false);
}

void GenericReportPredicateRecordListViewController::viewWillAppear(bool /*animated*/) { reloadData(); }

void GenericReportPredicateRecordListViewController::reloadData() {
    if (!dataSource) return;
    const std::uint64_t request = ++latestRequest_;
    std::weak_ptr<ViewController> weak = weak_from_this();
    dataSource->fetchReportRecords([weak, request](RecordArray records, RecordFetchPredicate /*predicate*/) {
        const auto alive = weak.lock();
        if (!alive) return;
        auto& self = static_cast<GenericReportPredicateRecordListViewController&>(*alive);
        if (request != self.latestRequest_) return;
        self.showRecords(std::move(records));
    });
}

void GenericReportPredicateRecordListViewController::showRecords(RecordArray records) {
    auto positions = records ? input_->filterRecords(*records) : std::vector<std::size_t>{};
    recordList_->setRecords(std::move(records), std::move(positions));
    notify(ScreenChange::Kind::reloadData);
}

void GenericReportPredicateRecordListViewController::didSelectRow(IndexPath indexPath) {
    const Record* record = recordList_->recordAt(indexPath);
    if (!record || !delegate) return;
    auto keepAlive = shared_from_this();
    // The entry is handed over as a value: the flow may reload this list before it is done.
    delegate->recordChosen(Record(*record));
}

void GenericReportPredicateRecordListViewController::commitDelete(IndexPath /*indexPath*/) {
    notify(ScreenChange::Kind::endEditing);
}

}  // namespace purso
