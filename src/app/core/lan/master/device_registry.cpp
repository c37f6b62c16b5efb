#include "core/lan/master/device_registry.h"

namespace zarvo {

void DeviceRegistry::replaceRows(const std::vector<DeviceRegistryRow>& rows)
{
    m_rows.clear();
    for (const DeviceRegistryRow& row : rows) {
        m_rows[row.deviceId.toLower()] = row;
    }
    m_changes.add(RegistryChange{});
}

std::optional<DeviceRegistryRow> DeviceRegistry::lookup(const QString& deviceId) const
{
    const auto it = m_rows.find(deviceId.toLower());
    return it == m_rows.end() ? std::nullopt : std::optional<DeviceRegistryRow>(it->second);
}

QCoro::Task<void> DeviceRegistry::dispose()
{
    m_changes.close();
    co_return;
}

} // namespace zarvo
