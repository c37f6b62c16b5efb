#pragma once

#include "core/error/bilingual_text.h"

#include <QObject>
#include <QString>
#include <optional>

namespace zarvo {

enum class BindStatus { idle, submitting, success, failure, renaming, renameSuccess, deleting, deleteSuccess, deleteFailure };

struct LocationBindingState {
    BindStatus status = BindStatus::idle;
    // The back-end's message of a success, or the failure's.
    std::optional<BilingualText> message;
    bool requiresLogout = false;
    std::optional<QString> deviceName;
    bool operator==(const LocationBindingState&) const = default;
};

// The app-wide binding of this device to a location, as the settings
// dialogs use it: rename the device, release it from its location, and put
// the status back to idle. The holder calls the back-end and updates the
// session; the dialogs follow its status.
class LocationBinding : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] virtual const LocationBindingState& bindingState() const = 0;
    virtual void renameDeviceRequested(const QString& deviceName) = 0;
    // A request while one runs is dropped.
    virtual void deviceLocationDeleteRequested(const QString& deviceId) = 0;
    virtual void reset() = 0;

Q_SIGNALS:
    void bindingChanged();
};

} // namespace zarvo
