#pragma once

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "onboarding/OnboardingViewController.h"
#include "ui/ScreenObject.h"

namespace purso::ui {

// The introduction pages: each {image (URL), title, text, hasButton, buttonTitle}, the page on
// screen, and the style's layout, indicator and skip button.
class OnboardingScreenObject final : public purso::ui::ScreenObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(QVariantList pages READ pages NOTIFY pagesChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QVariantMap style READ style NOTIFY styleChanged)

public:
    OnboardingScreenObject(std::shared_ptr<OnboardingViewController> pages, ScreenRegistry& registry);

    QVariantList pages() const { return pages_; }
    int currentPage() const { return currentPage_; }
    QVariantMap style() const;

    Q_INVOKABLE void showPage(int index);
    Q_INVOKABLE void tapPageButton();
    Q_INVOKABLE void tapSkip();

    void refresh() override;

signals:
    void pagesChanged();
    void currentPageChanged();
    void styleChanged();

private:
    QVariantList pages_;
    int currentPage_ = 0;
};

}  // namespace purso::ui
