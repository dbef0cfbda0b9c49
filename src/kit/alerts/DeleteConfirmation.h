#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/alerts/AlertController.h"
#include "kit/alerts/DeleteConfirmationAlertResult.h"

namespace purso {

// What a deletion takes away, as its text (table "DeleteConfirmation").
enum class DeleteConfirmationSubject { thisMonth, thisDay, thisCategory, thisSubcategory };

// The alert asked before deleting a month, a day, a category or a subcategory with its
// entries: "This month contains 3 entries. Are you sure you want to delete 3 entries?" with
// Delete (destructive) and Cancel. The completion receives the answer once.
std::shared_ptr<AlertController> makeDeleteConfirmation(DeleteConfirmationSubject subject, int recordCount,
                                                        std::function<void(DeleteConfirmationAlertResult)> completion);

// The same alert before deleting a category or subcategory without entries: a plain question
// with its name and no count, "Delete the category “Food”?".
std::shared_ptr<AlertController> makeEmptyDeleteConfirmation(DeleteConfirmationSubject subject, const std::string& name,
                                                             std::function<void(DeleteConfirmationAlertResult)> completion);

}  // namespace purso
