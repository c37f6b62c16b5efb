// The order history over this till's database and the back-end's search on
// HTTPS: a query finds this till's orders by number and the location's by
// phone, goes to the back-end as one search value whatever it holds, a blank
// one sends nothing, a cleared query drops the answer still on its way, an
// order both sides hold is one row, an order's details show its own lines,
// and the header offers a return while the till has a session. A wide window
// offers the cards or the table under four filters, and an order chosen there
// shows its details in a pane at the window's end.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/watch_listen.h"
#include "features/till/view/pos_order_details_page.h"
#include "features/till/view/pos_order_history_page.h"
#include "online_till.h"
#include "sale_fixture.h"
#include "support/painted_text.h"
#include "ui/widgets/kit_fixture.h"

#include "app_setup/material_context.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_filter_strip.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/footer/footer_controls.h"
#include "ui/widgets/app_page_view.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/table/app_data_column.h"
#include "ui/widgets/table/app_detail_items_table.h"

#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/table/app_data_grid_model.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_count_badge.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/common/text_helpers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
using devbackend::Fault;

// Taken from OnlineTill, so that putServer() files its orders under the very location that till is
// set up with. The back-end keeps orders by tenant and location, and an order filed under another
// number would not come back from a search.
constexpr qint64 kHistoryLocation = OnlineTill::kLocation;

// Builds one paid order in the back-end's JSON shape. The money fields mix strings ("20.00") with
// plain numbers (20 and 23) on purpose of shape, so whatever reads them has to take both. The
// figures agree with each other: 20 before tax and 23 with it, which is the "23.00" a card is
// later expected to show. The lines are empty; a test that needs some replaces "items" before
// putting the order.
Json historyServerOrder(qint64 id, const QString& reference, const QString& phone)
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

// A card's bands, as the list paints it at `rect`: 14 inside the card, the
// header (a 40 high tile beside two lines) at the top, the body's 26 high
// line at the bottom. A card is 104 high and stands 10 above the next,
// under the heading its row may carry.
struct CardBands {
    // The three rectangles are in the viewport's logical pixels, the same coordinates visualRect()
    // gives, so they can be compared directly with runs recorded by a device of the viewport's
    // size.
    QRectF inner;
    QRectF header;
    QRectF body;
    // Everything is measured up from the row's bottom, because a heading makes the row taller at
    // its top and leaves the card where it was relative to the bottom. For a row at 0,0 of 1200 by
    // 114 the card runs from 0.5 to 103.5, the inner box from 14.5 to 89.5, the header from 14.5
    // to 54.5 and the body from 63.5 to 89.5. With 30 more of heading each of these moves down by
    // 30.
    explicit CardBands(const QRect& rect)
    {
        const QRectF row(rect);
        const QRectF card(row.left() + 0.5, row.bottom() - 10.5 - 103, row.width() - 1, 103);
        inner = card.adjusted(14, 14, -14, -14);
        header = QRectF(inner.left(), inner.top(), inner.width(), 40);
        body = QRectF(inner.left(), inner.bottom() - 26, inner.width(), 26);
    }
    // The header's reference line and the line under it.
    [[nodiscard]] QRectF referenceLine() const { return header.adjusted(0, 0, 0, -20); }
    // The lower 20 of the 40 high header. Together with referenceLine() it splits the header into
    // halves that do not overlap, so a run found in one band is not read again as part of the
    // other.
    [[nodiscard]] QRectF dateLine() const { return header.adjusted(0, 20, 0, 0); }
};

// Joins the sale fixture's database, clock and order streams to a back-end reached through
// `online`. The page reads both through `services`, so a test shapes a situation by storing
// orders, putting server orders or replacing one of the service functions, and does so before
// open() or openIn() makes the page. What the page asks of the outside is caught in `pushed`,
// `searchesStarted` and `searchesAnswered`.
class TillHistoryTest : public SaleTest {
protected:
    // One item painted by its view's delegate, as the view paints it.
    static void paintItem(test::PaintedTextDevice& device, QAbstractItemView* view, const QModelIndex& index)
    {
        // The painter draws on a recording device and not on the viewport, so it does not pick up
        // the widget's direction by itself. Without setting it here an Arabic window's card would
        // be recorded as if it were laid out left to right.
        QPainter painter(&device);
        painter.setLayoutDirection(view->viewport()->layoutDirection());
        // The option is filled the way a view does it: initFrom() brings the viewport's palette,
        // font, state and direction, and the rectangle is the row's place in the viewport.
        // Recorded positions therefore line up with visualRect() and CardBands. The index has to
        // be laid out already, or the rectangle is empty.
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.widget = view;
        option.rect = view->visualRect(index);
        view->itemDelegateForIndex(index)->paint(&painter, option, index);
    }

    TillHistoryTest()
    {
        // The local side of the history follows createOrder's streams, so a sale inserted through
        // db() reaches an open page by itself, without the test telling the page.
        services.orders = OrderStreams::of(createOrder);
        // Wraps the real remote search with two counts. The first goes up the moment the page
        // asks, before anything is on the wire; the second goes up when the answer is back. The
        // difference lets a test tell "no search was begun" from "a search was begun and is still
        // out".
        services.searchOrders = [this](QString query) {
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
        // Both parameters are taken by value, so the coroutine's frame owns the search and shares
        // the counter for as long as it is suspended. If the search fails, co_await rethrows and
        // the next line is not reached: `answered` counts answers that brought a list, and a
        // failed request leaves it as it was.
        std::vector<PosServerOrder> found = co_await std::move(search);
        ++*answered;
        co_return found;
    }
    // The order matters. Once placed, the page is a child of the window, so a window destroyed
    // first would delete the page and leave the unique_ptr to delete it a second time. createOrder
    // goes last because the page's watches run over its streams, and it is released here, ahead of
    // the base fixture's own teardown.
    ~TillHistoryTest() override
    {
        page.reset();
        window.reset();
        createOrder.reset();
    }

    // Inserts one order and returns the id the insert gives. Three values follow from the
    // arguments and are relied on elsewhere: the uuid is "uuid-" and the reference, the total is
    // 11.50, and the time is the clock's now plus `id` seconds. A larger id is thus also a later
    // sale: #1300 is 95 seconds after #1205 and lists above it, and an order with a negative id is
    // the oldest.
    qint64 storeOrder(qint64 id, const QString& reference, const QString& status = QStringLiteral("completed"),
                      std::optional<qint64> session = std::nullopt)
    {
        OrdersCompanion row = OrdersCompanion::insert(QStringLiteral("uuid-") + reference, status);
        row.id = id;
        row.posSessionId = session;
        row.referenceNumber = reference;
        row.totalPrice = 11.5;
        row.createdAt = clock.now().addSecs(id);
        return waitFor(db().insert(row));
    }
    // #1300 of the open session, #1205 in the given state, #1400; the page
    // sees the session open.
    void storeThreeOrdersOneInTheOpenSession(const QString& status1205)
    {
        // Session and order are tied by the id seedSession() returns: it goes into order #1300 and
        // into the TillSession handed out below. The "Current Session" filter compares the two, so
        // with any other id it would find no order.
        const qint64 session = seedSession();
        storeOrder(1300, QStringLiteral("R-1300"), QStringLiteral("completed"), session);
        storeOrder(1205, QStringLiteral("R-1205"), status1205);
        storeOrder(1400, QStringLiteral("R-1400"));
        // Replaces the watch with one that delivers a single value at once, while it is being
        // subscribed to. Both callers run this helper before openIn(), so the page finds the
        // session on its first subscription and needs no later event.
        services.watchActiveSession = [session](QObject*, std::function<void(const std::optional<TillSession>&)> onValue) {
            TillSession open;
            open.id = session;
            onValue(open);
        };
    }
    // Files an order under the tenant and location the till searches. The default phone contains
    // "05", which a search by that fragment will match, so a test that must not find an order by
    // phone passes a number of its own.
    void putServer(qint64 id, const QString& reference, const QString& phone = QStringLiteral("0511111111"))
    {
        online.backend->locationOrders().putOrder(QStringLiteral("demo"), kHistoryLocation, historyServerOrder(id, reference, phone));
    }
    // Makes the page with no window round it and does not show it. That is enough for what rows(),
    // search() and openRow() answer; a test that needs geometry, painting or clicks sizes and
    // shows the page itself or uses openIn().
    PosOrderHistoryPage* open()
    {
        page = std::make_unique<PosOrderHistoryPage>(services);
        drainEvents();
        return page.get();
    }
    // The page in a window of the given language and width.
    PosOrderHistoryPage* openIn(bool arabic, int width)
    {
        // The old page is dropped before the old window is replaced. The assignment below destroys
        // the previous window, and a page still inside it would be deleted there while `page` went
        // on pointing at it.
        page.reset();
        window = std::make_unique<QWidget>();
        const QLocale locale(arabic ? QLocale::Arabic : QLocale::English);
        // The language and theme are put on the window, not on the application, and the page has
        // to find them through its parents once it is placed. They are installed first, so nothing
        // is built in another language and rebuilt afterwards.
        LocaleScope::install(window.get(), locale);
        ThemeScope::install(window.get(), MaterialContext::buildDynamicTheme(window.get(), locale, false, std::nullopt, false));
        window->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        // Made first and placed after, as the router places its pages.
        page = std::make_unique<PosOrderHistoryPage>(services);
        // The layout makes the page a child of the window while `page` keeps ownership. That
        // double hold is why the page is reset first wherever both are released.
        column->addWidget(page.get());
        window->resize(width, 900);
        window->show();
        drainEvents();
        return page.get();
    }
    // The page's one card, opened in a window of the given language and
    // width, painted as the list paints it; with its bands.
    std::pair<CardBands, std::shared_ptr<test::PaintedTextDevice>> paintOnlyCard(bool arabic, int width)
    {
        openIn(arabic, width);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one. The wait also covers the list being shown, since
        // the row's rectangle is only meaningful after layout.
        EXPECT_TRUE(waitUntil([this] { return page->list()->isVisible() && page->list()->model()->rowCount() == 1; }));
        AppPagedListView* list = page->list();
        const QModelIndex index = list->model()->index(0, 0);
        // As large as the viewport, so recorded positions need no shift before they are compared
        // with the bands. It is shared so that the callers can unpack the pair and go on reading
        // the device after this function has returned.
        auto device = std::make_shared<test::PaintedTextDevice>(list->viewport()->size());
        paintItem(*device, list, index);
        return {CardBands(list->visualRect(index)), device};
    }
    // Taps the card in the given place, as the cashier does.
    void tapCard(int index)
    {
        AppPagedListView* list = page->list();
        const QRect card = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, card.center());
        drainEvents();
    }
    // The fields of the columns shown at this moment, in their order. The table changes this set
    // when the pane beside it opens or closes, and not necessarily at once, so callers wait on its
    // size before comparing the names.
    [[nodiscard]] QStringList visibleColumns() const
    {
        QStringList out;
        for (const AppGridColumn& column : page->table()->visibleColumns()) {
            out << column.field;
        }
        return out;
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
    // Counts requests that reached the back-end with a search parameter, by looking for the raw
    // text "search=" in the query. Requests of other kinds made meanwhile do not disturb the
    // count. It differs from searchesStarted, which goes up before the request has been sent.
    [[nodiscard]] qsizetype searches() const
    {
        qsizetype n = 0;
        for (const auto& request : online.backend->requests()) {
            n += request.query.contains(QStringLiteral("search=")) ? 1 : 0;
        }
        return n;
    }

    OnlineTill online;
    OrderHistoryServices services;
    // Locations the page asked to open, oldest first. A narrow window adds to it; a wide one shows
    // details in its pane and has to leave it empty.
    QStringList pushed;
    int searchesStarted = 0;
    // Shared and not a plain int, because the frame of a search that is still held keeps counting
    // into it and may outlast this object.
    std::shared_ptr<int> searchesAnswered = std::make_shared<int>(0);
    // Declared before `page`, so that members destroyed in reverse order also let go of the page
    // first, as the destructor does explicitly.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<PosOrderHistoryPage> page;
};

// A language change rebuilds the bar; the old one must not stay on screen
// (it was painted over the detail pane until it was deleted).
TEST_F(TillHistoryTest, ALanguageChangeLeavesOnlyTheNewBarOnScreen)
{
    openIn(false, 1400);
    // A QPointer, because the bar is about to be deleted: it turns null when that happens, and the
    // check below can then ask without touching a dead object.
    const QPointer<AdaptiveAppBar> old = page->findChild<AdaptiveAppBar*>(QStringLiteral("historyBar"));
    ASSERT_TRUE(old);
    LocaleScope::on(window.get())->setLocale(QLocale(QLocale::Arabic));
    // Before the old bar's deletion comes round, it is already off screen.
    EXPECT_TRUE(!old || old->isHidden());
    drainEvents();
    QStringList shown;
    // findChildren() searches the whole tree, so a bar left anywhere below the page is found.
    // isVisibleTo(page) asks whether it would show if the page does, which leaves the window's own
    // state out of the question.
    for (const AdaptiveAppBar* bar : page->findChildren<AdaptiveAppBar*>()) {
        if (bar->isVisibleTo(page.get())) {
            shown << bar->objectName();
        }
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("historyBar")});
}

// Two sources feed one list. The till's own matches come from its database at once, the location's
// from the back-end a moment later, and an order known to both sides stays one row.
TEST_F(TillHistoryTest, AQueryFindsThisTillsOrderByNumberAndTheLocationsByPhoneOnce)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    storeOrder(1300, QStringLiteral("R-1300"));
    storeOrder(-4, QStringLiteral("draft-4"), QStringLiteral("draft"));
    putServer(88, QStringLiteral("R-88"), QStringLiteral("0551234567"));
    // Number 1205 exists on both sides and matches on both, so it arrives twice. With "05" the
    // back-end gives back #88 by its phone and #1205; #91 has the fragment in neither its number
    // nor its phone.
    putServer(1205, QStringLiteral("R-1205")); // this till's own sale, as the back-end holds it
    putServer(91, QStringLiteral("R-91"), QStringLiteral("0111111111"));
    open();
    // Three orders are stored and two are expected: the one whose status is "draft" is left out of
    // the history.
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 2; }));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("#1300"), QStringLiteral("#1205")})) << "no draft among the orders";

    page->search(QStringLiteral("05"));
    // Checked straight after search(), with no event handled in between, which shows that the
    // local match does not wait for the network. "05" is in 1205 and not in 1300, so one row is
    // left.
    EXPECT_EQ(titles(), QStringList{QStringLiteral("#1205")}) << "this till's match shows before the back-end answers";
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 2; }));
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("#1205"), QStringLiteral("#88")}));
    // The row for #1205 is the till's own copy. The back-end's copy is the one dropped, so the
    // order keeps opening from the database.
    EXPECT_FALSE(page->rows()[0].fromServer);
    EXPECT_TRUE(page->rows()[1].fromServer);
    EXPECT_EQ(page->searchNote(), QString());
    // The back-end's cards come under their own heading, and only they.
    EXPECT_EQ(page->headingAbove(0), QString());
    EXPECT_EQ(page->headingAbove(1), QStringLiteral("Older or on other tills"));
    // Row heights are only known after layout, so the page is given a size and shown before the
    // two are compared. 800 is a narrow width, where the cards are what is on screen.
    page->resize(800, 900);
    page->show();
    drainEvents();
    const QAbstractItemModel* cards = page->list()->model();
    ASSERT_EQ(cards->rowCount(), 2);
    EXPECT_GT(page->list()->visualRect(cards->index(1, 0)).height(), page->list()->visualRect(cards->index(0, 0)).height())
        << "room for the heading over the first of the back-end's cards";
    // An empty query returns to the plain list, and the heading goes at once with the server rows
    // it stood over.
    page->search(QString());
    EXPECT_EQ(page->headingAbove(1), QString()) << "no heading without a query";
}

// Whatever is typed has to arrive as the value of one parameter. The first sample carries
// characters that would end the value, start another filter or cut the query short if they were
// pasted into the address as they are.
TEST_F(TillHistoryTest, WhatTheCashierTypesReachesTheBackEndAsOneSearchValueAndBlanksSendNothing)
{
    open();
    struct Row {
        const char* name;
        QString typed;
    };
    const Row rows[] = {
        {"parameter syntax", QStringLiteral("x&filters[order_source][]=web#%")},
        {"Arabic", QStringLiteral("قهوة عربية")},
        {"a plus and a slash", QStringLiteral("a+b/c")},
    };
    for (const Row& row : rows) {
        // The count is taken before each search and the wait is for exactly one more, so a request
        // left over from the row before is not mistaken for this one.
        const qsizetype before = searches();
        page->search(row.typed);
        ASSERT_TRUE(waitUntil([&] { return searches() == before + 1; })) << row.name;
        QStringList search;
        QStringList source;
        // The query is taken apart again as a receiver would do it. QUrlQuery leaves a plus sign
        // as a plus and does not read it as a space, so spaces sent as "+" would show up in the
        // Arabic sample. Lists are collected, not single values, so a parameter sent twice is seen
        // too.
        for (const auto& [key, value] : QUrlQuery(online.backend->requests().back().query).queryItems(QUrl::FullyDecoded)) {
            if (key == QLatin1String("search")) {
                search << value;
            } else if (key == QLatin1String("filters[order_source][]")) {
                source << value;
            }
        }
        EXPECT_EQ(search, QStringList{row.typed}) << row.name;
        // One source filter with the value "pos" is left. Had the first sample's
        // "filters[order_source][]=web" come through as a parameter, this list would hold two
        // entries.
        EXPECT_EQ(source, QStringList{QStringLiteral("pos")}) << row.name;
        page->search(QString());
    }
    // Here searchesStarted is compared and not the back-end's count: it goes up as soon as the
    // page asks, so it shows that a blank query does not even begin a search. Spaces, an empty
    // string and a tab each count as blank.
    const int before = searchesStarted;
    for (const QString& blank : {QStringLiteral("   "), QString(), QStringLiteral("\t")}) {
        page->search(blank);
    }
    drainEvents();
    EXPECT_EQ(searchesStarted, before);
}

// A slow answer belongs to the query it was asked for. When that query is gone, the answer still
// arrives and is read, and the page has to tell that it no longer applies.
TEST_F(TillHistoryTest, AnAnswerForAQueryClearedMeanwhileIsDropped)
{
    storeOrder(1300, QStringLiteral("R-1300"));
    putServer(88, QStringLiteral("R-88"), QStringLiteral("0551234567"));
    // The back-end keeps back any request whose query contains "search=055" until releaseHeld().
    // This makes the late answer a matter of steps and not of timing.
    Fault hold;
    hold.kind = Fault::Kind::hold;
    hold.query = QStringLiteral("search=055");
    online.backend->addFault(hold);
    open();
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 1; }));
    page->search(QStringLiteral("055"));
    // Waits until the request is really held. Clearing the query earlier could let the test pass
    // without an answer ever having been under way.
    ASSERT_TRUE(waitUntil([this] { return online.backend->heldCount() == 1; }));
    // The one local order, 1300, does not contain "055", and the back-end has not answered, so the
    // list is empty for now.
    EXPECT_TRUE(page->rows().empty());
    page->search(QString());
    EXPECT_EQ(titles(), QStringList{QStringLiteral("#1300")});
    const int started = searchesStarted;
    online.backend->releaseHeld();
    // The answer has to have come back before the list is checked, otherwise an unchanged list
    // would prove nothing. The events drained afterwards give the page its chance to act on it.
    ASSERT_TRUE(waitUntil([this] { return *searchesAnswered == 1; }));
    drainEvents();
    EXPECT_EQ(titles(), QStringList{QStringLiteral("#1300")}) << "the held answer for 055 is not merged";
    EXPECT_EQ(searchesStarted, started) << "clearing the query sends no search";
}

// The two halves of a search fail apart. An unreachable back-end costs the location's orders and
// brings a note; the matches already read from this till's database stay.
TEST_F(TillHistoryTest, AFailedServerSearchSaysSoAndKeepsThisTillsMatches)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    Fault down;
    down.kind = Fault::Kind::status;
    down.status = 503;
    // The loop below searches once in each language, so the fault must outlast its first use. It
    // is tied to "search=12", and a request without that text is not touched by it.
    down.times = -1;
    down.query = QStringLiteral("search=12");
    online.backend->addFault(down);
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        openIn(arabic, 600);
        page->search(QStringLiteral("12"));
        // The note is empty until the request has failed, so waiting for any text at all is
        // enough. Its wording is compared afterwards, so that a wrong text shows as a mismatch and
        // not as a timeout.
        ASSERT_TRUE(waitUntil([this] { return !page->searchNote().isEmpty(); }));
        EXPECT_EQ(titles(), QStringList{QStringLiteral("#1205")});
        EXPECT_EQ(page->searchNote(), arabic ? QStringLiteral("تعذر الوصول إلى الخادم. تُعرض طلبات هذا الجهاز فقط.")
                                             : QStringLiteral("Server not reached. Showing this till's orders only."));
    }
}

// The order's status in its facts is a chip in the status's tone: success
// for a completed order, warning for any other status, in both languages.
TEST_F(TillHistoryTest, TheOrdersStatusIsAChipInItsTone)
{
    // Stored with spaces round it and a capital letter: the status is expected to be trimmed and
    // compared without regard to case before it chooses label and tone.
    storeOrder(1205, QStringLiteral("R-1205"), QStringLiteral(" Completed "));
    storeOrder(1206, QStringLiteral("R-1206"), QStringLiteral("draft"));
    using Tone = ToneColors AppStatusTones::*;
    struct Case {
        qint64 id;
        bool arabic;
        QString label;
        // A pointer to a member of the theme's tones, not a colour. Each case names a tone, and
        // the colour is looked up in the theme of the window being checked.
        Tone tone;
    };
    const Case cases[] = {
        {1205, false, QStringLiteral("Completed"), &AppStatusTones::success},
        {1205, true, QStringLiteral("مكتمل"), &AppStatusTones::success},
        {1206, false, QStringLiteral("In Progress"), &AppStatusTones::warning},
        {1206, true, QStringLiteral("قيد التنفيذ"), &AppStatusTones::warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.arabic ? " ar" : " en"));
        test::KitWindow shown(c.arabic, false, QSize(1000, 1200));
        auto* details = shown.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{c.id, false}));
        shown.show();
        // The order is read from the database after the page is made, so the chip is looked for
        // only once order() has a value.
        ASSERT_TRUE(waitUntil([&] { return details->order().has_value(); }));
        drainEvents();
        auto* chip = details->findChild<AppStatusChip*>(QStringLiteral("detailsStatus"));
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->label(), c.label);
        EXPECT_EQ(chip->fill(), (colors(details).tones.*c.tone).background);
    }
}

// An order the till does not hold (or no longer) reads as no order found, in
// the window's language.
TEST_F(TillHistoryTest, AnOrderMissingFromTheTillReadsAsNoOrderFoundInBothLanguages)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        test::KitWindow shown(arabic, false, QSize(600, 800));
        // No order with this id is stored. The page can only say so after its read has come back
        // empty, hence the wait for isMissing() before the message is looked for.
        auto* details = shown.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{4242, false}));
        shown.show();
        ASSERT_TRUE(waitUntil([&] { return details->isMissing(); }));
        drainEvents();
        auto* message = details->findChild<KitLabel*>(QStringLiteral("detailsMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->fullText(), arabic ? QStringLiteral("لا توجد طلبات") : QStringLiteral("No orders found"));
    }
}

// A row's place in the list decides the location it opens: the till's own order by "?id=", the
// back-end's by "?server=". The details page is then made from that location alone.
TEST_F(TillHistoryTest, ARowOpensItsOwnDetailsWithItsOwnLines)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    putServer(88, QStringLiteral("R-88"), QStringLiteral("0551234567"));
    open();
    // Both references contain "R-", so the local row comes first and the back-end's second. Row 0
    // and row 1 below depend on that order.
    page->search(QStringLiteral("R-"));
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 2; }));
    page->openRow(0);
    page->openRow(1);
    ASSERT_EQ(pushed.size(), 2);
    EXPECT_TRUE(pushed[0].endsWith(QStringLiteral("?id=1205")));
    EXPECT_TRUE(pushed[1].endsWith(QStringLiteral("?server=88")));
    struct Row {
        QString location;
        qint64 id;
    };
    // The last entry has an id that is not a number. Its 0 is the loop's mark for "no such order":
    // the page has to report it as missing straight after construction, without waiting for any
    // read.
    for (const Row& row : {Row{pushed[0], 1205}, Row{pushed[1], 88}, Row{QStringLiteral("/x?id=nope"), 0}}) {
        PosOrderDetailsPage details(services, PosOrderDetailsPage::Which::fromLocation(row.location));
        if (row.id == 0) {
            EXPECT_TRUE(details.isMissing());
            continue;
        }
        // For "server=88" the page is given no order along with the location, so it has to fetch
        // it from the back-end itself before order() is filled.
        ASSERT_TRUE(waitUntil([&] { return details.order().has_value(); })) << row.location.toStdString();
        EXPECT_EQ(details.order()->id, row.id);
        if (row.location.contains(QStringLiteral("server="))) {
            EXPECT_EQ(details.actionsMenu(), nullptr) << "a server order has no commands";
            continue;
        }
        ASSERT_NE(details.actionsMenu(), nullptr);
        const QList<AppActionMenuItem> items = details.actionsMenu()->items();
        ASSERT_EQ(items.size(), 4);
        // Index 3 is "Return items", after the three receipt commands. It is listed because the
        // stored order has a uuid, and disabled because neither of its two conditions is met.
        EXPECT_FALSE(items.at(3).enabled) << "no return without an e-invoice and an open session";
    }
}

// In a narrow window a back-end's order opens on a page of its own with the
// order and lines the search found, handed along: shown at once, not
// searched for again, without tenders or commands.
TEST_F(TillHistoryTest, ANarrowWindowOpensABackEndsOrderWithTheLinesItWasFoundWith)
{
    Json found = historyServerOrder(88, QStringLiteral("R-88"), QStringLiteral("0551234567"));
    // The figures tell the columns apart: 2 at 10 make 20 before tax and 23 with it. A row text of
    // "Tea 2 10.00 20.00" therefore shows that the line's amount is the one before tax.
    found["items"] = Json::array({Json{{"name", {{"en", "Tea"}, {"ar", "شاي"}}},
                                       {"quantity", 2},
                                       {"price", 10},
                                       {"taxable_amount", 20},
                                       {"row_total_incl_tax", 23}}});
    online.backend->locationOrders().putOrder(QStringLiteral("demo"), kHistoryLocation, found);
    std::vector<std::pair<QString, NavigationExtra>> handed;
    // With pushWith set, a back-end's order is opened through it and not through push, so the
    // order can travel with the location. `pushed` staying empty shows that the plain way was not
    // taken as well.
    services.pushWith = [&handed](const QString& location, NavigationExtra extra) { handed.emplace_back(location, std::move(extra)); };
    openIn(false, 600);
    ASSERT_FALSE(page->isWide());
    page->search(QStringLiteral("R-88"));
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 1; }));
    tapCard(0);
    EXPECT_TRUE(pushed.isEmpty()) << pushed.join(u'|').toStdString();
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_TRUE(handed[0].first.endsWith(QStringLiteral("?server=88"))) << handed[0].first.toStdString();
    // The extra is stored without its type; extraAs gives the order back only when it holds that
    // type, and nothing otherwise.
    const std::optional<PosServerOrder> extra = extraAs<PosServerOrder>(handed[0].second);
    ASSERT_TRUE(extra.has_value());
    // Taken just before the page is made, so that any search begun from here on is the details
    // page's own.
    const int searchedBefore = searchesStarted;
    // Made through the same factory that takes a location and an extra, not through the
    // constructor. It returns a QObject, so the page is got back by a cast, and `made` has to stay
    // alive as long as `details` is used.
    const std::shared_ptr<QObject> made = makePosOrderDetailsPage(services, handed[0].first, extra);
    auto* details = qobject_cast<PosOrderDetailsPage*>(made.get());
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->order().has_value()) << "shown at once, as found";
    EXPECT_EQ(details->order()->id, 88);
    ASSERT_EQ(details->lines().size(), 1U);
    EXPECT_EQ(details->lines().front().name.value(QStringLiteral("en")), QStringLiteral("Tea"));
    EXPECT_EQ(details->lines().front().quantity, 2);
    // Gives the page a chance to start a request of its own before the count is compared. Without
    // it an unwanted search that begins on the next event would go unseen.
    drainEvents();
    EXPECT_EQ(searchesStarted, searchedBefore) << "the back-end is not asked again";
    EXPECT_EQ(details->actionsMenu(), nullptr);
    EXPECT_EQ(details->findChild<AppDetailItemsTable*>(QStringLiteral("detailsTenders")), nullptr);
    EXPECT_TRUE(details->rowTexts().contains(QStringLiteral("Tea 2 10.00 20.00"))) << details->rowTexts().join(u'|').toStdString();
    // Another order's extra is not taken for this one.
    PosServerOrder other = *extra;
    // The location still says 88 while the order handed along says 89. The two ids have to agree,
    // so the extra is ignored and the page is empty right after construction instead of showing a
    // different order.
    other.order.id = 89;
    const std::shared_ptr<QObject> mismatched = makePosOrderDetailsPage(services, handed[0].first, other);
    EXPECT_FALSE(qobject_cast<PosOrderDetailsPage*>(mismatched.get())->order().has_value());
}

// A local order's details carry its tax invoice as the e-invoicing record
// resolves it: number, counter, UUID, the state at the back-end with what
// it adds (a refusal's reason, the tries of one not sent yet), and each
// tender's status with its approval code.
TEST_F(TillHistoryTest, ALocalOrdersDetailsShowItsTaxInvoiceByItsStateAndEachTendersStatusAndApproval)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    OrderTendersCompanion card = OrderTendersCompanion::insert(1205, QStringLiteral("Card"), 6.5, QStringLiteral("atRisk"));
    // Spaces only. A blank code is to read like a missing one, "Not Provided", the same as for the
    // cash tender below, which has no code at all.
    card.approvalCode = QStringLiteral("  ");
    waitFor(db().insert(card));
    OrderTendersCompanion cash = OrderTendersCompanion::insert(1205, QStringLiteral("Cash"), 5, QStringLiteral("approved"));
    waitFor(db().insert(cash));
    // The fields the cases have in common. Each case works on its own copy, so a refusal or a
    // retry time set by one does not carry over into the next.
    OrderInvoiceRecord base;
    base.invoiceNumber = QStringLiteral("INV-000381");
    base.icv = 381;
    base.invoiceUuid = QStringLiteral("9f1c2d3e-0000-4000-8000-000000000381");
    base.issuedAtUtc = clock.now();
    struct Case {
        const char* name;
        std::function<void(OrderInvoiceRecord&)> make;
        // The texts to be found among rowTexts(). The first one is also what the wait looks for,
        // so it has to be the line with the server's status.
        QStringList rows;
    };
    // Invisible direction marks: U+2066 opens a left-to-right stretch and U+2069 closes it. They
    // are part of the expected text because numbers and codes are wrapped in them to keep their
    // order inside an Arabic line. U+2068, used round the reason, lets the text itself decide its
    // direction.
    const QString ltr = QString(QChar(0x2066));
    const QString end = QString(QChar(0x2069));
    // A row's text is its label, a space and its value. Lines that have no value therefore end in
    // a space here, as in "No connection to the server ".
    const Case cases[] = {
        {"accepted", [](OrderInvoiceRecord& r) { r.accepted = true; }, {QStringLiteral("Server status Accepted")}},
        {"refused with its reason",
         [](OrderInvoiceRecord& r) {
             r.accepted = false;
             r.code = QStringLiteral("BR-KSA-37");
             r.message = QStringLiteral("The seller's VAT number is not valid");
         },
         {QStringLiteral("Server status Refused by server"),
          QStringLiteral("Reason: ") + QChar(0x2068) + QStringLiteral("The seller's VAT number is not valid") + end
              + QStringLiteral(" (") + ltr + QStringLiteral("BR-KSA-37") + end + QStringLiteral(") ")}},
        {"not sent after two tries, the server out of reach",
         [this](OrderInvoiceRecord& r) {
             r.outboxStatus = QStringLiteral("failed");
             r.attempts = 2;
             r.nextRetryAt = clock.now().addSecs(600);
             r.unreachable = true;
         },
         {QStringLiteral("Server status Not sent yet"), QStringLiteral("No connection to the server ")}},
        {"waiting for an earlier invoice",
         [](OrderInvoiceRecord& r) {
             r.outboxStatus = QStringLiteral("pending");
             r.heldBy = QStringLiteral("INV-000380");
         },
         {QStringLiteral("Server status Waiting for ") + ltr + QStringLiteral("INV-000380") + end}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderInvoiceRecord record = base;
        c.make(record);
        // Stands in place of the e-invoicing watch: whatever uuid is asked for, it delivers this
        // case's record once, while the page is subscribing. The record is captured by value in
        // both lambdas, so it does not depend on the loop's variable staying alive.
        services.orderInvoice = [record](const QString&) -> Listen<std::optional<OrderInvoiceRecord>> {
            return [record](QObject*, std::function<void(const std::optional<OrderInvoiceRecord>&)> onValue) { onValue(record); };
        };
        // A wide window: the tenders show their approval codes.
        test::KitWindow shown(false, false, QSize(1000, 1400));
        auto* details = shown.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{1205, false}));
        shown.show();
        // The order, its invoice and its tenders reach the page by separate watches, in no
        // promised order. The wait asks for one sign of each, so that the rows are read when all
        // three are in.
        ASSERT_TRUE(waitUntil([&] {
            const QStringList shown = details->rowTexts();
            return details->order() && shown.contains(c.rows.first())
                   && shown.contains(QStringLiteral("Status Completed · Approval Code: Not Provided"));
        }))
            << details->rowTexts().join(u'|').toStdString();
        const QStringList rows = details->rowTexts();
        for (const QString& expected : c.rows) {
            EXPECT_TRUE(rows.contains(expected)) << expected.toStdString() << " in " << rows.join(u'|').toStdString();
        }
        EXPECT_TRUE(rows.contains(QStringLiteral("Invoice number ") + ltr + QStringLiteral("INV-000381") + end));
        EXPECT_TRUE(rows.contains(QStringLiteral("Invoice counter (ICV) 381")));
        EXPECT_TRUE(rows.contains(QStringLiteral("Invoice UUID ") + ltr + base.invoiceUuid + end));
        // The line ends in a time of day taken from the clock, so only its beginning is compared,
        // and only for the case that has tries to report.
        if (QLatin1String(c.name).startsWith(QLatin1String("not sent"))) {
            const bool tries = std::any_of(rows.begin(), rows.end(), [](const QString& row) {
                return row.startsWith(QStringLiteral("Tried 2 times · Next try at "));
            });
            EXPECT_TRUE(tries) << rows.join(u'|').toStdString();
        }
        // A card whose charge is unsure, its blank approval; cash taken whole.
        EXPECT_TRUE(rows.contains(QStringLiteral("Status Check needed · Approval Code: Not Provided")))
            << rows.join(u'|').toStdString();
        // The cash tender is stored as "approved" but reads "Completed": cash is not approved by
        // anyone, it is simply taken.
        EXPECT_TRUE(rows.contains(QStringLiteral("Status Completed · Approval Code: Not Provided")));
    }
    // Without a record there is no tax invoice.
    services.orderInvoice = [](const QString&) -> Listen<std::optional<OrderInvoiceRecord>> {
        return [](QObject*, std::function<void(const std::optional<OrderInvoiceRecord>&)> onValue) { onValue(std::nullopt); };
    };
    PosOrderDetailsPage details(services, PosOrderDetailsPage::Which{1205, false});
    ASSERT_TRUE(waitUntil([&] { return details.order().has_value() && !details.rowTexts().isEmpty(); }));
    drainEvents();
    EXPECT_EQ(details.invoiceStatus(), QString());
    const QStringList plain = details.rowTexts();
    EXPECT_FALSE(std::any_of(plain.begin(), plain.end(),
                             [](const QString& row) { return row.startsWith(QStringLiteral("Invoice number")); }));
}

// The tax invoice's server status in each state it can be in, in both
// languages: the chip's words and tone, its accessible name, and the lines
// under it (the refusal's reason, the tries and the next one, no connection).
// An order not signed yet has no tax invoice at all.
TEST_F(TillHistoryTest, TheTaxInvoicesServerChipReadsEachStateInBothLanguagesWithItsToneAndDetails)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    const QString lri = QString(QChar(0x2066));
    const QString fsi = QString(QChar(0x2068));
    const QString pdi = QString(QChar(0x2069));
    OrderInvoiceRecord base;
    base.invoiceNumber = QStringLiteral("INV-000381");
    base.icv = 381;
    base.invoiceUuid = QStringLiteral("9f1c2d3e-0000-4000-8000-000000000381");
    base.issuedAtUtc = clock.now();
    using Tone = ToneColors AppStatusTones::*;
    struct Case {
        const char* name;
        std::function<void(OrderInvoiceRecord&)> make;
        QString chipEn, chipAr;
        Tone tone;
        // Each detail line in full, or its start when it ends in a time.
        QStringList detailsEn, detailsAr;
    };
    // The chip depends on several fields together. An `accepted` value decides by itself; without
    // one the outbox status speaks. "done" is sent but unanswered, "pending" with an earlier
    // invoice named is waiting for that one, and "pending" alone is not sent and neutral. Once
    // tries have failed, the words "Not sent yet" stay and the tone turns to warning.
    const Case cases[] = {
        {"sent and accepted", [](OrderInvoiceRecord& r) { r.accepted = true; }, QStringLiteral("Accepted"), QStringLiteral("مقبولة"),
         &AppStatusTones::success, {}, {}},
        {"sent, no answer yet", [](OrderInvoiceRecord& r) { r.outboxStatus = QStringLiteral("done"); },
         QStringLiteral("Sent, no answer yet"), QStringLiteral("أُرسلت، ولم يصل رد بعد"), &AppStatusTones::neutral, {}, {}},
        {"being sent", [](OrderInvoiceRecord& r) { r.outboxStatus = QStringLiteral("sending"); }, QStringLiteral("Sending"),
         QStringLiteral("جارٍ الإرسال"), &AppStatusTones::info, {}, {}},
        {"held behind a refused one",
         [](OrderInvoiceRecord& r) {
             r.outboxStatus = QStringLiteral("pending");
             r.heldBy = QStringLiteral("INV-000380");
         },
         QStringLiteral("Waiting for ") + lri + QStringLiteral("INV-000380") + pdi,
         QStringLiteral("بانتظار الفاتورة ") + lri + QStringLiteral("INV-000380") + pdi, &AppStatusTones::warning, {}, {}},
        {"refused with its reason",
         [](OrderInvoiceRecord& r) {
             // With both a message and a code, the message is the reason and the code follows in
             // brackets. With a code alone, as in the case after, the code takes the reason's
             // place and the brackets go.
             r.accepted = false;
             r.code = QStringLiteral("BR-KSA-37");
             r.message = QStringLiteral("The seller's VAT number is not valid");
         },
         QStringLiteral("Refused by server"), QStringLiteral("مرفوض من الخادم"), &AppStatusTones::danger,
         {QStringLiteral("Reason: ") + fsi + QStringLiteral("The seller's VAT number is not valid") + pdi + QStringLiteral(" (") + lri
          + QStringLiteral("BR-KSA-37") + pdi + u')'},
         {QStringLiteral("السبب: ") + fsi + QStringLiteral("The seller's VAT number is not valid") + pdi + QStringLiteral(" (") + lri
          + QStringLiteral("BR-KSA-37") + pdi + u')'}},
        {"refused, only its code",
         [](OrderInvoiceRecord& r) {
             r.accepted = false;
             r.code = QStringLiteral("BR-KSA-37");
         },
         QStringLiteral("Refused by server"), QStringLiteral("مرفوض من الخادم"), &AppStatusTones::danger,
         {QStringLiteral("Reason: ") + lri + QStringLiteral("BR-KSA-37") + pdi},
         {QStringLiteral("السبب: ") + lri + QStringLiteral("BR-KSA-37") + pdi}},
        {"not sent, never tried", [](OrderInvoiceRecord& r) { r.outboxStatus = QStringLiteral("pending"); },
         QStringLiteral("Not sent yet"), QStringLiteral("لم تُرسل بعد"), &AppStatusTones::neutral, {}, {}},
        {"not sent after two tries, out of reach",
         [this](OrderInvoiceRecord& r) {
             r.outboxStatus = QStringLiteral("failed");
             r.attempts = 2;
             r.nextRetryAt = clock.now().addSecs(600);
             r.unreachable = true;
         },
         QStringLiteral("Not sent yet"), QStringLiteral("لم تُرسل بعد"), &AppStatusTones::warning,
         {QStringLiteral("Tried 2 times · Next try at "), QStringLiteral("No connection to the server")},
         {QStringLiteral("محاولتان · المحاولة التالية الساعة "), QStringLiteral("لا يوجد اتصال بالخادم")}},
        {"not sent after one try, its retry time past",
         [this](OrderInvoiceRecord& r) {
             // The retry time lies 60 seconds back. A next try in the past would be misleading, so
             // the line is expected to stop after "Tried once", where the case before, 600 seconds
             // ahead, also names the time.
             r.outboxStatus = QStringLiteral("failed");
             r.attempts = 1;
             r.nextRetryAt = clock.now().addSecs(-60);
         },
         QStringLiteral("Not sent yet"), QStringLiteral("لم تُرسل بعد"), &AppStatusTones::warning, {QStringLiteral("Tried once")},
         {QStringLiteral("محاولة واحدة")}},
    };
    for (const Case& c : cases) {
        for (const bool arabic : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (arabic ? " (ar)" : " (en)"));
            OrderInvoiceRecord record = base;
            c.make(record);
            services.orderInvoice = [record](const QString&) -> Listen<std::optional<OrderInvoiceRecord>> {
                return [record](QObject*, std::function<void(const std::optional<OrderInvoiceRecord>&)> onValue) {
                    onValue(record);
                };
            };
            test::KitWindow shown(arabic, false, QSize(1000, 1400));
            auto* details = shown.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{1205, false}));
            shown.show();
            ASSERT_TRUE(waitUntil([&] { return details->order().has_value(); }));
            drainEvents();
            auto* chip = details->findChild<AppStatusChip*>(QStringLiteral("invoiceServerStatus"));
            ASSERT_NE(chip, nullptr);
            const QString expected = arabic ? c.chipAr : c.chipEn;
            EXPECT_EQ(chip->label(), expected);
            // The chip alone shows a bare word such as "Accepted". Its accessible name adds what
            // the word is about, so that it can be understood without seeing the label beside it.
            EXPECT_EQ(chip->accessibleName(),
                      (arabic ? QStringLiteral("حالة الخادم: ") : QStringLiteral("Server status: ")) + expected);
            const ToneColors tone = colors(details).tones.*c.tone;
            EXPECT_EQ(chip->fill(), tone.background);
            QStringList lines;
            // findChildren() returns the labels in the order they stand in the object tree, which
            // lets the lines be compared with the expected ones by position. Two lines in the
            // wrong order fail, not just a missing one.
            for (KitLabel* label : details->findChildren<KitLabel*>(QStringLiteral("invoiceServerDetail"))) {
                lines << label->fullText();
            }
            const QStringList& wanted = arabic ? c.detailsAr : c.detailsEn;
            ASSERT_EQ(lines.size(), wanted.size()) << lines.join(u'|').toStdString();
            for (qsizetype i = 0; i < wanted.size(); ++i) {
                // A beginning must be followed by something: the line has to start with it and
                // also be longer. A text that stops at "Next try at " with no time would otherwise
                // pass.
                if (wanted[i].endsWith(u' ')) {
                    EXPECT_TRUE(lines[i].startsWith(wanted[i]) && lines[i].size() > wanted[i].size()) << lines[i].toStdString();
                } else {
                    EXPECT_EQ(lines[i], wanted[i]);
                }
            }
            // The number and the UUID are copied as they are, read left to right.
            auto* number = details->findChild<AppCopyableText*>(QStringLiteral("invoiceNumber"));
            auto* uuid = details->findChild<AppCopyableText*>(QStringLiteral("invoiceUuid"));
            ASSERT_NE(number, nullptr);
            ASSERT_NE(uuid, nullptr);
            // The shown text carries the left-to-right marks round the number. textWidget() is the
            // label inside the copyable piece, so this checks what is read and not what would be
            // put on the clipboard.
            EXPECT_EQ(number->textWidget()->fullText(), lri + QStringLiteral("INV-000381") + pdi);
            EXPECT_EQ(uuid->textWidget()->fullText(), lri + base.invoiceUuid + pdi);
        }
    }
    // Not signed yet: no tax invoice, no chip.
    services.orderInvoice = [](const QString&) -> Listen<std::optional<OrderInvoiceRecord>> {
        return [](QObject*, std::function<void(const std::optional<OrderInvoiceRecord>&)> onValue) { onValue(std::nullopt); };
    };
    PosOrderDetailsPage details(services, PosOrderDetailsPage::Which{1205, false});
    ASSERT_TRUE(waitUntil([&] { return details.order().has_value(); }));
    drainEvents();
    // The widgets must not exist at all. An empty chip or an empty number would still take up room
    // and be read out.
    EXPECT_EQ(details.findChild<AppStatusChip*>(QStringLiteral("invoiceServerStatus")), nullptr);
    EXPECT_EQ(details.findChild<AppCopyableText*>(QStringLiteral("invoiceNumber")), nullptr);
}

// The tenders' table: each tender's method, amount and status; the approval
// code (trimmed, "Not Provided" when blank) has its column only from the
// wide width on. A method other than exactly "Card" reads as cash, taken
// whole.
TEST_F(TillHistoryTest, TheTendersTableReadsEachTendersStatusAndItsApprovalCodeOnlyInAWideWindow)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    struct Tender {
        const char* method;
        const char* status;
        std::optional<QString> approval;
    };
    // Five card tenders cover the five statuses, followed by two that read as cash. The last has
    // the method "card" in small letters: it does not equal "Card", so it reads as cash and
    // completed although its status is "atRisk", while its approval code is still shown.
    const Tender tenders[] = {
        {"Card", "approved", QStringLiteral(" A10293 ")}, {"Card", "pending", std::nullopt}, {"Card", "declined", QStringLiteral("")},
        {"Card", "idle", std::nullopt},   {"Card", "atRisk", QStringLiteral("   ")},        {"Cash", "approved", std::nullopt},
        {"card", "atRisk", QStringLiteral("X1")},
    };
    for (const Tender& t : tenders) {
        OrderTendersCompanion row = OrderTendersCompanion::insert(1205, QString::fromLatin1(t.method), 1, QString::fromLatin1(t.status));
        row.approvalCode = t.approval;
        waitFor(db().insert(row));
    }
    const QString lri = QString(QChar(0x2066));
    const QString pdi = QString(QChar(0x2069));
    struct Case {
        bool arabic;
        int width;
        QStringList headers;
        QStringList methods;
        QStringList statuses;
        QStringList approvals; // empty: no column
    };
    // The two widths lie on either side of the wide width, so the approval column is present at
    // 1000 and gone at 900. The other columns have the same texts at both.
    const Case cases[] = {
        {false, 1000, {"Payment Method", "Amount", "Status", "Approval Code"}, {"Card", "Card", "Card", "Card", "Card", "Cash", "Cash"},
         {"Approved", "Pending", "Declined", "Idle", "Check needed", "Completed", "Completed"},
         {lri + "A10293" + pdi, "Not Provided", "Not Provided", "Not Provided", "Not Provided", "Not Provided", lri + "X1" + pdi}},
        {true, 1000, {"طريقة الدفع", "المبلغ", "الحالة", "رمز الموافقة"}, {"شبكة", "شبكة", "شبكة", "شبكة", "شبكة", "نقدي", "نقدي"},
         {"مقبول", "قيد الانتظار", "مرفوض", "غير مرسل", "يلزم التحقق", "مكتمل", "مكتمل"},
         {lri + "A10293" + pdi, "لايوجد", "لايوجد", "لايوجد", "لايوجد", "لايوجد", lri + "X1" + pdi}},
        {false, 900, {"Payment Method", "Amount", "Status"}, {"Card", "Card", "Card", "Card", "Card", "Cash", "Cash"},
         {"Approved", "Pending", "Declined", "Idle", "Check needed", "Completed", "Completed"}, {}},
        {true, 900, {"طريقة الدفع", "المبلغ", "الحالة"}, {"شبكة", "شبكة", "شبكة", "شبكة", "شبكة", "نقدي", "نقدي"},
         {"مقبول", "قيد الانتظار", "مرفوض", "غير مرسل", "يلزم التحقق", "مكتمل", "مكتمل"}, {}},
    };
    const auto texts = [](const QList<KitLabel*>& labels) {
        QStringList out;
        for (const KitLabel* label : labels) {
            out << label->fullText();
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arabic ? "ar " : "en ") + std::to_string(c.width));
        test::KitWindow shown(c.arabic, false, QSize(c.width, 1600));
        auto* details = shown.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{1205, false}));
        shown.show();
        // All seven status labels have to be there before anything is read. Tenders arrive after
        // the order, and a table caught half filled would give shorter lists.
        ASSERT_TRUE(waitUntil([&] { return details->findChildren<KitLabel*>(QStringLiteral("tenderStatus")).size() == 7; }));
        drainEvents();
        auto* table = details->findChild<AppDetailItemsTable*>(QStringLiteral("detailsTenders"));
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->headerWidget(), nullptr);
        EXPECT_EQ(texts(table->headerWidget()->findChildren<KitLabel*>()), c.headers);
        QStringList methods;
        // The method is a cell holding more than a plain label, so its labels are gathered from
        // inside it. They are appended to one flat list, and a cell with two labels would make the
        // list longer than seven and fail.
        for (QWidget* cell : details->findChildren<QWidget*>(QStringLiteral("tenderMethod"))) {
            methods << texts(cell->findChildren<KitLabel*>());
        }
        EXPECT_EQ(methods, c.methods);
        EXPECT_EQ(texts(details->findChildren<KitLabel*>(QStringLiteral("tenderStatus"))), c.statuses);
        // In the narrower case no label by this name may exist. The search then returns an empty
        // list, which equals the empty expectation, so one comparison covers both widths.
        EXPECT_EQ(texts(details->findChildren<KitLabel*>(QStringLiteral("tenderApproval"))), c.approvals);
    }
}

// From the wide width the cashier may switch the cards for the table; a sale
// made while it shows is one row inserted, the rest kept (no reset), and a
// row shows its order's details beside the table.
TEST_F(TillHistoryTest, AWideWindowsTableTakesANewSaleAsOneRowInsertedAndShowsARowsDetailsBesideIt)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    storeOrder(1300, QStringLiteral("R-1300"));
    open();
    page->resize(800, 600);
    page->show();
    // The list shows once this till's orders are read.
    ASSERT_TRUE(waitUntil([this] { return page->list()->isVisible(); }));
    EXPECT_FALSE(page->showsTable());
    EXPECT_FALSE(page->table()->isVisible());

    // Growing past the wide width makes the table available but does not choose it. The cards stay
    // until the second segment of the view switch is activated.
    page->resize(1200, 700);
    drainEvents();
    EXPECT_FALSE(page->showsTable()) << "the cards come first";
    EXPECT_TRUE(page->list()->isVisible());
    page->viewSwitch()->segments().at(1)->activate();
    drainEvents();
    ASSERT_TRUE(page->showsTable());
    EXPECT_FALSE(page->list()->isVisible());
    ASSERT_TRUE(waitUntil([this] { return page->table()->shownRowCount() == 2; }));
    // The newer sale is first. storeOrder(1300) is later than 1205 by its time as well as by its
    // number.
    const AppGridRow first = page->table()->shownRows().at(0);
    // The Order ID column holds the back-end's number as a plain number.
    EXPECT_EQ(first.value(QStringLiteral("orderId")).toString(), QStringLiteral("1300"));
    EXPECT_EQ(first.value(QStringLiteral("customer")).toString(), QStringLiteral("--"));
    EXPECT_EQ(first.value(QStringLiteral("_statusKey")).toString(), QStringLiteral("completed"));
    // The shown text comes from the column's own formatter, since the cell's value is a number.
    // The figure is wrapped in direction marks and the currency stands outside them.
    EXPECT_EQ(page->table()->model()->columns().at(5).textOf(first.value(QStringLiteral("total")), first),
              QStringLiteral("\u206611.50\u2069 SAR"));

    // Connected only after the first fill, so that the rows loaded at the start are not counted.
    // With page.get() as context, the connections end with the page, and the lambdas are not
    // called once these local counters are out of reach.
    int resets = 0;
    int inserted = 0;
    QObject::connect(page->table()->model(), &QAbstractItemModel::modelReset, page.get(), [&] { ++resets; });
    // The signal gives the first and last row, both included. One row inserted at the top comes as
    // 0 to 0 and counts 0 - 0 + 1 = 1.
    QObject::connect(page->table()->model(), &QAbstractItemModel::rowsInserted, page.get(),
                     [&](const QModelIndex&, int from, int to) { inserted += to - from + 1; });
    storeOrder(1400, QStringLiteral("R-1400"));
    ASSERT_TRUE(waitUntil([this] { return page->table()->shownRowCount() == 3; }));
    // Both counts are needed. A model that rebuilt itself would also show three rows, but it would
    // lose the cashier's scroll place and the chosen row; it would show up here as a reset or as
    // more than one inserted row.
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(page->table()->shownRows().at(0).value(QStringLiteral("orderId")).toString(), QStringLiteral("1400"));

    // The search narrows the table as it does the cards.
    page->search(QStringLiteral("1205"));
    ASSERT_TRUE(waitUntil([this] { return page->table()->shownRowCount() == 1; }));
    const AppGridRow match = page->table()->shownRows().at(0);
    EXPECT_EQ(match.value(QStringLiteral("orderId")).toString(), QStringLiteral("1205"));
    QTableView* view = page->table()->view();
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    // A click on the first cell, through the view itself. In a wide window choosing a row fills
    // the pane and opens no page.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    drainEvents();
    EXPECT_TRUE(pushed.isEmpty()) << "no page of its own in a wide window";
    ASSERT_NE(page->shownDetails(), nullptr);
    // Being a descendant of the table's frame is what tells this pane from the cards' pane, which
    // can show the same kind of page.
    EXPECT_TRUE(page->tableFrame()->isAncestorOf(page->shownDetails()));
    ASSERT_TRUE(waitUntil([this] { return page->shownDetails()->order().has_value(); }));
    EXPECT_EQ(page->shownDetails()->order()->id, 1205);
}

// The x of each column of `image` (device pixels) holding dark ink in `band`
// (logical pixels), left to right.
std::vector<int> inkColumns(const QImage& image, const QRectF& band, int darkerThan = 170)
{
    const qreal dpr = image.devicePixelRatio();
    // The band is turned from logical into device pixels and cut to the image, so that pixel() is
    // not asked for a point outside it. At a ratio of 2 a band from 10 that is 5 wide covers the
    // columns 20 to 29.
    const QRect pixels = QRect(int(band.left() * dpr), int(band.top() * dpr), int(band.width() * dpr), int(band.height() * dpr))
                             .intersected(image.rect());
    std::vector<int> out;
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            // A column counts once its first dark pixel is met, and the rest of it is skipped.
            // qGray weighs the colour into one brightness from 0 to 255; a higher limit also lets
            // in paler ink, such as grey text or a coloured dot.
            if (qGray(image.pixel(x, y)) < darkerThan) {
                out.push_back(x);
                break;
            }
        }
    }
    return out;
}

// In an Arabic program the painter takes the application's right-to-left
// direction. A card's reference still starts at the card's start, after its
// tile, and its status chip stands at the end of the header, clear of it;
// its total is the kit's price (the amount, then the riyal sign at the
// reading end) at the end of the body. In the table the status text stands
// beside its dot and the total is that price too.
TEST_F(TillHistoryTest, InAnArabicProgramTheStatusStaysClearOfTheReferenceAndTheTotalIsTheKitsPrice)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    const QString amount = QStringLiteral("11.50");
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        // The application's locale is shared by the whole process, so the earlier value is kept
        // and put back at the end of each pass. Left in Arabic, it would change the direction and
        // texts of whatever runs next.
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        const Qt::LayoutDirection direction = arabic ? Qt::RightToLeft : Qt::LeftToRight;
        openIn(arabic, 1200);
        ASSERT_TRUE(waitUntil([this] { return page->list()->isVisible() && page->list()->model()->rowCount() == 1; }));
        AppPagedListView* list = page->list();
        const QImage cards = list->viewport()->grab().toImage();
        const qreal dpr = cards.devicePixelRatio();
        const CardBands bands(list->visualRect(list->model()->index(0, 0)));
        // The reference line beside the tile: the reference 52 from the
        // start (the 40 tile, 12), the status chip's words near the end
        // (mirrored twice, the status lay over the reference and the
        // card's other end stayed bare).
        const QRectF line = bands.referenceLine();
        // Cuts 44 from the reading start, which is the 40 wide tile and a little of the 12 gap.
        // What is then found first is the reference and not the tile's own drawing.
        const QRectF afterTile = arabic ? line.adjusted(0, 0, -44, 0) : line.adjusted(44, 0, 0, 0);
        const std::vector<int> first = inkColumns(cards, afterTile);
        ASSERT_FALSE(first.empty());
        // In Arabic the line starts at the right, so the reference is judged by the last ink
        // column and the chip by the first; in English it is the other way round. Positions are
        // divided by the pixel ratio to be compared in logical pixels. The 52 is the tile's 40 and
        // the gap's 12.
        if (arabic) {
            EXPECT_NEAR(line.right() - first.back() / dpr, 52, 4) << "the reference does not start after the tile";
            EXPECT_LT(first.front() / dpr - line.left(), 18) << "the status is not at the header's end";
        } else {
            EXPECT_NEAR(first.front() / dpr - line.left(), 52, 4) << "the reference does not start after the tile";
            EXPECT_LT(line.right() - first.back() / dpr, 18) << "the status is not at the header's end";
        }

        // The total, as the kit paints a price at the body's end.
        QFont title = textTheme(page.get()).titleSmall().font();
        title.setWeight(QFont::Bold);
        // The width is worked out with the same bold font the card uses, because the comparison
        // picture below places the price by it. Another weight would shift the figures.
        const double width = SarPrice::paintedWidth(amount, title);
        const QRectF body = bands.body;
        // The reading end of the body: its left edge in Arabic, and in English its right edge less
        // the price's width.
        const QRectF price(arabic ? body.left() : body.right() - width, body.top(), width, body.height());
        // Same size, format and pixel ratio as the grabbed picture, so that column numbers mean
        // the same place in both. It is filled white first because a new QImage has undefined
        // contents.
        QImage expected(cards.size(), cards.format());
        expected.setDevicePixelRatio(dpr);
        expected.fill(Qt::white);
        {
            // The braces end the painter before the image is read. A painter still active on an
            // image may hold back what it has drawn.
            QPainter painter(&expected);
            SarPrice::paint(painter, price, amount, title, Qt::black, direction);
        }
        // Wider than the price by 12 on its inner side and 2 on the outer. Extra ink near the
        // price, such as a second currency sign or a shifted figure, then falls into the compared
        // band and counts as a difference.
        const QRectF around = price.adjusted(arabic ? -2 : -12, 0, arabic ? 12 : 2, 0);
        const std::vector<int> want = inkColumns(expected, around, 128);
        const std::vector<int> got = inkColumns(cards, around, 128);
        ASSERT_FALSE(want.empty());
        std::vector<int> missed;
        // Collects the columns that have ink in one picture and not in the other.
        // set_symmetric_difference needs both lists sorted, which inkColumns() provides. A tenth
        // may differ, to allow for smoothing at the edges: of 80 wanted columns, at most 8.
        std::set_symmetric_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(missed));
        EXPECT_LE(missed.size(), want.size() / 10) << "the total is not painted as the kit's price at the card's end";

        // The table: the status beside its dot, the total the kit's price.
        page->viewSwitch()->segments().at(1)->activate();
        ASSERT_TRUE(waitUntil([this] { return page->showsTable() && page->table()->shownRowCount() == 1; }));
        QTableView* view = page->table()->view();
        const QList<AppGridColumn>& columns = page->table()->model()->columns();
        // Looks a column up by its field and not by a fixed position. It gives -1 for an unknown
        // field, and the cell's rectangle would then be empty and its ink list too.
        const auto columnOf = [&](const QString& field) {
            for (qsizetype i = 0; i < columns.size(); ++i) {
                if (columns[i].field == field) {
                    return int(i);
                }
            }
            return -1;
        };
        const QImage table = view->viewport()->grab().toImage();
        const QRect statusCell = view->visualRect(view->model()->index(0, columnOf(QStringLiteral("status"))));
        // A strip 12 high round the cell's middle, one pixel in from either side, so that the
        // cell's borders do not count as ink. The higher limit of 200 below lets the paler dot in.
        const QRectF statusBand(statusCell.left() + 1, statusCell.center().y() - 6, statusCell.width() - 2, 12);
        std::vector<int> status = inkColumns(table, statusBand, 200);
        ASSERT_GE(status.size(), 10u);
        if (arabic) {
            // Turned round for Arabic, so that from here on the first entry is the reading start
            // in both languages and the rest of the code needs no cases.
            std::reverse(status.begin(), status.end());
        }
        // From the start: the 8 wide dot, 8 apart, then the text.
        const int dot = status.front();
        int text = -1;
        for (const int x : status) {
            // The dot is 8 wide, so ink 9 or more from its first column is past it and belongs to
            // the text. The text is expected at 16, after the dot and the 8 gap, and the check
            // lets it begin anywhere short of 22.
            if (std::abs(x - dot) / dpr >= 9) {
                text = x;
                break;
            }
        }
        ASSERT_GE(text, 0);
        EXPECT_LT(std::abs(text - dot) / dpr, 8 + 8 + 6) << "the status text stands away from its dot";

        const QRect totalCell = view->visualRect(view->model()->index(0, columnOf(QStringLiteral("total"))));
        const std::vector<int> total =
            inkColumns(table, QRectF(totalCell.left() + 1, totalCell.top() + 2, totalCell.width() - 2, totalCell.height() - 4), 170);
        ASSERT_FALSE(total.empty());
        QFont cell = textTheme(page.get()).bodySmall().font();
        cell.setPixelSize(12);
        // The distance from the first to the last ink in the cell is compared with the width the
        // kit gives for the amount and its sign. A total painted with a written currency or
        // without the sign would be clearly wider or narrower.
        EXPECT_NEAR((total.back() - total.front()) / dpr, SarPrice::paintedWidth(amount, cell), 4)
            << "the total is not the amount and the riyal sign";
        page.reset();
        window.reset();
        ApplicationScopes::setLocale(previous);
    }
}

// A card's header reads when the order was made, then its number; its body
// the customer's name and phone as two chips ("Not Provided" for an order
// without a customer), then the total at the end: in reading order in
// either language.
TEST_F(TillHistoryTest, ACardsHeaderReadsItsNumberAndItsBodyTheCustomersNameAndPhoneChipsThenTheTotal)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    putServer(88, QStringLiteral("R-88"), QStringLiteral("0551234567"));
    struct Case {
        bool arabic;
        QString none;
    };
    for (const Case& c : {Case{false, QStringLiteral("Not Provided")}, Case{true, QStringLiteral("لايوجد")}}) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        openIn(c.arabic, 1200);
        page->search(QStringLiteral("R-"));
        // The page's rows and the list's model are two things, and the second follows the first.
        // Painting needs the model's index, so both have to reach two.
        ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 2 && page->list()->model()->rowCount() == 2; }));
        drainEvents();
        struct Wanted {
            QString number, name, phone, total;
        };
        // The local order has no customer, so both chips read the same words. The back-end's order
        // has a name, a phone and a total of 23.
        const Wanted wanted[] = {{QStringLiteral("#1205"), c.none, c.none, QStringLiteral("11.50")},
                                 {QStringLiteral("#88"), QStringLiteral("Sara"), QStringLiteral("0551234567"), QStringLiteral("23.00")}};
        AppPagedListView* list = page->list();
        for (int i = 0; i < 2; ++i) {
            const QModelIndex index = list->model()->index(i, 0);
            // The second row carries the heading over the back-end's orders and is taller.
            // CardBands measures from the bottom, so the same bands fit both rows.
            const CardBands bands(list->visualRect(index));
            test::PaintedTextDevice device(list->viewport()->size());
            paintItem(device, list, index);
            // A band's runs in reading order.
            const auto read = [&](const QRectF& band) {
                std::vector<test::PaintedRun> line = device.lineLeftToRight(band.top(), band.bottom());
                if (c.arabic) {
                    std::reverse(line.begin(), line.end());
                }
                QStringList out;
                for (const test::PaintedRun& run : line) {
                    out << run.text;
                }
                return out;
            };
            // Returns the place of the first run at or after `from` that contains the text, or -1.
            // The starting place is what lets a later search begin behind an earlier find.
            const auto at = [](const QStringList& runs, const QString& part, qsizetype from) {
                for (qsizetype k = from; k < runs.size(); ++k) {
                    if (runs[k].contains(part)) {
                        return k;
                    }
                }
                return qsizetype(-1);
            };
            const QStringList dateLine = read(bands.dateLine());
            SCOPED_TRACE(dateLine.join(u'|').toStdString());
            // The time is recognised by its colon, which neither the number nor the other texts on
            // this line are expected to have. This avoids tying the check to the clock's value.
            const qsizetype time = at(dateLine, QStringLiteral(":"), 0);
            ASSERT_GE(time, 0) << "the time it was made";
            EXPECT_GT(at(dateLine, wanted[i].number, time + 1), time) << "the number follows the time";
            const QStringList body = read(bands.body);
            SCOPED_TRACE(body.join(u'|').toStdString());
            const qsizetype name = at(body, wanted[i].name, 0);
            ASSERT_GE(name, 0);
            // The search starts one run after the name. For the order without a customer both
            // chips say the same, so without that step the name's own chip would be found again
            // and a missing phone chip would go unnoticed.
            const qsizetype phone = at(body, wanted[i].phone, name + 1);
            EXPECT_GT(phone, name) << "the phone's chip follows the name's";
            EXPECT_GT(at(body, wanted[i].total, phone + 1), phone) << "the total ends the body";
            // A phone number reads left to right in an Arabic line too.
            const QString phoneShown = wanted[i].phone == c.none ? c.none : QChar(0x2066) + wanted[i].phone + QChar(0x2069);
            // rowChips() gives the texts before painting. A real phone number is wrapped in
            // left-to-right marks, while the words for a missing one are not, since they belong to
            // the window's language.
            EXPECT_EQ(page->rowChips(page->rows()[std::size_t(i)]), (QStringList{wanted[i].name, phoneShown}));
        }
        page.reset();
        window.reset();
        ApplicationScopes::setLocale(previous);
    }
}

// An order still awaiting its back-end's id whose sale the back-end refused
// says so after the time it was made, where a synced order has its number;
// its chip keeps the order's own status.
TEST_F(TillHistoryTest, ARefusedCardAwaitingSyncSaysSoWhereItsNumberWouldStand)
{
    // A negative id is one this till gave itself; the back-end's number is still to come. That is
    // why such a card has no "#" number to show.
    storeOrder(-3, QStringLiteral("R-3"));
    RefusedSignedSale refused;
    refused.orderId = -3;
    // Delivers the list once, during subscription. The refusal is matched to the order by its id,
    // -3, and the order's own row in the database is not changed by it.
    services.refusedSignedSales = [refused](QObject*, std::function<void(const std::vector<RefusedSignedSale>&)> onValue) {
        onValue({refused});
    };
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        const auto [bands, device] = paintOnlyCard(arabic, 1200);
        std::vector<test::PaintedRun> under = device->lineLeftToRight(bands.dateLine().top(), bands.dateLine().bottom());
        if (arabic) {
            std::reverse(under.begin(), under.end());
        }
        QStringList read;
        for (const test::PaintedRun& run : under) {
            read << run.text;
        }
        SCOPED_TRACE(read.join(u'|').toStdString());
        const QString refusal = arabic ? QStringLiteral("مرفوض من الخادم") : QStringLiteral("Refused by server");
        const auto time = std::find_if(read.begin(), read.end(), [](const QString& r) { return r.contains(u':'); });
        ASSERT_NE(time, read.end());
        // The search for the refusal begins at the run with the time, so a refusal painted before
        // the time is not found and fails. A run holding both would pass.
        EXPECT_NE(std::find_if(time, read.end(), [&](const QString& r) { return r.contains(refusal); }), read.end())
            << "the refusal follows the time";
        // The runs are joined before looking for "#", so a sign painted in a run of its own is
        // noticed too.
        EXPECT_FALSE(read.join(QString()).contains(u'#'));
        // The whole header is read here, not just one line, because the status chip spans the
        // header's height and not one text line.
        const QString header = device->textLeftToRight(bands.header.top(), bands.header.bottom());
        EXPECT_TRUE(header.contains(arabic ? QStringLiteral("مكتمل") : QStringLiteral("Completed"))) << header.toStdString();
        page.reset();
        window.reset();
        ApplicationScopes::setLocale(previous);
    }
}

// The table's row of such an order keeps the order's own status in its
// Status column; the refusal reads in its Order ID column.
TEST_F(TillHistoryTest, ARefusedOrdersTableRowKeepsItsStatusAndSaysRefusedWhereItsNumberWouldStand)
{
    storeOrder(-3, QStringLiteral("R-3"));
    // The second order also has a negative id but no refusal. It shows that "Awaiting sync" is
    // what such an order says by default, and that the refusal of one order does not spread to its
    // neighbour.
    storeOrder(-4, QStringLiteral("R-4"), QStringLiteral("processing"));
    RefusedSignedSale refused;
    refused.orderId = -3;
    services.refusedSignedSales = [refused](QObject*, std::function<void(const std::vector<RefusedSignedSale>&)> onValue) {
        onValue({refused});
    };
    struct Case {
        bool arabic;
        QString completed;
        QString inProgress;
        QString refusal;
        QString awaiting;
    };
    for (const Case& c : {Case{false, QStringLiteral("Completed"), QStringLiteral("In Progress"), QStringLiteral("Refused by server"),
                               QStringLiteral("Awaiting sync")},
                          Case{true, QStringLiteral("مكتمل"), QStringLiteral("قيد التنفيذ"), QStringLiteral("مرفوض من الخادم"),
                               QStringLiteral("بانتظار المزامنة")}}) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        openIn(c.arabic, 1400);
        ASSERT_TRUE(waitUntil([this] { return page->list()->isVisible(); }));
        page->viewSwitch()->segments().at(1)->activate();
        drainEvents();
        ASSERT_TRUE(page->showsTable());
        ASSERT_TRUE(waitUntil([this] { return page->table()->shownRowCount() == 2; }, std::chrono::seconds(5)))
            << page->table()->shownRowCount() << " rows shown of " << page->rows().size();
        // Rows are looked up by reference, so the check does not depend on how the two orders are
        // sorted. A reference that is not in the table gives an empty row, whose values then
        // differ from the expected texts.
        QHash<QString, AppGridRow> byReference;
        for (const AppGridRow& row : page->table()->shownRows()) {
            byReference.insert(row.value(QStringLiteral("referenceNo")).toString(), row);
        }
        const AppGridRow refusedRow = byReference.value(QStringLiteral("R-3"));
        EXPECT_EQ(refusedRow.value(QStringLiteral("status")).toString(), c.completed);
        EXPECT_EQ(refusedRow.value(QStringLiteral("orderId")).toString(), c.refusal);
        const AppGridRow draftRow = byReference.value(QStringLiteral("R-4"));
        EXPECT_EQ(draftRow.value(QStringLiteral("status")).toString(), c.inProgress);
        EXPECT_EQ(draftRow.value(QStringLiteral("orderId")).toString(), c.awaiting);
        page.reset();
        window.reset();
    }
}

// A card is outlined by a hairline (0.5) in the outline-variant colour; the
// one whose details the pane shows by 0.7 of the primary colour. Both take
// the card radius, 12.
TEST_F(TillHistoryTest, ACardIsOutlinedByAHairlineAndTheChosenOneInThePrimaryAtTheCardRadius)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    openIn(false, 1400);
    ASSERT_TRUE(waitUntil([this] { return page->list()->isVisible() && page->list()->model()->rowCount() == 1; }));
    AppPagedListView* list = page->list();
    const QModelIndex index = list->model()->index(0, 0);
    // The card's outline: the stroked shape that spans the card's width.
    const auto outline = [&]() -> std::optional<test::PaintedShape> {
        test::PaintedTextDevice device(list->viewport()->size());
        paintItem(device, list, index);
        std::optional<test::PaintedShape> widest;
        for (const test::PaintedShape& shape : device.paths()) {
            if (shape.stroked && (!widest || shape.path.boundingRect().width() > widest->path.boundingRect().width())) {
                widest = shape;
            }
        }
        return widest;
    };
    const ColorScheme scheme = colorScheme(page.get());
    struct Step {
        const char* name;
        double width;
        QColor colour;
    };
    for (const Step& step : {Step{"not chosen", 0.5, scheme.outlineVariant}, Step{"chosen", 0.7, scheme.primary}}) {
        SCOPED_TRACE(step.name);
        // The second step first chooses the card. The first has to run before it, while nothing is
        // chosen yet.
        if (step.colour == scheme.primary) {
            tapCard(0);
            ASSERT_TRUE(page->selected().has_value());
        }
        const std::optional<test::PaintedShape> drawn = outline();
        ASSERT_TRUE(drawn.has_value());
        EXPECT_GT(drawn->path.boundingRect().width(), list->visualRect(index).width() - 4);
        EXPECT_DOUBLE_EQ(drawn->penWidth, step.width);
        EXPECT_EQ(drawn->pen, step.colour);
        // A rounded rectangle of radius 12 is built on the drawn shape's own bounds and compared
        // with it as a path. The place and size are thereby taken as they are, and what is
        // compared is the form of the corners.
        QPainterPath card;
        card.addRoundedRect(drawn->path.boundingRect(), 12, 12);
        EXPECT_EQ(drawn->path, card) << "corners of radius 12";
    }
}

// A card's reference (digits, Latin letters and dashes) reads in its own
// order in either language and stands at its line's start, after the tile,
// where the line under it starts too: in an Arabic line its dashes would
// split it into runs laid out right to left.
TEST_F(TillHistoryTest, ACardsReferenceReadsInItsOwnOrderAtTheStartOfAnArabicLine)
{
    const QString reference = QStringLiteral("20250131-RYD01D07-000042");
    // The pieces between the dashes. In a right-to-left line the dashes take the line's direction,
    // and the pieces could be laid out in reverse; each is therefore found and placed by itself.
    const QStringList pieces{QStringLiteral("20250131"), QStringLiteral("RYD01D07"), QStringLiteral("000042")};
    storeOrder(1206, reference);
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        const auto [bands, device] = paintOnlyCard(arabic, 1400);
        const QRectF referenceLine = bands.referenceLine();
        const std::vector<test::PaintedRun> line = device->lineLeftToRight(referenceLine.top(), referenceLine.bottom());
        // Finds the run that contains a piece, or null. Several pieces may sit in the same run,
        // since the text engine decides where a line is cut.
        const auto runOf = [](const std::vector<test::PaintedRun>& runs, const QString& part) -> const test::PaintedRun* {
            for (const test::PaintedRun& run : runs) {
                if (run.text.contains(part)) {
                    return &run;
                }
            }
            return nullptr;
        };
        QString painted;
        for (const test::PaintedRun& run : line) {
            painted += u'[' + run.text + u']';
        }
        SCOPED_TRACE(painted.toStdString());
        std::vector<const test::PaintedRun*> runs;
        for (const QString& piece : pieces) {
            runs.push_back(runOf(line, piece));
            ASSERT_NE(runs.back(), nullptr) << piece.toStdString() << " is not painted";
        }
        // Neighbouring pieces have to stand left to right in either language, with 1 pixel allowed
        // for rounding. Two pieces in the same run are passed over, since they have no separate
        // boxes to compare.
        for (size_t i = 1; i < runs.size(); ++i) {
            if (runs[i] != runs[i - 1]) {
                EXPECT_LE(runs[i - 1]->box.right(), runs[i]->box.left() + 1)
                    << pieces[qsizetype(i - 1)].toStdString() << " does not stand before " << pieces[qsizetype(i)].toStdString();
            }
        }
        // At the start of the text beside the 40 tile, 12 from it.
        if (arabic) {
            // The reference reads left to right, so in an Arabic line its last piece is the one
            // nearest the line's start on the right. In English it is the first piece, measured
            // from the left.
            EXPECT_NEAR(referenceLine.right() - runs.back()->box.right(), 52, 2) << "the reference is not at the line's start";
        } else {
            EXPECT_NEAR(runs.front()->box.left() - referenceLine.left(), 52, 2) << "the reference is not at the line's start";
        }
        // The time it was made (a day may be written "Today"), under it,
        // after the calendar.
        const std::vector<test::PaintedRun> under = device->lineLeftToRight(bands.dateLine().top(), bands.dateLine().bottom());
        ASSERT_NE(runOf(under, QStringLiteral(":")), nullptr) << "the date is not painted";
        // The line's first run in reading order is the date's start.
        double startEdge = arabic ? -1e9 : 1e9;
        // Looks for the edge nearest the reading start: the furthest right in Arabic, the furthest
        // left in English. Runs without ink, such as a space, are skipped because they would move
        // the edge without anything being seen there.
        for (const test::PaintedRun& run : under) {
            if (!run.ink.isEmpty()) {
                startEdge = arabic ? std::max(startEdge, run.box.right()) : std::min(startEdge, run.box.left());
            }
        }
        // 52 brings the line past the tile and its gap, and 17 more past the calendar in front of
        // the date, so the text is expected 69 from the start.
        EXPECT_NEAR(arabic ? referenceLine.right() - startEdge : startEdge - referenceLine.left(), 52 + 17, 3)
            << "the date does not start under the reference";
        page.reset();
        window.reset();
        ApplicationScopes::setLocale(previous);
    }
}

// Money and times as every screen writes them, in each language: the
// table's total in text and painted (two decimals, no grouping, the
// currency at the reading end) and the next try of an invoice not sent yet
// in the window's own words for the time of day, with Western digits.
TEST_F(TillHistoryTest, TheTableAndTheDetailsWriteMoneyAndTimesInTheWindowsLanguage)
{
    // Written out here and not through storeOrder(), which fixes the total at 11.50. An amount
    // over a thousand is needed to see whether a separator slips in between the 1 and the 2.
    OrdersCompanion order = OrdersCompanion::insert(QStringLiteral("uuid-R-1205"), QStringLiteral("completed"));
    order.id = 1205;
    order.referenceNumber = QStringLiteral("R-1205");
    order.totalPrice = 1234.5;
    order.createdAt = clock.now();
    waitFor(db().insert(order));
    OrderInvoiceRecord record;
    record.invoiceNumber = QStringLiteral("INV-000381");
    record.icv = 381;
    record.issuedAtUtc = clock.now();
    record.outboxStatus = QStringLiteral("failed");
    record.attempts = 2;
    // Ten minutes ahead, so the line names a next try. A time already past would leave it out, and
    // there would be no time of day to check.
    record.nextRetryAt = clock.now().addSecs(600);
    services.orderInvoice = [record](const QString&) -> Listen<std::optional<OrderInvoiceRecord>> {
        return [record](QObject*, std::function<void(const std::optional<OrderInvoiceRecord>&)> onValue) { onValue(record); };
    };
    struct Case {
        bool arabic;
        QString totalText;
        QString currency;
        // A pattern, because the time comes from the clock. Before the AM or PM mark it takes an
        // ordinary, a no-break or a narrow no-break space, since locale data differs in which of
        // them it uses.
        QRegularExpression nextTry;
    };
    const Case cases[] = {
        {false, QStringLiteral("\u20661234.50\u2069 SAR"), QStringLiteral("SAR"),
         QRegularExpression(QStringLiteral("Next try at \u2068\\d{1,2}:\\d\\d[ \u00A0\u202F][AP]M\u2069"))},
        {true, QStringLiteral("\u20661234.50\u2069 ر.س"), QStringLiteral("ر.س"),
         QRegularExpression(QStringLiteral("المحاولة التالية الساعة \u2068\\d{1,2}:\\d\\d[ \u00A0\u202F][صم]\u2069"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        openIn(c.arabic, 1400);
        ASSERT_TRUE(waitUntil([this] { return page->list()->isVisible(); }));
        page->viewSwitch()->segments().at(1)->activate();
        ASSERT_TRUE(waitUntil([this] { return page->showsTable() && page->table()->shownRowCount() == 1; }));
        const AppGridRow row = page->table()->shownRows().at(0);
        const int totalColumn = page->table()->model()->columnOf(QStringLiteral("total"));
        const AppGridColumn& total = page->table()->model()->columns().at(totalColumn);
        // Formatting and painting are checked apart: here the column's text with the written
        // currency, and below the painted cell, where the riyal sign takes the place of those
        // letters.
        EXPECT_EQ(total.textOf(row.value(QStringLiteral("total")), row), c.totalText);
        // Painted, the same figures beside the riyal sign.
        QAbstractItemView* view = page->table()->view();
        const QModelIndex index = view->model()->index(0, totalColumn);
        const QRect rect = view->visualRect(index);
        ASSERT_TRUE(rect.isValid());
        test::PaintedTextDevice device(view->viewport()->size());
        paintItem(device, view, index);
        EXPECT_TRUE(device.textLeftToRight(rect.top(), rect.bottom()).contains(QStringLiteral("1234.50")))
            << device.textLeftToRight(rect.top(), rect.bottom()).toStdString();

        PosOrderDetailsPage details(services, PosOrderDetailsPage::Which{1205, false});
        // The rows are read again on each try, as the invoice line only appears after the order is
        // loaded and its uuid is known.
        ASSERT_TRUE(waitUntil([&] {
            const QStringList rows = details.rowTexts();
            return std::any_of(rows.begin(), rows.end(), [&](const QString& r) { return c.nextTry.match(r).hasMatch(); });
        })) << details.rowTexts().join(u'|').toStdString();
        for (const QString& text : details.rowTexts()) {
            // U+0660 to U+0669 are the Arabic-Indic digits. The range is searched in every row, so
            // a date or a quantity written with them fails as well as a price.
            EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar ch) { return ch >= QChar(0x0660) && ch <= QChar(0x0669); }))
                << "Arabic-Indic digits in " << text.toStdString();
            if (c.arabic) {
                EXPECT_FALSE(text.contains(QStringLiteral(" AM")) || text.contains(QStringLiteral(" PM"))) << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("SAR"))) << text.toStdString();
            }
        }
        page.reset();
        window.reset();
        ApplicationScopes::setLocale(previous);
    }
}

// The table's reference cell keeps the reference in its own order in an
// Arabic window, as the cards do.
TEST_F(TillHistoryTest, TheTablesReferenceCellReadsInItsOwnOrderInAnArabicWindow)
{
    const QStringList pieces{QStringLiteral("20250131"), QStringLiteral("RYD01D07"), QStringLiteral("000042")};
    // The same three pieces joined by dashes, so what is stored and what is looked for cannot
    // differ.
    storeOrder(1206, pieces.join(u'-'));
    const QLocale previous = ApplicationScopes::locale();
    ApplicationScopes::setLocale(QLocale(QLocale::Arabic));
    openIn(true, 1400);
    ASSERT_TRUE(waitUntil([this] { return page->list()->isVisible(); }));
    page->viewSwitch()->segments().at(1)->activate();
    ASSERT_TRUE(waitUntil([this] { return page->showsTable() && page->table()->shownRowCount() == 1; }));
    QAbstractItemView* view = page->table()->view();
    const QModelIndex index = view->model()->index(0, page->table()->model()->columnOf(QStringLiteral("referenceNo")));
    const QRect rect = view->visualRect(index);
    ASSERT_TRUE(rect.isValid());
    test::PaintedTextDevice device(view->viewport()->size());
    paintItem(device, view, index);
    const std::vector<test::PaintedRun> line = device.lineLeftToRight(rect.top(), rect.bottom());
    QString painted;
    for (const test::PaintedRun& run : line) {
        painted += u'[' + run.text + u']';
    }
    SCOPED_TRACE(painted.toStdString());
    std::vector<const test::PaintedRun*> runs;
    for (const QString& piece : pieces) {
        const auto found = std::find_if(line.begin(), line.end(),
                                        [&](const test::PaintedRun& run) { return run.text.contains(piece); });
        ASSERT_NE(found, line.end()) << piece.toStdString() << " is not painted";
        runs.push_back(&*found);
    }
    for (size_t i = 1; i < runs.size(); ++i) {
        if (runs[i] != runs[i - 1]) {
            EXPECT_LE(runs[i - 1]->box.right(), runs[i]->box.left() + 1)
                << pieces[qsizetype(i - 1)].toStdString() << " does not stand before " << pieces[qsizetype(i)].toStdString();
        } else {
            // When two pieces share a run their boxes say nothing, so their places inside the
            // run's text are compared instead. This keeps the check working however the line is
            // cut.
            EXPECT_LT(runs[i]->text.indexOf(pieces[qsizetype(i - 1)]), runs[i]->text.indexOf(pieces[qsizetype(i)]));
        }
    }
    page.reset();
    window.reset();
    ApplicationScopes::setLocale(previous);
}

// The filters and the chosen order are the page's, not a view's: switching
// between the cards and the table keeps both. The cards' pane shows the
// details in the window (no page pushed), at the end side in either
// language; the table's closes, giving the table its columns back; a narrow
// window opens the details page instead.
TEST_F(TillHistoryTest, SwitchingViewsKeepsTheFilterAndTheChosenOrderWhoseDetailsShowAtTheWindowsEnd)
{
    storeThreeOrdersOneInTheOpenSession(QStringLiteral("canceled"));
    struct Language {
        bool arabic;
        QStringList tabs;
        QString invitation;
    };
    const Language languages[] = {
        {false,
         {QStringLiteral("All"), QStringLiteral("Current Session"), QStringLiteral("On Process"), QStringLiteral("Completed")},
         QStringLiteral("Select an order to see its details")},
        {true,
         {QStringLiteral("الكل"), QStringLiteral("الجلسة الحالية"), QStringLiteral("قيد المعالجة"), QStringLiteral("مكتمل")},
         QStringLiteral("اختر طلبًا لعرض تفاصيله")},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.arabic ? "Arabic" : "English");
        // The recorded pages are emptied for each language, because the end of the pass expects
        // exactly one.
        pushed.clear();
        openIn(language.arabic, 1400);
        ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 3; }));
        QStringList tabs;
        for (const AppStatusTab& tab : page->filterTabs()->items()) {
            tabs << tab.label;
        }
        EXPECT_EQ(tabs, language.tabs);
        ASSERT_NE(page->cardsDetailPane()->invitation(), nullptr);
        EXPECT_EQ(page->cardsDetailPane()->invitation()->message(), language.invitation);

        // Tab 3 is "Completed". The order stored as "canceled" drops out and the two completed
        // ones stay, newest first, so the first card below is #1400.
        page->filterTabs()->tabs().at(3)->activate();
        drainEvents();
        EXPECT_EQ(titles(), (QStringList{QStringLiteral("#1400"), QStringLiteral("#1300")})) << "completed only";
        tapCard(0);
        EXPECT_TRUE(pushed.isEmpty()) << "the details show beside the cards, not on a page of their own";
        PosOrderDetailsPage* details = page->shownDetails();
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(page->cardsDetailPane()->isAncestorOf(details));
        // The same details page can stand alone or in a pane. In the pane the history's own bar is
        // already on screen, so the details build none.
        EXPECT_EQ(details->findChild<AdaptiveAppBar*>(), nullptr) << "no bar of its own in the pane";
        EXPECT_EQ(details->closeButton(), nullptr) << "the cards' pane stays until another card is chosen";
        ASSERT_TRUE(waitUntil([&] { return details->order().has_value(); }));
        EXPECT_EQ(details->order()->id, 1400);
        // The pane stands at the end: right of the cards in English, left
        // of them in Arabic.
        const int paneX = page->cardsDetailPane()->mapTo(window.get(), QPoint()).x();
        const int listX = page->list()->mapTo(window.get(), QPoint()).x();
        EXPECT_EQ(paneX > listX, !language.arabic) << paneX << " vs " << listX;

        page->viewSwitch()->segments().at(1)->activate();
        drainEvents();
        ASSERT_TRUE(page->showsTable());
        EXPECT_EQ(page->filterTabs()->selected(), QStringLiteral("completed"));
        ASSERT_TRUE(waitUntil([this] { return page->table()->shownRowCount() == 2; }));
        // The choice is an order and not a row number. It has to survive the change of view even
        // though the table builds its rows anew.
        ASSERT_TRUE(page->selected().has_value());
        EXPECT_EQ(page->selected()->order.id, 1400);
        ASSERT_NE(page->shownDetails(), nullptr);
        EXPECT_TRUE(page->tableFrame()->isAncestorOf(page->shownDetails()));
        EXPECT_TRUE(page->tableFrame()->isDetailOpen());
        // With the pane open the table has less room and keeps three of its seven columns. The
        // change follows the layout, so the count is waited for before the names are compared.
        ASSERT_TRUE(waitUntil([this] { return visibleColumns().size() == 3; })) << visibleColumns().join(u' ').toStdString();
        EXPECT_EQ(visibleColumns(), (QStringList{QStringLiteral("referenceNo"), QStringLiteral("status"), QStringLiteral("total")}));
        ASSERT_NE(page->shownDetails()->closeButton(), nullptr);
        // Closing the pane also gives up the choice, and the four dropped columns come back.
        static_cast<KitTapTarget*>(page->shownDetails()->closeButton())->activate();
        drainEvents();
        EXPECT_FALSE(page->selected().has_value());
        EXPECT_FALSE(page->tableFrame()->isDetailOpen());
        ASSERT_TRUE(waitUntil([this] { return visibleColumns().size() == 7; })) << visibleColumns().join(u' ').toStdString();

        // This session's sales only, kept back in the cards.
        page->filterTabs()->tabs().at(1)->activate();
        drainEvents();
        page->viewSwitch()->segments().at(0)->activate();
        drainEvents();
        EXPECT_FALSE(page->showsTable());
        EXPECT_EQ(page->filter(), OrderFilter::currentSession);
        EXPECT_EQ(titles(), QStringList{QStringLiteral("#1300")});

        // A narrow window opens the details page.
        window->resize(800, 900);
        drainEvents();
        tapCard(0);
        ASSERT_EQ(pushed.size(), 1);
        EXPECT_TRUE(pushed[0].endsWith(QStringLiteral("?id=1300"))) << pushed[0].toStdString();
        EXPECT_EQ(page->shownDetails(), nullptr);
    }
}

// A narrow window filters by chips, "All" first; a chip narrows the cards
// and "All" brings them back, in both languages, with no tabs built.
TEST_F(TillHistoryTest, ANarrowWindowsChipsFilterTheCardsAndAllBringsThemBack)
{
    storeThreeOrdersOneInTheOpenSession(QStringLiteral("processing"));
    struct Language {
        bool arabic;
        QStringList chips;
    };
    const Language languages[] = {
        {false,
         {QStringLiteral("All"), QStringLiteral("Current Session"), QStringLiteral("On Process"), QStringLiteral("Completed")}},
        {true, {QStringLiteral("الكل"), QStringLiteral("الجلسة الحالية"), QStringLiteral("قيد المعالجة"), QStringLiteral("مكتمل")}},
    };
    struct Tap {
        int chip;
        OrderFilter filter;
        QStringList titles;
    };
    // Each choice replaces the one before it, so the list after a tap depends on that tap alone.
    // "On Process" finds the order stored as "processing", and "All" comes last to show that
    // nothing stayed filtered out.
    const Tap taps[] = {
        {3, OrderFilter::completed, {QStringLiteral("#1400"), QStringLiteral("#1300")}},
        {1, OrderFilter::currentSession, {QStringLiteral("#1300")}},
        {2, OrderFilter::onProcess, {QStringLiteral("#1205")}},
        {0, OrderFilter::all, {QStringLiteral("#1400"), QStringLiteral("#1300"), QStringLiteral("#1205")}},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.arabic ? "Arabic" : "English");
        openIn(language.arabic, 800);
        ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 3; }));
        EXPECT_EQ(page->filterTabs(), nullptr) << "the wide tabs are not built in a narrow window";
        ASSERT_NE(page->filterChips(), nullptr);
        const auto chipLabels = [this] {
            QStringList out;
            for (AppFilterChip* chip : page->filterChips()->chips()) {
                out << chip->labelWidget()->text();
            }
            return out;
        };
        EXPECT_EQ(chipLabels(), language.chips);
        for (const Tap& tap : taps) {
            SCOPED_TRACE(tap.chip);
            // The strip is made again with each choice: the chip is looked up afresh.
            ASSERT_GT(page->filterChips()->chips().size(), tap.chip);
            AppFilterChip* chip = page->filterChips()->chips().at(tap.chip);
            QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
            drainEvents();
            EXPECT_EQ(page->filter(), tap.filter);
            EXPECT_EQ(titles(), tap.titles);
            ASSERT_NE(page->filterChips(), nullptr);
            // Asked of the strip as it is after the choice. The chip that was clicked may already
            // be gone, so its own pointer is not used again.
            EXPECT_TRUE(page->filterChips()->chips().at(tap.chip)->isSelected());
        }
    }
}

// The wide footer's reload drops the chosen order and follows the till's
// orders afresh: the old watch ends, a new one delivers; a narrow window has
// no footer.
TEST_F(TillHistoryTest, TheWideFootersReloadDropsTheChosenOrderAndFollowsTheOrdersAfresh)
{
    storeOrder(1300, QStringLiteral("R-1300"));
    storeOrder(1400, QStringLiteral("R-1400"));
    // One entry for each time the page subscribes, holding the object the watch is tied to. A
    // QPointer turns null when that object is deleted, which is how the end of a watch is seen
    // from outside.
    QList<QPointer<QObject>> listeners;
    // A copy of the real function is taken before it is replaced. The wrapper notes the listener
    // and passes the call on, so the orders still come from the database.
    const Listen<std::vector<PosOrderEntity>> real = services.orders.allOrders;
    services.orders.allOrders = [&listeners, real](QObject* context, std::function<void(const std::vector<PosOrderEntity>&)> onValue) {
        listeners << context;
        real(context, std::move(onValue));
    };
    openIn(false, 1400);
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 2; }));
    ASSERT_NE(page->footer(), nullptr);
    ASSERT_TRUE(page->footer()->isVisible());
    ASSERT_NE(page->footer()->reloadButton(), nullptr);
    EXPECT_EQ(page->footer()->supportButton(), nullptr);
    EXPECT_EQ(page->footer()->versionLabel(), nullptr);
    tapCard(0);
    ASSERT_TRUE(page->selected().has_value());
    ASSERT_EQ(listeners.size(), 1);

    page->footer()->reloadButton()->activate();
    drainEvents();
    EXPECT_FALSE(page->selected().has_value());
    EXPECT_EQ(page->shownDetails(), nullptr);
    // A reload subscribes again exactly once. A second entry with the first one still alive would
    // mean two watches delivering side by side.
    ASSERT_EQ(listeners.size(), 2);
    EXPECT_TRUE(listeners[0].isNull()) << "the old watch ended";
    // The new watch delivers: a sale stored now shows.
    storeOrder(1500, QStringLiteral("R-1500"));
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 3; }));
    EXPECT_EQ(titles().front(), QStringLiteral("#1500"));

    window->resize(800, 900);
    drainEvents();
    EXPECT_FALSE(page->footer()->isVisible());
}

// The table tints the chosen order's row whoever chose it: the cards before
// a switch, code, a new sale pushing it down, focus going elsewhere; no row
// once the choice is cleared.
TEST_F(TillHistoryTest, TheTableTintsTheChosenOrdersRowHoweverItWasChosen)
{
    storeOrder(1300, QStringLiteral("R-1300"));
    storeOrder(1205, QStringLiteral("R-1205"));
    storeOrder(1400, QStringLiteral("R-1400"));
    openIn(false, 1400);
    ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 3; }));
    // Turns the table's current cell back into an order's number. The row's "_id" is matched with
    // the key of the page's rows. No current cell gives nothing, and a current row the page does
    // not know gives -1, so the two failures look different.
    const auto tinted = [this]() -> std::optional<qint64> {
        const std::optional<std::pair<int, QString>> cell = page->table()->currentCell();
        if (!cell) {
            return std::nullopt;
        }
        const QString key = page->table()->model()->shownRow(cell->first).value(QStringLiteral("_id")).toString();
        for (const PosHistoryRow& row : page->rows()) {
            if (row.key() == key) {
                return row.order.id;
            }
        }
        return -1;
    };
    tapCard(1); // #1300, the cards' second
    page->viewSwitch()->segments().at(1)->activate();
    ASSERT_TRUE(waitUntil([&] { return tinted() == 1300; })) << "chosen in the cards";

    // The page's rows are #1400, #1300 and #1205, so index 2 is #1205.
    page->selectRow(2);
    ASSERT_TRUE(waitUntil([&] { return tinted() == 1205; })) << "chosen in code";

    // The new sale goes in at the top and moves #1205 from row 2 to row 3. A tint kept by row
    // number would now lie on #1300.
    storeOrder(1500, QStringLiteral("R-1500"));
    ASSERT_TRUE(waitUntil([this] { return page->table()->shownRowCount() == 4; }));
    ASSERT_TRUE(waitUntil([&] { return tinted() == 1205; })) << "the row moved down, the tint with it";

    // The tint rests on the table's current cell, which has to stay when the keyboard moves to
    // another field.
    page->tableSearchBar()->setFocus();
    drainEvents();
    EXPECT_EQ(tinted(), 1205) << "focus left the table";

    page->clearSelection();
    drainEvents();
    EXPECT_EQ(tinted(), std::nullopt);
}

// The order's commands: print, e-mail and WhatsApp always, and for an order
// with a uuid "Return items", enabled only for a sale signed on this till
// while a session is open, which looks the order up by its uuid. Sending a
// receipt is not offered yet: its flash never reports a success.
TEST_F(TillHistoryTest, TheOrdersMenuReturnsOnlyASaleSignedHereWhileASessionIsOpenLookedUpByItsUuid)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    bool open = false;
    // A list, because more than one part of the page may ask to be told. The loop below calls each
    // of them, as a change of the session would.
    std::vector<std::function<void()>> gateChanged;
    services.gate.hasSession = [&open] { return open; };
    services.gate.watch = [&gateChanged](QObject*, std::function<void()> onChange) { gateChanged.push_back(std::move(onChange)); };
    std::vector<std::optional<QString>> opened;
    services.showReturn = [&opened](QWidget*, std::optional<QString> orderNumber) { opened.push_back(orderNumber); };
    // Keeps the page's own listener, so that the test can deliver a record later and several
    // times. It is empty until the page has subscribed, which is why the wait below asks for it
    // too.
    std::function<void(const std::optional<OrderInvoiceRecord>&)> invoice;
    QStringList watchedUuids;
    services.orderInvoice = [&](const QString& uuid) -> Listen<std::optional<OrderInvoiceRecord>> {
        watchedUuids << uuid;
        return [&invoice](QObject*, std::function<void(const std::optional<OrderInvoiceRecord>&)> onValue) {
            invoice = std::move(onValue);
            // "No record" is delivered at once, so the page starts as for an unsigned sale.
            invoice(std::nullopt);
        };
    };
    PosOrderDetailsPage details(services, PosOrderDetailsPage::Which{1205, false});
    ASSERT_TRUE(waitUntil([&] { return details.actionsMenu() != nullptr && bool(invoice); }));
    PosOrderActionsMenu* menu = details.actionsMenu();
    QStringList labels;
    for (const AppActionMenuItem& item : menu->items()) {
        labels << item.label;
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Print Receipt"), QStringLiteral("Email Receipt"),
                                   QStringLiteral("WhatsApp Receipt"), QStringLiteral("Return items")}));
    EXPECT_EQ(menu->toolTip(), QStringLiteral("view more details"));

    OrderInvoiceRecord signedHere;
    signedHere.invoiceNumber = QStringLiteral("INV-000381");
    signedHere.icv = 381;
    signedHere.invoiceUuid = QStringLiteral("9f1c2d3e-0000-4000-8000-000000000381");
    signedHere.issuedAtUtc = clock.now();
    struct Step {
        const char* name;
        bool session;
        bool invoiced;
        bool enabled;
    };
    // The four combinations of the two conditions. Only the last meets both, so an "or" in place
    // of "and" would fail in the second or third step.
    for (const Step& step : {Step{"unsigned, no session", false, false, false}, Step{"unsigned, a session", true, false, false},
                             Step{"signed, no session", false, true, false}, Step{"signed, a session", true, true, true}}) {
        SCOPED_TRACE(step.name);
        // State first, then the notice: the gate's watchers carry no value and ask hasSession()
        // again when they are called, so `open` has to be right by then.
        open = step.session;
        invoice(step.invoiced ? std::optional(signedHere) : std::nullopt);
        for (const auto& changed : gateChanged) {
            changed();
        }
        drainEvents();
        // The menu is updated in place through the steps. A menu made anew would leave `menu`
        // pointing at a deleted object.
        ASSERT_EQ(details.actionsMenu(), menu);
        ASSERT_EQ(menu->items().size(), 4);
        EXPECT_EQ(menu->items().at(3).enabled, step.enabled);
        opened.clear();
        // Choosing the disabled command has to do nothing, which the count of 0 shows. The list is
        // emptied in each step, so after the loop it holds what the last step opened.
        menu->choose(3);
        EXPECT_EQ(opened.size(), step.enabled ? 1U : 0U);
    }
    EXPECT_EQ(opened, (std::vector<std::optional<QString>>{QStringLiteral("uuid-R-1205")}));
    // A single entry: the invoice is watched once for this order, and changes come through that
    // watch and not by subscribing again.
    EXPECT_EQ(watchedUuids, QStringList{QStringLiteral("uuid-R-1205")});

    menu->choose(1);
    drainEvents();
    const QList<AppFlashCard*> cards = AppFlash::cards();
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_EQ(cards.back()->message()->title(), QStringLiteral("Email Receipt"));
    EXPECT_NE(cards.back()->message()->status(), AppFlashStatus::success) << "nothing was sent";

    // The same commands in Arabic.
    LocaleScope::install(&details, QLocale(QLocale::Arabic));
    drainEvents();
    ASSERT_NE(details.actionsMenu(), nullptr);
    QStringList arabic;
    for (const AppActionMenuItem& item : details.actionsMenu()->items()) {
        arabic << item.label;
    }
    EXPECT_EQ(arabic, (QStringList{QStringLiteral("طباعة إيصال"), QStringLiteral("إرسال إيصال بالبريد"),
                                   QStringLiteral("إرسال عبر واتساب"), QStringLiteral("إرجاع أصناف")}));
    EXPECT_EQ(details.actionsMenu()->toolTip(), QStringLiteral("عرض المزيد من التفاصيل"));

    // An order without a uuid (an empty one) has the three commands only.
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE orders SET uuid = '' WHERE id = 1205"))));
    PosOrderDetailsPage noUuid(services, PosOrderDetailsPage::Which{1205, false});
    ASSERT_TRUE(waitUntil([&] { return noUuid.actionsMenu() != nullptr; }));
    EXPECT_EQ(noUuid.actionsMenu()->items().size(), 3);
}

// The sections with their texts: the refusal notice, the order's facts,
// the client (empty without one),
// the lines with their count, the tenders with theirs, and the totals (a
// zero discount left out, a halala shown).
TEST_F(TillHistoryTest, TheOrderDetailSectionsCarryTheirTextsTheRefusalAndTheCounts)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    // Fills the columns storeOrder() leaves alone. The sums agree: 10.00 and 1.50 tax make the
    // stored total of 11.50.
    waitFor(db().execute(db::Statement(QStringLiteral(
        "UPDATE orders SET payment_method = 'Card', subtotal = 10, tax_amount = 1.5, discount_amount = 0 WHERE id = 1205"))));
    waitFor(db().insert(OrderTendersCompanion::insert(1205, QStringLiteral("Card"), 11.5, QStringLiteral("approved"))));
    RefusedSignedSale refused;
    refused.orderId = 1205;
    refused.invoiceNumber = QStringLiteral("INV-000381");
    services.refusedSignedSales = [refused](QObject*, std::function<void(const std::vector<RefusedSignedSale>&)> onValue) {
        onValue({refused});
    };
    PosOrderDetailsPage details(services, PosOrderDetailsPage::Which{1205, false});
    // The tender's row is the last thing needed, and it comes from a table of its own after the
    // order. Once a row begins with "Card " the others can be read.
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = details.rowTexts();
        return std::any_of(shown.begin(), shown.end(), [](const QString& row) { return row.startsWith(QStringLiteral("Card ")); });
    })) << details.rowTexts().join(u'|').toStdString();
    const QStringList rows = details.rowTexts();
    // The stored method "Card" reads "Credit Card" among the order's facts but "Card" in the
    // tender's row. "Customer " and "Phone No. " end in a space because their values are empty.
    for (const QString& expected :
         {QString(QStringLiteral("Reference No. ") + QChar(0x2066) + QStringLiteral("R-1205") + QChar(0x2069)),
          QStringLiteral("Payment Method Credit Card"), QStringLiteral("Customer "), QStringLiteral("Phone No. "),
          QStringLiteral("Card 11.50"), QStringLiteral("Sub Total 10.00"), QStringLiteral("Tax 1.50"),
          QStringLiteral("Total 11.50"), QStringLiteral("No order items found ")}) {
        EXPECT_TRUE(rows.contains(expected)) << expected.toStdString() << " in " << rows.join(u'|').toStdString();
    }
    // A discount of 0 makes no row, neither an empty one nor "0.00". The last step sets it to
    // 0.01, the smallest amount, and the row appears.
    EXPECT_FALSE(std::any_of(rows.begin(), rows.end(), [](const QString& row) { return row.startsWith(QStringLiteral("Discount")); }));
    EXPECT_NE(details.findChild<QWidget*>(QStringLiteral("detailsRefusal")), nullptr);
    EXPECT_TRUE(rows.contains(QStringLiteral("Order ID 1205")));
    QStringList titles;
    for (KitLabel* label : details.findChildren<KitLabel*>()) {
        titles << label->text();
    }
    for (const QString& title : {QStringLiteral("Order Information"), QStringLiteral("Client Information"), QStringLiteral("Items"),
                                 QStringLiteral("Tender Details"), QStringLiteral("Total")}) {
        EXPECT_TRUE(titles.contains(title)) << title.toStdString();
    }
    // The lines and the tenders count themselves in their cards' badges.
    for (const auto& [card, count] : {std::pair{"detailsItemsCard", "0"}, std::pair{"detailsTendersCard", "1"}}) {
        const auto* counted = details.findChild<AppSectionCard*>(QLatin1String(card));
        ASSERT_NE(counted, nullptr) << card;
        ASSERT_NE(counted->countBadge(), nullptr) << card;
        EXPECT_EQ(counted->countBadge()->text(), QLatin1String(count)) << card;
    }
    const auto* sum = details.findChild<SarPrice*>(QStringLiteral("detailsTendersSum"));
    ASSERT_NE(sum, nullptr);
    EXPECT_TRUE(sum->amountText().contains(QStringLiteral("11.50"))) << sum->amountText().toStdString();

    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE orders SET discount_amount = 0.01 WHERE id = 1205"))));
    // The update is made behind the page's back, straight in the database. The row shows up
    // because the details keep following the order after the first read.
    ASSERT_TRUE(waitUntil([&] { return details.rowTexts().contains(QStringLiteral("Discount Amount 0.01")); }))
        << details.rowTexts().join(u'|').toStdString();
}

// The details' money is the kit's price in both languages: each total and
// each tender carry the riyal sign at the reading end (on the left in
// Arabic); nothing there is a bare figure. The lines' figures are the items
// table's cells.
TEST_F(TillHistoryTest, TheDetailsTendersAndTotalsCarryTheRiyalSignAtTheReadingEnd)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    // 30.00 and 4.50 tax make 34.50, three amounts that differ, so each expected name below can
    // belong to one row only, apart from the tender and the tenders' sum, which equal the total.
    waitFor(db().execute(db::Statement(QStringLiteral(
        "UPDATE orders SET subtotal = 30, tax_amount = 4.5, discount_amount = 0, total_price = 34.5 WHERE id = 1205"))));
    OrderItemsCompanion tea = OrderItemsCompanion::insert(2);
    tea.orderId = 1205;
    tea.itemId = 7;
    tea.name = QStringLiteral("Tea");
    tea.price = 15;
    tea.subtotal = 30;
    tea.taxableAmount = 30;
    tea.rowTotal = 30;
    waitFor(db().insert(tea));
    waitFor(db().insert(OrderTendersCompanion::insert(1205, QStringLiteral("Cash"), 34.5, QStringLiteral("approved"))));
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        {
            // The inner block destroys the window before the application's locale is put back, so
            // the page does not have to rebuild itself for a language it is not being checked in.
            test::KitWindow shown(arabic, false, QSize(900, 1600));
            auto* details = shown.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{1205, false}));
            shown.show();
            ASSERT_TRUE(waitUntil([&] {
                const QStringList rows = details->rowTexts();
                return std::any_of(rows.begin(), rows.end(), [](const QString& r) { return r.startsWith(QStringLiteral("Tea")); });
            })) << details->rowTexts().join(u'|').toStdString();
            drainEvents();
            const QString currency = arabic ? QStringLiteral("ر.س") : QStringLiteral("SAR");
            QStringList names;
            for (SarPrice* price : details->findChildren<SarPrice*>()) {
                names << price->accessibleName();
                // The sign at the reading end of each price.
                if (arabic) {
                    // The sign's place is checked at the widget's outer edge: at 0 in Arabic,
                    // where reading ends on the left, and at the full width in English.
                    EXPECT_NEAR(price->glyphRect().left(), 0, 1) << price->accessibleName().toStdString();
                } else {
                    EXPECT_NEAR(price->glyphRect().right(), price->width(), 1) << price->accessibleName().toStdString();
                }
            }
            for (const QString& wanted : QStringList{QStringLiteral("30.00 ") + currency, QStringLiteral("4.50 ") + currency,
                                                     QStringLiteral("34.50 ") + currency}) {
                EXPECT_TRUE(names.contains(wanted)) << wanted.toStdString() << " in " << names.join(u'|').toStdString();
            }
            // The sub total, the tax, the total, the tender and the tenders' sum.
            EXPECT_EQ(names.size(), 5) << names.join(u'|').toStdString();
            // No money row shows a figure in a plain label.
            for (KitLabel* label : details->findChildren<KitLabel*>()) {
                // 34.50 and 4.50 may appear in price widgets only. 30.00 is not looked for,
                // because the items table shows it in a plain cell.
                EXPECT_FALSE(label->text().contains(QStringLiteral("34.50")) || label->text().contains(QStringLiteral("4.50")))
                    << label->text().toStdString();
            }
        }
        ApplicationScopes::setLocale(previous);
    }
}

// A cell of the details by its label; none when no cell has it.
AppLabeledValue* detailCell(const QWidget* details, const QString& label)
{
    for (AppLabeledValue* cell : details->findChildren<AppLabeledValue*>()) {
        if (cell->labelWidget()->fullText() == label) {
            return cell;
        }
    }
    return nullptr;
}

// The order's and the client's cells stand two to a row, the first at the
// reading start, from the wide width on, and one under the other, at the
// same reading start, below it: in both languages.
TEST_F(TillHistoryTest, TheOrderAndClientCellsStandSideBySideFromTheWideWidthAndStackBelowIt)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    struct Case {
        bool arabic;
        int width;
        bool sideBySide;
    };
    // 920 and 919 pin the limit to the pixel: the cells stand side by side from 920 on and stack
    // one pixel below it. 600 shows that the stacking holds well below the limit too.
    const Case cases[] = {{false, 920, true}, {true, 920, true}, {false, 919, false}, {true, 919, false}, {true, 600, false}};
    using Pair = std::pair<QString, QString>;
    const QList<Pair> english{{QStringLiteral("Reference No."), QStringLiteral("Status")},
                              {QStringLiteral("Date"), QStringLiteral("Payment Method")},
                              {QStringLiteral("Customer"), QStringLiteral("Phone No.")}};
    const QList<Pair> arabic{{QStringLiteral("الرقم المرجعي"), QStringLiteral("الحالة")},
                             {QStringLiteral("التاريخ"), QStringLiteral("طريقة الدفع")},
                             {QStringLiteral("العميل"), QStringLiteral("الهاتف")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arabic ? "ar " : "en ") + std::to_string(c.width));
        test::KitWindow shown(c.arabic, false, QSize(c.width, 1600));
        auto* details = shown.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{1205, false}));
        shown.show();
        ASSERT_TRUE(waitUntil([&] { return details->order().has_value(); }));
        drainEvents();
        for (const auto& [first, second] : c.arabic ? arabic : english) {
            SCOPED_TRACE(first.toStdString());
            const AppLabeledValue* start = detailCell(details, first);
            const AppLabeledValue* end = detailCell(details, second);
            ASSERT_NE(start, nullptr);
            ASSERT_NE(end, nullptr);
            // Both cells are brought into the coordinates of the details page, as they may have
            // different parents. A QRect's right() and bottom() are the last pixel inside it, so
            // cells that touch still pass these comparisons.
            const QRect a(start->mapTo(details, QPoint()), start->size());
            const QRect b(end->mapTo(details, QPoint()), end->size());
            if (c.sideBySide) {
                EXPECT_EQ(a.top(), b.top());
                // The first cell at the reading start: left in English, right in Arabic.
                if (c.arabic) {
                    EXPECT_GT(a.left(), b.right());
                } else {
                    EXPECT_LT(a.right(), b.left());
                }
            } else {
                EXPECT_GE(b.top(), a.bottom());
                // Stacked cells share the reading start: equal right edges in Arabic, equal left
                // edges in English.
                EXPECT_EQ(c.arabic ? a.right() : a.left(), c.arabic ? b.right() : b.left());
            }
        }
    }
}

// The lines as the kit's table: the name in the window's language (else
// English, else "--"), the quantity, the unit price and the line's amount
// before VAT with two decimals, under the columns' titles in both languages.
TEST_F(TillHistoryTest, TheItemsTableReadsEachLinesNameQuantityUnitPriceAndTotalInItsColumns)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    struct Line {
        QString name;
        qint64 quantity;
        double price;
        double taxable;
    };
    // Names are stored as JSON by language. The first has both, the second Arabic only and the
    // third neither, so the second reads "--" in English and its own name in Arabic, and the third
    // reads "--" in both: another language is not used as a substitute.
    const Line lines[] = {{QStringLiteral(R"({"en":"Tea","ar":"شاي"})"), 2, 15, 30},
                          {QStringLiteral(R"({"ar":"تمر"})"), 1, 12.82, 12.82},
                          {QStringLiteral(R"({"fr":"Café"})"), 3, 1.5, 4.5}};
    for (const Line& line : lines) {
        OrderItemsCompanion row = OrderItemsCompanion::insert(line.quantity);
        row.orderId = 1205;
        row.name = line.name;
        row.price = line.price;
        row.taxableAmount = line.taxable;
        row.rowTotal = line.taxable;
        waitFor(db().insert(row));
    }
    struct Case {
        bool arabic;
        QStringList titles;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {false,
         {QStringLiteral("Item Name"), QStringLiteral("Qty"), QStringLiteral("Unit price"), QStringLiteral("Total Price")},
         {{QStringLiteral("Tea"), QStringLiteral("2"), QStringLiteral("15.00"), QStringLiteral("30.00")},
          {QStringLiteral("--"), QStringLiteral("1"), QStringLiteral("12.82"), QStringLiteral("12.82")},
          {QStringLiteral("--"), QStringLiteral("3"), QStringLiteral("1.50"), QStringLiteral("4.50")}}},
        {true,
         {QStringLiteral("اسم المنتج"), QStringLiteral("الكمية"), QStringLiteral("سعر الوحدة"), QStringLiteral("السعر الإجمالي")},
         {{QStringLiteral("شاي"), QStringLiteral("2"), QStringLiteral("15.00"), QStringLiteral("30.00")},
          {QStringLiteral("تمر"), QStringLiteral("1"), QStringLiteral("12.82"), QStringLiteral("12.82")},
          {QStringLiteral("--"), QStringLiteral("3"), QStringLiteral("1.50"), QStringLiteral("4.50")}}},
    };
    // Name at the start, quantity and unit price centred, the amount at the end.
    const Qt::Alignment aligned[] = {Qt::AlignLeading, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignTrailing};
    const auto texts = [](const QWidget* row) {
        QStringList out;
        // Direct children only, so each cell gives one text and a label nested inside a cell would
        // not add a fifth.
        for (const KitLabel* label : row->findChildren<KitLabel*>(Qt::FindDirectChildrenOnly)) {
            out << label->fullText();
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        {
            test::KitWindow shown(c.arabic, false, QSize(1000, 1600));
            auto* details = shown.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{1205, false}));
            shown.show();
            ASSERT_TRUE(waitUntil([&] { return details->lines().size() == 3; }));
            drainEvents();
            const auto* table = details->findChild<AppDetailItemsTable*>(QStringLiteral("detailsItems"));
            ASSERT_NE(table, nullptr);
            ASSERT_NE(table->headerWidget(), nullptr);
            EXPECT_EQ(texts(table->headerWidget()), c.titles);
            for (int i = 0; i < c.rows.size(); ++i) {
                SCOPED_TRACE(i);
                ASSERT_NE(table->rowWidget(i), nullptr);
                EXPECT_EQ(texts(table->rowWidget(i)), c.rows.at(i));
                const QList<KitLabel*> cells = table->rowWidget(i)->findChildren<KitLabel*>(Qt::FindDirectChildrenOnly);
                ASSERT_EQ(cells.size(), 4);
                for (int column = 0; column < 4; ++column) {
                    // The mask drops the vertical part of the alignment, which is not what is
                    // being compared.
                    EXPECT_EQ(cells.at(column)->alignment() & Qt::AlignHorizontal_Mask, aligned[column]) << column;
                    // Only the amount is semi-bold.
                    EXPECT_EQ(cells.at(column)->font().weight() >= QFont::DemiBold, column == 3) << column;
                }
            }
            // There are three lines, 0 to 2. Asking for a fourth gives null, which shows that no
            // extra row was made.
            EXPECT_EQ(table->rowWidget(3), nullptr);
        }
        ApplicationScopes::setLocale(previous);
    }
}

// A wide window heads the details with the order's reference, when it was
// made and its status, the commands at the header's end, and a divider
// under it; narrowed below the wide width the header goes and the commands
// are in the page's bar.
TEST_F(TillHistoryTest, AWideWindowHeadsTheDetailsAndANarrowOneLeavesTheCommandsToItsBar)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    struct Case {
        bool arabic;
        QString status;
        QRegularExpression created;
    };
    // The English status is in capitals here, unlike the chip among the facts. The dates are
    // patterns, as they come from the clock, and the space before the AM or PM mark may be any of
    // three kinds.
    const Case cases[] = {
        {false, QStringLiteral("COMPLETED"),
         QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} \\d{1,2}, \\d{4} \\d{1,2}:\\d\\d[ \u00A0\u202F][AP]M$"))},
        {true, QStringLiteral("مكتمل"), QRegularExpression(QStringLiteral("^\\d{1,2} \\p{Arabic}+ \\d{4} \\d{1,2}:\\d\\d[ \u00A0\u202F][صم]$"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        test::KitWindow shown(c.arabic, false, QSize(1000, 1200));
        auto* details = shown.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{1205, false}));
        shown.show();
        ASSERT_TRUE(waitUntil([&] { return details->actionsMenu() != nullptr; }));
        drainEvents();
        const auto* header = details->findChild<AppDetailHeader*>(QStringLiteral("detailsHeader"));
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->isVisible());
        QStringList texts;
        for (const KitLabel* label : header->findChildren<KitLabel*>()) {
            texts << label->fullText();
        }
        EXPECT_TRUE(texts.contains(ltrIsolate(QStringLiteral("R-1205")))) << texts.join(u'|').toStdString();
        // One of the header's labels has to match the pattern from beginning to end, so the date
        // and the time stand together in one text.
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return c.created.match(t).hasMatch(); }))
            << texts.join(u'|').toStdString();
        const auto* pill = header->findChild<AppPill*>(QStringLiteral("detailsHeaderStatus"));
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(pill->labelWidget()->text(), c.status);
        EXPECT_TRUE(header->isAncestorOf(details->actionsMenu()));
        EXPECT_TRUE(details->actionsMenu()->isVisible());
        // The divider between the header and the sections.
        const auto* divider = header->parentWidget()->findChild<AppDivider*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(divider, nullptr);
        EXPECT_GE(divider->mapTo(details, QPoint()).y(), header->mapTo(details, QPoint()).y() + header->height());

        // One pixel below the wide width, so the page changes its form while it stays open with
        // the order it has already loaded.
        shown.window->resize(919, 1200);
        drainEvents();
        // Being deleted and being hidden are both accepted; what matters is that the header is no
        // longer seen.
        ASSERT_TRUE(waitUntil([&] {
            const auto* wide = details->findChild<AppDetailHeader*>(QStringLiteral("detailsHeader"));
            return wide == nullptr || !wide->isVisible();
        }));
        ASSERT_NE(details->actionsMenu(), nullptr);
        auto* bar = details->findChild<AdaptiveAppBar*>(QStringLiteral("detailsBar"));
        ASSERT_NE(bar, nullptr);
        // The bar's own round button opens the commands, as other bars'
        // buttons do; the menu's dots are not drawn there.
        PosOrderActionsMenu* menu = details->actionsMenu();
        EXPECT_FALSE(menu->isVisible()) << "no dots of its own in the bar";
        AppBarIconButton* trigger = menu->barTrigger();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(bar->isAncestorOf(trigger));
        EXPECT_TRUE(trigger->isVisible());
        EXPECT_EQ(trigger->shape(), BarControlShape::circle);
        EXPECT_EQ(trigger->accessibleName(), c.arabic ? QStringLiteral("عرض القائمة") : QStringLiteral("Show menu"));
        trigger->activate();
        drainEvents();
        ASSERT_NE(menu->barMenu(), nullptr);
        EXPECT_TRUE(menu->barMenu()->isVisible());
        EXPECT_EQ(menu->barMenu()->rows().size(), 4);
        // The trigger's lower edge and the menu's top are compared on the screen, since the menu
        // is a window element of its own and not a child of the button.
        EXPECT_GE(menu->barMenu()->mapToGlobal(QPoint()).y(), trigger->mapToGlobal(QPoint(0, trigger->height())).y())
            << "it drops from the button";
        // A change of the order's state while it is open (its receipt
        // printing) shows the commands as they stand now, under the button.
        const QPointer<AnchoredMenu> before = menu->barMenu();
        menu->setOrder(*details->order(), false, false, true);
        drainEvents();
        ASSERT_NE(menu->barMenu(), nullptr);
        EXPECT_NE(menu->barMenu(), before.data());
        EXPECT_TRUE(menu->barMenu()->isVisible());
        EXPECT_FALSE(menu->items().at(0).enabled) << "Print Receipt while it prints";
        menu->barMenu()->dismiss();
        drainEvents();
    }
    // In a dark window the header's tile is the dark theme's, not a light
    // one made before the header reached the window.
    test::KitWindow dark(false, true, QSize(1000, 1200));
    auto* details = dark.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{1205, false}));
    dark.show();
    ASSERT_TRUE(waitUntil([&] { return details->findChild<AppDetailHeader*>(QStringLiteral("detailsHeader")) != nullptr; }));
    drainEvents();
    const auto* header = details->findChild<AppDetailHeader*>(QStringLiteral("detailsHeader"));
    const QWidget* tile = nullptr;
    for (const QWidget* child : header->findChildren<QWidget*>()) {
        // The tile has no name, so it is recognised by its minimum size of 50 by 50 and by
        // painting its own background.
        if (child->autoFillBackground() && child->minimumSize() == QSize(50, 50)) {
            tile = child;
        }
    }
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->palette().color(QPalette::Window), colorScheme(details).surfaceContainerOr());
}

// The sections are the kit's titled cards: the order's facts and the tax
// invoice stay open, the others fold, and a fold the cashier made stays
// when the order changes under it. The totals rule off the total under the
// tax.
TEST_F(TillHistoryTest, TheSectionsAreTitledCardsThatKeepTheirFoldAndTheTotalIsRuledOff)
{
    storeOrder(1205, QStringLiteral("R-1205"));
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE orders SET subtotal = 10, tax_amount = 1.5 WHERE id = 1205"))));
    OrderInvoiceRecord record;
    record.invoiceNumber = QStringLiteral("INV-000381");
    record.icv = 381;
    record.issuedAtUtc = clock.now();
    record.accepted = true;
    services.orderInvoice = [record](const QString&) -> Listen<std::optional<OrderInvoiceRecord>> {
        return [record](QObject*, std::function<void(const std::optional<OrderInvoiceRecord>&)> onValue) { onValue(record); };
    };
    test::KitWindow shown(false, false, QSize(1000, 1600));
    auto* details = shown.add(new PosOrderDetailsPage(services, PosOrderDetailsPage::Which{1205, false}));
    shown.show();
    ASSERT_TRUE(waitUntil([&] { return details->rowTexts().contains(QStringLiteral("Server status Accepted")); }))
        << details->rowTexts().join(u'|').toStdString();
    drainEvents();
    // Pairs each card's object name with whether it may be folded. The list is used twice, for the
    // wide form here and for the narrow one at the end.
    const std::pair<const char*, bool> folding[] = {{"detailsOrderInformation", false}, {"detailsTaxInvoiceCard", false},
                                                    {"detailsClientInformation", true}, {"detailsItemsCard", true},
                                                    {"detailsTotals", true}};
    for (const auto& [name, collapsible] : folding) {
        const auto* card = details->findChild<AppSectionCard*>(QLatin1String(name));
        ASSERT_NE(card, nullptr) << name;
        EXPECT_EQ(card->isCollapsible(), collapsible) << name;
        EXPECT_TRUE(card->isExpanded()) << name;
        // Blended into the surface in a wide window: the light card's
        // border in the low container colour, 1 wide.
        EXPECT_EQ(card->borderColor(), colorScheme(card).surfaceContainerLowOr()) << name;
        EXPECT_DOUBLE_EQ(card->borderWidth(), 1.0) << name;
    }
    const auto* totals = details->findChild<AppSectionCard*>(QStringLiteral("detailsTotals"));
    const auto* divider = totals->findChild<AppDivider*>(QStringLiteral("detailsTotalsDivider"));
    ASSERT_NE(divider, nullptr);
    // Gives the height at which a row's label stands inside the totals card, or -1. Labels that
    // hang directly on the card are passed over, as they are not part of a row.
    const auto rowY = [totals](const QString& label) {
        for (const KitLabel* text : totals->findChildren<KitLabel*>()) {
            if (text->fullText() == label && text->parentWidget() != totals) {
                return text->mapTo(totals, QPoint()).y();
            }
        }
        return -1;
    };
    const int dividerY = divider->mapTo(totals, QPoint()).y();
    const int taxY = rowY(QStringLiteral("Tax"));
    ASSERT_GE(taxY, 0);
    EXPECT_LT(taxY, dividerY);
    // The last "Total" in the card is its emphasised row, under the divider.
    int totalY = -1;
    for (const KitLabel* text : totals->findChildren<KitLabel*>()) {
        if (text->fullText() == QStringLiteral("Total")) {
            totalY = std::max(totalY, text->mapTo(totals, QPoint()).y());
        }
    }
    EXPECT_GT(totalY, dividerY);

    // The items card is folded, and then the order is changed in the database so that the page has
    // to update its sections. The fold is the cashier's choice and must not be undone by that.
    details->findChild<AppSectionCard*>(QStringLiteral("detailsItemsCard"))->toggle();
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE orders SET discount_amount = 0.01 WHERE id = 1205"))));
    ASSERT_TRUE(waitUntil([&] { return details->rowTexts().contains(QStringLiteral("Discount Amount 0.01")); }))
        << details->rowTexts().join(u'|').toStdString();
    drainEvents();
    // Looked up again after the change, since the sections may have been made anew; the pointer
    // from before is not used.
    const auto* items = details->findChild<AppSectionCard*>(QStringLiteral("detailsItemsCard"));
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(items->isExpanded()) << "folded as the cashier left it";
    EXPECT_TRUE(details->findChild<AppSectionCard*>(QStringLiteral("detailsClientInformation"))->isExpanded());

    // Narrowed, the cards are no longer blended: the kit's hairline.
    shown.window->resize(919, 1600);
    drainEvents();
    // Waits for a border under 1 as the sign that the narrow form is in place. The loop after it
    // then checks the exact 0.1 on each of the five cards.
    ASSERT_TRUE(waitUntil([&] {
        const auto* card = details->findChild<AppSectionCard*>(QStringLiteral("detailsOrderInformation"));
        return card && card->borderWidth() < 1.0;
    }));
    for (const auto& [name, collapsible] : folding) {
        const auto* card = details->findChild<AppSectionCard*>(QLatin1String(name));
        ASSERT_NE(card, nullptr) << name;
        EXPECT_DOUBLE_EQ(card->borderWidth(), 0.1) << name;
    }
}

// Every search field of the history reads "search" in the window's
// language, narrow or wide, and is named so.
TEST_F(TillHistoryTest, EverySearchFieldOfTheHistoryReadsSearchInTheWindowsLanguage)
{
    struct Case {
        bool arabic;
        int width;
        QString hint;
    };
    // The page has two search fields at any width, one for the cards and one for the table, and
    // both are checked whether or not they are on screen.
    for (const Case& c : {Case{false, 600, QStringLiteral("search")}, Case{true, 600, QStringLiteral("بحث")},
                          Case{false, 1400, QStringLiteral("search")}, Case{true, 1400, QStringLiteral("بحث")}}) {
        SCOPED_TRACE(std::string(c.arabic ? "ar " : "en ") + std::to_string(c.width));
        openIn(c.arabic, c.width);
        EXPECT_EQ(page->searchBar()->placeholderText(), c.hint);
        EXPECT_EQ(page->tableSearchBar()->placeholderText(), c.hint);
        // A screen reader reads the field by the word it shows.
        EXPECT_EQ(page->searchBar()->accessibleName(), c.hint);
        EXPECT_EQ(page->tableSearchBar()->accessibleName(), c.hint);
        page.reset();
        window.reset();
    }
}

TEST_F(TillHistoryTest, TheHeaderOffersAReturnOnlyWhileTheTillHasASession)
{
    bool open = false;
    std::function<void()> gateChanged;
    services.gate.hasSession = [&open] { return open; };
    services.gate.watch = [&gateChanged](QObject*, std::function<void()> onChange) { gateChanged = std::move(onChange); };
    std::vector<std::optional<QString>> opened;
    services.showReturn = [&opened](QWidget*, std::optional<QString> orderNumber) { opened.push_back(orderNumber); };
    // Looked up at each call and not kept, since a change of the gate may make the buttons anew.
    const auto buttons = [this] { return page->findChildren<KitTapTarget*>(QStringLiteral("returnSaleButton")); };
    // The icon of a narrow window and the labelled button of a wide one.
    for (const bool session : {false, true}) {
        open = session;
        if (!page) {
            // `open` is the local flag here and hides the fixture's method of that name, hence
            // this->. The page is made in the first pass, without a session; the second pass tells
            // the same page that the gate has changed.
            this->open();
        } else {
            // gateChanged is filled when the page subscribes. Calling an empty std::function would
            // throw, so it is checked first.
            ASSERT_TRUE(gateChanged);
            gateChanged();
            drainEvents();
        }
        ASSERT_EQ(buttons().size(), 2) << session;
        for (KitTapTarget* button : buttons()) {
            EXPECT_EQ(button->isEnabled(), session);
            EXPECT_EQ(button->accessibleName(), QStringLiteral("Return a sale"));
            // Activated in both passes. While disabled the buttons must do nothing, so the two
            // entries expected at the end both come from the second pass.
            button->activate();
        }
    }
    // No order number is handed over: from the header the return starts without a sale chosen,
    // unlike the command in an order's menu, which passes the order's uuid.
    EXPECT_EQ(opened, (std::vector<std::optional<QString>>{std::nullopt, std::nullopt}));
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

// Tab walks the wide history in reading order, each stop named in the
// language shown: back, the filters (the chosen one is where the cashier
// already is), the view switch, the search, the orders and the footer's
// reload; still so after a filter change remakes the tabs.
TEST_F(TillHistoryTest, TabWalksTheWideHistoryInReadingOrderWithEveryStopNamed)
{
    storeOrder(1300, QStringLiteral("R-1300"));
    struct Language {
        bool arabic;
        QString back;
        QStringList filters;
        QString table;
        QString search;
        QString orders;
        QString reload;
    };
    const Language languages[] = {
        {false, QStringLiteral("Back"),
         {QStringLiteral("All"), QStringLiteral("Current Session"), QStringLiteral("On Process"), QStringLiteral("Completed")},
         QStringLiteral("Table"), QStringLiteral("search"), QStringLiteral("All Orders"), QStringLiteral("Reload")},
        {true, QStringLiteral("العودة"),
         {QStringLiteral("الكل"), QStringLiteral("الجلسة الحالية"), QStringLiteral("قيد المعالجة"), QStringLiteral("مكتمل")},
         QStringLiteral("جدول"), QStringLiteral("بحث"), QStringLiteral("جميع الطلبات"), QStringLiteral("إعادة تحميل")},
    };
    for (const Language& language : languages) {
        SCOPED_TRACE(language.arabic ? "Arabic" : "English");
        openIn(language.arabic, 1400);
        ASSERT_TRUE(waitUntil([this] { return page->rows().size() == 1; }));
        // Keyboard focus only exists in an active window. Without this focusWidget() could stay
        // null and the walk would stop at its first step.
        QApplication::setActiveWindow(window.get());
        // "All" is chosen at the start and "Completed" after it. The second pass walks over tabs
        // that were remade, which is where a wrong tab order would creep in.
        for (const int chosen : {0, 3}) {
            SCOPED_TRACE(chosen);
            page->filterTabs()->tabs().at(chosen)->activate();
            drainEvents();
            // The chosen filter is left out, so the walk has eight named stops: back, three
            // filters, the view switch, the search, the orders and the reload.
            QStringList expected = {language.back};
            for (int i = 0; i < language.filters.size(); ++i) {
                if (i != chosen) {
                    expected << language.filters[i];
                }
            }
            expected << language.table << language.search << language.orders << language.reload;
            // From the back button round to it again; nameless stops are
            // the kit's scrolling containers.
            QWidget* back = nullptr;
            // The name alone is not enough to find the button. It must also take focus by Tab and
            // be visible, as other widgets may carry the same accessible name.
            for (QWidget* widget : page->findChildren<QWidget*>()) {
                if (widget->accessibleName() == language.back && widget->focusPolicy() & Qt::TabFocus && widget->isVisible()) {
                    back = widget;
                }
            }
            ASSERT_NE(back, nullptr);
            back->setFocus(Qt::TabFocusReason);
            QStringList walked;
            // The walk ends on returning to the back button. The limit of 20 keeps it from going
            // on for ever if the focus is caught in a ring that leaves the back button out.
            for (int step = 0; step < 20; ++step) {
                QWidget* focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                if (step > 0 && focus == back) {
                    break;
                }
                if (!focus->accessibleName().isEmpty()) {
                    walked << focus->accessibleName();
                }
                // The key goes to the widget that has the focus, as it would from a keyboard, so a
                // widget that swallows Tab for itself shows up as a walk that does not move on.
                QTest::keyClick(focus, Qt::Key_Tab);
            }
            EXPECT_EQ(walked, expected);
        }
    }
}

// The demonstration's branch lists its other till's sales to a till bound
// there: its own location token reads them (no grant made by hand), newest
// first, a page of 20 of the 25, and a customer's phone finds theirs; the
// same token asking for another branch is refused.
TEST_F(TillHistoryTest, ATillBoundToTheDemoBranchFindsItsOtherTillsSales)
{
    constexpr qint64 kBranch = 11;
    online.backend->locationOrders().seedDemo(QStringLiteral("demo"), kBranch, QStringLiteral("MAIN"), QDate(2026, 12, 19));
    // The same seeding a second time, on purpose. It must add nothing, or the branch would hold
    // each sale twice and the numbers below would not come out.
    online.backend->locationOrders().seedDemo(QStringLiteral("demo"), kBranch, QStringLiteral("MAIN"), QDate(2026, 12, 19));
    // Binds the till through the real endpoint and keeps the token the answer brings. That token
    // goes into the shared HttpClientManager and the location into the request session; the search
    // needs the two to agree, and the last step parts them deliberately.
    const auto bind = [this](qint64 location) {
        RestPostOptions options;
        options.body = Json{{"id", location}, {"version", "1.0.0"}, {"device_name", "Till 2"},
                            {"session_type", "multi-user"}, {"tenant", "demo"}};
        options.tenantOverride = QStringLiteral("demo");
        // The location is being chosen by this very request and stands in its body, so the client
        // must not add the currently bound one as well.
        options.injectLocationId = false;
        options.accessToken = online.backend->store().issueToken(5, QStringLiteral("user"));
        options.usePAT = true;
        const HttpResponse answer = waitFor(HttpRestClient().post(ApiRoutes::set_location(), std::move(options)));
        HttpClientManager::instance().setLocationToken(QString::fromStdString(answer.data.at("token").get<std::string>()));
        online.requestSession->context.boundLocationId = location;
    };
    bind(kBranch);
    const std::vector<PosServerOrder> page = waitFor(online.remote.search(QString()));
    ASSERT_EQ(page.size(), 20U) << "a page of the 25, seeded once";
    // The list begins with number 5 of its newest day and ends with number 1 three days earlier.
    // That fits five sales on each of four days, 4 x 5 = 20, newest first, with the oldest five
    // left for the next page.
    EXPECT_EQ(page.front().order.referenceNumber, QStringLiteral("20261218-MAIND00000002-000005"));
    EXPECT_EQ(page.back().order.referenceNumber, QStringLiteral("20261215-MAIND00000002-000001"));
    const std::vector<PosServerOrder> sara = waitFor(online.remote.search(QStringLiteral("0551234205")));
    EXPECT_EQ(sara.size(), 3U);

    // Only the location is changed; the token is still the one issued for branch 11. The back-end
    // has to refuse the mismatch, and the refusal reaches the caller as an exception and not as an
    // empty list.
    online.requestSession->context.boundLocationId = 21;
    EXPECT_THROW((void)waitFor(online.remote.search(QString())), RestClientException) << "another branch's till";
}

} // namespace
} // namespace zarvo
