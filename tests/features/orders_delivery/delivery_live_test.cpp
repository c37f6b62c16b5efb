// End to end over the real realtime link: the driver's terminal joins its
// notification channel on the development back-end's broadcasting service;
// steps carried out on the back-end (not through the state holder) reach the
// state holder only as frames on that channel, and the entry moves between
// the lists, the counts follow and the landing card is read again.

#include "core/networking/realtime/realtime_fixture.h"

#include "core/networking/realtime/web_socket_manager.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"
#include "features/orders_delivery/data/driver_repositories_impl.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace delivery;
using namespace std::chrono_literals;
using devbackend::DriverDesk;

class DriverSession final : public DeliverySessionAccess {
public:
    SessionResettable* listener = nullptr;
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return {};
    }
    bool canDeliver() const override { return true; }
    bool isSettled() const override { return true; }
};

class DeliveryLiveTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        const QString token = backend->store().issueToken(DriverDesk::kDemoDriver, QStringLiteral("user"));
        HttpClientManager::instance().setUserToken(token);
        linkSession->userToken = token;
        linkSession->context = test::sessionOf(DeviceMode::personal);
        linkSession->context.userId = DriverDesk::kDemoDriver;
        linkSession->context.activeTenantUserId = DriverDesk::kDemoDriver;
        installSessionContextSource(linkSession);
    }
    void TearDown() override
    {
        if (bloc) {
            bloc->close();
        }
        link.reset();
        test::drainEvents();
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }

    [[nodiscard]] std::shared_ptr<OrdersDeliveryBloc> makeBloc()
    {
        DeliveryUseCases useCases = DeliveryUseCases::over(orders, wallet);
        return makeHolder<OrdersDeliveryBloc>(std::move(useCases), driverSession, realtime);
    }

    [[nodiscard]] static bool listsHold(const EntryListPtr& list, qint64 orderId)
    {
        return std::any_of(list->begin(), list->end(), [orderId](const Entry& entry) {
            const auto* order = asOrder(entry);
            return order && (*order)->id == orderId;
        });
    }
    [[nodiscard]] bool landingHolds(qint64 orderId)
    {
        const auto items = bloc->landingFeed().items().value();
        return std::any_of(items->begin(), items->end(), [orderId](const Entry& entry) {
            const auto* order = asOrder(entry);
            return order && (*order)->id == orderId;
        });
    }
    [[nodiscard]] int requestsTo(const char* path) const { return backend->countRequests(QString::fromLatin1(path)); }
    // The terminal on the driver's notification channel, as the app's link is.
    void joinDriverChannel()
    {
        RealtimeReceivers receivers;
        receivers.delivery = realtime;
        link = std::make_unique<WebSocketManager>(linkSession, client, WebSocketNotificationService(receivers));
        link->build();
        const QString channel = QStringLiteral("private-demo.notifications.%1").arg(DriverDesk::kDemoDriver);
        ASSERT_TRUE(test::waitUntil([&] { return link->joinedChannels().contains(channel); }))
            << QStringList(link->joinedChannels().values()).join(u',').toStdString();
    }

    test::VirtualClock clock;
    std::shared_ptr<test::FakeRealtimeSession> linkSession = std::make_shared<test::FakeRealtimeSession>();
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<DriverOrdersRepositoryImpl> orders =
        std::make_shared<DriverOrdersRepositoryImpl>(std::make_shared<DriverOrdersDataSourceImpl>(client));
    std::shared_ptr<DriverWalletRepositoryImpl> wallet =
        std::make_shared<DriverWalletRepositoryImpl>(std::make_shared<DriverWalletDataSourceImpl>(client));
    std::shared_ptr<DeliveryRealtimeService> realtime = std::make_shared<DeliveryRealtimeService>();
    std::shared_ptr<DriverSession> driverSession = std::make_shared<DriverSession>();
    std::unique_ptr<WebSocketManager> link;
    std::shared_ptr<OrdersDeliveryBloc> bloc;
};

TEST_F(DeliveryLiveTest, BackEndStepsReachTheHolderOverTheLinkAndTheEntryCountsAndLandingCardFollow)
{
    ASSERT_NO_FATAL_FAILURE(joinDriverChannel());

    realtime->retain(); // the delivery page is open
    bloc = makeBloc();
    driverSession->listener->onSessionReset(true);
    clock.advance(300ms); // the landing card's debounce
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().activeOrders.isLoaded() && !bloc->landingFeed().loading().value(); }));
    ASSERT_TRUE(listsHold(bloc->state().ordersWithAction, DriverDesk::kCodHome));
    EXPECT_TRUE(landingHolds(DriverDesk::kCodHome));
    const int completeBefore = bloc->state().statistics->countOf(bloc->state().statistics->allOrders, QStringLiteral("complete"));
    const int dashboardsBefore = requestsTo("/api/driver/active/orders");

    // The driver's steps on order 1001 go out without the holder (another
    // terminal of the same driver, say); only the link tells the holder.
    ASSERT_TRUE(test::waitFor(orders->scanOrder(QStringLiteral("order-1001"))).isSuccess());
    ASSERT_TRUE(test::waitUntil([&] {
        const OrderPtr held = bloc->state().heldOrder(DriverDesk::kCodHome);
        return held && statusEn(*held).value_or(QString()) == QLatin1String("picked up");
    }));
    ASSERT_TRUE(test::waitFor(orders->setOnTheWay(DriverDesk::kCodHome)).isSuccess());
    ASSERT_TRUE(test::waitFor(
                    orders->completeOrder({DriverDesk::kCodHome, QStringLiteral("cash"), QString::fromLatin1(DriverDesk::kCustomerOtp)}))
                    .isSuccess());
    ASSERT_TRUE(test::waitUntil([&] { return listsHold(bloc->state().ordersWithoutAction, DriverDesk::kCodHome); }));
    EXPECT_FALSE(listsHold(bloc->state().ordersWithAction, DriverDesk::kCodHome));
    EXPECT_EQ(statusEn(*bloc->state().heldOrder(DriverDesk::kCodHome)).value_or(QString()), QStringLiteral("complete"));
    EXPECT_EQ(bloc->state().statistics->countOf(bloc->state().statistics->allOrders, QStringLiteral("complete")),
              completeBefore + 1);
    EXPECT_EQ(requestsTo("/api/driver/active/orders"), dashboardsBefore); // merged, not reloaded

    // The landing card reads the dashboard again once the frames settle.
    clock.advance(300ms);
    ASSERT_TRUE(test::waitUntil([&] { return !bloc->landingFeed().loading().value(); }));
    EXPECT_EQ(requestsTo("/api/driver/active/orders"), dashboardsBefore + 1); // debounced: one read for three frames
    EXPECT_FALSE(landingHolds(DriverDesk::kCodHome));
}

TEST_F(DeliveryLiveTest, TheStoresMovesReachTheHolderAsFramesOrphansIncluded)
{
    ASSERT_NO_FATAL_FAILURE(joinDriverChannel());
    realtime->retain();
    bloc = makeBloc();
    driverSession->listener->onSessionReset(true);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().activeOrders.isLoaded(); }));
    ASSERT_TRUE(bloc->state().heldSub(1051));
    const int dashboards = requestsTo("/api/driver/active/orders");
    DriverDesk& desk = backend->driverDesk();

    // The store takes a section out of its order: an orphan frame.
    desk.detachSection(QStringLiteral("demo"), 1051);
    ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().heldSub(1051); }));
    EXPECT_TRUE(bloc->state().heldSub(1052));

    // The section's holder completes it elsewhere: the group moves it to the finished list.
    desk.completeSection(QStringLiteral("demo"), 1052);
    ASSERT_TRUE(test::waitUntil([&] {
        const SubOrderPtr sub = bloc->state().heldSub(1052);
        return sub && wireStatusOf(*sub) == OrderStatus::complete;
    }));

    // The store gives an order to another driver: it leaves this driver's lists.
    desk.reassignOrder(QStringLiteral("demo"), DriverDesk::kOnSiteWhole, DriverDesk::kSecondDriver);
    ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().heldOrder(DriverDesk::kOnSiteWhole); }));
    EXPECT_EQ(requestsTo("/api/driver/active/orders"), dashboards); // merged from the frames, not reloaded
}

} // namespace
} // namespace zarvo
