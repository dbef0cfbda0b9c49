#include "ui/ScreenObject.h"

#include <QMetaObject>

#include "kit/NavigationController.h"
#include "ui/ScreenRegistry.h"
#include "ui/SymbolIcons.h"

namespace purso::ui {

namespace {

QString kindName(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::table: return QStringLiteral("table");
        case ScreenKind::navigation: return QStringLiteral("navigation");
        case ScreenKind::tabBar: return QStringLiteral("tabBar");
        case ScreenKind::alert: return QStringLiteral("alert");
        case ScreenKind::progress: return QStringLiteral("progress");
        case ScreenKind::onboarding: return QStringLiteral("onboarding");
        case ScreenKind::record: return QStringLiteral("record");
        case ScreenKind::datePicker: return QStringLiteral("datePicker");
        case ScreenKind::noteInput: return QStringLiteral("noteInput");
        case ScreenKind::nameInput: return QStringLiteral("nameInput");
        case ScreenKind::pinCode: return QStringLiteral("pinCode");
    }
    return QStringLiteral("other");
}

QString text(const std::string& value) { return QString::fromStdString(value); }

template <class T>
bool assign(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

}  // namespace

ScreenObject::ScreenObject(std::shared_ptr<ViewController> controller, ScreenRegistry& registry)
    : registry_(registry), controller_(controller), identity_(controller.get()), kind_(kindName(controller->kind())) {
    controller->setObserver([this](const ScreenChange& change) { screenChanged(change); });
}

ScreenObject::~ScreenObject() {
    if (auto controller = controller_.lock()) controller->setObserver({});
}

void ScreenObject::tapRightButton() {
    post([](ViewController& screen) { screen.tapRightBarButton(); });
}

void ScreenObject::goBack() {
    post([](ViewController& screen) {
        auto* stack = screen.navigationController();
        if (stack && stack->viewControllers().size() > 1 && stack->topViewController() == &screen)
            stack->popViewController(true);
    });
}

void ScreenObject::releaseView() {
    if (viewCount_ > 0 && --viewCount_ == 0) registry_.scheduleSweep();
}

void ScreenObject::screenChanged(const ScreenChange& /*change*/) { refresh(); }

void ScreenObject::refresh() {
    auto controller = controller_.lock();
    if (!controller) return;

    bool item = false;
    item |= assign(title_, text(controller->title()));
    const auto* stack = controller->navigationController();
    item |= assign(showsLargeTitle_, controller->prefersLargeTitle() && stack && stack->prefersLargeTitles());
    item |= assign(tabTitle_, text(controller->tabBarItem().title));
    item |= assign(tabIcon_, iconForSymbol(controller->tabBarItem().symbolName));
    const auto& button = controller->rightBarButtonItem();
    item |= assign(hasRightButton_, button.has_value());
    QString buttonTitle;
    QString buttonIcon;
    if (button) {
        buttonTitle = text(button->title);
        switch (button->systemItem) {
            case BarButtonItem::SystemItem::plain: break;
            case BarButtonItem::SystemItem::done: buttonIcon = QStringLiteral("dialog-ok"); break;
            case BarButtonItem::SystemItem::add: buttonIcon = QStringLiteral("list-add"); break;
            case BarButtonItem::SystemItem::cancel: buttonIcon = QStringLiteral("dialog-cancel"); break;
        }
    }
    item |= assign(rightButtonTitle_, buttonTitle);
    item |= assign(rightButtonIcon_, buttonIcon);
    item |= assign(transition_, controller->modalTransitionStyle() == ModalTransitionStyle::crossDissolve
                                    ? QStringLiteral("crossDissolve")
                                    : QStringLiteral("coverVertical"));
    if (item) emit navigationItemChanged();

    if (assign(hidesTabBar_, readHidesTabBar(*controller))) emit hidesTabBarChanged();

    refreshCovered();
    ScreenObject* presented = registry_.objectFor(controller->presentedViewController());
    if (presented_.data() != presented) {
        presented_ = presented;
        emit presentedChanged();
        registry_.presentationsChanged();
        registry_.scheduleSweep();
    }
    registry_.screenRefreshed();
}

void ScreenObject::refreshCovered() {
    auto controller = controller_.lock();
    if (controller && assign(covered_, controller->isCoveredByPresentation())) emit coveredChanged();
}

void ScreenObject::post(std::function<void(ViewController&)> action, bool evenIfCovered) {
    QMetaObject::invokeMethod(
        this,
        [weak = controller_, action = std::move(action), evenIfCovered] {
            auto screen = weak.lock();
            if (screen && (evenIfCovered || !screen->isCoveredByPresentation())) action(*screen);
        },
        Qt::QueuedConnection);
}

}  // namespace purso::ui
