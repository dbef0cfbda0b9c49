#pragma once

namespace purso {

// How a presented screen covers what lies under it.
enum class ModalPresentationStyle {
    fullScreen,         // hides the screens under it: they disappear and reappear on dismissal
    overFullScreen,     // over the whole window, the screens under it stay (alerts, overlays)
    overCurrentContext  // over the presenting screen only (the unlock screen over a tab)
};

enum class ModalTransitionStyle { coverVertical, crossDissolve };

}  // namespace purso
