/*
 * Keeps the typed name and, on the done button, hands its trimmed form to the delegate.
 */
#include "common/NameViewController.h"

#include "model/TextTrimming.h"
#include "text/LocalizedText.h"

namespace purso {

NameViewController::NameViewController(NameScreen::Input input) : text_(input.name.value_or("")) {
    setTitle(localizedText("OthersFlow", "categoryName"));
    setRightBarButtonItem(BarButtonItem{BarButtonItem::SystemItem::done, {}, [this] { done(); }});
}

void NameViewController::setText(std::string text) {
    text_ = std::move(text);
    notify(ScreenChange::Kind::content);
}

void NameViewController::done() {
    const std::string name(trimmedWhitespace(text_));
    if (name.empty() || !delegate || isCoveredByPresentation()) return;
    // The delegate may close this screen during the call; the extra reference keeps the object
    // alive until it returns.
    auto keepAlive = shared_from_this();
    delegate->didEnterName(name);
}

}  // namespace purso
