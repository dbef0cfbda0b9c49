#pragma once

#include "reports/AveragesService.h"
#include "reports/CategoryStatsService.h"
#include "reports/PeriodStatsService.h"
#include "reports/SummaryService.h"

namespace purso {

// Every statistic of the reports. Stateless and never failing; sums are exact to the cent.
class StatsService final : public SummaryService,
                                         public AveragesService,
                                         public CategoryStatsService,
                                         public PeriodStatsService {
public:
    Summary makeSummary(RecordRange records) const override;
    Averages makeAverages(RecordRange records, int dayCount) const override;
    GenericReportByCategories<Category> makeReportByCategories(RecordRange records,
                                                               const Summary& summary) const override;
    GenericReportByCategories<Subcategory> makeReportBySubcategories(RecordRange records,
                                                                     const Summary& summary) const override;
    GenericReportByPeriods<Month> makeReportByMonths(RecordRange records) const override;
    GenericReportByPeriods<Day> makeReportByDays(RecordRange records) const override;
};

}  // namespace purso
