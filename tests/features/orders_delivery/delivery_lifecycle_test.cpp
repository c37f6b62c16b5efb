// The delivery state holder's life on the virtual clock: a notification's
// look-up waits for this session's orders (joining a load under way, never
// taking an earlier session's), answers `unavailable` after 15 seconds while
// the load still fills the list, and a connection coming back or a return
// from the background reloads the orders once. Realtime messages become
// events of the holder and refresh the landing card.

#include "delivery_holder_fixture.h"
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
Json driversWork()
{
    Json onSite = orderJson(30, "R-30", "on the way");
    onSite["shipping_method"] = "On Site Delivery";
    onSite["sub_orders"] = Json::array({subOrderJson(9, "R-30", 30, "on the way")});
    Json home = orderJson(40, "R-40", "processing");
    home["sub_orders"] = Json::array({subOrderJson(11, "R-40", 40)});
    return dashboardJson(Json::array({orderJson(7, "R-7"), groupJson("R-5", Json::array({subOrderJson(5, "R-5", 50)})), onSite}),
                         Json::array({home}));
}

Json onlyOrder(int id) { return dashboardJson(Json::array({orderJson(id, "R")})); }

class DeliveryLifecycleTest : public test::DeliveryHolderTest {
protected:
    void SetUp() override
    {
        DeliveryHolderTest::SetUp();
        realtime->retain();
        ASSERT_NO_FATAL_FAILURE(makeBloc(DeliveryPlatform{connectivity, lifecycle}));
    }

    void signIn()
    {
        session->listener->onSessionReset(true);
        clock.advance(300ms); // the landing card's debounce
    }
    // The back-end's next dashboard: `body`, at once or when the test releases it.
    void answerDashboard(const Json& body, bool held = false)
    {
        using devbackend::Fault;
        backend->addFault(Fault{held ? Fault::Kind::hold : Fault::Kind::status, QStringLiteral("GET"), QString::fromLatin1(kDashboard),
                                200, QByteArray::fromStdString(body.dump())});
    }
    // Dashboard requests the client has under way.
    [[nodiscard]] static int dashboardsUnderWay()
    {
        const auto replies = HttpClientManager::instance().client().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
        return int(std::count_if(replies.begin(), replies.end(), [](const QNetworkReply* reply) {
            return reply->isRunning() && reply->url().path() == QLatin1String(kDashboard);
        }));
    }
    // `total` dashboard requests reached the back-end, and it holds the last.
    [[nodiscard]] bool holdsDashboard(int total) const
    {
        return test::waitUntil([&] { return dashboards() == total && backend->heldCount() == 1; });
    }
    template <class T>
    [[nodiscard]] static bool ends(const StartedTask<T>& task)
    {
        return test::waitUntil([&] { return task.done(); });
    }

    static constexpr const char* kDashboard = "/api/driver/active/orders";
    test::VirtualClock clock;
    std::shared_ptr<Connectivity> connectivity = std::make_shared<Connectivity>();
    std::shared_ptr<AppLifecycle> lifecycle = std::make_shared<AppLifecycle>();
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
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(driverRequests(), 0);
}

TEST_F(DeliveryLifecycleTest, ALookUpJoinsTheLoadUnderWayAndEachLaterOneWaitsForAFreshLoad)
{
    answerDashboard(driversWork(), true);
    signIn();
    ASSERT_TRUE(holdsDashboard(1)); // the landing card shares the list's request
    StartedTask<HeldOrderLookUp> joined(bloc->lookUpHeldOrder(7));
    EXPECT_FALSE(joined.done());
    EXPECT_EQ(dashboardsUnderWay(), 1);
    backend->releaseHeld();
    ASSERT_TRUE(ends(joined));
    EXPECT_EQ(joined.take().status, HeldOrderStatus::held);
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 1);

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
        answerDashboard(driversWork(), true);
        StartedTask<int> lookUp(c.lookUp());
        EXPECT_FALSE(lookUp.done()) << c.what; // it waits for a load of its own
        ASSERT_TRUE(holdsDashboard(before + 1)) << c.what;
        backend->releaseHeld();
        ASSERT_TRUE(ends(lookUp)) << c.what;
        EXPECT_EQ(lookUp.take(), c.expected) << c.what;
        ASSERT_TRUE(test::transfersSettled()) << c.what;
    }
}

TEST_F(DeliveryLifecycleTest, ALoadOutlastingFifteenSecondsMakesTheLookUpUnavailableYetStillFillsTheList)
{
    answerDashboard(driversWork(), true);
    signIn();
    ASSERT_TRUE(holdsDashboard(1));
    StartedTask<HeldSubLookUp> lookUp(bloc->lookUpHeldSub(5));
    clock.advance(14'999ms);
    EXPECT_FALSE(lookUp.done());
    clock.advance(1ms);
    ASSERT_TRUE(lookUp.done());
    EXPECT_EQ(lookUp.take().status, HeldSubStatus::unavailable);

    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().activeOrders.isLoaded(); }));
    EXPECT_TRUE(bloc->state().heldSub(5));
}

TEST_F(DeliveryLifecycleTest, AFailedLoadOrAClosedHolderAnswersUnavailable)
{
    backend->addFault(always(devbackend::Fault::Kind::drop, kDashboard));
    signIn();
    StartedTask<HeldOrderLookUp> failed(bloc->lookUpHeldOrder(7));
    ASSERT_TRUE(ends(failed));
    EXPECT_EQ(failed.take().status, HeldOrderStatus::unavailable);
    EXPECT_TRUE(bloc->state().activeOrders.isError());
    backend->clearFaults();
    ASSERT_TRUE(test::transfersSettled());

    answerDashboard(driversWork(), true);
    StartedTask<HeldOrderLookUp> closing(bloc->lookUpHeldOrder(7));
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    ASSERT_FALSE(closing.done());
    bloc->close();
    ASSERT_TRUE(ends(closing));
    EXPECT_EQ(closing.take().status, HeldOrderStatus::unavailable);
}

TEST_F(DeliveryLifecycleTest, ASessionResetMidLoadDropsTheOldResultAndTheLookUpWaitsForTheNewSession)
{
    answerDashboard(onlyOrder(7), true); // the earlier session's answer
    signIn();
    ASSERT_TRUE(holdsDashboard(1));
    StartedTask<HeldOrderLookUp> lookUp(bloc->lookUpHeldOrder(8));
    answerDashboard(onlyOrder(8), true);
    session->listener->onSessionReset(true); // another tenant, say
    ASSERT_TRUE(test::waitUntil([&] { return dashboards() == 2; }));

    // The earlier session's answer comes first (unless the reset gave its request up).
    backend->releaseOldestHeld();
    ASSERT_TRUE(test::waitUntil([&] { return dashboardsUnderWay() == 1; }));
    test::drainEvents();
    EXPECT_FALSE(lookUp.done());
    EXPECT_FALSE(bloc->state().heldOrder(7));
    EXPECT_FALSE(bloc->state().activeOrders.isLoaded());

    backend->releaseHeld();
    ASSERT_TRUE(ends(lookUp));
    const HeldOrderLookUp found = lookUp.take();
    EXPECT_EQ(found.status, HeldOrderStatus::held);
    ASSERT_TRUE(found.order);
    EXPECT_EQ(found.order->id, 8);
    EXPECT_FALSE(bloc->state().heldOrder(7));
}

TEST_F(DeliveryLifecycleTest, AConnectionComingBackReloadsOnceWithTheListPutBack)
{
    Q_EMIT connectivity->changed(true); // the first report never reloads
    answerDashboard(driversWork());
    signIn();
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 1);
    Q_EMIT connectivity->changed(true);
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 1);

    bool putBack = false;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [&] {
        putBack = putBack || bloc->state().activeOrders.kind == OrdersListState::Kind::initial;
    });
    Q_EMIT connectivity->changed(false);
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 1);
    answerDashboard(onlyOrder(8), true);
    Q_EMIT connectivity->changed(true);
    Q_EMIT connectivity->changed(true);
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    EXPECT_EQ(dashboardsUnderWay(), 1);
    EXPECT_TRUE(putBack);
    EXPECT_EQ(bloc->state().activeOrders.kind, OrdersListState::Kind::loading);
    backend->releaseHeld();
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 2);
    EXPECT_TRUE(bloc->state().heldOrder(8));

    // A failed wallet history is read again with the orders.
    backend->addFault(always(devbackend::Fault::Kind::drop, "/api/driver/wallet"));
    bloc->add(LoadWallet{});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transactions.isError(); }));
    backend->clearFaults();
    ASSERT_TRUE(test::transfersSettled());
    const int walletReads = sent("/api/driver/wallet");
    Q_EMIT connectivity->changed(false);
    Q_EMIT connectivity->changed(true);
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 3);
    EXPECT_EQ(sent("/api/driver/wallet"), walletReads + 1);

    // Offline and back while the session may not load: nothing.
    session->settled = false;
    Q_EMIT connectivity->changed(false);
    Q_EMIT connectivity->changed(true);
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 3);
}

TEST_F(DeliveryLifecycleTest, AReturnFromTheBackgroundReloadsUnlessALoadRunsAndKeepsTheVisibleList)
{
    answerDashboard(driversWork(), true);
    signIn();
    ASSERT_TRUE(holdsDashboard(1));
    Q_EMIT lifecycle->paused();
    Q_EMIT lifecycle->resumed();
    EXPECT_EQ(dashboardsUnderWay(), 1); // the sign-in's load is still under way
    backend->releaseHeld();
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 1);

    Q_EMIT lifecycle->resumed(); // never paused since: nothing
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 1);
    answerDashboard(driversWork(), true);
    Q_EMIT lifecycle->paused();
    Q_EMIT lifecycle->resumed();
    ASSERT_TRUE(holdsDashboard(2));
    EXPECT_TRUE(bloc->state().activeOrders.isLoaded()); // no initialize: the rows stay while it reloads
    backend->releaseHeld();
    ASSERT_TRUE(test::transfersSettled());

    bloc->close();
    Q_EMIT lifecycle->paused();
    Q_EMIT lifecycle->resumed();
    Q_EMIT connectivity->changed(false);
    Q_EMIT connectivity->changed(true);
    ASSERT_TRUE(test::transfersSettled());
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
    answerDashboard(onlyOrder(7));
    signIn();
    ASSERT_TRUE(test::transfersSettled());
    test::drainEvents();
    ASSERT_EQ(dashboards(), 1);
    test::LogCapture log;
    backend->addFault(always(devbackend::Fault::Kind::drop, kDashboard));
    bloc->refreshLandingOrders();
    clock.advance(300ms);
    ASSERT_TRUE(test::waitUntil([&] { return dashboards() >= 2; }));
    ASSERT_TRUE(test::transfersSettled());
    test::drainEvents();
    EXPECT_EQ(log.count(QStringLiteral("The delivery landing card failed (network): ")), 1);
    EXPECT_EQ(log.count(QStringLiteral("connectionError: Connection closed")), 1);
}

TEST_F(DeliveryLifecycleTest, RealtimeMessagesBecomeEventsOfTheHolderAndRefreshTheLandingCard)
{
    Json withAction = Json::array();
    for (int id = 1; id <= 6; ++id) {
        withAction.push_back(orderJson(id, "R-" + std::to_string(id)));
    }
    withAction.push_back(groupJson("R-E", Json::array())); // an empty group is not counted
    withAction.push_back(groupJson("R-5", Json::array({subOrderJson(5, "R-5", 50)})));
    answerDashboard(dashboardJson(withAction));
    signIn();
    ASSERT_TRUE(test::transfersSettled());
    test::drainEvents(); // the landing card's wait for the list resumes on the event loop
    ASSERT_EQ(dashboards(), 1); // the landing card took the list's answer
    EXPECT_EQ(bloc->landingFeed().items().value()->size(), 5u);
    EXPECT_TRUE(bloc->landingFeed().meta().value().hasMore);
    EXPECT_EQ(bloc->landingFeed().meta().value().total, 7);

    // An order frame's list comes from the state's statuses, not the frame.
    realtime->ingestOrder(frameOf("order", orderJson(9, "R-9", "complete", "2026-12-18T11:00:00Z"), "order-driver-created"));
    const auto holds = [](const EntryListPtr& list, qint64 id) {
        return std::any_of(list->begin(), list->end(), [id](const Entry& e) {
            const auto* order = asOrder(e);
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
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 1);
    answerDashboard(dashboardJson(Json::array({orderJson(1, "R-1")})));
    clock.advance(300ms);
    ASSERT_TRUE(test::waitUntil([&] { return dashboards() == 2; }));
    ASSERT_TRUE(test::transfersSettled());
    test::drainEvents();
    EXPECT_EQ(dashboards(), 2);
    EXPECT_EQ(bloc->landingFeed().items().value()->size(), 1u);
    EXPECT_FALSE(bloc->landingFeed().meta().value().hasMore);

    // Signed out: a message is still merged but reads nothing.
    session->listener->onSessionReset(false);
    EXPECT_TRUE(bloc->landingFeed().items().value()->empty());
    realtime->ingestOrder(frameOf("order", orderJson(10, "R-10", "processing", "2026-12-18T11:00:00Z"), "order-driver-created"));
    clock.advance(300ms);
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(dashboards(), 2);
}

} // namespace
} // namespace zarvo
