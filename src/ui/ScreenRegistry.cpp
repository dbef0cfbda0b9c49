#include "ui/ScreenRegistry.h"

#include <algorithm>
#include <unordered_set>

#include <QMetaObject>

#include "app/NavigationController.h"
#include "app/TabBarController.h"
#include "ui/AlertScreenObject.h"
#include "ui/DatePickerScreenObject.h"
#include "ui/NavigationScreenObject.h"
#include "ui/OnboardingScreenObject.h"
#include "ui/ProgressScreenObject.h"
#include "ui/RecordScreenObject.h"
#include "ui/TabBarScreenObject.h"
#include "ui/TableScreenObject.h"
#include "ui/TextInputScreenObject.h"

namespace purso::ui {

namespace {

void collectReachable(ViewController* screen, std::unordered_set<const ViewController*>& reachable) {
    if (!screen || !reachable.insert(screen).second) return;
    collectReachable(screen->presentedViewController(), reachable);
    if (auto* stack = dynamic_cast<NavigationController*>(screen))
        for (const auto& child : stack->viewControllers()) collectReachable(child.get(), reachable);
    if (auto* tabs = dynamic_cast<TabBarController*>(screen))
        for (const auto& child : tabs->viewControllers()) collectReachable(child.get(), reachable);
}

}  // namespace

ScreenRegistry::ScreenRegistry(WindowAppearance& appearance, QObject* parent) : QObject(parent), appearance_(appearance) {}

ScreenRegistry::~ScreenRegistry() {
    for (auto* object : objects_) delete object;
}

ScreenObject* ScreenRegistry::objectFor(ViewController* screen) {
    if (!screen) return nullptr;
    if (auto found = byScreen_.find(screen); found != byScreen_.end() && found->second->controller() == screen)
        return found->second;
    // A screen gone from this address leaves its object to the sweep.
    ScreenObject* object = make(*screen);
    byScreen_[screen] = object;
    objects_.push_back(object);
    object->refresh();
    scheduleSweep();
    return object;
}

ScreenObject* ScreenRegistry::make(ViewController& screen) {
    auto shared = screen.shared_from_this();
    switch (screen.kind()) {
        case ScreenKind::table:
            if (auto table = std::dynamic_pointer_cast<TableViewController>(shared))
                return new TableScreenObject(std::move(table), *this);
            break;
        case ScreenKind::navigation:
            if (auto stack = std::dynamic_pointer_cast<NavigationController>(shared))
                return new NavigationScreenObject(std::move(stack), *this);
            break;
        case ScreenKind::tabBar:
            if (auto tabs = std::dynamic_pointer_cast<TabBarController>(shared))
                return new TabBarScreenObject(std::move(tabs), *this);
            break;
        case ScreenKind::alert:
            if (auto alert = std::dynamic_pointer_cast<AlertController>(shared))
                return new AlertScreenObject(std::move(alert), *this);
            break;
        case ScreenKind::progress:
            if (auto overlay = std::dynamic_pointer_cast<CircularProgressViewController>(shared))
                return new ProgressScreenObject(std::move(overlay), *this);
            break;
        case ScreenKind::onboarding:
            if (auto pages = std::dynamic_pointer_cast<OnboardingViewController>(shared))
                return new OnboardingScreenObject(std::move(pages), *this);
            break;
        case ScreenKind::record:
            if (auto entry = std::dynamic_pointer_cast<RecordViewController>(shared))
                return new RecordScreenObject(std::move(entry), *this);
            break;
        case ScreenKind::datePicker:
            if (auto picker = std::dynamic_pointer_cast<DatePickerViewController>(shared))
                return new DatePickerScreenObject(std::move(picker), *this);
            break;
        case ScreenKind::noteInput:
        case ScreenKind::nameInput: return new TextInputScreenObject(std::move(shared), *this);
    }
    // A screen of a kind of its own that is still a table gets the table's glue for its view.
    if (auto table = std::dynamic_pointer_cast<TableViewController>(shared))
        return new TableScreenObject(std::move(table), *this);
    return new ScreenObject(std::move(shared), *this);
}

void ScreenRegistry::setRoot(ViewController* root) {
    rootScreen_ = root;
    ScreenObject* object = objectFor(root);
    if (object != root_) {
        root_ = object;
        emit rootChanged();
    }
    scheduleSweep();
}

void ScreenRegistry::scheduleSweep() {
    if (sweepPending_) return;
    sweepPending_ = true;
    QMetaObject::invokeMethod(this, &ScreenRegistry::sweep, Qt::QueuedConnection);
}

void ScreenRegistry::sweep() {
    sweepPending_ = false;
    std::unordered_set<const ViewController*> reachable;
    if (root_ && root_->controller() == rootScreen_) collectReachable(rootScreen_, reachable);
    std::vector<ScreenObject*> unneeded;
    for (auto* object : objects_) {
        const ViewController* screen = object->controller();
        if ((screen && reachable.count(screen)) || object->viewCount() > 0 || object == root_) continue;
        unneeded.push_back(object);
    }
    for (auto* object : unneeded) {
        if (auto found = byScreen_.find(object->identity()); found != byScreen_.end() && found->second == object)
            byScreen_.erase(found);
        std::erase(objects_, object);
        delete object;
    }
}

}  // namespace purso::ui
