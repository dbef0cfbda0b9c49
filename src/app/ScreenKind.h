#pragma once

namespace purso {

// Which front-end view draws a screen. Screens of later subsystems add their own kinds here.
enum class ScreenKind {
    table,         // a TableViewController: the one generic table view
    navigation,    // a NavigationController
    tabBar,        // a TabBarController
    alert,         // an AlertController
    progress,      // a CircularProgressViewController
    onboarding     // the OnboardingViewController
};

}  // namespace purso
