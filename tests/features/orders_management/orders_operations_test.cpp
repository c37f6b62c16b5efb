// The orders holder's operations over HTTPS: two emissions and the answer
// folded into the lists; a repeat of one (order, action) on its way sent
// once, a later one showing the back-end's refusal; the refused item edits;
// a result landing in the working set it started in; the detail requested
// once for overlapping callers.

#include "orders_holder_fixture.h"

#include "core/logging/app_bloc_observer.h"
#include "core/logging/dev_log.h"
#include "core/networking/http_client_manager.h"
#include "support/log_capture.h"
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

using test::tabLoad;
// Adds events to an orders bloc, waits until its state shows the outcome, and compares that state
// with what the development back-end stored, accepted or counted. The fixture seeds the orders and
// loads three tabs in both datasets, so a test starts from filled lists and an order that can be
// accepted. Requests are counted by path, so "sent once" is checked apart from the bloc's own
// state. The last two tests add an observer and a log capture before their events, then search the
// captured records for customer data.
constexpr qint64 kOperationsLocation = test::kOrdersLocation;
const QString kOperationsTenant = test::kOrdersTenant;

// The back-end comes from the base class and the terminal from here, so the terminal is built
// after the base's SetUp and released before its TearDown.
class OrdersOperationsTest : public test::OrdersBackendTest {
protected:
    void SetUp() override
    {
        OrdersBackendTest::SetUp();
        // The orders must exist before the first load; nothing below reloads the lists if they
        // arrive empty.
        desk().seed(kOperationsTenant, kOperationsLocation, 30, 0);
        terminal = std::make_unique<test::OrdersTerminal>(kOperationsLocation);
        // Three tabs in two datasets make six loads, and the wait below needs all six.
        for (const char* tab : {"all", "pending", "processing"}) {
            for (const OrderDataset dataset : {OrderDataset::all, OrderDataset::orders}) {
                bloc().add(tabLoad(dataset, QString::fromLatin1(tab)));
            }
        }
        // Every list asked for, the one searched below included.
        ASSERT_TRUE(waitUntil([&] {
            for (const char* tab : {"all", "pending", "processing"}) {
                if (!tabOf(state().all, tab).isLoaded() || !tabOf(state().orders, tab).isLoaded()) {
                    return false;
                }
            }
            return true;
        }));
        // The first listed order whose status the back-end lets staff accept.
        for (const OrderRef& order : *tabOf(state().orders, "pending").asLoaded()->items) {
            // The order's own status is compared, not just the tab it is listed under. The tab can
            // be dereferenced because the wait above has seen it loaded.
            if (order->status == QLatin1String("pending")) {
                pendingId = order->id;
                break;
            }
        }
        // Zero means that no order matched. A fatal failure in SetUp makes gtest skip the test
        // body, so no test goes on without an order to accept; TearDown still runs.
        ASSERT_NE(pendingId, 0);
    }
    void TearDown() override
    {
        // The bloc goes first, while the back-end it talks to is still there.
        terminal.reset();
        OrdersBackendTest::TearDown();
    }

    OrdersBloc& bloc() { return *terminal->bloc; }
    const OrdersState& state() { return terminal->state(); }
    // A running count. A test that may follow other requests to the same path takes a difference,
    // as the detail test does.
    int sentTo(const char* path) { return requestsTo(path); }
    // Counts the acceptances the desk recorded, which tells a request that took effect from one
    // merely sent: after a refused repeat, two were sent and this still gives 1.
    int acceptedFor(qint64 id)
    {
        const auto& accepted = desk().accepted();
        return int(std::count_if(accepted.begin(), accepted.end(), [id](const auto& a) { return a.id == id; }));
    }

    // Declared before the terminal, so it is destroyed after it; members go in reverse order.
    test::VirtualClock clock;
    std::unique_ptr<test::OrdersTerminal> terminal;
    qint64 pendingId = 0;
};

TEST_F(OrdersOperationsTest, AnOperationEmitsLoadingThenItsFoldedResultOnce)
{
    // Both totals are taken before the accept. If "pending" had 10 orders it must end with 9,
    // while "all" keeps its number, since the order changes status and stays in the dataset.
    const std::optional<qint64> pendingTotal = test::ordersTotalOf(tabOf(state().orders, "pending"));
    const std::optional<qint64> allTotal = test::ordersTotalOf(tabOf(state().orders, "all"));
    // The detail is opened first so that the accept has one to update. The later check of its
    // status asks for no reload in between.
    bloc().add(OrdersEvents::LoadOrderDetail{pendingId, QStringLiteral("order"), nullptr});
    ASSERT_TRUE(waitUntil([&] { return state().detail.order && !state().detail.loading; }));

    std::vector<OperationFlow> seen;
    // Connected after the detail has settled, so its emissions are not recorded with the
    // operation's.
    QObject::connect(&bloc(), &BlocBase::stateChanged, &bloc(), [&] { seen.push_back(state().all.action); });
    bloc().add(OrdersEvents::AcceptWholeOrder{pendingId, QStringLiteral("pending")});
    ASSERT_TRUE(waitUntil([&] { return state().all.action.asLoaded() != nullptr; }));
    // The signal fires for a change anywhere in the state. Folding the lists or the detail in an
    // emission of their own would therefore make this three.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].isBusyWith(QStringLiteral("accept_whole_order"), OrderType::order, pendingId));
    const auto* loaded = seen[1].asLoaded();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->orderId, pendingId);
    EXPECT_EQ(loaded->message.ar, QStringLiteral("جارٍ تجهيز الطلب."));

    // Out of "pending", into the top of "processing" and of "all", in both sets.
    for (const DatasetScope* scope : {&state().orders, &state().all}) {
        EXPECT_FALSE(listed(tabOf(*scope, "pending"), pendingId));
        EXPECT_EQ(idsOf(tabOf(*scope, "processing")).front(), pendingId);
        EXPECT_EQ(idsOf(tabOf(*scope, "all")).front(), pendingId);
    }
    EXPECT_EQ(test::ordersTotalOf(tabOf(state().orders, "pending")), *pendingTotal - 1);
    EXPECT_EQ(test::ordersTotalOf(tabOf(state().orders, "all")), allTotal);
    EXPECT_EQ(state().detail.order->status, QStringLiteral("processing"));
    // The answer's counts: "processing" holds the orders in preparation and those split into sub-orders.
    EXPECT_EQ(countOf(state().orders.counts, QStringLiteral("processing")),
              std::ssize(desk().ids(kOperationsTenant, kOperationsLocation, QStringLiteral("order"), QStringLiteral("processing"))) +
                  std::ssize(desk().ids(kOperationsTenant, kOperationsLocation, QStringLiteral("order"), QStringLiteral("sub processing"))));
}

TEST_F(OrdersOperationsTest, ARepeatOnItsWayIsSentOnceALaterOneShowsTheRefusal)
{
    // A double click, a held Enter: the same action on the same order, at once.
    for (int i = 0; i < 3; ++i) {
        // Nothing is awaited between the adds, so the second and third find the first still
        // unanswered.
        bloc().add(OrdersEvents::AcceptWholeOrder{pendingId, QStringLiteral("pending")});
    }
    ASSERT_TRUE(waitUntil([&] { return state().all.action.asLoaded() != nullptr; }));
    // Gives a surplus request, if one was queued, the chance to go out before the count is read.
    test::drainEvents();
    EXPECT_EQ(sentTo("/api/location/order/set/processing"), 1);
    EXPECT_EQ(acceptedFor(pendingId), 1);

    // Once answered, a repeat goes out and the back-end refuses it.
    bloc().add(OrdersEvents::AcceptWholeOrder{pendingId, QStringLiteral("pending")});
    // The first accept's loaded result is still in the state here, so the wait looks for a failure
    // and not for just any finished action.
    ASSERT_TRUE(waitUntil([&] { return state().all.action.asFailed() != nullptr; }));
    EXPECT_EQ(sentTo("/api/location/order/set/processing"), 2);
    EXPECT_EQ(acceptedFor(pendingId), 1);
    EXPECT_EQ(state().all.action.asFailed()->failure.text().en, QStringLiteral("The order is already Processing."));
    EXPECT_EQ(state().all.action.orderId(), pendingId);
    EXPECT_TRUE(listed(tabOf(state().orders, "processing"), pendingId)); // a failure moves nothing
}

// The same edit goes to two orders that the back-end refuses for different reasons. The mark must
// follow the 403 and not the other refusal.
TEST_F(OrdersOperationsTest, OnlyAForbiddenItemEditMarksTheOrderUntilTheNextRefresh)
{
    // The first seeded order's items are locked; a completed order's edit is refused otherwise.
    const qint64 locked = 1000;
    // Confirms that the seed really locks this order before the test relies on it.
    ASSERT_FALSE((*desk().order(kOperationsTenant, kOperationsLocation, QStringLiteral("order"), locked))["items_editable"].get<bool>());
    const qint64 complete = desk().ids(kOperationsTenant, kOperationsLocation, QStringLiteral("order"), QStringLiteral("complete")).front();
    // The line id is 1000 * 10 = 10000 for both requests, so the order is what differs between
    // them.
    const std::vector<Json> items{Json{{"id", locked * 10}, {"quantity", 1}}};
    bloc().add(OrdersEvents::UpdateOrderItems{complete, items, QStringLiteral("complete")});
    ASSERT_TRUE(waitUntil([&] { return state().all.action.endedFor(QStringLiteral("edit_items"), OrderType::order, complete); }));
    EXPECT_FALSE(bloc().isItemEditRefused(complete));
    bloc().add(OrdersEvents::UpdateOrderItems{locked, items, QStringLiteral("pending")});
    // The action still holds the first edit's outcome, so the wait names the order; a bare check
    // for failure could end on the old result.
    ASSERT_TRUE(waitUntil([&] { return state().all.action.endedFor(QStringLiteral("edit_items"), OrderType::order, locked); }));
    ASSERT_TRUE(state().all.action.asFailed());
    EXPECT_EQ(state().all.action.asFailed()->failure.exception().statusCode(), 403);
    EXPECT_TRUE(bloc().isItemEditRefused(locked));

    const OrdersEvents::LoadTab refresh = tabLoad(OrderDataset::all, QStringLiteral("all"), true);
    bloc().add(refresh);
    // Read straight after the add, with no wait: the mark goes when the refresh is taken in, not
    // when its answer arrives.
    EXPECT_FALSE(bloc().isItemEditRefused(locked));
}

TEST_F(OrdersOperationsTest, AResultLandsInTheWorkingSetShownWhenItStarted)
{
    // The held request stays unanswered until released, which leaves time to switch datasets in
    // the middle of the operation.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), QStringLiteral("/api/location/order/set/processing")});
    bloc().add(OrdersEvents::AcceptWholeOrder{pendingId, QStringLiteral("pending")});
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(state().all.action.isBusyWith(QStringLiteral("accept_whole_order"), OrderType::order, pendingId));
    // Switched after the operation was seen busy in "all" and before its answer, so the start and
    // the end fall under different datasets.
    bloc().add(OrdersEvents::SelectDataset{OrderDataset::orders});
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return state().all.action.asLoaded() != nullptr; }, std::chrono::milliseconds(3000)))
        << state().all.action.toString().toStdString();
    // The outcome must not show in the dataset now on screen, whose action stays idle. Its lists
    // still take in the moved order, as checked below.
    EXPECT_TRUE(state().orders.action.isIdle()) << state().orders.action.toString().toStdString();
    EXPECT_EQ(state().activeDataset, OrderDataset::orders);
    EXPECT_TRUE(listed(tabOf(state().orders, "processing"), pendingId));
}

TEST_F(OrdersOperationsTest, OverlappingDetailRequestsForOneOrderShareOneFetch)
{
    const OrderRef listedOrder = tabOf(state().all, "pending").asLoaded()->items->front();
    // Counted before the three requests, so that details fetched earlier don't matter.
    const int before = sentTo("/api/location/order/details");
    bloc().add(OrdersEvents::SelectOrder{listedOrder});
    bloc().add(OrdersEvents::LoadOrderDetail{listedOrder->id, QStringLiteral("order"), listedOrder});
    bloc().add(OrdersEvents::LoadOrderDetail{listedOrder->id, QStringLiteral("order"), listedOrder});
    // The listed order given as a seed can fill the detail before the answer does, so the wait
    // also asks for the full one.
    ASSERT_TRUE(waitUntil([&] { return state().detail.order && state().detail.order->full && !state().detail.loading; }));
    // The one answer has to serve the selection as well as the detail.
    ASSERT_TRUE(waitUntil([&] { return state().all.selectedOrder() && state().all.selectedOrder()->full; }));
    EXPECT_EQ(sentTo("/api/location/order/details") - before, 1);
    // A whole seed shows at once and sends nothing.
    bloc().add(OrdersEvents::LoadOrderDetail{listedOrder->id, QStringLiteral("order"), state().detail.order});
    test::drainEvents();
    EXPECT_EQ(sentTo("/api/location/order/details") - before, 1);
}

TEST_F(OrdersOperationsTest, TheCompletionCodeAndTheCustomersContactsNeverReachTheLog)
{
    // The observer and the log switch are set through static calls, not on the fixture, so the
    // test puts both back before it reads the log.
    BlocRuntime::setObserver(std::make_shared<AppBlocObserver>());
    DevLog::setEnabled(true);
    test::LogCapture log;
    const qint64 ready = desk().ids(kOperationsTenant, kOperationsLocation, QStringLiteral("order"), QStringLiteral("ready for pickup")).front();
    // The strings to look for come from the desk's own record, copied before the completion
    // changes the order.
    const OrdersDesk::Ordered stored = *desk().order(kOperationsTenant, kOperationsLocation, QStringLiteral("order"), ready);
    const QString phone = QString::fromStdString(stored["customer"]["phone_number"].get<std::string>());
    const QString address = QString::fromStdString(stored["customer"]["address"].get<std::string>());
    const QString code = desk().otpOf(kOperationsTenant, kOperationsLocation, ready);

    bloc().add(OrdersEvents::LoadOrderDetail{ready, QStringLiteral("order"), nullptr});
    ASSERT_TRUE(waitUntil([&] { return state().detail.order && !state().detail.loading; }));
    // Puts the whole order, contacts included, into an event and into the state, so the observer
    // has them at hand to log.
    bloc().add(OrdersEvents::SelectOrder{state().detail.order});
    bloc().add(OrdersEvents::CompleteOrder{CompleteOrderParams{ready, code, std::nullopt}, QStringLiteral("ready for pickup")});
    ASSERT_TRUE(waitUntil([&] { return state().all.action.endedFor(QStringLiteral("complete"), OrderType::order, ready); }));
    // The completion must succeed, which shows that the right code really went through the event.
    ASSERT_TRUE(state().all.action.asLoaded()) << state().all.action.toString().toStdString();
    DevLog::setEnabled(false);
    BlocRuntime::setObserver(nullptr);

    // Without this check an empty log would pass the zero counts below.
    EXPECT_TRUE(log.contains(QStringLiteral("OrdersEvent.completeOrder"))); // the event was logged, masked
    for (const QString& secret : {code, phone, address}) {
        SCOPED_TRACE(secret.toStdString());
        EXPECT_EQ(log.count(secret), 0);
    }
}

// What staff type into a search is the customer's: a phone number searched
// for leaves no run of its digits in the log, neither in the event's line
// nor in the states it leads to, though the search itself is logged.
TEST_F(OrdersOperationsTest, APhoneNumberTypedAsASearchLeavesNoDigitsOfItInTheLog)
{
    BlocRuntime::setObserver(std::make_shared<AppBlocObserver>());
    test::LogCapture log;
    const QString phone = QStringLiteral("0551234567");
    bloc().add(OrdersEvents::SearchOrders{phone});
    // Either outcome will do, since the log is under test and not the search result.
    ASSERT_TRUE(waitUntil([&] { return state().all.queryList.isLoaded() || state().all.queryList.isError(); }));
    BlocRuntime::setObserver(nullptr);

    // The masked query shows its length: the number typed has 10 digits.
    EXPECT_TRUE(log.contains(QStringLiteral("OrdersEvent.searchOrders(query: <10>)")));
    EXPECT_TRUE(log.contains(QStringLiteral("Transition: ")));
    for (const LogMessage& record : log.records()) {
        // Slides a window of four over the ten digits, at 0 to 6: "0551", "5512" and so on to
        // "4567". A partly masked number is caught too, as long as four digits in a row remain.
        for (qsizetype at = 0; at + 4 <= phone.size(); ++at) {
            EXPECT_FALSE(record.message.contains(phone.mid(at, 4))) << record.message.toStdString();
        }
    }
}

} // namespace
} // namespace zarvo
