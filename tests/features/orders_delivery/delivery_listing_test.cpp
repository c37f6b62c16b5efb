// The delivery list's rules and the wallet's pages: the unified rows, the
// status tab and the filter sheet, the search, the tab and the sheet's
// statuses excluding each other, the selection after a reload, and wallet
// pages numbered so that only the load started last lands, with a later
// page adding only the transactions not already shown.

#include "delivery_holder_fixture.h"
#include "delivery_json.h"

#include "features/orders_delivery/application/delivery_lists.h"
#include "features/orders_delivery/data/delivery_wire.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace delivery;
using namespace delivery::DeliveryEvents;
using test::dashboardJson;
using test::groupJson;
using test::orderJson;
using test::subOrderJson;

// "o7" for an order, "R-5[5,6]" for a group and its sub-orders.
QString rowsOf(const EntryList& rows)
{
    QStringList out;
    for (const Entry& entry : rows) {
        if (const auto* order = asOrder(entry)) {
            out << QStringLiteral("o%1").arg((*order)->id);
        } else if (const auto* group = std::get_if<SubGroupPtr>(&entry)) {
            QStringList ids;
            for (const SubOrderPtr& sub : (*group)->orders) {
                ids << QString::number(sub->id);
            }
            out << (*group)->referenceNumber + u'[' + ids.join(u',') + u']';
        }
    }
    return out.join(u' ');
}

EntryList entries(const Json& withAction, const Json& withoutAction = Json::array())
{
    const Dashboard d = decodeDashboard(dashboardJson(withAction, withoutAction)).dashboard;
    return unify(d.allOrdersWithAction, d.allOrdersWithoutAction);
}

Dashboard listingDashboardOf(const Json& withAction, const Json& withoutAction = Json::array())
{
    return decodeDashboard(dashboardJson(withAction, withoutAction)).dashboard;
}

TEST(DeliveryListing, UnifyKeepsTheWithActionRowsFirstAndMergesGroupsOfOneReference)
{
    const Dashboard d = listingDashboardOf(
        Json::array({orderJson(1, "R-1"), groupJson("R-5", Json::array({subOrderJson(5, "R-5", 50)}))}),
        Json::array({orderJson(1, "R-1", "complete"), orderJson(3, "R-3", "complete"),
                     groupJson("R-5", Json::array({subOrderJson(5, "R-5", 50, "complete"), subOrderJson(6, "R-5", 50, "complete"),
                                                   subOrderJson(6, "R-5", 50, "complete")})),
                     groupJson("R-9", Json::array({subOrderJson(9, "R-9", 90, "complete")}))}));
    EXPECT_EQ(rowsOf(unify(d.allOrdersWithAction, d.allOrdersWithoutAction)), QStringLiteral("o1 R-5[5,6] o3 R-9[9]"));
    EXPECT_EQ(countRows(unify(d.allOrdersWithAction, d.allOrdersWithoutAction)), 5); // a group counts its sub-orders
}

TEST(DeliveryListing, TheTabAndTheFilterSheetPickTheRows)
{
    Json prepaid = orderJson(2, "R-2", "on the way", "2026-12-18T10:00:00Z", "Credit Card");
    const Json withAction = Json::array({orderJson(1, "R-1", "processing"), prepaid,
                                         groupJson("G", Json::array({subOrderJson(5, "G", 50, "processing"),
                                                                     subOrderJson(6, "G", 50, "on the way")}))});
    const Dashboard d = listingDashboardOf(withAction);
    struct Case {
        const char* what;
        std::optional<QString> tab;
        OrderFilters filters;
        const char* rows;
    };
    const auto with = [](auto apply) {
        OrderFilters filters;
        apply(filters);
        return filters;
    };
    const std::vector<Case> cases{
        {"the all tab", QStringLiteral("all"), {}, "o1 o2 G[5,6]"},
        {"a status tab narrows groups too", QStringLiteral("on the way"), {}, "o2 G[6]"},
        {"orders only", std::nullopt, with([](OrderFilters& f) { f.kinds = {OrderKind::order}; }), "o1 o2"},
        {"sub-orders only", std::nullopt, with([](OrderFilters& f) { f.kinds = {OrderKind::sub}; }), "G[5,6]"},
        {"cash on delivery hides groups", std::nullopt, with([](OrderFilters& f) { f.payments = {OrderPaymentFilter::cod}; }),
         "o1"},
        {"prepaid", std::nullopt, with([](OrderFilters& f) { f.payments = {OrderPaymentFilter::prepaid}; }), "o2"},
        {"sheet statuses", std::nullopt, with([](OrderFilters& f) { f.statuses = {QStringLiteral("processing")}; }), "o1 G[5]"},
        {"a destination no row has", std::nullopt, with([](OrderFilters& f) { f.locations = {QStringLiteral("Riyadh|Olaya")}; }),
         ""},
        {"the rows' destination", std::nullopt, with([](OrderFilters& f) { f.locations = {QStringLiteral("Riyadh|Malqa")}; }),
         "o1 o2 G[5,6]"},
        {"the pick-up location", std::nullopt,
         with([](OrderFilters& f) { f.responsibleLocations = {QStringLiteral("1")}; }), "o1 o2 G[5,6]"},
        {"another pick-up location", std::nullopt,
         with([](OrderFilters& f) { f.responsibleLocations = {QStringLiteral("2")}; }), ""},
        {"a shipping method leaves sub-orders", std::nullopt,
         with([](OrderFilters& f) { f.shippingMethods = {QStringLiteral("storePickup")}; }), "G[5,6]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowsOf(visibleRows(d.allOrdersWithAction, d.allOrdersWithoutAction, c.tab, c.filters)),
                  QString::fromLatin1(c.rows))
            << c.what;
    }
}

TEST(DeliveryListing, SearchTakesOrdersWholeAndNarrowsGroupsToMatchingSubOrders)
{
    Json sami = orderJson(2, "R-2");
    sami["customer"]["name"] = "Sami";
    const EntryList rows = entries(Json::array({orderJson(1, "R-1"), sami,
                                                groupJson("R-5", Json::array({subOrderJson(5, "R-5", 50),
                                                                              subOrderJson(16, "R-5", 50)})),
                                                orderJson(7, "R-1")}));
    const std::vector<std::pair<const char*, const char*>> cases{
        {"huda", "o1"}, // o1 and o7 share a reference: the first only
        {"sami", "o2"},
        {"r-5", "R-5[5,16]"}, // a group's reference takes it whole
        {"6", "R-5[16]"},     // else only the sub-orders whose id holds it
        {"r-", "o1 o2 R-5[5,16]"},
        {"zzz", ""},
    };
    for (const auto& [query, expected] : cases) {
        EXPECT_EQ(rowsOf(searchWithin(rows, QString::fromLatin1(query))), QString::fromLatin1(expected)) << query;
    }
}

// The holder over the back-end, its dashboard answered as each test lists it.
class DeliveryHolderListTest : public test::DeliveryHolderTest {
protected:
    void SetUp() override
    {
        DeliveryHolderTest::SetUp();
        listNext(Json::array({orderJson(7, "R-7", "processing"), orderJson(8, "R-8", "on the way"),
                              groupJson("R-5", Json::array({subOrderJson(5, "R-5", 50)}))}));
        ASSERT_NO_FATAL_FAILURE(startHolder());
    }
    // The back-end's next dashboard lists these rows.
    void listNext(const Json& withAction)
    {
        backend->addFault(devbackend::Fault{devbackend::Fault::Kind::status, QStringLiteral("GET"),
                                            QStringLiteral("/api/driver/active/orders"), 200,
                                            QByteArray::fromStdString(dashboardJson(withAction).dump())});
    }
    [[nodiscard]] const OrdersDeliveryState& state() const { return bloc->state(); }
};

Json tab(const char* en) { return Json{{"en", en}, {"ar", "حالة"}, {"type", "with_action"}}; }

TEST_F(DeliveryHolderListTest, TheTabAndTheSheetsStatusesExcludeEachOther)
{
    bloc->add(FilteredStatus{tab("on the way"), false});
    EXPECT_EQ(rowsOf(state().activeOrders.rows()), QStringLiteral("o8"));

    OrderFilters byStatus;
    byStatus.statuses = {QStringLiteral("processing")};
    bloc->add(ApplyFilters{byStatus});
    EXPECT_EQ(state().filteredStatus, initStatusFilter()); // the sheet's statuses put the tab back to all
    EXPECT_EQ(rowsOf(state().activeOrders.rows()), QStringLiteral("o7"));

    bloc->add(FilteredStatus{tab("on the way"), false});
    EXPECT_TRUE(state().filters.statuses.empty()); // a tab of its own clears them
    EXPECT_EQ(rowsOf(state().activeOrders.rows()), QStringLiteral("o8"));

    OrderFilters byKind;
    byKind.kinds = {OrderKind::order};
    bloc->add(ApplyFilters{byKind});
    EXPECT_EQ(state().filteredStatus, tab("on the way")); // other filters keep the tab
    bloc->add(FilteredStatus{tab("on the way"), false});
    EXPECT_EQ(state().filters, byKind); // the same tab again keeps the sheet
}

TEST_F(DeliveryHolderListTest, AReloadKeepsTheSelectionOnItsFreshCopyOrNamesItGone)
{
    bloc->add(SelectOrder{state().heldSub(5)});
    listNext(Json::array({orderJson(8, "R-8"), groupJson("R-5", Json::array({subOrderJson(5, "R-5", 50, "on the way")}))}));
    bloc->add(ListActiveOrders{});
    ASSERT_TRUE(test::transfersSettled());
    ASSERT_TRUE(state().selectedOrder.has_value());
    EXPECT_EQ(statusEnOf(*state().selectedOrder), QStringLiteral("on the way")); // the fresh copy
    EXPECT_FALSE(state().removedOrder.has_value());

    listNext(Json::array({orderJson(8, "R-8")}));
    bloc->add(ListActiveOrders{});
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_FALSE(state().selectedOrder.has_value());
    EXPECT_EQ(state().orderSelect.kind, OrdersListState::Kind::initial);
    EXPECT_EQ(state().removedOrder, (EntryKey{5, true}));
}

// A wallet page as the back-end sends it; `next` a page of the tenant's own origin.
QByteArray walletPage(std::vector<int> ids, const char* next, const char* cash = "12.30")
{
    Json rows = Json::array();
    for (int id : ids) {
        rows.push_back(Json{{"facilitated_by", "Collector"}, {"type", "credit"}, {"transaction_id", id}, {"account_type", "cash"},
                            {"order_id", nullptr}, {"date", "2026-12-18"}, {"amount", "10.00"}});
    }
    return QByteArray::fromStdString(Json{{"balance", "12.30"},
                                          {"cash", cash},
                                          {"credit", 0.57},
                                          {"transactions", rows},
                                          {"pagination", {{"total", 9}, {"per_page", 3}, {"current_page", 1},
                                                          {"next_page_url", next ? Json(next) : Json(nullptr)}}}}
                                         .dump());
}

QString transactionIds(const OrdersDeliveryState& state)
{
    QStringList ids;
    for (const Transaction& t : state.wallet.transactions.itemsOrEmpty()) {
        ids << QString::number(t.transactionId);
    }
    return ids.join(u',');
}

TEST_F(DeliveryHolderListTest, OnlyTheWalletLoadStartedLastLandsAndALaterPageAddsOnlyWhatIsNew)
{
    using devbackend::Fault;
    const char* page2 = "https://demo.zarvodesk.sa/api/driver/wallet?page=2";
    // The back-end's answer to one page of the wallet: the first (no page
    // asked) or a later one; `held` keeps it until the test releases it.
    const auto answerPage = [&](bool later, QByteArray body, bool held = false) {
        Fault fault{held ? Fault::Kind::hold : Fault::Kind::status, QStringLiteral("GET"), QStringLiteral("/api/driver/wallet"),
                    200, std::move(body)};
        fault.query = later ? QStringLiteral("page=2") : QString();
        backend->addFault(fault);
    };
    const auto settled = [] { return test::transfersSettled(); };
    answerPage(false, walletPage({1, 2, 3}, page2));
    bloc->add(LoadWallet{});
    ASSERT_TRUE(settled());
    EXPECT_EQ(transactionIds(state()), QStringLiteral("1,2,3"));
    EXPECT_EQ(state().wallet.cash, Halalas(1230)); // converted once, in halalas
    EXPECT_EQ(state().wallet.credit, Halalas(57));

    // A later page overlapping the first: known rows once, repeats within the
    // new page kept.
    answerPage(true, walletPage({3, 4, 4}, page2), true);
    bloc->add(LoadMoreWallet{});
    EXPECT_TRUE(state().wallet.transactions.isLoadingMore());
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    EXPECT_EQ(backend->lastRequestTo(QStringLiteral("/api/driver/wallet"))->query, QStringLiteral("page=2"));
    backend->releaseHeld();
    ASSERT_TRUE(settled());
    EXPECT_EQ(transactionIds(state()), QStringLiteral("1,2,3,4,4"));

    // A first-page load started while a later page is out: the later page's
    // answer comes back after it and is dropped.
    answerPage(true, walletPage({9}, nullptr), true);
    answerPage(false, walletPage({1, 2, 3}, page2, "20.00"));
    bloc->add(LoadMoreWallet{});
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    bloc->add(LoadWallet{});
    ASSERT_TRUE(test::waitUntil([&] { return state().wallet.cash == Halalas(2000); }));
    backend->releaseHeld();
    ASSERT_TRUE(settled());
    EXPECT_EQ(transactionIds(state()), QStringLiteral("1,2,3"));
    EXPECT_EQ(state().wallet.cash, Halalas(2000));
    EXPECT_TRUE(state().wallet.transactions.canLoadMore());

    // A page of only known rows still moves the link on.
    answerPage(true, walletPage({2, 3}, nullptr));
    bloc->add(LoadMoreWallet{});
    ASSERT_TRUE(settled());
    EXPECT_EQ(transactionIds(state()), QStringLiteral("1,2,3"));
    EXPECT_FALSE(state().wallet.transactions.canLoadMore());
}

} // namespace
} // namespace zarvo
