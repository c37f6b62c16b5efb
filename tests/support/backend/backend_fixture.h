#pragma once

#include "support/backend/dev_backend.h"

#include "core/helpers/service_locator.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/session_context.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>
#include <memory>

namespace zarvo::test {

// A session the transport reads; tests set what they need.
class FakeSessionContext final : public SessionContextSource {
public:
    RequestSessionContext context;
    [[nodiscard]] RequestSessionContext currentRequestContext() const override { return context; }
};

// A running development back-end that this process is a client of, a fresh
// token state in the HTTP client manager and a session whose only (and active)
// tenant is "demo".
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = std::make_unique<devbackend::DevBackend>(backendOptions());
        backend->start();
        backend->installAsClientConfiguration();
        session = std::make_shared<FakeSessionContext>();
        session->context.activeTenantId = QStringLiteral("demo");
        session->context.tenantIds = {QStringLiteral("demo")};
        installSessionContextSource(session);
        auto& manager = HttpClientManager::instance();
        manager.setUserToken(std::nullopt);
        manager.setLocationToken(std::nullopt);
        manager.setDeviceMode(DeviceMode::unClaimed);
        manager.client().clearConnectionCache();
    }
    void TearDown() override
    {
        HttpClientManager::instance().client().clearConnectionCache();
        installSessionContextSource({});
        devbackend::DevBackend::restoreClientConfiguration();
        backend.reset();
    }

    // What the back-end starts with (a fixture that restarts it on the same
    // data names its files here).
    [[nodiscard]] virtual devbackend::DevBackend::Options backendOptions() { return {}; }

    // A token the back-end accepts.
    QString validToken(const QString& kind = QStringLiteral("user"))
    {
        return backend->store().issueToken(1, kind);
    }

    std::unique_ptr<devbackend::DevBackend> backend;
    std::shared_ptr<FakeSessionContext> session;
};

} // namespace zarvo::test
