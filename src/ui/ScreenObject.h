#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "kit/ScreenChange.h"
#include "kit/ViewController.h"

namespace purso::ui {

class ScreenRegistry;

// One screen as QML sees it: what its navigation item, tab item and presentation say, read anew
// on every change the screen reports. Subclasses add what their kind of screen shows. Input from
// QML reaches the screen on the next turn of the event loop, never inside the QML handler that
// sent it: the model's answer may take that handler's item away.
class ScreenObject : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY navigationItemChanged)
    Q_PROPERTY(bool showsLargeTitle READ showsLargeTitle NOTIFY navigationItemChanged)
    Q_PROPERTY(QString tabTitle READ tabTitle NOTIFY navigationItemChanged)
    Q_PROPERTY(QString tabIcon READ tabIcon NOTIFY navigationItemChanged)
    Q_PROPERTY(bool hasRightButton READ hasRightButton NOTIFY navigationItemChanged)
    Q_PROPERTY(QString rightButtonTitle READ rightButtonTitle NOTIFY navigationItemChanged)
    Q_PROPERTY(QString rightButtonIcon READ rightButtonIcon NOTIFY navigationItemChanged)
    Q_PROPERTY(bool hidesTabBar READ hidesTabBar NOTIFY hidesTabBarChanged)
    Q_PROPERTY(purso::ui::ScreenObject* presented READ presented NOTIFY presentedChanged)
    Q_PROPERTY(QString transition READ transition NOTIFY navigationItemChanged)
    // A presentation lies over the screen (ViewController::isCoveredByPresentation): its view
    // takes no input, its shortcuts are off, and nothing QML sends reaches the screen.
    Q_PROPERTY(bool covered READ covered NOTIFY coveredChanged)

public:
    ScreenObject(std::shared_ptr<ViewController> controller, ScreenRegistry& registry);
    ~ScreenObject() override;

    // Nothing once the screen has gone.
    ViewController* controller() const { return controller_.lock().get(); }
    const ViewController* identity() const { return identity_; }

    QString kind() const { return kind_; }
    QString title() const { return title_; }
    bool showsLargeTitle() const { return showsLargeTitle_; }
    QString tabTitle() const { return tabTitle_; }
    QString tabIcon() const { return tabIcon_; }
    bool hasRightButton() const { return hasRightButton_; }
    QString rightButtonTitle() const { return rightButtonTitle_; }
    QString rightButtonIcon() const { return rightButtonIcon_; }
    bool hidesTabBar() const { return hidesTabBar_; }
    ScreenObject* presented() const { return presented_.data(); }
    QString transition() const { return transition_; }
    bool covered() const { return covered_; }
    // Reads whether the screen is covered again; the registry calls it on every presentation
    // change anywhere, since a presentation covers the screens of other objects.
    void refreshCovered();

    Q_INVOKABLE void tapRightButton();
    // Leaves the screen as the back button does, when it is the top of a stack with a screen below.
    Q_INVOKABLE void goBack();

    // Views of QML that show this screen; the registry keeps it while any does.
    void retainView() { ++viewCount_; }
    void releaseView();
    int viewCount() const { return viewCount_; }

    // Reads everything the screen shows again. The registry calls it once the object is made.
    virtual void refresh();

signals:
    void navigationItemChanged();
    void hidesTabBarChanged();
    void presentedChanged();
    void coveredChanged();

protected:
    // What the screen reported; the default reads everything again.
    virtual void screenChanged(const ScreenChange& change);
    virtual bool readHidesTabBar(ViewController& /*controller*/) const { return false; }

    // Runs `action` on the screen from the event loop, if it is still there then and no
    // presentation covers it (input made just before a presentation came is dropped, not
    // delivered under it). `evenIfCovered` is for an alert's answer only: an alert answers the
    // tap made while it was in front and then goes on its own.
    void post(std::function<void(ViewController&)> action, bool evenIfCovered = false);
    template <class T>
    void postTo(std::function<void(T&)> action, bool evenIfCovered = false) {
        post(
            [action = std::move(action)](ViewController& screen) {
                if (auto* typed = dynamic_cast<T*>(&screen)) action(*typed);
            },
            evenIfCovered);
    }

    ScreenRegistry& registry_;

private:
    std::weak_ptr<ViewController> controller_;
    const ViewController* identity_;
    QString kind_;
    QString title_;
    bool showsLargeTitle_ = false;
    QString tabTitle_;
    QString tabIcon_;
    bool hasRightButton_ = false;
    QString rightButtonTitle_;
    QString rightButtonIcon_;
    bool hidesTabBar_ = false;
    QPointer<ScreenObject> presented_;
    QString transition_;
    bool covered_ = false;
    int viewCount_ = 0;
};

}  // namespace purso::ui
