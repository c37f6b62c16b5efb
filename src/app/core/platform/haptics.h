#pragma once

// Haptic feedback at the platform's edge. A desktop has no actuator: the
// default does nothing. Tests install a recording one.

#include <memory>

namespace zarvo {

class HapticFeedback {
public:
    virtual ~HapticFeedback() = default;
    // The light tick of a key or a selection.
    virtual void selectionClick() = 0;
};

class DesktopHaptics final : public HapticFeedback {
public:
    void selectionClick() override {}
};

// The process's haptics (the desktop no-op unless one was installed).
HapticFeedback& haptics();
// Installs haptics; null restores the desktop no-op.
void setHaptics(std::shared_ptr<HapticFeedback> haptics);

} // namespace zarvo
