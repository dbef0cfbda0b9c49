#include "reports/SubcategoryRecordListScreenInput.h"

#include "reports/ReportSelection.h"

namespace purso::SubcategoryRecordListScreen {

std::vector<std::size_t> Input::filterRecords(RecordRange records) const {
    return positionsOfRecords(records, [&](const Record& record) {
        return record.data.category == category && record.data.subcategory == subcategory &&
               summaryItemIncludes(summaryItem, record.data.amount);
    });
}

}  // namespace purso::SubcategoryRecordListScreen
