#pragma once

#include <optional>
#include <string>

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

    const std::optional<SearchBar>& searchBar() const { return searchBar_; }
    // The user changed the search field's text. Ignored on screens without a search field and
    // while the screen is covered by a presentation.
    void setSearchText(std::string text);
    // A search for the field's text is under way; its answer replaces the list when it comes.
    bool isSearching() const { return searching_; }

protected:
    void setSearchBar(std::optional<SearchBar> searchBar);
    virtual void searchTextDidChange(const std::string& /*text*/) {}
    // Tells the observer (a content change) when the searching state changes.
    void setSearching(bool searching);

private:
    std::optional<SearchBar> searchBar_;
    bool searching_ = false;
};

}  // namespace purso
