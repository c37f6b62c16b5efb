// The order history over this till's database and the back-end's search on
// HTTPS: a query finds this till's orders by number and the location's by
// phone, goes to the back-end as one search value whatever it holds, a blank
// one sends nothing, a cleared query drops the answer still on its way, an
// order both sides hold is one row, an order's details show its own lines,
// and the header offers a return while the till has a session.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/view/pos_order_details_page.h"
#include "features/point_of_sale/view/pos_order_history_page.h"
#include "online_till.h"
#include "sale_fixture.h"

#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/table/app_data_grid_model.h"

#include <QTableView>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
using devbackend::Fault;

// Runs the order history and order details pages over a local database and a development back-end,
// and checks how the two sources are merged. Tests put local orders in with storeOrder and the
// back-end's with putServer, then open the page and read its rows, its table or the locations it
// pushed. The search service is wrapped so that started and answered searches are counted apart,
// which lets a test tell a search never sent from one still under way. Local matches show at once
// and the back-end's arrive later, so checks on the latter wait first.
constexpr qint64 kLocation = OnlineTill::kLocation;

// Builds an order in the back-end's JSON form. Amounts come both as text ("20.00") and as numbers
// (20 and 23), and the customer's name is the same for each order, so a search can tell two orders
// apart only by id, reference or phone.
Json serverOrder(qint64 id, const QString& reference, const QString& phone)
{
    return Json{{"id", id},
                {"status", "completed"},
                {"payment_method", "cash"},
                {"reference_number", reference.toStdString()},
                {"sub_total", "20.00"},
                {"taxable_amount", 20},
                {"total_price", 23},
                {"created_at", "2026-03-10T12:00:00+03:00"},
                {"customer", {{"id", 4}, {"full_name", "Sara"}, {"phone_number", phone.toStdString()}}},
                {"items", Json::array()}};
}

class TillHistoryTest : public SaleTest {
protected:
    // Fills the services before a page exists, because open() hands them to the page. A test that
    // needs other services has to change them before it calls open().
    TillHistoryTest()
    {
        services.orders = OrderStreams::of(createOrder);
        services.searchOrders = [this](QString query) {
            // Counted as soon as the page asks for a search, before a request goes out, so an
            // unchanged count proves that the page did not even try.
            ++searchesStarted;
            return counted(online.remote.search(std::move(query)), searchesAnswered);
        };
        services.navigation.push = [this](const QString& location) { pushed << location; };
    }
    // A search still held by the back-end may answer after this fixture is
    // gone: what it counts then lives in its own frame, not the fixture's.
    static QCoro::Task<std::vector<PosServerOrder>> counted(QCoro::Task<std::vector<PosServerOrder>> search,
                                                            std::shared_ptr<int> answered)
    {
        std::vector<PosServerOrder> found = co_await std::move(search);
        // Reached only when the search returns normally. One that ends in an exception is not
        // counted as answered.
        ++*answered;
        co_return found;
    }
    ~TillHistoryTest() override
    {
        // The page uses order streams made from createOrder, so it has to go first. Left to the
        // members' own destruction it would outlive createOrder, since members are destroyed after
        // this body has run.
        page.reset();
        createOrder.reset();
    }

    // Stores an order made id seconds after the clock's present time, so a higher id is a newer
    // order. Order 1300 is 95 seconds newer than 1205 and is listed above it. The uuid is built
    // from the reference, so each order needs a reference of its own.
    qint64 storeOrder(qint64 id, const QString& reference, const QString& status = QStringLiteral("completed"))
    {
        OrdersCompanion row = OrdersCompanion::insert(QStringLiteral("uuid-") + reference, status);
        row.id = id;
        row.referenceNumber = reference;
        row.totalPrice = 11.5;
        row.createdAt = clock.now().addSecs(id);
        return waitFor(db().insert(row));
    }
    void putServer(qint64 id, const QString& reference, const QString& phone = QStringLiteral("0511111111"))
    {
        online.backend->locationOrders().putOrder(QStringLiteral("demo"), kLocation, serverOrder(id, reference, phone));
    }
    PosOrderHistoryPage* open()
    {
        // Builds the page from the services as they are now. An earlier page is destroyed only
        // after the new one has been constructed.
        page = std::make_unique<PosOrderHistoryPage>(services);
        drainEvents();
        return page.get();
    }
    // The row titles, top first.
    [[nodiscard]] QStringList titles() const
    {
        QStringList out;
        for (const PosHistoryRow& row : page->rows()) {
            out << page->rowTitle(row);
        }
        return out;
    }
    [[nodiscard]] qsizetype searches() const
    {
        // Counts over the whole list of recorded requests, which grows through the test, so
        // callers compare with a count taken before. It looks for the raw text "search=" in the
        // query string.
        qsizetype n = 0;
        for (const auto& request : online.backend->requests()) {
            n += request.query.contains(QStringLiteral("search=")) ? 1 : 0;
        }
        return n;
    }

    OnlineTill online;
    TillServices services;
    QStringList pushed;
    int searchesStarted = 0;
    std::shared_ptr<int> searchesAnswered = std::make_shared<int>(0);
    std::unique_ptr<PosOrderHistoryPage> page;
};

TEST_F(TillHistoryTest, AQueryFindsThisTillsOrderByNumberAndTheLocationsByPhoneOnce)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    storeOrder(1300, QStringLiteral("R-1300"));
    // A draft kept in the same table under a negative id. It must not show up among the orders.
    storeOrder(-4, QStringLiteral("draft-4"), QStringLiteral("draft"));
    putServer(88, QStringLiteral("R-88"), QStringLiteral("0551234567"));
    // Has the same id and reference as the local order, and its default phone 0511111111 contains
    // 05, so the back-end finds it too. Without merging, the query below would give three rows
    // instead of two.
    putServer(1205, QStringLiteral("R-1205")); // this till's own sale, as the back-end holds it
    putServer(91, QStringLiteral("R-91"), QStringLiteral("0111111111"));
    open();
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 2; }));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("#1300"), QStringLiteral("#1205")})) << "no draft among the orders";

    // Of the local references only R-1205 contains 05. On the back-end it is in the phone of R-88
    // (0551234567) but not in that of R-91 (0111111111), so R-91 must stay out.
    page->search(QStringLiteral("05"));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("#1205")}) << "this till's match shows before the back-end answers";
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 2; }));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("#1205"), QStringLiteral("#88")}));
    // The order held by both sides is kept as the local row, not replaced by the back-end's copy.
    EXPECT_FALSE(page->rows()[0].fromServer);
    EXPECT_TRUE(page->rows()[1].fromServer);
    EXPECT_EQ(page->searchNote(), QString());
    // The back-end's cards come under their own heading, and only they.
    EXPECT_EQ(page->headingAbove(0), QString());
    EXPECT_EQ(page->headingAbove(1), QStringLiteral("Older or on other tills"));
    // The row rectangles compared below need a laid-out view, so the page gets a size and is shown
    // first.
    page->resize(800, 900);
    page->show();
    drainEvents();
    const QAbstractItemModel* cards = page->list()->model();
    ASSERT_EQ(cards->rowCount(), 2);
    EXPECT_GT(page->list()->visualRect(cards->index(1, 0)).height(), page->list()->visualRect(cards->index(0, 0)).height())
        << "room for the heading over the first of the back-end's cards";
    page->search(QString());
    // Row 1 exists again at this point, as the local order 1205, so the empty heading is not that
    // of a missing row.
    EXPECT_EQ(page->headingAbove(1), QString()) << "no heading without a query";
}

TEST_F(TillHistoryTest, WhatTheCashierTypesReachesTheBackEndAsOneSearchValueAndBlanksSendNothing)
{
    open();
    struct Row {
        const char* name;
        QString typed;
    };
    // The first text would change the request if it were not escaped: its ampersand would start a
    // second order_source filter with the value web, and its hash sign would cut the query off.
    const Row rows[] = {
        {"parameter syntax", QStringLiteral("x&filters[order_source][]=web#%")},
        {"Arabic", QStringLiteral("قهوة عربية")},
        {"a plus and a slash", QStringLiteral("a+b/c")},
    };
    for (const Row& row : rows) {
        // Taken anew for each text, so that the wait ends on this text's request and not on an
        // earlier one.
        const qsizetype before = searches();
        page->search(row.typed);
        ASSERT_TRUE(waitUntil([&] { return searches() == before + 1; })) << row.name;
        // Values are gathered in lists and not in single strings, so a parameter sent twice shows
        // up as a second element and fails the comparison.
        QStringList search;
        QStringList source;
        for (const auto& [key, value] : QUrlQuery(online.backend->requests().back().query).queryItems(QUrl::FullyDecoded)) {
            if (key == QLatin1String("search")) {
                search << value;
            } else if (key == QLatin1String("filters[order_source][]")) {
                source << value;
            }
        }
        EXPECT_EQ(search, QStringList{row.typed}) << row.name;
        EXPECT_EQ(source, QStringList{QStringLiteral("pos")}) << row.name;
        // Clears the query, so the next text starts from a page without one.
        page->search(QString());
    }
    // Compares started searches and not requests, so a blank query fails the test even if its
    // request would have gone out later.
    const int before = searchesStarted;
    for (const QString& blank : {QStringLiteral("   "), QString(), QStringLiteral("\t")}) {
        page->search(blank);
    }
    drainEvents();
    EXPECT_EQ(searchesStarted, before);
}

TEST_F(TillHistoryTest, AnAnswerForAQueryClearedMeanwhileIsDropped)
{
    storeOrder(1300, QStringLiteral("R-1300"));
    putServer(88, QStringLiteral("R-88"), QStringLiteral("0551234567"));
    Fault hold;
    hold.kind = Fault::Kind::hold;
    // Holds back only the request for 055, until releaseHeld is called.
    hold.query = QStringLiteral("search=055");
    online.backend->addFault(hold);
    open();
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 1; }));
    page->search(QStringLiteral("055"));
    // The request must have reached the back-end before the query is cleared. Otherwise the test
    // could pass without an answer ever being on its way.
    ASSERT_TRUE(waitUntil([this] { return online.backend->heldCount() == 1; }));
    // R-1300 does not contain 055, so the list is empty while the back-end's answer is held.
    EXPECT_TRUE(page->rows().empty());
    page->search(QString());
    EXPECT_EQ(titles(), QStringList{QStringLiteral("#1300")});
    const int started = searchesStarted;
    online.backend->releaseHeld();
    // Waits until the late answer has come back to the client, and then lets the page handle its
    // events. Checking sooner would prove nothing, as the list is also right while the answer is
    // still travelling.
    ASSERT_TRUE(waitUntil([this] { return *searchesAnswered == 1; }));
    drainEvents();
    EXPECT_EQ(titles(), QStringList{QStringLiteral("#1300")}) << "the held answer for 055 is not merged";
    EXPECT_EQ(searchesStarted, started) << "clearing the query sends no search";
}

TEST_F(TillHistoryTest, AFailedServerSearchSaysSoAndKeepsThisTillsMatches)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    Fault down;
    down.kind = Fault::Kind::status;
    down.status = 503;
    down.times = -1;
    // Only the search for 12 fails; requests with another query are not touched by this fault.
    down.query = QStringLiteral("search=12");
    online.backend->addFault(down);
    open();
    page->search(QStringLiteral("12"));
    // Waits for a note of some kind and leaves its wording open. The local match is checked after
    // the failure, so an error that emptied the list would be caught.
    ASSERT_TRUE(waitUntil([this] { return !page->searchNote().isEmpty(); }));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("#1205")});
}

TEST_F(TillHistoryTest, ARowOpensItsOwnDetailsWithItsOwnLines)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    putServer(88, QStringLiteral("R-88"), QStringLiteral("0551234567"));
    open();
    // Both references contain R-, so the list holds the local order in row 0 and the back-end's in
    // row 1.
    page->search(QStringLiteral("R-"));
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 2; }));
    page->openRow(0);
    page->openRow(1);
    ASSERT_EQ(pushed.size(), 2);
    // The parameter's name says which side holds the order: id for the local database, server for
    // the back-end. The details page reads it back below to know where to load from.
    EXPECT_TRUE(pushed[0].endsWith(QStringLiteral("?id=1205")));
    EXPECT_TRUE(pushed[1].endsWith(QStringLiteral("?server=88")));
    struct Row {
        QString location;
        qint64 id;
    };
    // The third location has an id that is not a number. The 0 beside it marks that no order is
    // expected, so the page must say it is missing at once, with no wait for a load.
    for (const Row& row : {Row{pushed[0], 1205}, Row{pushed[1], 88}, Row{QStringLiteral("/x?id=nope"), 0}}) {
        PosOrderDetailsPage details(services, PosOrderDetailsPage::Which::fromLocation(row.location));
        if (row.id == 0) {
            EXPECT_TRUE(details.isMissing());
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return details.order().has_value(); })) << row.location.toStdString();
        EXPECT_EQ(details.order()->id, row.id);
        EXPECT_FALSE(details.emailButton()->isEnabled());
        EXPECT_FALSE(details.whatsAppButton()->isEnabled());
        EXPECT_EQ(details.returnButton(), nullptr) << "no return without an e-invoice and an open session";
    }
}

// From the wide width the cards give way to the table; a sale made while it
// shows is one row inserted, the rest kept (no reset), and a row opens its
// order's details.
TEST_F(TillHistoryTest, AWideWindowShowsTheTableWhereANewSaleIsOneRowInserted)
{
    // These two orders are there before the page opens, so they come with the first load and not
    // as inserted rows.
    storeOrder(1205, QStringLiteral("R-1205"));
    storeOrder(1300, QStringLiteral("R-1300"));
    open();
    page->resize(800, 600);
    page->show();
    // The list shows once this till's orders are read.
    ASSERT_TRUE(waitUntil([this] { return page->list()->isVisible(); }));
    EXPECT_FALSE(page->showsTable());
    EXPECT_FALSE(page->table()->isVisible());

    // The same page is widened from 800 to 1200 while it is open, so the change of layout has to
    // happen on resize and not only at construction.
    page->resize(1200, 700);
    drainEvents();
    ASSERT_TRUE(page->showsTable());
    EXPECT_FALSE(page->list()->isVisible());
    ASSERT_TRUE(waitUntil([this] { return page->table()->shownRowCount() == 2; }));
    const AppGridRow first = page->table()->shownRows().at(0);
    EXPECT_EQ(first.value(QStringLiteral("orderId")).toString(), QStringLiteral("#1300"));
    // storeOrder sets no customer, so the cell shows the placeholder.
    EXPECT_EQ(first.value(QStringLiteral("customer")).toString(), QStringLiteral("--"));
    EXPECT_EQ(first.value(QStringLiteral("_statusKey")).toString(), QStringLiteral("completed"));
    // The row keeps the raw total and the column turns it into text, so 11.5 is shown with two
    // decimals and the currency.
    EXPECT_EQ(page->table()->model()->columns().at(5).textOf(first.value(QStringLiteral("total")), first),
              QStringLiteral("11.50 SAR"));

    // The counters are connected only after the first two rows are in, so they see just what the
    // new sale does to the model.
    int resets = 0;
    int inserted = 0;
    QObject::connect(page->table()->model(), &QAbstractItemModel::modelReset, page.get(), [&] { ++resets; });
    // Both ends of the range are inside it: an insert from 0 to 0 is one row, hence the plus one.
    // Adding up rows and not signals also catches one signal that brings in several.
    QObject::connect(page->table()->model(), &QAbstractItemModel::rowsInserted, page.get(),
                     [&](const QModelIndex&, int from, int to) { inserted += to - from + 1; });
    storeOrder(1400, QStringLiteral("R-1400"));
    ASSERT_TRUE(waitUntil([this] { return page->table()->shownRowCount() == 3; }));
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(page->table()->shownRows().at(0).value(QStringLiteral("orderId")).toString(), QStringLiteral("#1400"));

    // The search narrows the table as it does the cards.
    page->search(QStringLiteral("1205"));
    ASSERT_TRUE(waitUntil([this] { return page->table()->shownRowCount() == 1; }));
    const AppGridRow match = page->table()->shownRows().at(0);
    EXPECT_EQ(match.value(QStringLiteral("orderId")).toString(), QStringLiteral("#1205"));
    QTableView* view = page->table()->view();
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    // visualRect gives coordinates of the viewport, so the click goes to the viewport and not to
    // the view around it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    drainEvents();
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_TRUE(pushed[0].endsWith(QStringLiteral("?id=1205")));
}

TEST_F(TillHistoryTest, TheHeaderOffersAReturnOnlyWhileTheTillHasASession)
{
    // Hides the fixture's open() in this test, which is why the page is opened through this->
    // below.
    bool open = false;
    std::function<void()> gateChanged;
    services.gate.hasSession = [&open] { return open; };
    // Keeps the page's callback, so the test can announce a change of session itself. Nothing
    // happens when the flag alone is changed.
    services.gate.watch = [&gateChanged](QObject*, std::function<void()> onChange) { gateChanged = std::move(onChange); };
    std::vector<std::optional<QString>> opened;
    services.showReturn = [&opened](QWidget*, std::optional<QString> orderNumber) { opened.push_back(orderNumber); };
    const auto buttons = [this] { return page->findChildren<KitTapTarget*>(QStringLiteral("returnSaleButton")); };
    // The icon of a narrow window and the labelled button of a wide one.
    for (const bool session : {false, true}) {
        open = session;
        if (!page) {
            this->open();
        } else {
            ASSERT_TRUE(gateChanged);
            gateChanged();
            drainEvents();
        }
        // Both buttons exist in both passes; the session decides only whether they are enabled.
        ASSERT_EQ(buttons().size(), 2) << session;
        for (KitTapTarget* button : buttons()) {
            EXPECT_EQ(button->isEnabled(), session);
            EXPECT_EQ(button->accessibleName(), QStringLiteral("Return a sale"));
            // Activated in the disabled pass as well, where it must do nothing.
            button->activate();
        }
    }
    // Two entries come from two buttons in the one pass with a session. Each is empty because a
    // return started from the header names no order.
    EXPECT_EQ(opened, (std::vector<std::optional<QString>>{std::nullopt, std::nullopt}));
}

} // namespace
} // namespace zarvo
