#pragma once

#include "core/auth/token_source.h"

#include <functional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class FunctionTypesDao;
class TenantDao;

// Brings each tenant's stored location function type in line with the
// synced function-types row of the same key, on a store-mode device, so a
// change on the server (the till switched off, say) takes effect without a
// new sign-in. Never calls the server; writes only what changed.
class LocationFunctionTypeRefresher {
public:
    LocationFunctionTypeRefresher(TenantDao& tenants, FunctionTypesDao& functionTypes,
                                  std::function<DeviceMode()> deviceMode)
        : m_tenants(tenants), m_functionTypes(functionTypes), m_deviceMode(std::move(deviceMode))
    {
    }

    // Never fails: an error is logged and ends the refresh.
    QCoro::Task<void> refresh();

private:
    TenantDao& m_tenants;
    FunctionTypesDao& m_functionTypes;
    std::function<DeviceMode()> m_deviceMode;
};

} // namespace zarvo
