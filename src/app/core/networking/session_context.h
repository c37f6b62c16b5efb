#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zarvo {

// What a request takes from the current app session when it is sent.
struct RequestSessionContext {
    std::optional<QString> activeTenantId;
    std::optional<qint64> boundLocationId;
    // The bound location's store code, for reports.
    std::optional<QString> boundLocationStoreCode;
    // Every tenant of the current session snapshot (ids as they appear in
    // host names), the active one included. A bearer token goes to a tenant's
    // host only when that tenant is listed here and is either the active one
    // or the tenant the request names with `tenantOverride`; anything else
    // that carries a token is refused before it is sent.
    QStringList tenantIds;
};

// Supplies the current session to the transport. The app session registers
// its implementation in the service locator; with none registered, requests
// go out without a session (no active tenant, no bound location, no tenant
// host trusted with a token).
class SessionContextSource {
public:
    virtual ~SessionContextSource() = default;
    // Called on every request as it is sent; one consistent snapshot.
    [[nodiscard]] virtual RequestSessionContext currentRequestContext() const = 0;
};

// Asks the registered source, at the moment of the call.
RequestSessionContext currentRequestContext();

} // namespace zarvo
