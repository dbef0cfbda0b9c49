#include "app/RootTabBarController.h"

#include "app/dialogues/ImportDialogue.h"

namespace purso {

void RootTabBarController::importRecords(std::string data) {
    if (!importDelegate) return;
    runImportDialogue(*this, *importDelegate, std::move(data), mainQueue_, importing_);
}

}  // namespace purso
