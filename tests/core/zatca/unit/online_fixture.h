/*
 * Ties one test's client side to a back-end of its own. The constructor starts the back-end and
 * then points the client configuration, the session source and the shared HttpClientManager at it;
 * the destructor takes the first two back. These are shared by the whole process, so two such
 * fixtures must not be alive together. Tests change the server through backend, act through a
 * driver, and read the effects with posts() and activeKey().
 */
#pragma once

// A unit test with the development back-end running: the client reaches the
// tenant hosts through its proxy, carries a location token the back-end
// accepts, and the back-end's clock is the virtual clock.

#include "core/helpers/service_locator.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "core/zatca/egs/egs_api.h"
#include "core/zatca/egs/onboarding_driver.h"
#include "support/backend/dev_backend.h"
#include "unit_fixture.h"

#include <QNetworkAccessManager>

namespace zarvo::test {

// The context is a plain public field, so a test can switch tenants in mid-run; the next read sees
// the new one.
class OnlineSession final : public SessionContextSource {
public:
    RequestSessionContext context;
    [[nodiscard]] RequestSessionContext currentRequestContext() const override { return context; }
};

class OnlineUnitTest : public UnitTest {
protected:
    OnlineUnitTest()
    {
        backend = std::make_unique<devbackend::DevBackend>(devbackend::DevBackend::Options{});
        backend->start();
        backend->installAsClientConfiguration();
        // The time is asked for at each use, so advancing the virtual clock moves the server as
        // well.
        backend->einvoicing().setNow([] { return zarvo::clock().nowUtc(); });
        session = std::make_shared<OnlineSession>();
        session->context.activeTenantId = QString::fromLatin1(kTenant);
        // The session's tenants: the only hosts its tokens may go to.
        session->context.tenantIds = {QString::fromLatin1(kTenant), QStringLiteral("acme")};
        installSessionContextSource(session);
        auto& manager = HttpClientManager::instance();
        // The manager outlives the test, so tokens and mode are set anew, whatever an earlier test
        // left there.
        manager.setUserToken(std::nullopt);
        manager.setDeviceMode(DeviceMode::store);
        manager.setLocationToken(backend->store().issueToken(1, QStringLiteral("location")));
        // Connections kept from an earlier test would lead to a back-end that no longer exists.
        manager.client().clearConnectionCache();
    }
    ~OnlineUnitTest() override
    {
        HttpClientManager::instance().client().clearConnectionCache();
        installSessionContextSource({});
        devbackend::DevBackend::restoreClientConfiguration();
    }

    std::shared_ptr<OnboardingDriver> driverFor(const QString& tenant = QString::fromLatin1(kTenant))
    {
        return std::make_shared<OnboardingDriver>(api, units(), keys, tenant);
    }
    // Counts what reached the back-end since it started, whatever the answer: a POST refused with
    // 422 counts too.
    int posts(const QString& path) const
    {
        int count = 0;
        for (const auto& request : backend->requests()) {
            count += request.method == QLatin1String("POST") && request.path == path ? 1 : 0;
        }
        return count;
    }
    std::optional<QString> activeKey()
    {
        return run(keys.read(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment),
                             QString::fromLatin1(kDevice)));
    }

    std::unique_ptr<devbackend::DevBackend> backend;
    std::shared_ptr<OnlineSession> session;
    HttpRestClient client;
    // Built on client, which must therefore stay declared above it.
    RestEgsApi api{client};
};

} // namespace zarvo::test
