#pragma once

#include <functional>

class QWidget;

namespace zarvo {

// Builds the wizard that moves a bound device to another location; the
// locations feature registers it. `onExit` runs when the user leaves the
// wizard (backing out of its first step, the elevation ending, or done).
struct RebindWizardBuilder {
    std::function<QWidget*(std::function<void()> onExit)> build;
};

} // namespace zarvo
