/*
 * Works out which settings rows to offer from one set of permissions and the state of the device.
 * Personal info, tenant change and log-out are taken over from MoreVisibility; the device rows are
 * decided here.
 */
#include "features/admin/domain/settings_visibility.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/admin/domain/admin_access.h"
#include "features/landing/domain/more_visibility.h"

namespace zarvo {

namespace {
// Key rotation asks the permission predicate on its own.
bool canRotateKey(const std::function<bool(ZarvoPermission)>& mayOffer)
{
    return mayOffer(ZarvoPermission::changeDeviceLocation);
}
} // namespace

SettingsVisibility SettingsVisibility::of(const AppSessionSnapshot* snapshot, const QStringList& adminPermissions)
{
    // An elevation's permissions replace the tenant's and are not merged with them; the active
    // tenant's count only when the elevation's list is empty.
    QStringList effective = adminPermissions;
    if (effective.isEmpty() && snapshot) {
        if (const TenantEntity* tenant = snapshot->activeTenant()) {
            effective = tenant->permissions;
        }
    }
    const auto mayOffer = [&effective](ZarvoPermission permission) { return effective.contains(wireName(permission)); };
    const MoreVisibility more = MoreVisibility::of(snapshot);
    SettingsVisibility flags;
    flags.personalInfo = more.personalInfo;
    flags.changeTenant = more.changeTenant;
    flags.logOut = more.logOut;
    // Assigned takes both a device id and a bound location; one alone leaves rename, unbind and
    // key rotation hidden.
    flags.isAssigned = snapshot && snapshot->deviceId && snapshot->boundLocation;
    const bool assignRight = effective.contains(QLatin1String(kAdminPermission));
    // Does not ask for an assignment, since an unassigned device needs this row to get one.
    flags.deviceAssignment = assignRight;
    flags.renameDevice = assignRight && flags.isAssigned;
    flags.unbindDevice = assignRight && flags.isAssigned;
    flags.rotateKey = flags.isAssigned && canRotateKey(mayOffer);
    flags.zatcaUnit = assignRight && flags.isAssigned && snapshot && snapshot->deviceMode == DeviceMode::store;
    return flags;
}

} // namespace zarvo
