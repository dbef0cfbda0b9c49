#pragma once

#include "reports/screens/ReportByCategoriesScreen.h"

namespace purso {
class CategoriesPieChartViewController;
}

// The pie charts by categories: their questions and events.
namespace purso::CategoriesPieChartScreen {

// The same questions as the table by categories: the charts regroup that report into slices.
using DataSource = ReportByCategoriesScreen::DataSource;

class Delegate {
public:
    virtual ~Delegate() = default;
    // A category's slice of the income, expenses or total chart was tapped.
    virtual void categoryChosen(CategoriesPieChartViewController& screen, const Category& category,
                                SummaryItem summaryItem) = 0;
};

}  // namespace purso::CategoriesPieChartScreen
