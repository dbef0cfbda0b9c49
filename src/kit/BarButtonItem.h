#pragma once

#include <functional>
#include <string>

namespace purso {

// A button in the navigation bar. System items are drawn with the platform's own symbol or
// word; `title` is for plain ones.
struct BarButtonItem {
    enum class SystemItem { plain, done, add, cancel };

    SystemItem systemItem = SystemItem::plain;
    std::string title;
    std::function<void()> action;
};

}  // namespace purso
