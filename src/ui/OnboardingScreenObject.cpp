#include "ui/OnboardingScreenObject.h"

#include <algorithm>

#include "ui/ScreenRegistry.h"
#include "ui/WindowAppearance.h"

namespace purso::ui {

namespace {

// Images are our own SVGs, named as the screens name them.
QString imageUrl(const std::string& name) {
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!plain) return {};
    return QStringLiteral("qrc:/purso/images/%1.svg").arg(QString::fromStdString(name));
}

}  // namespace

OnboardingScreenObject::OnboardingScreenObject(std::shared_ptr<OnboardingViewController> pages, ScreenRegistry& registry)
    : ScreenObject(std::move(pages), registry) {
    connect(&registry.appearance(), &WindowAppearance::changed, this, &OnboardingScreenObject::styleChanged);
}

QVariantMap OnboardingScreenObject::style() const {
    auto* screen = dynamic_cast<OnboardingViewController*>(controller());
    if (!screen) return {};
    const auto& style = screen->style();
    const auto& appearance = registry_.appearance();
    const auto color = [&](const std::optional<DynamicColor>& c) -> QVariant {
        if (!c) return {};
        return appearance.resolve(*c);
    };
    const auto& sizes = style.layoutStyle.sizes;
    const auto& skip = style.skipButtonStyle;
    return {
        {QStringLiteral("indicatorBelowButton"),
         style.layoutStyle.type == OnboardingViewController::Style::LayoutStyle::Type::pageControlBelowButton},
        {QStringLiteral("buttonHeight"), sizes.buttonHeight},
        {QStringLiteral("pageControlHeight"), sizes.pageControlHeight},
        {QStringLiteral("insetTop"), sizes.edgeInsets.top},
        {QStringLiteral("insetLeft"), sizes.edgeInsets.left},
        {QStringLiteral("insetBottom"), sizes.edgeInsets.bottom},
        {QStringLiteral("insetRight"), sizes.edgeInsets.right},
        {QStringLiteral("currentIndicatorColor"), color(style.pageControlStyle.currentPageIndicatorTintColor)},
        {QStringLiteral("indicatorColor"), color(style.pageControlStyle.pageIndicatorTintColor)},
        {QStringLiteral("skipVisible"), skip.visible},
        {QStringLiteral("skipTitle"), QString::fromStdString(skip.title)},
        {QStringLiteral("skipTop"), skip.top},
        {QStringLiteral("skipRight"), skip.right},
        {QStringLiteral("skipFontSize"), skip.font.size},
        {QStringLiteral("skipFontBold"), skip.font.bold},
        {QStringLiteral("skipColor"), color(skip.textColor)},
        {QStringLiteral("flatBackground"),
         style.pageStyle.backgroundStyle == OnboardingViewController::Style::PageStyle::BackgroundStyle::flat},
        {QStringLiteral("backgroundColor"), appearance.resolve(style.pageStyle.flatColor)},
    };
}

void OnboardingScreenObject::showPage(int index) {
    postTo<OnboardingViewController>([index](OnboardingViewController& pages) { pages.showPage(index); });
}

void OnboardingScreenObject::tapPageButton() {
    postTo<OnboardingViewController>([](OnboardingViewController& pages) { pages.tapPageButton(); });
}

void OnboardingScreenObject::tapSkip() {
    postTo<OnboardingViewController>([](OnboardingViewController& pages) { pages.tapSkip(); });
}

void OnboardingScreenObject::refresh() {
    ScreenObject::refresh();
    auto* screen = dynamic_cast<OnboardingViewController*>(controller());
    if (!screen) return;
    QVariantList pages;
    for (const auto& page : screen->pages()) {
        const bool hasButton = page.buttonType.kind != OnboardingPageContent::ButtonType::Kind::hidden;
        pages.push_back(QVariantMap{{QStringLiteral("image"), imageUrl(page.image)},
                                    {QStringLiteral("title"), QString::fromStdString(page.title)},
                                    {QStringLiteral("text"), QString::fromStdString(page.text)},
                                    {QStringLiteral("hasButton"), hasButton},
                                    {QStringLiteral("buttonTitle"), QString::fromStdString(page.buttonType.title)}});
    }
    if (pages != pages_) {
        pages_ = std::move(pages);
        emit pagesChanged();
        emit styleChanged();
    }
    if (screen->currentPage() != currentPage_) {
        currentPage_ = screen->currentPage();
        emit currentPageChanged();
    }
}

}  // namespace purso::ui
