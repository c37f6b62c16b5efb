// The delivery state holder's life on the virtual clock: a notification's
// look-up waits for this session's orders (joining a load under way, never
// taking an earlier session's), answers `unavailable` after 15 seconds while
// the load still fills the list, and a connection coming back or a return
// from the background reloads the orders once. Realtime messages become
// events of the holder and refresh the landing card.

#include "delivery_fakes.h"
#include "delivery_json.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include "core/error/rest_client_exception.h"
#include "features/orders_delivery/data/delivery_wire.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace delivery;
using namespace delivery::DeliveryEvents;
using namespace std::chrono_literals;
using test::dashboardJson;
using test::groupJson;
using test::orderJson;
using test::StartedTask;
using test::subOrderJson;

// Order 7 and sub-order 5 (in a group) are the driver's; sub-order 9 is a
// section of on-site order 30, sub-order 11 one of home-delivery order 40.
Dashboard driversWork()
{
    Json onSite = orderJson(30, "R-30", "on the way");
    onSite["shipping_method"] = "On Site Delivery";
    onSite["sub_orders"] = Json::array({subOrderJson(9, "R-30", 30, "on the way")});
    Json home = orderJson(40, "R-40", "processing");
    home["sub_orders"] = Json::array({subOrderJson(11, "R-40", 40)});
    return decodeDashboard(dashboardJson(Json::array({orderJson(7, "R-7"), groupJson("R-5", Json::array({subOrderJson(5, "R-5", 50)})),
                                                      onSite}),
                                         Json::array({home})))
        .dashboard;
}

Dashboard onlyOrder(int id) { return decodeDashboard(dashboardJson(Json::array({orderJson(id, "R")}))).dashboard; }

class DeliveryLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        realtime->retain();
        bloc = makeHolder<OrdersDeliveryBloc>(test::useCasesOver(repos), session, realtime,
                                              DeliveryPlatform{connectivity, lifecycle});
        ASSERT_NE(session->listener, nullptr);
    }
    void TearDown() override
    {
        if (!bloc->isClosed()) {
            bloc->close();
        }
        repos->abandonAll();
        // Waits on signals resume a turn later: let them end.
        test::drainEvents();
    }

    [[nodiscard]] int dashboards() const { return repos->count(QStringLiteral("dashboard")); }
    void signIn()
    {
        session->listener->onSessionReset(true);
        clock.advance(300ms); // the landing card's debounce
    }

    test::VirtualClock clock;
    std::shared_ptr<test::FakeDriverRepositories> repos = std::make_shared<test::FakeDriverRepositories>();
    std::shared_ptr<test::FakeDeliverySession> session = std::make_shared<test::FakeDeliverySession>();
    std::shared_ptr<DeliveryRealtimeService> realtime = std::make_shared<DeliveryRealtimeService>();
    std::shared_ptr<Connectivity> connectivity = std::make_shared<Connectivity>();
    std::shared_ptr<AppLifecycle> lifecycle = std::make_shared<AppLifecycle>();
    std::shared_ptr<OrdersDeliveryBloc> bloc;
};

TEST_F(DeliveryLifecycleTest, BeforeAnySessionTheLookUpsAnswerUnavailableAtOnceAndNothingLoads)
{
    StartedTask<HeldOrderLookUp> order(bloc->lookUpHeldOrder(7));
    StartedTask<HeldSubLookUp> sub(bloc->lookUpHeldSub(5));
    ASSERT_TRUE(order.done());
    ASSERT_TRUE(sub.done());
    EXPECT_EQ(order.take().status, HeldOrderStatus::unavailable);
    EXPECT_EQ(sub.take().status, HeldSubStatus::unavailable);
    bloc->ensureOrdersLoaded();
    bloc->ensureWalletLoaded();
    EXPECT_TRUE(repos->calls.empty()) << repos->names().join(u',').toStdString();
}

TEST_F(DeliveryLifecycleTest, ALookUpJoinsTheLoadUnderWayAndEachLaterOneWaitsForAFreshLoad)
{
    signIn();
    ASSERT_EQ(dashboards(), 1); // the landing card shares the list's request
    StartedTask<HeldOrderLookUp> joined(bloc->lookUpHeldOrder(7));
    EXPECT_FALSE(joined.done());
    EXPECT_EQ(dashboards(), 1);
    repos->answer(QStringLiteral("dashboard"), driversWork());
    ASSERT_TRUE(joined.done());
    EXPECT_EQ(joined.take().status, HeldOrderStatus::held);

    struct Case {
        const char* what;
        std::function<QCoro::Task<int>()> lookUp;
        int expected;
    };
    OrdersDeliveryBloc* holder = bloc.get();
    const auto order = [holder](qint64 id) -> QCoro::Task<int> { co_return int((co_await holder->lookUpHeldOrder(id)).status); };
    const auto sub = [holder](qint64 id) -> QCoro::Task<int> { co_return int((co_await holder->lookUpHeldSub(id)).status); };
    const std::vector<Case> cases{
        {"an order of the lists", [&] { return order(7); }, int(HeldOrderStatus::held)},
        {"an order no longer there", [&] { return order(99); }, int(HeldOrderStatus::gone)},
        {"a sub-order is not an order", [&] { return order(5); }, int(HeldOrderStatus::gone)},
        {"a sub-order of a group", [&] { return sub(5); }, int(HeldSubStatus::held)},
        {"a section of an on-site order", [&] { return sub(9); }, int(HeldSubStatus::onSite)},
        {"a section of another order only", [&] { return sub(11); }, int(HeldSubStatus::gone)},
        {"a sub-order no longer there", [&] { return sub(404); }, int(HeldSubStatus::gone)},
    };
    for (const Case& c : cases) {
        const int before = dashboards();
        StartedTask<int> lookUp(c.lookUp());
        EXPECT_FALSE(lookUp.done()) << c.what; // it waits for a load of its own
        ASSERT_EQ(dashboards(), before + 1) << c.what;
        repos->answer(QStringLiteral("dashboard"), driversWork());
        ASSERT_TRUE(lookUp.done()) << c.what;
        EXPECT_EQ(lookUp.take(), c.expected) << c.what;
    }
}

TEST_F(DeliveryLifecycleTest, ALoadOutlastingFifteenSecondsMakesTheLookUpUnavailableYetStillFillsTheList)
{
    signIn();
    StartedTask<HeldSubLookUp> lookUp(bloc->lookUpHeldSub(5));
    clock.advance(14'999ms);
    EXPECT_FALSE(lookUp.done());
    clock.advance(1ms);
    ASSERT_TRUE(lookUp.done());
    EXPECT_EQ(lookUp.take().status, HeldSubStatus::unavailable);

    repos->answer(QStringLiteral("dashboard"), driversWork());
    ASSERT_TRUE(bloc->state().activeOrders.isLoaded());
    EXPECT_TRUE(bloc->state().heldSub(5));
    EXPECT_EQ(clock.pendingTimers(), 0); // no wait left behind
}

TEST_F(DeliveryLifecycleTest, AFailedLoadOrAClosedHolderAnswersUnavailable)
{
    signIn();
    StartedTask<HeldOrderLookUp> failed(bloc->lookUpHeldOrder(7));
    repos->fail<Dashboard>(QStringLiteral("dashboard"), test::connectionLost());
    ASSERT_TRUE(failed.done());
    EXPECT_EQ(failed.take().status, HeldOrderStatus::unavailable);

    StartedTask<HeldOrderLookUp> closing(bloc->lookUpHeldOrder(7));
    ASSERT_FALSE(closing.done());
    bloc->close();
    ASSERT_TRUE(closing.done());
    EXPECT_EQ(closing.take().status, HeldOrderStatus::unavailable);
}

TEST_F(DeliveryLifecycleTest, ASessionResetMidLoadDropsTheOldResultAndTheLookUpWaitsForTheNewSession)
{
    signIn();
    StartedTask<HeldOrderLookUp> lookUp(bloc->lookUpHeldOrder(8));
    session->listener->onSessionReset(true); // another tenant, say
    ASSERT_EQ(dashboards(), 2);

    repos->answer(QStringLiteral("dashboard"), onlyOrder(7)); // the earlier session's answer
    EXPECT_FALSE(lookUp.done());
    EXPECT_FALSE(bloc->state().heldOrder(7));
    EXPECT_FALSE(bloc->state().activeOrders.isLoaded());

    repos->answer(QStringLiteral("dashboard"), onlyOrder(8));
    ASSERT_TRUE(lookUp.done());
    const HeldOrderLookUp found = lookUp.take();
    EXPECT_EQ(found.status, HeldOrderStatus::held);
    ASSERT_TRUE(found.order);
    EXPECT_EQ(found.order->id, 8);
    EXPECT_FALSE(bloc->state().heldOrder(7));
}

TEST_F(DeliveryLifecycleTest, AConnectionComingBackReloadsOnceWithTheListPutBack)
{
    Q_EMIT connectivity->changed(true); // the first report never reloads
    signIn();
    repos->answer(QStringLiteral("dashboard"), driversWork());
    EXPECT_EQ(dashboards(), 1);
    Q_EMIT connectivity->changed(true);
    EXPECT_EQ(dashboards(), 1);

    bool putBack = false;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [&] {
        putBack = putBack || bloc->state().activeOrders.kind == OrdersListState::Kind::initial;
    });
    Q_EMIT connectivity->changed(false);
    EXPECT_EQ(dashboards(), 1);
    Q_EMIT connectivity->changed(true);
    Q_EMIT connectivity->changed(true);
    EXPECT_EQ(dashboards(), 2);
    EXPECT_TRUE(putBack);
    EXPECT_EQ(bloc->state().activeOrders.kind, OrdersListState::Kind::loading);
    repos->answer(QStringLiteral("dashboard"), onlyOrder(8));
    EXPECT_TRUE(bloc->state().heldOrder(8));

    // A failed wallet history is read again with the orders.
    bloc->add(LoadWallet{});
    repos->fail<Wallet>(QStringLiteral("wallet:first"), test::connectionLost());
    ASSERT_TRUE(bloc->state().wallet.transactions.isError());
    Q_EMIT connectivity->changed(false);
    Q_EMIT connectivity->changed(true);
    EXPECT_EQ(dashboards(), 3);
    EXPECT_EQ(repos->count(QStringLiteral("wallet:first")), 2);

    // Offline and back while the session may not load: nothing.
    session->settled = false;
    Q_EMIT connectivity->changed(false);
    Q_EMIT connectivity->changed(true);
    EXPECT_EQ(dashboards(), 3);
}

TEST_F(DeliveryLifecycleTest, AReturnFromTheBackgroundReloadsUnlessALoadRunsAndKeepsTheVisibleList)
{
    signIn();
    Q_EMIT lifecycle->paused();
    Q_EMIT lifecycle->resumed();
    EXPECT_EQ(dashboards(), 1); // the sign-in's load is still under way
    repos->answer(QStringLiteral("dashboard"), driversWork());

    Q_EMIT lifecycle->resumed(); // never paused since: nothing
    EXPECT_EQ(dashboards(), 1);
    Q_EMIT lifecycle->paused();
    Q_EMIT lifecycle->resumed();
    EXPECT_EQ(dashboards(), 2);
    EXPECT_TRUE(bloc->state().activeOrders.isLoaded()); // no initialize: the rows stay while it reloads
    repos->answer(QStringLiteral("dashboard"), driversWork());

    bloc->close();
    Q_EMIT lifecycle->paused();
    Q_EMIT lifecycle->resumed();
    Q_EMIT connectivity->changed(false);
    Q_EMIT connectivity->changed(true);
    EXPECT_EQ(dashboards(), 2); // a closed holder no longer listens
}

Json frameOf(const char* key, const Json& entry, const char* type)
{
    return Json{{"data", Json{{key, entry}, {"type", type}}.dump()}};
}

// A landing card's own read that fails shows nothing new, and the log says
// what the transport said, once.
TEST_F(DeliveryLifecycleTest, AFailedLandingCardReadIsLoggedOnceWithItsCause)
{
    signIn();
    repos->answer(QStringLiteral("dashboard"), onlyOrder(7));
    test::drainEvents();
    ASSERT_EQ(dashboards(), 1);
    test::LogCapture log;
    bloc->refreshLandingOrders();
    clock.advance(300ms);
    ASSERT_EQ(dashboards(), 2);
    repos->fail<Dashboard>(QStringLiteral("dashboard"),
                           Failure::fromException(std::make_exception_ptr(ConnectionException(
                               BilingualText{QStringLiteral("Offline"), QStringLiteral("غير متصل")}, std::nullopt,
                               QStringLiteral("driver's network unreachable")))));
    test::drainEvents();
    EXPECT_EQ(log.count(QStringLiteral("The delivery landing card failed (network): ")), 1);
    EXPECT_EQ(log.count(QStringLiteral("driver's network unreachable")), 1);
}

TEST_F(DeliveryLifecycleTest, RealtimeMessagesBecomeEventsOfTheHolderAndRefreshTheLandingCard)
{
    signIn();
    Json withAction = Json::array();
    for (int id = 1; id <= 6; ++id) {
        withAction.push_back(orderJson(id, "R-" + std::to_string(id)));
    }
    withAction.push_back(groupJson("R-E", Json::array())); // an empty group is not counted
    withAction.push_back(groupJson("R-5", Json::array({subOrderJson(5, "R-5", 50)})));
    repos->answer(QStringLiteral("dashboard"), decodeDashboard(dashboardJson(withAction)).dashboard);
    test::drainEvents(); // the landing card's wait for the list resumes on the event loop
    ASSERT_EQ(dashboards(), 1); // the landing card took the list's answer
    EXPECT_EQ(bloc->landingFeed().items().value()->size(), 5u);
    EXPECT_TRUE(bloc->landingFeed().meta().value().hasMore);
    EXPECT_EQ(bloc->landingFeed().meta().value().total, 7);

    // An order frame's list comes from the state's statuses, not the frame.
    realtime->ingestOrder(frameOf("order", orderJson(9, "R-9", "complete", "2026-12-18T11:00:00Z"), "order-driver-created"));
    const auto holds = [](const EntryListPtr& list, qint64 id) {
        return std::any_of(list->begin(), list->end(), [id](const Entry& e) {
            const auto* order = std::get_if<OrderPtr>(&e);
            return order && (*order)->id == id;
        });
    };
    EXPECT_TRUE(holds(bloc->state().ordersWithoutAction, 9));
    EXPECT_FALSE(holds(bloc->state().ordersWithAction, 9));

    // An orphaned sub-order the lists hold leaves them; an unknown one changes nothing.
    const Json orphan{{"order_reference_number", nullptr}, {"order_id", nullptr}};
    Json orphan5 = orphan;
    orphan5["id"] = 5;
    Json orphan404 = orphan;
    orphan404["id"] = "404";
    const OrdersDeliveryState before = bloc->state();
    realtime->ingestSubOrder(frameOf("sub_order", orphan404, "suborder-driver-updated"));
    EXPECT_EQ(bloc->state().ordersWithAction, before.ordersWithAction);
    realtime->ingestSubOrder(frameOf("sub_order", orphan5, "suborder-driver-updated"));
    EXPECT_FALSE(bloc->state().heldSub(5));

    // Three messages, one landing read once the debounce has passed.
    EXPECT_EQ(dashboards(), 1);
    clock.advance(300ms);
    EXPECT_EQ(dashboards(), 2);
    repos->answer(QStringLiteral("dashboard"), decodeDashboard(dashboardJson(Json::array({orderJson(1, "R-1")}))).dashboard);
    EXPECT_EQ(bloc->landingFeed().items().value()->size(), 1u);
    EXPECT_FALSE(bloc->landingFeed().meta().value().hasMore);

    // Signed out: a message is still merged but reads nothing.
    session->listener->onSessionReset(false);
    EXPECT_TRUE(bloc->landingFeed().items().value()->empty());
    realtime->ingestOrder(frameOf("order", orderJson(10, "R-10", "processing", "2026-12-18T11:00:00Z"), "order-driver-created"));
    clock.advance(300ms);
    EXPECT_EQ(dashboards(), 2);
}

} // namespace
} // namespace zarvo
