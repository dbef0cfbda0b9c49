#include "kit/alerts/DeleteConfirmation.h"

#include <cstdint>

#include "text/LocalizedText.h"

namespace purso {

namespace {

std::string subjectText(DeleteConfirmationSubject subject) {
    switch (subject) {
        case DeleteConfirmationSubject::thisMonth: return localizedText("DeleteConfirmation", "thisMonth");
        case DeleteConfirmationSubject::thisDay: return localizedText("DeleteConfirmation", "thisDay");
        case DeleteConfirmationSubject::thisCategory: return localizedText("DeleteConfirmation", "thisCategory");
        case DeleteConfirmationSubject::thisSubcategory: return localizedText("DeleteConfirmation", "thisSubcategory");
    }
    return {};
}

// Delete (destructive) and Cancel under the message.
std::shared_ptr<AlertController> confirmation(std::string message,
                                              std::function<void(DeleteConfirmationAlertResult)> completion) {
    auto alert = std::make_shared<AlertController>(localizedText("DeleteConfirmation", "confirmDeletion"),
                                                   std::move(message));
    auto answer = std::make_shared<std::function<void(DeleteConfirmationAlertResult)>>(std::move(completion));
    alert->addAction({localizedText("Common", "delete"), AlertAction::Style::destructive, [answer] {
                          if (*answer) (*answer)(DeleteConfirmationAlertResult::delete_);
                      }});
    alert->addAction({localizedText("Common", "cancel"), AlertAction::Style::cancel, [answer] {
                          if (*answer) (*answer)(DeleteConfirmationAlertResult::cancel);
                      }});
    return alert;
}

}  // namespace

std::shared_ptr<AlertController> makeDeleteConfirmation(DeleteConfirmationSubject subject, int recordCount,
                                                        std::function<void(DeleteConfirmationAlertResult)> completion) {
    const std::string counted = localizedFormat("Plurals", "records", {std::int64_t{recordCount}});
    std::string message = subjectText(subject);
    message += localizedFormat("DeleteConfirmation", "containsNRecords", {counted});
    message += " ";
    message += localizedFormat("DeleteConfirmation", "areYouSureYouWantDelete", {counted});
    return confirmation(std::move(message), std::move(completion));
}

std::shared_ptr<AlertController> makeEmptyDeleteConfirmation(DeleteConfirmationSubject subject, const std::string& name,
                                                             std::function<void(DeleteConfirmationAlertResult)> completion) {
    // Only categories and subcategories are ever without entries; anything else is asked as one.
    const char* key =
        subject == DeleteConfirmationSubject::thisSubcategory ? "deleteEmptySubcategory" : "deleteEmptyCategory";
    return confirmation(localizedFormat("DeleteConfirmation", key, {name}), std::move(completion));
}

}  // namespace purso
