#pragma once

#include "reports/screens/ReportBySubcategoriesScreen.h"

namespace purso {
class SubcategoriesPieChartViewController;
}

// The pie charts by subcategories of one category: what they show, questions and events.
namespace purso::SubcategoriesPieChartScreen {

// The same category and list as the table by subcategories, and the same questions: the charts
// regroup that report into slices.
using Input = ReportBySubcategoriesScreen::Input;
using DataSource = ReportBySubcategoriesScreen::DataSource;

class Delegate {
public:
    virtual ~Delegate() = default;
    // A subcategory's slice was tapped; `subcategory` may be the no-subcategory value of `category`.
    virtual void subcategoryChosen(SubcategoriesPieChartViewController& screen, const Subcategory& subcategory,
                                   const Category& category, SummaryItem summaryItem) = 0;
};

}  // namespace purso::SubcategoriesPieChartScreen
