#pragma once

#include "reports/screens/AveragesScreen.h"
#include "reports/screens/CategoriesPieChartScreen.h"
#include "reports/screens/ReportByCategoriesScreen.h"
#include "reports/screens/ReportByDaysScreen.h"
#include "reports/screens/ReportByMonthsScreen.h"
#include "reports/screens/ReportBySubcategoriesScreen.h"
#include "reports/screens/ReportScreen.h"
#include "reports/screens/SubcategoriesPieChartScreen.h"

namespace purso {

// Every question of the report screens: the report records, their statistics, the saved period
// and whether the application is locked. The pie charts ask what the tables by categories and
// subcategories ask.
class ReportScreensDataSource : public ReportScreen::DataSource,
                                public AveragesScreen::DataSource,
                                public ReportByCategoriesScreen::DataSource,
                                public ReportBySubcategoriesScreen::DataSource,
                                public ReportByMonthsScreen::DataSource,
                                public ReportByDaysScreen::DataSource {};

}  // namespace purso
