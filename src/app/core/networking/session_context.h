#pragma once

#include <QString>
#include <optional>

namespace zarvo {

// What a request takes from the current app session when it is sent.
struct RequestSessionContext {
    std::optional<QString> activeTenantId;
    std::optional<qint64> boundLocationId;
    // The bound location's store code, for reports.
    std::optional<QString> boundLocationStoreCode;
};

// Supplies the current session to the transport. The app session registers
// its implementation in the service locator; with none registered, requests
// go out without a session (no active tenant, no bound location).
class SessionContextSource {
public:
    virtual ~SessionContextSource() = default;
    [[nodiscard]] virtual RequestSessionContext currentRequestContext() const = 0;
};

// Asks the registered source, at the moment of the call.
RequestSessionContext currentRequestContext();

} // namespace zarvo
