#include "ui/ScreenRegistry.h"

#include <algorithm>
#include <unordered_set>

#include <QMetaObject>

#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "ui/AlertScreenObject.h"
#include "ui/DatePickerScreenObject.h"
#include "ui/NavigationScreenObject.h"
#include "ui/OnboardingScreenObject.h"
#include "ui/PinCodeScreenObject.h"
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

template <class Screen, class Object>
ScreenObject* ScreenRegistry::makeAs(const std::shared_ptr<ViewController>& screen) {
    auto typed = std::dynamic_pointer_cast<Screen>(screen);
    return typed ? new Object(std::move(typed), *this) : nullptr;
}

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
    ScreenObject* made = nullptr;
    switch (screen.kind()) {
        case ScreenKind::table: made = makeAs<TableViewController, TableScreenObject>(shared); break;
        case ScreenKind::navigation: made = makeAs<NavigationController, NavigationScreenObject>(shared); break;
        case ScreenKind::tabBar: made = makeAs<TabBarController, TabBarScreenObject>(shared); break;
        case ScreenKind::alert: made = makeAs<AlertController, AlertScreenObject>(shared); break;
        case ScreenKind::progress: made = makeAs<CircularProgressViewController, ProgressScreenObject>(shared); break;
        case ScreenKind::onboarding: made = makeAs<OnboardingViewController, OnboardingScreenObject>(shared); break;
        case ScreenKind::record: made = makeAs<RecordViewController, RecordScreenObject>(shared); break;
        case ScreenKind::datePicker: made = makeAs<DatePickerViewController, DatePickerScreenObject>(shared); break;
        case ScreenKind::noteInput:
        case ScreenKind::nameInput: made = new TextInputScreenObject(shared, *this); break;
        case ScreenKind::pinCode: made = makeAs<PinCodeViewController, PinCodeScreenObject>(shared); break;
    }
    if (made) return made;
    // A screen of a kind of its own that is still a table gets the table's glue for its view.
    if (auto* table = makeAs<TableViewController, TableScreenObject>(shared)) return table;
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

void ScreenRegistry::presentationsChanged() {
    // A copy: reading may make objects.
    const auto objects = objects_;
    for (auto* object : objects)
        if (std::find(objects_.begin(), objects_.end(), object) != objects_.end()) object->refreshCovered();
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
