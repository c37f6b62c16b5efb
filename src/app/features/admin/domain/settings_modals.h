#pragma once

#include <QObject>
#include <functional>

namespace zarvo {

// The settings' session dialogs, for the menus of other features (the More
// menu and page): each opens over `context` (a widget) with the session as
// it stands then.
class SettingsModals {
public:
    virtual ~SettingsModals() = default;
    // "Device Information": the terminal's tenant, location, name and mode.
    virtual void showDeviceInfo(QObject* context) = 0;
    // "Change Tenant": saving switches the active tenant, then `goHome` runs
    // and the outcome flashes there.
    virtual void showChangeTenant(QObject* context, std::function<void()> goHome) = 0;
};

} // namespace zarvo
