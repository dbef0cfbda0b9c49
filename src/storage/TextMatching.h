#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/JournalValues.h"

namespace purso {

// The form in which texts are compared when searching "ignoring case and diacritics":
// canonically decomposed, combining marks removed, case-folded. A text contains another, in that
// sense, when its folded form contains the other's folded form.
std::string foldedForSearch(std::string_view text);

// True when the folded needle is non-empty and occurs in the folded haystack.
bool containsFolded(std::string_view foldedHaystack, std::string_view foldedNeedle);

// The text without white space and line breaks at either end.
std::string trimmed(std::string_view text);

// Sorts by the user's locale, ignoring case (but not accents), as names are listed.
template <class T>
void sortByLocalizedName(std::vector<T>& items, const std::function<const std::string&(const T&)>& name);

// Sort keys behind sortByLocalizedName, exposed for the template.
std::vector<std::string> localizedSortKeys(const std::vector<std::string_view>& names);

template <class T>
void sortByLocalizedName(std::vector<T>& items, const std::function<const std::string&(const T&)>& name) {
    std::vector<std::string_view> names;
    names.reserve(items.size());
    for (const auto& item : items) names.emplace_back(name(item));
    const auto keys = localizedSortKeys(names);
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (std::size_t i : order) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

}  // namespace purso
