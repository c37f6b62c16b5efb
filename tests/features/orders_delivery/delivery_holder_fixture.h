#pragma once

// The delivery state holder over the feature's own HTTPS data sources and
// repositories, signed in as the demo driver of the development back-end: a
// test shapes the answers with the back-end's seeds and fault hooks and
// counts what reached it.

#include "delivery_fakes.h"
#include "support/backend/backend_fixture.h"
#include "support/transfers.h"
#include "support/wait_for.h"

#include "core/networking/http_rest_client.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"
#include "features/orders_delivery/data/driver_repositories_impl.h"

#include <gtest/gtest.h>

namespace zarvo::test {

class DeliveryHolderTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        HttpClientManager::instance().setUserToken(
            backend->store().issueToken(devbackend::DriverDesk::kDemoDriver, QStringLiteral("user")));
    }
    void TearDown() override
    {
        if (bloc && !bloc->isClosed()) {
            bloc->close();
        }
        backend->clearFaults();
        backend->releaseHeld();
        // A request a fault left unanswered ends with its test, not in the next one.
        for (QNetworkReply* reply :
             HttpClientManager::instance().client().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
            if (reply->isRunning()) {
                reply->abort();
            }
        }
        // Waits on signals resume a turn later: let them end.
        drainEvents();
        bloc.reset();
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }

    // The holder over the HTTPS repositories, not yet in a session.
    void makeBloc(DeliveryPlatform platform = {})
    {
        bloc = makeHolder<OrdersDeliveryBloc>(DeliveryUseCases::over(orders, wallet), session, realtime, std::move(platform));
        bloc->setFlashPresenter(flash);
        ASSERT_NE(session->listener, nullptr);
    }
    // The holder in its session, the driver's dashboard loaded.
    void startHolder(DeliveryPlatform platform = {})
    {
        ASSERT_NO_FATAL_FAILURE(makeBloc(std::move(platform)));
        session->listener->onSessionReset(true);
        ASSERT_TRUE(waitUntil([&] { return bloc->state().activeOrders.isLoaded(); }));
        ASSERT_TRUE(transfersSettled());
    }

    [[nodiscard]] int sent(const char* path) const { return backend->countRequests(QString::fromLatin1(path)); }
    [[nodiscard]] int dashboards() const { return sent("/api/driver/active/orders"); }
    // Requests to the driver's routes, the dashboard and wallet reads included.
    [[nodiscard]] int driverRequests() const
    {
        return int(std::count_if(backend->requests().begin(), backend->requests().end(), [](const auto& request) {
            return request.path.startsWith(QLatin1String("/api/driver/"))
                || request.path.startsWith(QLatin1String("/api/location/"));
        }));
    }
    // The body of the latest request to `path`.
    [[nodiscard]] QByteArray lastBody(const char* path) const
    {
        const auto request = backend->lastRequestTo(QString::fromLatin1(path));
        return request ? request->body : QByteArray();
    }
    // A fault answering every matching request; the test clears it.
    static devbackend::Fault always(devbackend::Fault::Kind kind, const char* path, int status = 500, QByteArray body = {})
    {
        devbackend::Fault fault{kind, QString(), QString::fromLatin1(path), status, std::move(body)};
        fault.times = -1; // the transport's copy of a request too
        return fault;
    }

    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<DriverOrdersRepositoryImpl> orders =
        std::make_shared<DriverOrdersRepositoryImpl>(std::make_shared<DriverOrdersDataSourceImpl>(client));
    std::shared_ptr<DriverWalletRepositoryImpl> wallet =
        std::make_shared<DriverWalletRepositoryImpl>(std::make_shared<DriverWalletDataSourceImpl>(client));
    std::shared_ptr<FakeDeliverySession> session = std::make_shared<FakeDeliverySession>();
    std::shared_ptr<DeliveryRealtimeService> realtime = std::make_shared<DeliveryRealtimeService>();
    std::shared_ptr<RecordingFlash> flash = std::make_shared<RecordingFlash>();
    std::shared_ptr<OrdersDeliveryBloc> bloc;
};

} // namespace zarvo::test
