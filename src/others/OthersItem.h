#pragma once

namespace purso {

// A row of the others menu, in the menu's order.
enum class OthersItem {
    categories,
    batchChanges,
    backups,
    export_,
    password,
    additionalSettings,
    aboutApp,
    faq,
    bugReport,
    feedback,
    vkGroup,
    rateApp,
    history,
};

}  // namespace purso
