#include "kit/TableViewController.h"

namespace purso {

void TableViewController::setSearchText(std::string text) {
    if (!searchBar_ || isCoveredByPresentation()) return;
    auto keepAlive = shared_from_this();
    searchBar_->text = std::move(text);
    searchTextDidChange(searchBar_->text);
}

void TableViewController::setSearchBar(std::optional<SearchBar> searchBar) {
    searchBar_ = std::move(searchBar);
    notify(ScreenChange::Kind::navigationItem);
}

void TableViewController::setFooterButtons(std::vector<std::string> titles) {
    footerButtons_ = std::move(titles);
    notify(ScreenChange::of(ScreenChange::Kind::content));
}

void TableViewController::setSearching(bool searching) {
    if (searching_ == searching) return;
    searching_ = searching;
    notify(ScreenChange::of(ScreenChange::Kind::content));
}

}  // namespace purso
