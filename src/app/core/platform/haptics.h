#pragma once

namespace zarvo {

// The platform's vibration motor. Where there is none (desktops), every
// impact does nothing.
class HapticsPlugin {
public:
    virtual ~HapticsPlugin() = default;
    virtual void mediumImpact() = 0;
    virtual void heavyImpact() = 0;
    virtual void selectionClick() = 0;
};

} // namespace zarvo
