#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/PresentationServices.h"
#include "entry/RecordState.h"
#include "entry/screens/AmountKeypadAction.h"
#include "entry/screens/ChangeSignButtonStyle.h"
#include "entry/screens/RecordDataSource.h"
#include "entry/screens/RecordFlow.h"
#include "kit/CanHandleKeyPresses.h"
#include "kit/CanHandleShake.h"
#include "kit/TableViewController.h"

namespace purso {

// The entry screen: a new entry on the new-entry tab (used again for one entry after another)
// or an edit of a stored entry. A table of the amount, the attributes and the save row, and the
// amount keypad, which the front end shows over the whole window while isKeyboardOnScreen().
// Keypad keys come in through perform (on-screen keys) and pressKey (the physical keyboard).
class RecordViewController final : public TableViewController,
                                   public CanHandleShake,
                                   public CanHandleKeyPresses {
public:
    // On a desktop the shake to clear is this shortcut (in the portable key-sequence form the
    // front end's menu action takes) and a menu action titled "Settings"/"shakeToClear".
    static constexpr std::string_view kShakeToClearShortcut = "Ctrl+Shift+Backspace";

    RecordViewController(RecordFlow::Input input, PresentationServices services);

    ScreenKind kind() const override { return ScreenKind::record; }

    const RecordFlow::Input input;
    RecordScreen::DataSource* dataSource = nullptr;        // not owned
    RecordScreen::Delegate* delegate = nullptr;            // not owned
    RecordFlow::ActionDelegate* actionDelegate = nullptr;  // not owned

    const RecordState& state() const { return *state_; }
    const QuickInputState& quickInputState() const { return quickInputState_; }
    bool isKeyboardOnScreen() const { return state_->isKeyboardOnScreen; }
    // The amount row as the dedicated view draws it (also in the row's cell).
    AmountCellViewModel amountCellViewModel() const;
    ChangeSignButtonStyle signKeyStyle() const {
        return ChangeSignButtonStyle::forSign(state_->amountState.sign);
    }
    // From the save until the overlay has gone; input is ignored meanwhile, as it is while any
    // presentation covers the screen (an import's overlay, an alert).
    bool isSaving() const { return isSaving_; }
    // Whether the shake (shortcut and menu action) would clear the entry now.
    bool isShakeToClearAvailable() const;

    const TableDataSource* tableDataSource() const override;
    void didSelectRow(IndexPath indexPath) override;

    void showKeypad();
    void hideKeypad();
    // The done button's action while the keypad is shown.
    void hideHeyboard() { hideKeypad(); }
    void continueQuickInput();
    void startOver();
    void saveEntry();
    void refreshUntouchedDate();

    // The pickers' answers.
    void setCategory(const Category& category);
    void setSubcategory(const std::optional<Subcategory>& subcategory);
    void setNote(const std::optional<std::string>& note);
    void setDate(TimeStamp date);

    // A keypad key; ignored while the keypad is not shown.
    void perform(const AmountKeypadAction& action);
    // The physical keyboard: keypad keys while the keypad is shown; a digit while it is hidden
    // opens it and types the digit.
    bool pressKey(const KeyEvent& event) override;
    // The shake: clears a new entry when the setting is on.
    void motionEnded() override;

protected:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    RecordDataSource& recordDataSource() const;
    void reloadData();
    void setKeyboardOnScreen(bool shown);
    void didFinishSaving(bool succeeded);

    PresentationServices services_;
    std::shared_ptr<RecordState> state_;
    mutable std::shared_ptr<RecordDataSource> tableDataSource_;
    QuickInputState quickInputState_;
    bool didInputDateFewMomentsAgo_ = false;
    bool isSaving_ = false;
};

}  // namespace purso
