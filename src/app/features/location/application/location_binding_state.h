/*
 * Holds the data of the binding wizards as plain values: what was chosen, what was loaded, and how
 * the last action and name check ended. LocationSetupEvent is the single input type for it and
 * joins two families: the wizard's own events and the reset, rename and unbind events declared
 * with the settings' bloc. Thus both front ends feed one holder and read one state. The types
 * compare member by member, and a default-made LocationSetupEvent is Started, the variant's first
 * alternative.
 */
#pragma once

#include "core/app_session/domain/tenant_entity.h"
#include "core/error/failure.h"
#include "core/state/paged_async.h"
#include "features/admin/domain/location_binding_bloc.h"
#include "features/location/domain/location_entities.h"

#include <QString>
#include <optional>
#include <variant>

namespace zarvo {

// What the user chose so far in a binding wizard.
struct WizardSelection {
    // true: one person's device ("single-user"); false: a shared counter.
    std::optional<bool> isPersonalDevice;
    // Empty until a tenant is chosen; the location below works the same way, so test both before
    // reading them.
    std::optional<TenantEntity> tenant;
    std::optional<SelectLocationEntity> location;
    bool operator==(const WizardSelection&) const = default;
    [[nodiscard]] QString toString() const;
};

enum class NameCheckStatus { idle, checking, available, unavailable };

// Equality covers the failure as well, so two unavailable results with different reasons count as
// different states.
struct NameCheck {
    NameCheckStatus status = NameCheckStatus::idle;
    // The back-end's reason of an `unavailable` name.
    std::optional<Failure> failure;
    bool operator==(const NameCheck&) const = default;
};

// The whole binding state: the wizards' selection and lists, the status of
// the last bind, rename or unbind (what the settings dialogs read), and the
// last name check.
struct LocationSetupState {
    WizardSelection selection;
    PagedSlice<SelectLocationEntity> locations;
    PagedSlice<Device> devices;
    // LocationBinding::state() returns a reference to this member, so it has to remain stored here
    // and not be computed on demand.
    LocationBindingState status;
    NameCheck nameCheck;
    // Member-wise: every member type needs its own ==, or this operator is deleted and its uses
    // stop compiling.
    bool operator==(const LocationSetupState&) const = default;
    [[nodiscard]] QString toString() const;
};

namespace LocationSetupEvents {
struct Started {
    bool operator==(const Started&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("LocationBindingEvent.started()"); }
};
struct UserTypeSelected {
    // False means a shared counter, not "undecided"; the undecided case exists in WizardSelection
    // alone, as an empty optional.
    bool isPersonalDevice = false;
    bool operator==(const UserTypeSelected&) const = default;
    [[nodiscard]] QString toString() const;
};
struct TenantSelected {
    TenantEntity tenant;
    bool operator==(const TenantSelected&) const = default;
    [[nodiscard]] QString toString() const;
};
struct LocationsRequested {
    bool refresh = false;
    bool operator==(const LocationsRequested&) const = default;
    [[nodiscard]] QString toString() const;
};
struct LocationSelected {
    SelectLocationEntity location;
    bool operator==(const LocationSelected&) const = default;
    [[nodiscard]] QString toString() const;
};
// The locale travels with the query and takes part in equality: the same words in another language
// make a different event.
struct SearchChanged {
    QString query;
    QString locale;
    bool operator==(const SearchChanged&) const = default;
    [[nodiscard]] QString toString() const;
};
struct RegisteredDevicesRequested {
    bool refresh = false;
    bool operator==(const RegisteredDevicesRequested&) const = default;
    [[nodiscard]] QString toString() const;
};
// Carries the device name alone; the device kind, tenant and location are kept in WizardSelection.
struct Submitted {
    QString deviceName;
    bool operator==(const Submitted&) const = default;
    [[nodiscard]] QString toString() const;
};
struct DeviceNameCheckRequested {
    QString deviceName;
    bool operator==(const DeviceNameCheckRequested&) const = default;
    [[nodiscard]] QString toString() const;
};
} // namespace LocationSetupEvents

using LocationSetupEvent =
    std::variant<LocationSetupEvents::Started, LocationBindingEvents::Reset, LocationSetupEvents::UserTypeSelected,
                 LocationSetupEvents::TenantSelected, LocationSetupEvents::LocationsRequested,
                 LocationSetupEvents::LocationSelected, LocationSetupEvents::SearchChanged,
                 LocationSetupEvents::RegisteredDevicesRequested, LocationSetupEvents::Submitted,
                 LocationBindingEvents::RenameDeviceRequested, LocationSetupEvents::DeviceNameCheckRequested,
                 LocationBindingEvents::DeviceLocationDeleteRequested>;

} // namespace zarvo
