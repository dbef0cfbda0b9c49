#include "reports/screens/ReportRecordsViewController.h"

#include <memory>

namespace purso {

void ReportRecordsViewController::viewWillAppear(bool /*animated*/) { reloadData(); }

void ReportRecordsViewController::reloadData() {
    ReportRecordsSource* source = recordsSource();
    if (!source) return forgetFigures();
    const std::uint64_t request = ++latestRequest_;
    std::weak_ptr<ViewController> weak = weak_from_this();
    source->fetchReportRecords([weak, request](RecordArray records, RecordFetchPredicate predicate) {
        const auto alive = weak.lock();
        if (!alive) return;
        auto& self = static_cast<ReportRecordsViewController&>(*alive);
        if (request != self.latestRequest_) return;
        if (!self.recordsSource()) return self.forgetFigures();
        static const std::vector<Record> none;
        self.showRecords(records ? *records : none, predicate);
    });
}

}  // namespace purso
