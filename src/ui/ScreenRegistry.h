#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <QObject>

namespace purso {
class ViewController;
}

namespace purso::ui {

class ScreenObject;
class WindowAppearance;

// Makes one ScreenObject per screen and lets it go once the screen is neither reachable from the
// window's root (through stacks, tabs and presentations) nor shown by any QML view, so a page
// leaving with an animation keeps its object to the end.
class ScreenRegistry final : public QObject {
    Q_OBJECT

public:
    explicit ScreenRegistry(WindowAppearance& appearance, QObject* parent = nullptr);
    ~ScreenRegistry() override;

    WindowAppearance& appearance() const { return appearance_; }

    // The object of a screen, made on first use; nothing for nothing.
    ScreenObject* objectFor(ViewController* screen);

    void setRoot(ViewController* root);
    ScreenObject* root() const { return root_; }

    // Removes unneeded objects on the next turn of the event loop, outside any QML handler.
    void scheduleSweep();

    // A screen presents something else now: every object reads again whether it is covered.
    void presentationsChanged();

    // A screen's object read its screen again (the window's commands follow what is in front).
    void screenRefreshed() { emit screensChanged(); }

signals:
    void rootChanged();
    void screensChanged();

private:
    ScreenObject* make(ViewController& screen);
    // The object of class Object for a screen of class Screen; nothing for a screen of another class.
    template <class Screen, class Object>
    ScreenObject* makeAs(const std::shared_ptr<ViewController>& screen);
    void sweep();

    WindowAppearance& appearance_;
    std::unordered_map<const ViewController*, ScreenObject*> byScreen_;
    std::vector<ScreenObject*> objects_;
    ScreenObject* root_ = nullptr;
    ViewController* rootScreen_ = nullptr;
    bool sweepPending_ = false;
};

}  // namespace purso::ui
