// Two store terminals of one location, each with its own REST client, its
// own realtime link to the development back-end's broadcasting service and
// its own orders holder: paging "pending" yields the store's orders once
// each; a new order tops both lists, moves both totals and rings each
// terminal once; what one terminal does reaches the other as a frame, and
// the other's late repeat shows the back-end's refusal.

#include "orders_holder_fixture.h"

#include "core/networking/http_client_manager.h"
#include "core/networking/realtime/realtime_fixture.h"
#include "core/networking/realtime/web_socket_manager.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::OrdersDesk;
using test::idsOf;
using test::listed;
using test::tabOf;
using test::waitUntil;

constexpr qint64 kEndToEndLocation = test::kOrdersLocation;
const QString kEndToEndTenant = test::kOrdersTenant;

struct Terminal {
    std::shared_ptr<test::FakeRealtimeSession> session = std::make_shared<test::FakeRealtimeSession>();
    std::unique_ptr<test::OrdersTerminal> orders = std::make_unique<test::OrdersTerminal>(kEndToEndLocation);
    std::unique_ptr<WebSocketManager> link;

    const OrdersState& state() const { return orders->state(); }
    OrdersBloc& bloc() const { return *orders->bloc; }
};

class OrdersEndToEndTest : public test::OrdersBackendTest {
protected:
    void SetUp() override
    {
        OrdersBackendTest::SetUp();
        desk().seed(kEndToEndTenant, kEndToEndLocation, 70, 0);
        qint64 user = 7;
        for (Terminal* terminal : {&a, &b}) {
            terminal->session->context = test::sessionOf(DeviceMode::store);
            terminal->session->context.userId = user++;
            terminal->session->locationToken = backend->store().issueToken(*terminal->session->context.userId,
                                                                           QStringLiteral("location"));
            desk().grantLocation(*terminal->session->locationToken, kEndToEndLocation);
            RealtimeReceivers receivers;
            receivers.locationOrders = terminal->orders->realtime;
            terminal->link = std::make_unique<WebSocketManager>(terminal->session, terminal->orders->client,
                                                                WebSocketNotificationService(receivers));
            terminal->link->build();
            const QString channel = QStringLiteral("private-demo.notifications.%1").arg(*terminal->session->context.userId);
            ASSERT_TRUE(waitUntil([&] { return terminal->link->joinedChannels().contains(channel); }));
        }
    }
    void TearDown() override
    {
        for (Terminal* terminal : {&a, &b}) {
            terminal->orders.reset();
            terminal->link.reset();
        }
        test::drainEvents();
        OrdersBackendTest::TearDown();
    }

    static OrdersEvents::LoadTab pendingLoad() { return test::tabLoad(OrderDataset::orders, QStringLiteral("pending")); }
    static OrdersEvents::LoadMore pendingMore() { return test::moreOf(OrderDataset::orders, QStringLiteral("pending")); }
    std::vector<qint64> storedPending()
    {
        std::vector<qint64> ids;
        for (const qint64 id : desk().ids(kEndToEndTenant, kEndToEndLocation, QStringLiteral("order"))) {
            const std::string status = (*desk().order(kEndToEndTenant, kEndToEndLocation, QStringLiteral("order"), id))["status"];
            if (status == "pending" || status == "placed" || status == "waiting for assignment") {
                ids.push_back(id);
            }
        }
        return ids;
    }

    test::VirtualClock clock;
    Terminal a;
    Terminal b;
};

TEST_F(OrdersEndToEndTest, TwoTerminalsFollowOneLocationsOrders)
{
    // Each pages "pending" to its end: every stored order once, in order.
    for (Terminal* terminal : {&a, &b}) {
        terminal->bloc().add(pendingLoad());
        ASSERT_TRUE(waitUntil([&] { return tabOf(terminal->state().orders, "pending").isLoaded(); }));
        while (!tabOf(terminal->state().orders, "pending").hasReachedMax()) {
            const size_t before = idsOf(tabOf(terminal->state().orders, "pending")).size();
            terminal->bloc().add(pendingMore());
            ASSERT_TRUE(waitUntil([&] {
                const OrderPage& list = tabOf(terminal->state().orders, "pending");
                return !list.isLoadingMore() && idsOf(list).size() > before;
            }));
        }
        EXPECT_EQ(idsOf(tabOf(terminal->state().orders, "pending")), storedPending());
    }
    const qint64 total = *test::ordersTotalOf(tabOf(a.state().orders, "pending"));

    // A customer's new order tops both lists; each terminal rings once.
    const qint64 fresh = desk().placeOrder(kEndToEndTenant, kEndToEndLocation)["order_id"].get<qint64>();
    for (Terminal* terminal : {&a, &b}) {
        ASSERT_TRUE(waitUntil([&] { return idsOf(tabOf(terminal->state().orders, "pending")).front() == fresh; }));
        clock.advance(std::chrono::milliseconds(10)); // the player stops what it played, then plays
        EXPECT_EQ(test::ordersTotalOf(tabOf(terminal->state().orders, "pending")), total + 1);
        EXPECT_EQ(terminal->orders->chimes(), 1);
    }

    // A accepts it; B sees it leave "pending" through the link alone.
    const int listingsBefore = backend->countRequests(QStringLiteral("/api/location/orders"));
    a.bloc().add(OrdersEvents::AcceptWholeOrder{fresh, QStringLiteral("pending")});
    for (Terminal* terminal : {&a, &b}) {
        ASSERT_TRUE(waitUntil([&] { return !listed(tabOf(terminal->state().orders, "pending"), fresh); }));
        EXPECT_EQ(test::ordersTotalOf(tabOf(terminal->state().orders, "pending")), total);
    }
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/location/orders")), listingsBefore);

    // B's accept, raised from what it showed before, is refused by the back-end.
    b.bloc().add(OrdersEvents::AcceptWholeOrder{fresh, QStringLiteral("pending")});
    ASSERT_TRUE(waitUntil([&] { return b.state().all.action.asFailed() != nullptr; }));
    EXPECT_EQ(b.state().all.action.asFailed()->failure.text().en, QStringLiteral("The order is already Processing."));
    EXPECT_EQ(b.state().all.action.orderId(), fresh);
    const auto& accepted = desk().accepted();
    EXPECT_EQ(std::count_if(accepted.begin(), accepted.end(), [&](const auto& one) { return one.id == fresh; }), 1);
    clock.advance(std::chrono::milliseconds(10));
    EXPECT_EQ(a.orders->chimes(), 1);
    EXPECT_EQ(b.orders->chimes(), 1);
}

} // namespace
} // namespace zarvo
