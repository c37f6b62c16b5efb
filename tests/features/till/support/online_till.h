/*
 * Puts one development back-end behind the process-wide networking state for as long as an
 * OnlineTill lives. The constructor starts the back-end, then sets the client configuration, the
 * session context source and the shared HttpClientManager; the destructor undoes these and lets
 * the back-end go last. Since that state is shared by the whole process, two of these must not be
 * alive at once.
 */
#pragma once

// The till online: the development back-end over HTTPS, the location's
// token and request context, and the clients a till's sync and order
// search use. Made and let go with its test.

#include "core/networking/http_client_manager.h"

#include <QNetworkAccessManager>
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "core/sync/connectivity.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/item_pictures.h"
#include "features/till/data/pos_orders_remote_data_source.h"
#include "support/backend/dev_backend.h"

#include <memory>

namespace zarvo::test {

// Pushes need no item pictures.
class NoPictures final : public ItemPictures {
public:
    void evict(qint64) override {}
    void preWarm(std::map<QString, std::optional<QString>>) override {}
};

class RequestSession final : public SessionContextSource {
public:
    // Can be changed after the source is installed: readers get a copy at each call, so a change
    // shows from their next read.
    RequestSessionContext context;
    [[nodiscard]] RequestSessionContext currentRequestContext() const override { return context; }
};

struct OnlineTill {
    static constexpr qint64 kLocation = 7;

    OnlineTill()
    {
        backend->start();
        backend->installAsClientConfiguration();
        requestSession->context.activeTenantId = QStringLiteral("demo");
        requestSession->context.tenantIds = {QStringLiteral("demo")};
        requestSession->context.boundLocationId = kLocation;
        installSessionContextSource(requestSession);
        token = backend->store().issueToken(1, QStringLiteral("location"));
        // The grant names the same location as boundLocationId above, so the token and the request
        // context agree.
        backend->locationOrders().grantLocation(token, kLocation);
        auto& manager = HttpClientManager::instance();
        manager.setUserToken(std::nullopt);
        manager.setLocationToken(token);
        manager.setDeviceMode(DeviceMode::store);
        // Connections kept from before belong to the earlier configuration and must not be reused
        // for this back-end.
        manager.client().clearConnectionCache();
    }
    ~OnlineTill()
    {
        auto& manager = HttpClientManager::instance();
        manager.setLocationToken(std::nullopt);
        manager.setDeviceMode(DeviceMode::unClaimed);
        manager.client().clearConnectionCache();
        installSessionContextSource({});
        devbackend::DevBackend::restoreClientConfiguration();
        // The back-end is declared first and would otherwise be destroyed after the clients below;
        // it goes here, once nothing installed points to it.
        backend.reset();
    }
    OnlineTill(const OnlineTill&) = delete;
    OnlineTill& operator=(const OnlineTill&) = delete;

    std::unique_ptr<devbackend::DevBackend> backend =
        std::make_unique<devbackend::DevBackend>(devbackend::DevBackend::Options{});
    std::shared_ptr<RequestSession> requestSession = std::make_shared<RequestSession>();
    QString token;
    HttpRestClient client;
    // Takes the client above, so it has to stay declared after it.
    PosOrdersRemoteDataSource remote{client};
    SyncRemoteDataSource syncRemote{client, std::chrono::seconds(30)};
    Connectivity connectivity;
    NoPictures pictures;
};

} // namespace zarvo::test
