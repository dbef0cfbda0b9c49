#pragma once

#include <string>

namespace purso {

// A search field in the navigation bar of a table screen.
struct SearchBar {
    std::string text;
    std::string placeholder;
    // Whether the list is dimmed while the field is being edited.
    bool dimsBackgroundDuringSearch = false;
    // Whether dragging the list moves the keyboard away with the finger.
    bool dismissesKeyboardInteractively = true;
    friend bool operator==(const SearchBar&, const SearchBar&) = default;
};

}  // namespace purso
