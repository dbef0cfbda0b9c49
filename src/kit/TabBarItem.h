#pragma once

#include <string>

namespace purso {

// How a screen appears in the tab bar. `symbolName` names a symbol in the platform's system
// symbol vocabulary ("calendar", "gear"); the front end maps it to an icon of its own.
struct TabBarItem {
    std::string title;
    std::string symbolName;
    friend bool operator==(const TabBarItem&, const TabBarItem&) = default;
};

}  // namespace purso
