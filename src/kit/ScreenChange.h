#pragma once

#include <utility>
#include <vector>

#include "kit/IndexPath.h"

namespace purso {

// What a screen tells its observer after its model changed. The front end may simply re-read
// everything; the details let it animate and close a swiped row.
struct ScreenChange {
    enum class Kind {
        reloadData,      // the table's content, or the data source in use, changed
        deleteRows,      // `rows` left the table (already gone from the model)
        deleteSections,  // `sections` left the table (already gone from the model)
        endEditing,      // a swiped row closes without change (a refused or failed delete)
        selectRow,       // `rows` holds the row to highlight as a hint
        deselectRow,     // `rows` holds the row whose highlight goes
        navigationItem,  // title, large-title flag, bar buttons or tab item
        stack,           // a navigation stack's screens (and with them the tab bar's visibility)
        selection,       // the selected tab
        presentation,    // a screen was presented over this one or dismissed
        content          // anything else a dedicated screen shows (a page, a progress state)
    };

    Kind kind = Kind::reloadData;
    std::vector<IndexPath> rows;
    std::vector<int> sections;
    bool animated = false;

    static ScreenChange of(Kind kind, bool animated = false) { return {kind, {}, {}, animated}; }
    static ScreenChange rowsDeleted(std::vector<IndexPath> rows) { return {Kind::deleteRows, std::move(rows), {}, true}; }
    static ScreenChange sectionsDeleted(std::vector<int> sections) {
        return {Kind::deleteSections, {}, std::move(sections), true};
    }

    friend bool operator==(const ScreenChange&, const ScreenChange&) = default;
};

}  // namespace purso
