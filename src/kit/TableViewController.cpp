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

}  // namespace purso
