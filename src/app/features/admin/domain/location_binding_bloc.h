#pragma once

#include "core/error/bilingual_text.h"
#include "core/error/failure.h"

#include <QObject>
#include <QString>
#include <optional>
#include <variant>

namespace zarvo {

enum class BindStatus { idle, submitting, success, failure, renaming, renameSuccess, deleting, deleteSuccess, deleteFailure };

struct LocationBindingState {
    BindStatus status = BindStatus::idle;
    // The back-end's message of a success.
    std::optional<BilingualText> message;
    // What a failed bind, rename (`failure`) or unbind (`deleteFailure`) ran into.
    std::optional<Failure> failure;
    // After a bind (`success`): the device waits for a new sign-in.
    bool requiresLogout = false;
    // After a rename (`renameSuccess`): the name the back-end keeps.
    std::optional<QString> deviceName;
    bool operator==(const LocationBindingState&) const = default;
    [[nodiscard]] QString toString() const;
};

namespace LocationBindingEvents {
struct Reset {
    bool operator==(const Reset&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("LocationBindingEvent.reset()"); }
};
struct RenameDeviceRequested {
    QString deviceName;
    bool operator==(const RenameDeviceRequested&) const = default;
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("LocationBindingEvent.renameDeviceRequested(deviceName: ") + deviceName + u')';
    }
};
struct DeviceLocationDeleteRequested {
    QString deviceId;
    bool operator==(const DeviceLocationDeleteRequested&) const = default;
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("LocationBindingEvent.deviceLocationDeleteRequested(deviceId: ") + deviceId + u')';
    }
};
} // namespace LocationBindingEvents

using LocationBindingEvent = std::variant<LocationBindingEvents::Reset, LocationBindingEvents::RenameDeviceRequested,
                                          LocationBindingEvents::DeviceLocationDeleteRequested>;

// The app-wide binding of this device to a location, as the settings
// surfaces use it: rename the device, release it from its location, and
// put the status back to idle. It calls the back-end and tells the session;
// the dialogs follow its status. One instance serves every screen (the
// shell keeps it); the locations feature's wizards bind through it too.
class LocationBindingBloc : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] virtual const LocationBindingState& state() const = 0;
    // A rename waits for the one before it; a release that arrives while
    // one runs is dropped.
    virtual void add(LocationBindingEvent event) = 0;

Q_SIGNALS:
    void stateChanged();
};

} // namespace zarvo
