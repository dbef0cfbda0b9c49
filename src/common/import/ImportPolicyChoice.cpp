#include "common/import/ImportPolicyChoice.h"

#include "text/LocalizedText.h"

namespace purso {

std::shared_ptr<AlertController> makeImportPolicyChoice(const ImportFileSummary& file,
                                                        std::function<void(ImportPolicyChoiceAlertResult)> completion) {
    const std::string entries = localizedFormat("Plurals", "records", {file.entryCount});
    const std::string summary = file.name.empty()
                                    ? localizedFormat("ImportPolicyChoice", "fileEntries", {entries})
                                    : localizedFormat("ImportPolicyChoice", "namedFileEntries", {file.name, entries});
    const std::string message = summary + "\n\n" + localizedText("ImportPolicyChoice", "replaceInfo") + "\n\n" +
                                localizedText("ImportPolicyChoice", "addInfo") + "\n\n" +
                                localizedText("ImportPolicyChoice", "mergeInfo");
    auto alert = std::make_shared<AlertController>(localizedText("ImportPolicyChoice", "importAlertTitle"), message);
    auto answer = std::make_shared<std::function<void(ImportPolicyChoiceAlertResult)>>(std::move(completion));
    auto choice = [answer](ImportPolicyChoiceAlertResult result) {
        return [answer, result] {
            if (*answer) (*answer)(result);
        };
    };
    alert->addAction({localizedText("ImportPolicyChoice", "replace"), AlertAction::Style::default_,
                      choice(ImportPolicyChoiceAlertResult::chosen(ImportPolicy::replace))});
    alert->addAction({localizedText("ImportPolicyChoice", "add"), AlertAction::Style::default_,
                      choice(ImportPolicyChoiceAlertResult::chosen(ImportPolicy::add))});
    alert->addAction({localizedText("ImportPolicyChoice", "merge"), AlertAction::Style::default_,
                      choice(ImportPolicyChoiceAlertResult::chosen(ImportPolicy::join))});
    alert->addAction({localizedText("Common", "cancel"), AlertAction::Style::cancel,
                      choice(ImportPolicyChoiceAlertResult::cancel())});
    return alert;
}

}  // namespace purso
