#pragma once

#include <functional>

class QWidget;

namespace zarvo {

// Builds the wizard that moves a bound device to another location (the
// locations feature registers it). `onExit` runs when the user leaves the
// wizard: backing out of its first step, the elevation ending while it is
// neither submitting nor showing a success, or its done action, unless that
// success restarts the app or leads home.
struct LocationRebindWizard {
    std::function<QWidget*(std::function<void()> onExit)> build;
};

} // namespace zarvo
