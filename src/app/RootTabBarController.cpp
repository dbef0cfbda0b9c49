#include "app/RootTabBarController.h"

#include "app/dialogues/ImportDialogue.h"

namespace purso {

void RootTabBarController::importRecords(std::string data, std::string fileName) {
    if (!importDelegate) return;
    runImportDialogue(*this, *importDelegate, std::move(data), mainQueue_, importing_, std::move(fileName));
}

}  // namespace purso
