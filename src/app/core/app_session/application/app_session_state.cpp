/*
 * Builds the one-line texts that describe session states and events. They name ids, counts and
 * flags rather than whole user, tenant or location objects.
 */
#include "core/app_session/application/app_session_state.h"

#include "core/logging/logged_error.h"

namespace zarvo {

QString nameOf(AppSessionStatus status)
{
    switch (status) {
    case AppSessionStatus::bootstrapping: return QStringLiteral("bootstrapping");
    case AppSessionStatus::idle: return QStringLiteral("idle");
    case AppSessionStatus::processing: return QStringLiteral("processing");
    case AppSessionStatus::error: return QStringLiteral("error");
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers that
    // check switches can warn about an enumerator left out.
    return {};
}

QString AppSessionState::toString() const
{
    QString text = QStringLiteral("AppSessionState.") + nameOf(status) + QStringLiteral("(snapshot: ")
        + (snapshot ? snapshot->toString() : QStringLiteral("null"));
    // The cause appears only in the error status, and as null when none is set:
    // "AppSessionState.error(snapshot: null, cause: null)", against
    // "AppSessionState.idle(snapshot: null)".
    if (status == AppSessionStatus::error) {
        text += QStringLiteral(", cause: ") + (cause ? LoggedError::of(cause).text : QStringLiteral("null"));
    }
    return text + u')';
}

namespace AppSessionEvents {

QString SignedIn::toString() const
{
    // Numbers are made strings first because the arg() overload that takes several values at once
    // accepts only strings. User 7 with two tenants gives "AppSessionEvent.signedIn(userId: 7,
    // tenants: 2)".
    return QStringLiteral("AppSessionEvent.signedIn(userId: %1, tenants: %2)")
        .arg(QString::number(user.id), QString::number(tenants.size()));
}

QString BindDevice::toString() const
{
    return QStringLiteral("AppSessionEvent.bindDevice(deviceId: %1, isStoreMode: %2, tenantId: %3, locationId: %4, "
                          "awaitingRelogin: %5)")
        .arg(deviceId, isStoreMode ? QStringLiteral("true") : QStringLiteral("false"), tenant.id,
             QString::number(location.id), awaitingRelogin ? QStringLiteral("true") : QStringLiteral("false"));
}

QString SwitchActiveTenant::toString() const
{
    return QStringLiteral("AppSessionEvent.switchActiveTenant(tenantId: %1)").arg(tenantId);
}

QString ChoosePersonalMode::toString() const
{
    return QStringLiteral("AppSessionEvent.choosePersonalMode(tenantId: %1, markInitialSetupComplete: %2)")
        .arg(tenant.id, markInitialSetupComplete ? QStringLiteral("true") : QStringLiteral("false"));
}

QString RenameDevice::toString() const
{
    // Both values go into one arg() call, which replaces the markers in a single pass; with
    // chained calls a "%2" inside the device id would be taken for a marker.
    return QStringLiteral("AppSessionEvent.renameDevice(deviceId: %1, deviceName: %2)").arg(deviceId, deviceName);
}

} // namespace AppSessionEvents

} // namespace zarvo
