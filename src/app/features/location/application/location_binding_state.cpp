/*
 * Turns the wizard state and its events into one-line texts. LocationSetupState::toString nests
 * the texts of its selection, both paged lists, the status and the name check, so a change in one
 * of those formats shows here too. Missing choices print as null. The printed names begin with
 * LocationBindingState and LocationBindingEvent, not with the C++ type names, so search for those.
 */
#include "features/location/application/location_binding_state.h"

namespace zarvo {

namespace {
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Has no default branch, so a compiler that checks enum switches can point here when a status is
// added.
QString nameCheckText(const NameCheck& check)
{
    switch (check.status) {
    case NameCheckStatus::idle: return QStringLiteral("idle");
    case NameCheckStatus::checking: return QStringLiteral("checking");
    case NameCheckStatus::available: return QStringLiteral("available");
    case NameCheckStatus::unavailable:
        // The failure is optional: without one the text is "unavailable()", with nothing between
        // the brackets.
        return QStringLiteral("unavailable(") + (check.failure ? check.failure->toString() : QString()) + u')';
    }
    // Reached just for a value outside the enumerators; it gives an empty text.
    return {};
}
} // namespace

// An unset device kind prints null, which keeps "not chosen yet" apart from false, a shared
// counter.
QString WizardSelection::toString() const
{
    return QStringLiteral("WizardSelection(isPersonalDevice: ")
        + (isPersonalDevice ? boolText(*isPersonalDevice) : QStringLiteral("null")) + QStringLiteral(", tenant: ")
        + (tenant ? tenant->id : QStringLiteral("null")) + QStringLiteral(", location: ")
        + (location ? location->toString() : QStringLiteral("null")) + u')';
}

QString LocationSetupState::toString() const
{
    return QStringLiteral("LocationBindingState(selection: ") + selection.toString() + QStringLiteral(", locations: ")
        + locations.toString() + QStringLiteral(", devices: ") + devices.toString() + QStringLiteral(", status: ")
        + status.toString() + QStringLiteral(", nameCheck: ") + nameCheckText(nameCheck) + u')';
}

namespace LocationSetupEvents {
QString UserTypeSelected::toString() const
{
    return QStringLiteral("LocationBindingEvent.userTypeSelected(isPersonalDevice: ") + boolText(isPersonalDevice) + u')';
}
// Prints the tenant's id alone, not the whole entity.
QString TenantSelected::toString() const
{
    return QStringLiteral("LocationBindingEvent.tenantSelected(tenant: ") + tenant.id + u')';
}
QString LocationsRequested::toString() const
{
    return QStringLiteral("LocationBindingEvent.locationsRequested(refresh: ") + boolText(refresh) + u')';
}
QString LocationSelected::toString() const
{
    return QStringLiteral("LocationBindingEvent.locationSelected(location: ") + location.toString() + u')';
}
QString SearchChanged::toString() const
{
    return QStringLiteral("LocationBindingEvent.searchChanged(query: ") + query + QStringLiteral(", locale: ") + locale
        + u')';
}
QString RegisteredDevicesRequested::toString() const
{
    return QStringLiteral("LocationBindingEvent.registeredDevicesRequested(refresh: ") + boolText(refresh) + u')';
}
QString Submitted::toString() const
{
    return QStringLiteral("LocationBindingEvent.submitted(deviceName: ") + deviceName + u')';
}
QString DeviceNameCheckRequested::toString() const
{
    return QStringLiteral("LocationBindingEvent.deviceNameCheckRequested(deviceName: ") + deviceName + u')';
}
} // namespace LocationSetupEvents

} // namespace zarvo
