// The journal from a terminal. For now it knows its version and names today's periods; the
// journal commands arrive with the store.
#include <fmt/core.h>

#include <string_view>
#include <unicode/locid.h>

#include "model/DateIntervalService.h"
#include "model/DateService.h"
#include "model/PeriodStringFormatter.h"
#include "platform/Clock.h"
#include "settings/LocalizedText.h"

namespace {

void printHelp() {
    fmt::print(
        "purso-cli {}: the Purso money journal from the command line\n\n"
        "Usage: purso-cli [--help | --version | periods]\n\n"
        "  --help     show this help\n"
        "  --version  show the version\n"
        "  periods    list the named periods and the dates they cover today\n",
        purso::applicationVersion());
}

void printPeriods() {
    using namespace purso;
    SystemClock clock;
    DateServiceImplementation dates(clock);
    DateIntervalServiceImplementation intervals(dates);
    PeriodStringFormatterImplementation texts;
    const icu::Locale locale = icu::Locale::getDefault();
    for (Period period : kAllPeriods) {
        const Interval interval = intervals.dateInterval(period, clock.now(), clock.timeZone());
        fmt::print("{:<24} {}\n", texts.periodTypeName(PeriodType::period(period)),
                   texts.intervalText(interval.start, interval.end, locale));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "--help";
    if (command == "--help" || command == "-h") {
        printHelp();
        return 0;
    }
    if (command == "--version") {
        fmt::print("{}\n", purso::applicationVersion());
        return 0;
    }
    if (command == "periods") {
        printPeriods();
        return 0;
    }
    fmt::print(stderr, "purso-cli: unknown command '{}'\n\n", command);
    printHelp();
    return 2;
}
