#pragma once

#include <memory>
#include <optional>

#include "common/filters/CustomPeriodScreen.h"
#include "kit/GenericDataSource.h"
#include "model/PeriodStringFormatter.h"

namespace purso {

// The custom interval's two sections, the start and the end, each titled and holding one row
// with its day (a full day text), empty while the date is absent.
class CustomPeriodDataSource final : public GenericDataSource<CustomPeriodScreen::Item> {
public:
    explicit CustomPeriodDataSource(std::shared_ptr<const PeriodStringFormatter> periodFormatter);
    CustomPeriodDataSource(const CustomPeriodDataSource&) = delete;
    CustomPeriodDataSource& operator=(const CustomPeriodDataSource&) = delete;

    std::optional<TimeStamp> start;
    std::optional<TimeStamp> end;

    std::optional<TimeStamp> date(CustomPeriodScreen::Item item) const;
    void setDate(CustomPeriodScreen::Item item, std::optional<TimeStamp> date);

    // The interval the two dates make: from the start of the earlier day to the last second of
    // the later one, whichever was entered as the start. Nothing while either date is absent.
    std::optional<Interval> interval() const;

private:
    std::shared_ptr<const PeriodStringFormatter> periodFormatter_;
};

}  // namespace purso
