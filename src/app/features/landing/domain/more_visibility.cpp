/*
 * Starts from flags that are all false and raises only those the session's device mode allows, so
 * a mode not tested here shows none of these entries.
 */
#include "features/landing/domain/more_visibility.h"

#include "core/app_session/domain/app_session_snapshot.h"

namespace zarvo {

MoreVisibility MoreVisibility::of(const AppSessionSnapshot* snapshot)
{
    if (!snapshot) {
        return {};
    }
    const DeviceMode mode = snapshot->deviceMode;
    const bool personal = mode == DeviceMode::personal || mode == DeviceMode::locationPersonal;
    const bool store = mode == DeviceMode::store;
    MoreVisibility visibility;
    visibility.personalInfo = personal;
    visibility.logOut = personal;
    visibility.deviceInfo = store;
    visibility.adminSettings = store;
    // A locationPersonal device gets no tenant change even when it lists several tenants.
    visibility.changeTenant = mode == DeviceMode::personal && snapshot->tenants.size() > 1;
    return visibility;
}

} // namespace zarvo
