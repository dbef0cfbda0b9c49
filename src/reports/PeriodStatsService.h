#pragma once

#include "model/Day.h"
#include "reports/GenericReportByPeriods.h"
#include "reports/RecordRange.h"

namespace purso {

class PeriodStatsService {
public:
    virtual ~PeriodStatsService() = default;
    virtual GenericReportByPeriods<Month> makeReportByMonths(RecordRange records) const = 0;
    virtual GenericReportByPeriods<Day> makeReportByDays(RecordRange records) const = 0;
};

}  // namespace purso
