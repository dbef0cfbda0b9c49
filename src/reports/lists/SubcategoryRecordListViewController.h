#pragma once

#include "reports/SubcategoryRecordListScreenInput.h"
#include "reports/lists/GenericReportPredicateRecordListViewController.h"

namespace purso {

// The entries behind a row of a report by subcategories, titled with the row's text: the
// subcategory's name, or the no-subcategory row's name for the category's entries without one.
class SubcategoryRecordListViewController final : public GenericReportPredicateRecordListViewController {
public:
    SubcategoryRecordListViewController(SubcategoryRecordListScreen::Input input, const PresentationServices& services);
};

}  // namespace purso
