#pragma once

#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/tenant_entity.h"

#include <QString>
#include <optional>

namespace zarvo {

// What the sale core reads of the app session at one moment.
struct SaleSessionSnapshot {
    std::optional<TenantEntity> activeTenant;
    std::optional<LocationEntity> boundLocation;
    // The back-end's id of this device, when it has one.
    std::optional<QString> deviceId;
    // Made on the device once; always there.
    QString deviceUuid;
};

// The app session as the sale core needs it.
class SaleSession {
public:
    virtual ~SaleSession() = default;
    [[nodiscard]] virtual SaleSessionSnapshot snapshot() const = 0;
};

} // namespace zarvo
