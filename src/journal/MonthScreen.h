/*
 * Splits what a month's day list needs into a read, returning the days or an error directly, and
 * an event for the chosen day.
 */
#pragma once

#include <vector>

#include "model/Record.h"
#include "storage/StorageServices.h"

// The month screen's questions and events.
namespace purso::MonthScreen {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual StorageResult<std::vector<Day>> days(const Identifier<Month>& month) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void didSelectDay(const Day& day) = 0;
};

}  // namespace purso::MonthScreen
