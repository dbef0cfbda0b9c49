#pragma once

namespace purso {

// Which front-end view draws a screen. Screens of later subsystems add their own kinds here.
enum class ScreenKind {
    table,         // a TableViewController: the one generic table view
    navigation,    // a NavigationController
    tabBar,        // a TabBarController
    alert,         // an AlertController
    progress,      // a CircularProgressViewController
    onboarding,    // the OnboardingViewController
    record,        // the RecordViewController: a table with the amount keypad
    datePicker,    // the DatePickerViewController: date wheels or a month calendar
    noteInput,     // the NoteViewController: one multi-line text field
    nameInput,     // the NameViewController: one single-line text field
    pinCode        // a PinCodeViewController: a title, a row of dots and the PIN keypad
};

}  // namespace purso
