#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/SearchBar.h"
#include "kit/TableDataSource.h"
#include "kit/ViewController.h"

namespace purso {

// A screen that is one table: the front end draws tableDataSource() and forwards row taps,
// swipe-deletes and search text. A plain instance is an empty titled screen.
class TableViewController : public ViewController {
public:
    ScreenKind kind() const override { return ScreenKind::table; }

    // The list in use; screens may switch lists (the journal between months and search results).
    // Nothing: an empty table.
    virtual const TableDataSource* tableDataSource() const { return nullptr; }

    // The user tapped a row / confirmed the swipe-delete of a row.
    virtual void didSelectRow(IndexPath /*indexPath*/) {}
    virtual void commitDelete(IndexPath /*indexPath*/) {}
    // The user tapped the slice `sliceId` of the chart in a row.
    virtual void didTapSlice(IndexPath /*indexPath*/, const std::string& /*sliceId*/) {}

    // Buttons under the list, by their titles in order; a press is reported by its index.
    const std::vector<std::string>& footerButtons() const { return footerButtons_; }
    virtual void didPressFooterButton(int /*index*/) {}

    const std::optional<SearchBar>& searchBar() const { return searchBar_; }
    // The user changed the search field's text. Ignored on screens without a search field and
    // while the screen is covered by a presentation.
    void setSearchText(std::string text);
    // A search for the field's text is under way; its answer replaces the list when it comes.
    bool isSearching() const { return searching_; }

protected:
    void setSearchBar(std::optional<SearchBar> searchBar);
    void setFooterButtons(std::vector<std::string> titles);
    virtual void searchTextDidChange(const std::string& /*text*/) {}
    // Tells the observer (a content change) when the searching state changes.
    void setSearching(bool searching);

private:
    std::optional<SearchBar> searchBar_;
    bool searching_ = false;
    std::vector<std::string> footerButtons_;
};

}  // namespace purso
