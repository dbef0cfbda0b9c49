#include "reports/SubcategoryRecordListScreenInput.h"

#include "reports/ReportSelection.h"

namespace purso::SubcategoryRecordListScreen {

std::vector<Record> Input::filterRecords(RecordRange records) const {
    return copyRecords(records, [&](const Record& record) {
        return record.data.category == category && record.data.subcategory == subcategory &&
               summaryItemIncludes(summaryItem, record.data.amount);
    });
}

}  // namespace purso::SubcategoryRecordListScreen
