#include "onboarding/OnboardingViewController.h"

#include "common/import/ImportDialogue.h"

namespace purso {

OnboardingViewController::OnboardingViewController(std::vector<OnboardingPageContent> pages, Style style,
                                                   MainQueue& mainQueue)
    : pages_(std::move(pages)), style_(std::move(style)), mainQueue_(mainQueue) {}

void OnboardingViewController::showPage(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size()) || index == currentPage_) return;
    currentPage_ = index;
    notify(ScreenChange::Kind::content, true);
}

void OnboardingViewController::tapPageButton() {
    if (currentPage_ >= static_cast<int>(pages_.size())) return;
    switch (pages_[static_cast<std::size_t>(currentPage_)].buttonType.kind) {
        case OnboardingPageContent::ButtonType::Kind::next: return showPage(currentPage_ + 1);
        case OnboardingPageContent::ButtonType::Kind::getStarted: return tapSkip();
        case OnboardingPageContent::ButtonType::Kind::hidden: return;
    }
}

void OnboardingViewController::tapSkip() {
    if (!delegate) return;
    auto keepAlive = shared_from_this();
    delegate->finished();
}

void OnboardingViewController::importRecords(std::string data, std::string fileName) {
    if (!importDelegate) return;
    runImportDialogue(*this, *importDelegate, std::move(data), mainQueue_, importing_, std::move(fileName));
}

}  // namespace purso
