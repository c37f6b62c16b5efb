// The orders holder over HTTPS to the development back-end: what a tab's
// load asks for, paging by cursor per side, counts per tab, and the races a
// live list meets: two loads of one list, a page on its way while orders
// move or arrive, a list reset while its load is out, frames older than an
// operation's answer, and the re-read after the realtime link came back.

#include "orders_holder_fixture.h"

#include "core/networking/http_client_manager.h"
#include "support/backend/backend_fixture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::OrdersDesk;
using test::idsOf;
using test::listed;
using test::tabOf;
using test::waitUntil;

using test::moreOf;
using test::tabLoad;
constexpr qint64 kLocation = test::kOrdersLocation;
const QString kTenant = test::kOrdersTenant;

class OrdersHolderTest : public test::OrdersBackendTest {
protected:
    void TearDown() override
    {
        terminal.reset();
        OrdersBackendTest::TearDown();
    }

    OrdersBloc& bloc() { return *terminal->bloc; }
    const OrdersState& state() { return terminal->state(); }
    QString seen(const char* key, int back = 1)
    {
        const auto& all = desk().seen();
        const auto& query = all[all.size() - size_t(back)].query;
        const auto found = query.find(QString::fromLatin1(key));
        return found == query.end() ? QStringLiteral("<absent>") : found->second.front();
    }
    int listings() { return requestsTo("/api/location/orders"); }
    bool settle(const std::function<bool()>& done) { return waitUntil(done); }
    void load(OrdersEvents::LoadTab event)
    {
        const OrderDataset dataset = event.dataset.value_or(state().activeDataset);
        const QString tab = event.tab.value_or(state().scopeOf(dataset).activeTab);
        bloc().add(event);
        ASSERT_TRUE(settle([&] {
            const OrderPage* list = state().scopeOf(dataset).tabLists.find(tab);
            return list && (list->isLoaded() || list->isError());
        }));
    }
    // The newest frame the desk announced.
    void deliverLatest() { terminal->deliver(desk().frames().back()); }

    test::VirtualClock clock;
    std::unique_ptr<test::OrdersTerminal> terminal = std::make_unique<test::OrdersTerminal>(kLocation);
};

TEST_F(OrdersHolderTest, ATabLoadAsksForItsStatusesAndTheCountsFollowTheAnswer)
{
    desk().seed(kTenant, kLocation, 60, 12);
    load(tabLoad(OrderDataset::orders, QStringLiteral("pending")));
    // Without a configuration the fixed tab list decides the statuses.
    EXPECT_EQ(seen("status"), QStringLiteral(R"({"status":["pending","waiting for assignment","placed"]})"));
    EXPECT_EQ(seen("order_type"), QStringLiteral("order"));
    EXPECT_EQ(seen("per_page"), QStringLiteral("15"));
    EXPECT_EQ(seen("orders_cursor"), QStringLiteral("<absent>"));
    EXPECT_EQ(seen("sub_orders_cursor"), QStringLiteral("<absent>"));
    std::vector<qint64> pending;
    for (const qint64 id : desk().ids(kTenant, kLocation, QStringLiteral("order"))) {
        const QString status = QString::fromStdString((*desk().order(kTenant, kLocation, QStringLiteral("order"), id))["status"]);
        if (status == QLatin1String("pending") || status == QLatin1String("placed") ||
            status == QLatin1String("waiting for assignment")) {
            pending.push_back(id);
        }
    }
    pending.resize(std::min<size_t>(pending.size(), 15));
    ASSERT_GE(pending.size(), 10u);
    EXPECT_EQ(idsOf(tabOf(state().orders, "pending")), pending);
    // A tab with statuses takes no counts; the tab "all" does, for every set.
    EXPECT_TRUE(state().orders.counts.empty());
    load(tabLoad(OrderDataset::all, QStringLiteral("all")));
    EXPECT_EQ(countOf(state().all.counts, QStringLiteral("all")), 72);
    EXPECT_EQ(countOf(state().orders.counts, QStringLiteral("all")), 60);
    EXPECT_EQ(countOf(state().subOrders.counts, QStringLiteral("all")), 12);
    // "sub processing" is counted in "processing", with the processing orders.
    EXPECT_EQ(countOf(state().subOrders.counts, QStringLiteral("processing")), 4);

    StatusCounts counts{{QStringLiteral("pending"), 2}, {QStringLiteral("placed"), 1},
                        {QStringLiteral("processing"), 4}, {QStringLiteral("mystery"), 3}};
    const TabCounts tabs = *bloc().countsByTab(counts, OrderDataset::orders);
    const TabCounts expected{{QStringLiteral("all"), 10},      {QStringLiteral("pending"), 3},
                             {QStringLiteral("processing"), 4}, {QStringLiteral("ready"), 0},
                             {QStringLiteral("delivered"), 0}, {QStringLiteral("canceled"), 0}};
    EXPECT_EQ(tabs, expected);
}

TEST_F(OrdersHolderTest, LoadMorePagesOnlyTheSideThatHasMoreAndListsNoOrderTwice)
{
    desk().seed(kTenant, kLocation, 5, 40);
    load(tabLoad(OrderDataset::all, QStringLiteral("all")));
    const auto* first = dynamic_cast<const OrderPaginationEntity*>(tabOf(state().all, "all").meta().get());
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->ordersNext);
    ASSERT_TRUE(first->subOrdersNext);
    ASSERT_EQ(idsOf(tabOf(state().all, "all")).size(), 20u);
    const QString subOrdersNext = *first->subOrdersNext; // the first page's meta goes with its state

    bloc().add(moreOf(OrderDataset::all, QStringLiteral("all")));
    ASSERT_TRUE(settle([&] { return idsOf(tabOf(state().all, "all")).size() == 35u; }));
    EXPECT_EQ(seen("order_type"), QStringLiteral("sub_order"));
    EXPECT_EQ(seen("orders_cursor"), QStringLiteral("<absent>"));
    EXPECT_EQ(seen("sub_orders_cursor"), subOrdersNext);
    const auto* second = dynamic_cast<const OrderPaginationEntity*>(tabOf(state().all, "all").meta().get());
    EXPECT_FALSE(second->ordersNext);
    EXPECT_TRUE(second->subOrdersNext);

    // The next page the back-end sends repeats a listed order (changed since,
    // its frame missed) and carries a sub-order with that order's id: the
    // repeat stays listed once, in its place, as the newer copy; the sub-order stays.
    const OrderRef listedOrder = tabOf(state().all, "all").asLoaded()->items->front();
    ASSERT_EQ(listedOrder->type, OrderType::order);
    ASSERT_TRUE(listedOrder->updatedAt);
    Json repeat = Json::parse((*desk().order(kTenant, kLocation, QStringLiteral("order"), listedOrder->id)).dump());
    repeat["updated_at"] = listedOrder->updatedAt->addSecs(60).toString(Qt::ISODate).toStdString();
    Json twin = Json::parse((*desk().order(kTenant, kLocation, QStringLiteral("sub_order"), 1)).dump());
    twin["sub_order_id"] = listedOrder->id;
    Json page{{"status", "success"},
              {"order_info", {{"orders", Json::array({repeat})}, {"pagination", {{"orders_cursor", {{"total", 5}}}}}}},
              {"sub_order_info",
               {{"sub_orders", Json::array({twin})},
                {"pagination", {{"sub_orders_cursor", {{"total", 40}, {"next", "more"}}}}}}}};
    backend->addFault(Fault{Fault::Kind::status, QStringLiteral("GET"), QStringLiteral("/api/location/orders"), 200,
                            QByteArray::fromStdString(page.dump())});
    bloc().add(moreOf(OrderDataset::all, QStringLiteral("all")));
    ASSERT_TRUE(settle([&] { return idsOf(tabOf(state().all, "all")).size() == 36u; }));
    const auto& items = *tabOf(state().all, "all").asLoaded()->items;
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [&](const OrderRef& o) { return o->id == listedOrder->id && o->type == OrderType::order; }),
              1);
    EXPECT_EQ(items.front()->id, listedOrder->id);
    EXPECT_EQ(items.front()->updatedAt, listedOrder->updatedAt->addSecs(60));
    EXPECT_EQ(items.back()->type, OrderType::subOrder);
    EXPECT_EQ(items.back()->id, listedOrder->id);
}

TEST_F(OrdersHolderTest, TwoLoadsOfOneListRunOneAfterTheOtherAndALatePageLosesToARefresh)
{
    desk().seed(kTenant, kLocation, 40, 0);
    // One event names the list, one leaves it to the screen: the same list,
    // so the second waits for the first.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("GET"), QStringLiteral("/api/location/orders")});
    bloc().add(tabLoad());
    const OrdersEvents::LoadTab refresh = tabLoad(OrderDataset::all, QStringLiteral("all"), true);
    bloc().add(refresh);
    ASSERT_TRUE(settle([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    EXPECT_EQ(listings(), 1);
    backend->releaseHeld();
    ASSERT_TRUE(settle([&] { return listings() == 2 && tabOf(state().all, "all").isLoaded(); }));

    // A further page still on its way when the list is refreshed is dropped.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("GET"), QStringLiteral("/api/location/orders")});
    bloc().add(moreOf());
    ASSERT_TRUE(settle([&] { return backend->heldCount() == 1; }));
    bloc().add(refresh);
    ASSERT_TRUE(settle([&] { return listings() == 4 && tabOf(state().all, "all").isLoaded() &&
                                   !tabOf(state().all, "all").isLoadingMore(); }));
    const std::vector<qint64> refreshed = idsOf(tabOf(state().all, "all"));
    backend->releaseHeld();
    test::drainEvents();
    EXPECT_EQ(idsOf(tabOf(state().all, "all")), refreshed);
    EXPECT_EQ(refreshed.size(), 15u);
}

TEST_F(OrdersHolderTest, AQueryLoadWhoseSearchWasClearedMeanwhileIsDropped)
{
    desk().seed(kTenant, kLocation, 20, 0);
    load(tabLoad());
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("GET"), QStringLiteral("/api/location/orders")});
    bloc().add(OrdersEvents::SearchOrders{QStringLiteral("Sara")});
    ASSERT_TRUE(settle([&] { return backend->heldCount() == 1; }));
    bloc().add(OrdersEvents::SearchOrders{QString()});
    EXPECT_TRUE(state().all.queryList.isIdle());
    backend->releaseHeld();
    test::drainEvents();
    ASSERT_TRUE(settle([&] { return backend->heldCount() == 0; }));
    test::drainEvents();
    EXPECT_EQ(seen("search"), QStringLiteral("Sara")); // the answer was sent, and not taken
    EXPECT_TRUE(state().all.queryList.isIdle()) << state().all.queryList.toString().toStdString();
    EXPECT_EQ(listings(), 2); // the tab list came back without a request
}

TEST_F(OrdersHolderTest, APageOnItsWayKeepsTheMovesAndArrivalsThatCameMeanwhile)
{
    desk().seed(kTenant, kLocation, 30, 0);
    load(tabLoad(OrderDataset::orders, QStringLiteral("processing")));
    const std::vector<qint64> pendingIds = desk().ids(kTenant, kLocation, QStringLiteral("order"), QStringLiteral("pending"));
    ASSERT_FALSE(pendingIds.empty());
    const qint64 moving = pendingIds.front();

    // The pending page is made now, while the order is still pending, and
    // reaches the holder only after the order has moved and another arrived.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("GET"), QStringLiteral("/api/location/orders")});
    bloc().add(tabLoad(OrderDataset::orders, QStringLiteral("pending")));
    ASSERT_TRUE(settle([&] { return backend->heldCount() == 1; }));
    backend->releaseHeld(1);
    ASSERT_TRUE(test::waitFor(terminal->repository->setOrderProcessing(moving)).isSuccess());
    deliverLatest();
    const qint64 arrived = desk().placeOrder(kTenant, kLocation)["order_id"].get<qint64>();
    deliverLatest();
    ASSERT_TRUE(settle([&] { return listed(tabOf(state().orders, "processing"), moving); }));
    backend->releaseHeld();
    ASSERT_TRUE(settle([&] { return tabOf(state().orders, "pending").isLoaded(); }));

    const std::vector<qint64> pending = idsOf(tabOf(state().orders, "pending"));
    EXPECT_FALSE(listed(tabOf(state().orders, "pending"), moving));
    ASSERT_FALSE(pending.empty());
    EXPECT_EQ(pending.front(), arrived);
    EXPECT_EQ(std::count(pending.begin(), pending.end(), arrived), 1);
}

TEST_F(OrdersHolderTest, AfterTheLinkComesBackTheListOnScreenIsReadAgainAndShowsWhatArrivedWithoutAFrame)
{
    desk().seed(kTenant, kLocation, 8, 0);
    // The list on screen: the first dataset's first tab.
    load(tabLoad(state().activeDataset, state().scopeOf(state().activeDataset).activeTab));
    const OrderDataset dataset = state().activeDataset;
    const QString tab = state().scopeOf(dataset).activeTab;
    // Placed while the link was down: its frame never reached this terminal.
    const qint64 missed = desk().placeOrder(kTenant, kLocation)["order_id"].get<qint64>();
    const int before = listings();
    ASSERT_FALSE(listed(*state().scopeOf(dataset).tabLists.find(tab), missed));

    terminal->realtime->resync();
    ASSERT_TRUE(settle([&] { return listed(*state().scopeOf(dataset).tabLists.find(tab), missed); }));
    EXPECT_EQ(listings(), before + 1);
}

TEST_F(OrdersHolderTest, AFrameOlderThanAnOperationsAnswerChangesNothing)
{
    desk().seed(kTenant, kLocation, 20, 0);
    load(tabLoad(OrderDataset::orders, QStringLiteral("pending")));
    load(tabLoad(OrderDataset::orders, QStringLiteral("processing")));
    const qint64 id = idsOf(tabOf(state().orders, "pending")).front();
    OrdersDesk::Ordered before = *desk().order(kTenant, kLocation, QStringLiteral("order"), id);

    bloc().add(OrdersEvents::AcceptWholeOrder{id, QStringLiteral("pending")});
    ASSERT_TRUE(settle([&] { return state().all.action.asLoaded() != nullptr; }));
    ASSERT_TRUE(listed(tabOf(state().orders, "processing"), id));

    // The frame of an earlier change of the order arrives late.
    before["feature_type"] = "order-management";
    before["type"] = "flutter-order-updated";
    before["old_status"] = "placed";
    desk().announce(kTenant, kLocation, QStringLiteral("flutter-order-updated"), before);
    deliverLatest();
    test::drainEvents();
    test::drainEvents();
    EXPECT_FALSE(listed(tabOf(state().orders, "pending"), id));
    EXPECT_TRUE(listed(tabOf(state().orders, "processing"), id));
    EXPECT_EQ(tabOf(state().orders, "processing").asLoaded()->items->front()->status, QStringLiteral("processing"));
}

} // namespace
} // namespace zarvo
