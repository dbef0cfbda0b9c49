#include "reports/SummaryItemTitle.h"

#include "text/LocalizedText.h"

namespace purso {

std::string summaryItemTitle(SummaryItem item) {
    switch (item) {
        case SummaryItem::income: return localizedText("ReportFlow", "income");
        case SummaryItem::expenses: return localizedText("ReportFlow", "expenses");
        case SummaryItem::total: return localizedText("ReportFlow", "total");
    }
    return {};
}

}  // namespace purso
