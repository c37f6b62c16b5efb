#pragma once

#include "core/lan/lan_async.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// One terminal of the location, as the back-end's registry lists it.
struct DeviceRegistryRow {
    QString deviceId;
    QString displayName;
    friend bool operator==(const DeviceRegistryRow&, const DeviceRegistryRow&) = default;
};

// That the registry's rows changed.
struct RegistryChange {
    friend bool operator==(const RegistryChange&, const RegistryChange&) = default;
};

// The master's view of the location's terminals, keyed by lower-cased device
// id.
class DeviceRegistry {
public:
    DeviceRegistry() = default;
    virtual ~DeviceRegistry() = default;
    DeviceRegistry(const DeviceRegistry&) = delete;
    DeviceRegistry& operator=(const DeviceRegistry&) = delete;

    // Replaces every row and tells the listeners.
    void replaceRows(const std::vector<DeviceRegistryRow>& rows);
    // The row of the device, whatever the letter case of `deviceId`.
    [[nodiscard]] std::optional<DeviceRegistryRow> lookup(const QString& deviceId) const;
    [[nodiscard]] LanBroadcast<RegistryChange>& changes() { return m_changes; }

    // Closes the change stream.
    virtual QCoro::Task<void> dispose();

private:
    std::map<QString, DeviceRegistryRow> m_rows;
    LanBroadcast<RegistryChange> m_changes;
};

} // namespace zarvo
