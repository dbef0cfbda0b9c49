#pragma once

#include <functional>
#include <string>

namespace purso {

// A button of an alert. The handler runs after the alert has been dismissed.
struct AlertAction {
    enum class Style { default_, cancel, destructive };

    std::string title;
    Style style = Style::default_;
    std::function<void()> handler;
};

}  // namespace purso
