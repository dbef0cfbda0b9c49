#pragma once

#include <memory>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "model/DateService.h"
#include "model/DayCounterService.h"
#include "model/PeriodStringFormatter.h"
#include "platform/MainQueue.h"

namespace purso {

// What flows hand to the screens they make besides the main controller: formatters, the date
// service and day counter, and the main queue (for the overlay's pause). None of them keeps or
// changes data.
struct PresentationServices {
    std::shared_ptr<MainQueue> mainQueue;
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter;
    std::shared_ptr<const PeriodStringFormatter> periodFormatter;
    std::shared_ptr<const DateService> dateService;
    std::shared_ptr<const DayCounterService> dayCounter;
};

}  // namespace purso
