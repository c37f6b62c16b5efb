#include "core/app_session/domain/app_session_snapshot.h"

#include <QStringList>

namespace zarvo {

namespace {
QString masked(const std::optional<QString>& secret) { return secret ? QStringLiteral("***") : QStringLiteral("null"); }
QString orNull(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }
} // namespace

QString AppSessionSnapshot::toString() const
{
    QStringList tenantIds;
    for (const TenantEntity& tenant : tenants) {
        tenantIds << tenant.id;
    }
    return QStringLiteral("AppSessionSnapshot(user: %1, tenants: [%2], activeTenant: %3, boundLocation: %4, "
                          "hasCompletedInitialSetup: %5, shouldShowModeChoiceAfterDeactivation: %6, deviceMode: %7, "
                          "deviceName: %8, deviceId: %9, deviceUuid: %10, userToken: %11, locationToken: %12)")
        .arg(QString::number(user.id), tenantIds.join(QStringLiteral(", ")), orNull(activeTenantId()),
             boundLocation ? QString::number(boundLocation->id) : QStringLiteral("null"),
             hasCompletedInitialSetup ? QStringLiteral("true") : QStringLiteral("false"),
             shouldShowModeChoiceAfterDeactivation ? QStringLiteral("true") : QStringLiteral("false"),
             nameOf(deviceMode), orNull(deviceName), orNull(deviceId))
        .arg(deviceUuid, masked(userToken), masked(locationToken));
}

bool shouldBackfillInitialSetup(const TenantEntity* activeTenant, DeviceMode mode)
{
    switch (mode) {
    case DeviceMode::store:
    case DeviceMode::locationPersonal:
        return true;
    case DeviceMode::personal:
        return activeTenant && activeTenant->hasPermission(ZarvoPermission::changeDeviceLocation);
    case DeviceMode::unClaimed:
        return false;
    }
    return false;
}

} // namespace zarvo
