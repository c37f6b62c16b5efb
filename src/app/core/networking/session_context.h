#pragma once

#include "core/helpers/subscription.h"
#include "core/auth/token_source.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace zarvo {

class SessionResettable;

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

// What the realtime link and push registration follow: who is signed in, for
// which tenant, and how the device is used. `hasSnapshot` is false while
// nobody is signed in (every other field is then empty).
struct RealtimeSessionContext {
    bool hasSnapshot = false;
    std::optional<QString> activeTenantId;
    DeviceMode deviceMode = DeviceMode::unClaimed;
    // The signed-in user's id, and the user's id within the active tenant.
    std::optional<qint64> userId;
    std::optional<qint64> activeTenantUserId;
    // Ids of every tenant the user belongs to.
    QStringList tenantIds;
    // A refused token is being handled and the user must sign in again.
    bool awaitingRelogin = false;

    bool operator==(const RealtimeSessionContext&) const = default;
};

// Supplies the current session to the transport. The app session's
// registration installs its state holder as the transport's source when it
// builds it (and registers it in the container for the realtime link and push
// registration); with none installed, requests go out without a session (no
// active tenant, no bound location, no tenant host trusted with a token).
class SessionContextSource {
public:
    virtual ~SessionContextSource() = default;
    // Called on every request as it is sent; one consistent snapshot.
    [[nodiscard]] virtual RequestSessionContext currentRequestContext() const = 0;

    // The session as the realtime link and push registration see it.
    [[nodiscard]] virtual RealtimeSessionContext currentRealtimeContext() const { return {}; }
    // Calls `changed` after every newly published session snapshot, while
    // `context` lives.
    virtual QMetaObject::Connection watchSnapshots(QObject* context, std::function<void()> changed)
    {
        (void)context;
        (void)changed;
        return {};
    }
    // The stored bearer token of a kind, read at the moment of the call. By
    // default the HTTP client manager's copy, which the session keeps in step.
    [[nodiscard]] virtual std::optional<QString> storedToken(TokenSource source) const;
    // Registers a listener for session resets (see SessionResettable) until
    // the returned subscription ends; the listener holds it as a member. A
    // source without sessions never calls it.
    [[nodiscard]] virtual Subscription registerResettable(SessionResettable* listener)
    {
        (void)listener;
        return {};
    }
};

// The source every request reads from now on. Held weakly: once it is gone,
// requests go out without a session. An empty pointer uninstalls.
void installSessionContextSource(std::weak_ptr<SessionContextSource> source);

// Asks the installed source, at the moment of the call.
RequestSessionContext currentRequestContext();

} // namespace zarvo
