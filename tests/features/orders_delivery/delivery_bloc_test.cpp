// The delivery state holder over its HTTPS repositories and the development
// back-end, whose answers the tests shape with its seeds and fault hooks
// (held, dropped, refused or replaced answers): steps on one entry go out one
// at a time and a repeat is dropped, a transfer is never shown as done when
// it was refused or its answer was lost, changes merged while a dashboard GET
// is out survive its older snapshot, nothing is sent without a session that
// may deliver, and neither the customer's code nor the collect token reaches
// the log.

#include "delivery_holder_fixture.h"
#include "delivery_json.h"
#include "support/log_capture.h"

#include "core/logging/dev_log.h"
#include "features/orders_delivery/data/delivery_wire.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace delivery;
using namespace delivery::DeliveryEvents;
using devbackend::DriverDesk;
using devbackend::Fault;
using test::dashboardJson;
using test::groupJson;
using test::orderJson;
using test::subOrderJson;

// The demo driver's seeded work this file moves: a cash order on its way
// (unpaid, 120.00), a prepaid order picked up, a group's section on its way,
// and the on-site order whose last open section waits for the payment.
constexpr qint64 kOnTheWay = DriverDesk::kCodOnTheWay;
constexpr qint64 kPickedUp = DriverDesk::kPrepaidHome;
constexpr qint64 kGroupSection = 1052;
constexpr qint64 kLastSection = 1043;

const char* const kComplete = "/api/driver/order/complete";
const char* const kMarkPaid = "/api/location/order/mark/as/paid";
const char* const kOnTheWayPath = "/api/driver/order/set/on/the/way";
const char* const kPod = "/api/driver/sub/upload/pod";
const char* const kResend = "/api/driver/order/resend/otp";
const char* const kCollect = "/api/driver/wallet/collect";
const char* const kWallet = "/api/driver/wallet";

// A success answer with its words and no order in it, so a holder that gets it has nothing to
// merge into its lists and has to read the dashboard again. The Arabic text is the same for each
// caller; the tests compare the English one.
QByteArray messageOnly(const char* en)
{
    return QByteArray::fromStdString(Json{{"message", {{"en", en}, {"ar", "تم"}}}, {"status", "success"}}.dump());
}

// Sends test JSON through the wire decoder, so merge tests start from decoded lists rather than
// from entries built by hand. A caller that names one list gets an empty array for the other.
Dashboard dashboardOf(Json withAction, Json withoutAction = Json::array())
{
    return decodeDashboard(dashboardJson(std::move(withAction), std::move(withoutAction))).dashboard;
}

// The order is dumped to text first and that text becomes the value of "data": the payload is JSON
// inside a JSON string, not a nested object. The type word sits beside the order inside the inner
// text, so the receiver must parse twice before it knows whether the order was created, updated or
// deleted.
Json frame(const Json& order, const char* type)
{
    return Json{{"data", Json{{"order", order}, {"type", type}}.dump()}};
}

class DeliveryBlocTest : public test::DeliveryHolderTest {
protected:
    // The base set-up comes first because the lines after it use what it prepared. The listening
    // is retained with a section open, which is what the flash test later gives back to get the
    // landing card's case. A fatal failure in here makes gtest skip the test body, so no test runs
    // against a holder that did not start.
    void SetUp() override
    {
        DeliveryHolderTest::SetUp();
        realtime->retain(true);
        ASSERT_NO_FATAL_FAILURE(startHolder());
    }

    [[nodiscard]] const OrdersDeliveryState& state() const { return bloc->state(); }
    // Looks through the list of entries with an action alone: an order that moved to the other
    // list counts as not listed. Entries that are not orders give null from asOrder and are passed
    // over.
    [[nodiscard]] bool listsOrder(qint64 id) const
    {
        return std::any_of(state().ordersWithAction->begin(), state().ordersWithAction->end(), [id](const Entry& entry) {
            const auto* order = asOrder(entry);
            return order && (*order)->id == id;
        });
    }
    // Waits until request `id` has its outcome.
    [[nodiscard]] bool settles(quint64 id)
    {
        // Both halves are needed. answers(id) is already true while the request is still loading,
        // and isSettled() alone could be the outcome of an earlier request. It sees just the
        // current action, so outcomes that quickly replace one another have to be collected from
        // stateChanged instead.
        return test::waitUntil([&] { return state().action.answers(id) && state().action.isSettled(); });
    }
    // One more dashboard read than `before`, answered; none of them still out.
    [[nodiscard]] bool reloadedOnceSince(int before)
    {
        // `before` must be read ahead of the event under test. The wait stands first in the
        // condition so that the count is taken after the traffic has ended; the exact comparison
        // then fails on a second reload as well as on a missing one.
        return test::transfersSettled() && dashboards() == before + 1 && state().activeOrders.isLoaded();
    }
};

TEST_F(DeliveryBlocTest, ARepeatedStepOnOneEntryIsSentOnce)
{
    // The back-end answers the completion with its message alone.
    backend->addFault(Fault{Fault::Kind::status, QStringLiteral("POST"), QString::fromLatin1(kComplete), 200,
                            messageOnly("Completed")});
    // Read before the first event, so that the reload caused by the answer is the one dashboard
    // read counted on top of it.
    const int before = dashboards();
    // Each sender picks its request's id, so it can tell its own outcome.
    const quint64 first = bloc->nextRequestId();
    const quint64 repeat = bloc->nextRequestId();
    // The code goes to the state ahead of the completion, whose own code is left empty below. That
    // the request's body then holds 4821 shows the holder filled it in from the state.
    bloc->add(SendOtp{QStringLiteral("4821")});
    bloc->add(CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), QString()}, QStringLiteral("on the way"), first});
    // Same entry and same step, but another request id: what makes it a repeat is the entry with
    // the operation, not the id.
    bloc->add(CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), QString()}, QStringLiteral("on the way"), repeat});
    // Checked straight after add() with no waiting, so the holder must have taken the step up, and
    // dropped the repeat, before add() returned.
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::loading);
    EXPECT_EQ(state().action.requestId, first);
    EXPECT_EQ(state().action.entry, QStringLiteral("order:%1").arg(kOnTheWay));
    EXPECT_TRUE(state().action.answers(repeat)); // the dropped repeat's sender follows the one that runs

    ASSERT_TRUE(settles(first));
    ASSERT_TRUE(reloadedOnceSince(before)); // an answer without an order reloads
    EXPECT_EQ(sent(kComplete), 1); // the repeat is gone, not queued
    // The quotes are part of the match: the code must travel as a JSON string and be the whole
    // value, not some digits within a longer one.
    EXPECT_TRUE(lastBody(kComplete).contains("\"4821\""));
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::loaded);
    EXPECT_TRUE(state().action.answers(first));
    EXPECT_TRUE(state().action.answers(repeat));
    // An id this test has not handed out. Without this check, an answers() that says yes to each
    // id would pass the two lines above.
    EXPECT_FALSE(state().action.answers(repeat + 1));
    EXPECT_EQ(state().action.operation, DeliveryOperation::completeOrder);
    EXPECT_FALSE(state().customerOtp.has_value()); // the code is used once
    ASSERT_FALSE(flash->shown.empty());
    EXPECT_EQ(flash->shown.back().message, QStringLiteral("Completed"));

    // Once answered, the same step may be asked again.
    const quint64 again = bloc->nextRequestId();
    // The held code was cleared by the first completion, so this one brings its own. The body
    // check below then shows that 1111 was sent and not the earlier 4821.
    bloc->add(CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), QStringLiteral("1111")}, std::nullopt, again});
    ASSERT_TRUE(settles(again));
    EXPECT_EQ(sent(kComplete), 2);
    EXPECT_TRUE(lastBody(kComplete).contains("\"1111\""));
}

TEST_F(DeliveryBlocTest, DifferentStepsOnOneEntryGoOutInArrivalOrderEachAfterTheLastAnswer)
{
    // A held request waits at the back-end until releaseHeld(), which lets the test look at the
    // state while the payment has no answer yet. The hanging one further down is not released by
    // that call.
    backend->addFault(Fault{.kind = Fault::Kind::hold, .path = QString::fromLatin1(kMarkPaid)});
    // The other entry's step stays out: the state's outcome is the completion's.
    backend->addFault(Fault{.kind = Fault::Kind::hang, .path = QString::fromLatin1(kOnTheWayPath)});
    const int before = dashboards();
    const quint64 paying = bloc->nextRequestId();
    const quint64 completing = bloc->nextRequestId();
    const quint64 moving = bloc->nextRequestId();
    bloc->add(MarkAsPaid{MarkAsPaidParams{kOnTheWay, QStringLiteral("cash")}, paying});
    bloc->add(CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), QStringLiteral("9")}, std::nullopt, completing});
    bloc->add(SetOnTheWay{kPickedUp, QStringLiteral("picked up"), moving}); // another entry: not held up
    // Has no request id and equals the payment that is still out. The completion queued in between
    // does not turn it into a new step; the count of one payment at the end of the test confirms
    // it.
    bloc->add(MarkAsPaid{MarkAsPaidParams{kOnTheWay, QStringLiteral("cash")}}); // queued already: dropped
    // Waiting for both is what gives the next check its meaning: the payment has reached the
    // back-end and the other entry's step has left, so a completion that did not wait for its turn
    // would have had its chance to go out too.
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1 && sent(kOnTheWayPath) == 1; }));
    EXPECT_EQ(sent(kComplete), 0) << "the completion went out before the payment's answer";

    // The payment is answered; the completion then goes out, held in its turn.
    backend->addFault(Fault{.kind = Fault::Kind::hold, .path = QString::fromLatin1(kComplete)});
    // The hold on the completion has to be in place before this release. The payment's answer
    // sends the completion at once, and without the hold it could be answered before the checks on
    // the loading state run.
    backend->releaseHeld();
    // One completion sent and one request held means the payment has left the held set and the
    // completion has taken its place.
    ASSERT_TRUE(test::waitUntil([&] { return sent(kComplete) == 1 && backend->heldCount() == 1; }));
    EXPECT_TRUE(lastBody(kComplete).contains("\"9\""));
    EXPECT_TRUE(isPaid(*state().heldOrder(kOnTheWay))); // merged from the answer, no reload
    // The completion's sender does not take the payment's outcome for its own.
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::loading);
    EXPECT_TRUE(state().action.answers(completing));
    EXPECT_FALSE(state().action.answers(paying));
    // No dashboard was read since the start, so the paid mark seen above can have come from the
    // payment's answer alone.
    EXPECT_EQ(dashboards(), before);

    // The back-end refuses the wrong code.
    backend->releaseHeld();
    // The hold delayed the request without changing its result: once released, the back-end checks
    // the code 9 itself and refuses it. The message below is the back-end's own, carried through
    // to the flash.
    ASSERT_TRUE(settles(completing));
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::failure);
    EXPECT_EQ(state().action.operation, DeliveryOperation::completeOrder);
    EXPECT_EQ(flash->shown.back().message, QStringLiteral("The customer's code is wrong"));
    // Counted at the very end, when the entry's queue has run empty: a repeat that had been queued
    // instead of dropped would show here as a second payment.
    EXPECT_EQ(sent(kMarkPaid), 1);
    EXPECT_EQ(sent(kOnTheWayPath), 1);
}

TEST_F(DeliveryBlocTest, NothingIsSentWithoutASessionThatMayDeliverOrBeforeThePaymentIsCollected)
{
    // The last open section of the unpaid on-site order waits for the payment.
    ASSERT_TRUE(state().onSiteParentOfSub(kLastSection));
    const quint64 upload = bloc->nextRequestId();
    bloc->add(UploadPartialOrderPod{OrderUploadPodParams{kLastSection, {}}, std::nullopt, true, upload});
    // Blocked is a kind of its own beside failure, and it is there as soon as add() returns. The
    // sender still gets its answer through the request id, so it does not wait for a request that
    // was not made.
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::blocked);
    EXPECT_TRUE(state().action.answers(upload));
    EXPECT_EQ(state().action.reason, DriverBlockReason::collectPaymentFirst);

    // Taken after the blocked upload, so this total says nothing about that one; the separate
    // count of proof uploads below covers it.
    const int requests = driverRequests();
    // The session is changed under a running holder, so the permission has to be looked up when
    // each event arrives and not once at the start.
    session->deliver = false;
    // Carries the right code on purpose: had the request gone out, the back-end would have
    // accepted it, and the status check on its own record at the end of the test would fail.
    bloc->add(CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), QString::fromLatin1(DriverDesk::kCustomerOtp)},
                            std::nullopt});
    bloc->add(ListActiveOrders{});
    bloc->add(TransferWallet{QString::fromLatin1(DriverDesk::kCollectToken)});
    bloc->add(LoadWallet{});
    bloc->add(ScanOrder{QStringLiteral("order-1001")});
    // Waits before counting, so that a request sent late would still be in the total.
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(driverRequests(), requests);
    EXPECT_EQ(sent(kPod), 0);
    EXPECT_EQ(backend->driverDesk().order(kOnTheWay).at("localized_status").at("en"), "on the way");
}

TEST_F(DeliveryBlocTest, EveryRequestMadeWithoutASessionThatMayDeliverEndsRefusedWithItsReason)
{
    const int requests = driverRequests();
    session->deliver = false;
    const QString reason = QStringLiteral("This device may not deliver orders now");
    struct Case {
        const char* what;
        std::function<void(quint64)> send;
    };
    // One entry for each kind of step that reports through the shared action. Transfer and wallet
    // read have their own place in the state and are checked after the loop.
    const std::vector<Case> cases{
        {"completion",
         [&](quint64 id) { bloc->add(CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), {}}, {}, id}); }},
        {"payment", [&](quint64 id) { bloc->add(MarkAsPaid{MarkAsPaidParams{kOnTheWay, QStringLiteral("cash")}, id}); }},
        {"scan", [&](quint64 id) { bloc->add(ScanOrder{QStringLiteral("order-1001"), id}); }},
        {"proof of delivery",
         [&](quint64 id) { bloc->add(UploadPartialOrderPod{OrderUploadPodParams{kGroupSection, {}}, {}, true, id}); }},
        {"code resend", [&](quint64 id) { bloc->add(ResendCustomerOtp{kOnTheWay, id}); }},
    };
    for (const Case& c : cases) {
        // A fresh id for each case matters because the action is still a failure from the case
        // before. answers(id) is what ties the refusal to this request; the kind alone would pass
        // from the second case on even if nothing had happened.
        const quint64 id = bloc->nextRequestId();
        c.send(id);
        // No wait before the checks: the refusal must be in the state when add() returns, since no
        // answer from the back-end will ever come to end the request.
        EXPECT_EQ(state().action.kind, OperationFlow::Kind::failure) << c.what;
        EXPECT_TRUE(state().action.answers(id)) << c.what;
        ASSERT_TRUE(state().action.failure.has_value()) << c.what;
        EXPECT_EQ(state().action.failure->text().en, reason) << c.what;
        EXPECT_FALSE(state().action.failure->text().ar.isEmpty()) << c.what;
    }
    const quint64 transfer = bloc->nextRequestId();
    bloc->add(TransferWallet{QString::fromLatin1(DriverDesk::kCollectToken), transfer});
    // A transfer keeps its request id and its error in the wallet's part of the state, so the
    // refused steps above cannot be taken for its outcome.
    EXPECT_TRUE(state().wallet.transferAnswers(transfer));
    ASSERT_TRUE(state().wallet.transferError.has_value());
    EXPECT_EQ(state().wallet.transferError->text().en, reason);
    bloc->add(LoadWallet{});
    ASSERT_TRUE(state().wallet.transactions.isError()); // the wallet page leaves its spinner
    bloc->refreshLandingOrders();
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(driverRequests(), requests);
}

TEST_F(DeliveryBlocTest, StepsASessionResetCutShortEndRefusedAndAreNeverSent)
{
    // The state has room for one action, and three requests end here one after another. Reading
    // the state afterwards would show the last one, so each settled action is copied as it passes.
    std::vector<OperationFlow> outcomes;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [&] {
        if (state().action.isSettled()) {
            outcomes.push_back(state().action);
        }
    });
    backend->addFault(Fault{.kind = Fault::Kind::hold, .path = QString::fromLatin1(kComplete)});
    backend->addFault(Fault{.kind = Fault::Kind::hold, .path = QString::fromLatin1(kResend)});
    const quint64 completing = bloc->nextRequestId();
    const quint64 paying = bloc->nextRequestId();
    const quint64 resending = bloc->nextRequestId();
    // The code is the right one, so the back-end has no reason to refuse this completion. The
    // failure expected below therefore comes from the session reset and not from the step itself.
    bloc->add(CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), QString::fromLatin1(DriverDesk::kCustomerOtp)},
                            {}, completing});
    bloc->add(MarkAsPaid{MarkAsPaidParams{kOnTheWay, QStringLiteral("cash")}, paying}); // waits behind the completion
    bloc->add(ResendCustomerOtp{kPickedUp, resending});
    // Two held requests are the completion and the resend. The payment is not among them because
    // it belongs to the same entry as the completion and waits inside the holder.
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 2; }));
    session->listener->onSessionReset(true);
    // Released after the reset, so whatever still comes back belongs to a session that is over. It
    // must not be shown as this session's result.
    backend->releaseHeld();
    const std::array<quint64, 3> ids{completing, paying, resending};
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(ids.begin(), ids.end(), [&](quint64 id) {
            return std::any_of(outcomes.begin(), outcomes.end(), [id](const OperationFlow& f) { return f.answers(id); });
        });
    })) << "a request got no outcome";
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(sent(kMarkPaid), 0); // never sent into the new session
    for (const quint64 id : ids) {
        // Takes the first settled outcome of each id, so a success shown before the refusal would
        // be caught too.
        const auto it = std::find_if(outcomes.begin(), outcomes.end(), [id](const OperationFlow& f) { return f.answers(id); });
        ASSERT_NE(it, outcomes.end()) << "request " << id << " got no outcome";
        EXPECT_EQ(it->kind, OperationFlow::Kind::failure);
        ASSERT_TRUE(it->failure.has_value()) << "request " << id;
        EXPECT_EQ(it->failure->text().en, QStringLiteral("The session changed before the answer came"));
    }
}

// The rule behind the reload column: a lost answer to a step that may have taken money or
// completed something leaves the lists in doubt, so they are read again. A refusal is a definite
// answer and changes nothing, and a lost "on the way" costs no reload either.
TEST_F(DeliveryBlocTest, ACompletionOrPaymentWhoseAnswerIsLostReloadsTheOrders)
{
    struct Case {
        const char* what;
        std::function<OrdersDeliveryEvent(quint64)> event;
        std::optional<Fault> fault; // none: the back-end answers as it has it
        int reloads;
    };
    const QString otp = QString::fromLatin1(DriverDesk::kCustomerOtp);
    // The order of the cases counts. Three of them use the same cash order, and the last one
    // really completes it; moved further up, it would leave the others with an order that is
    // already done. The dropped requests before it are not carried out, so they leave the order as
    // it was.
    const std::vector<Case> cases{
        {"payment, no answer",
         [](quint64 id) { return MarkAsPaid{MarkAsPaidParams{kOnTheWay, QStringLiteral("cash")}, id}; },
         always(Fault::Kind::drop, kMarkPaid), 1},
        {"proof of delivery, no answer",
         [](quint64 id) { return UploadPartialOrderPod{OrderUploadPodParams{kGroupSection, {}}, {}, true, id}; },
         always(Fault::Kind::drop, kPod), 1},
        {"completion refused",
         [](quint64 id) { return CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), QStringLiteral("0000")}, {}, id}; },
         std::nullopt, 0},
        {"on the way, no answer", [](quint64 id) { return SetOnTheWay{kPickedUp, QStringLiteral("picked up"), id}; },
         always(Fault::Kind::drop, kOnTheWayPath), 0},
        {"completion carried out, no answer",
         [&](quint64 id) { return CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), otp}, {}, id}; },
         always(Fault::Kind::commitThenDrop, kComplete), 1},
    };
    for (const Case& c : cases) {
        if (c.fault) {
            backend->addFault(*c.fault);
        }
        const int before = dashboards();
        const quint64 id = bloc->nextRequestId();
        bloc->add(c.event(id));
        ASSERT_TRUE(settles(id)) << c.what;
        // Failure is expected even in the last case, where the back-end did complete the order:
        // without an answer the holder cannot claim success. The truth comes with the reload.
        EXPECT_EQ(state().action.kind, OperationFlow::Kind::failure) << c.what;
        // Each case starts without the fault of the one before, which would otherwise still lose
        // answers on the same path.
        backend->clearFaults();
        ASSERT_TRUE(test::transfersSettled()) << c.what;
        // The difference is exact, so it catches a needless reload in the cases with 0 as well as
        // a missing one in those with 1.
        EXPECT_EQ(dashboards() - before, c.reloads) << c.what;
        EXPECT_TRUE(state().activeOrders.isLoaded()) << c.what;
    }
    EXPECT_TRUE(hasNoAction(*state().heldOrder(kOnTheWay))); // shown as the back-end has it
    // The dropped step was not carried out: the back-end's record still has the old status.
    EXPECT_EQ(backend->driverDesk().order(kPickedUp).at("localized_status").at("en"), "picked up");
}

TEST_F(DeliveryBlocTest, AMoneyStepTheBackEndCarriedOutIsDoneWhateverItsAnswersBody)
{
    // Each step goes through on the back-end, whose answer then comes back
    // in a shape nobody can read: not an object, an object without its
    // words, or its words with an order that does not decode.
    struct Case {
        const char* what;
        std::function<OrdersDeliveryEvent(quint64)> event;
        const char* path;
        QByteArray body;
        std::function<bool()> carriedOut; // as the back-end and the lists then have it
    };
    const QString otp = QString::fromLatin1(DriverDesk::kCustomerOtp);
    // The completion relies on the payment in the first case: the cash order is already paid when
    // it is completed, which is what the total at the end of the test is about.
    const std::vector<Case> cases{
        {"payment, an array for its answer",
         [](quint64 id) { return MarkAsPaid{MarkAsPaidParams{kOnTheWay, QStringLiteral("cash")}, id}; }, kMarkPaid,
         QByteArrayLiteral("[]"), [&] { return isPaid(*state().heldOrder(kOnTheWay)); }},
        {"proof of delivery, a section that does not decode",
         [](quint64 id) { return UploadPartialOrderPod{OrderUploadPodParams{kGroupSection, {}}, {}, true, id}; }, kPod,
         QByteArrayLiteral(R"({"message":{"en":"ok","ar":"تم"},"status":"success","data":{"sub_order":{"id":1}}})"),
         [&] { return state().heldSub(kGroupSection) && hasNoAction(*state().heldSub(kGroupSection)); }},
        {"completion, no words",
         [&](quint64 id) { return CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), otp}, {}, id}; }, kComplete,
         QByteArrayLiteral(R"({"ok":true})"),
         [&] { return state().heldOrder(kOnTheWay) && hasNoAction(*state().heldOrder(kOnTheWay)); }},
    };
    for (const Case& c : cases) {
        // The back-end does the step first and then has its answer's body replaced, so the success
        // lies in the transport's answer and not in the words.
        backend->addFault(Fault{.kind = Fault::Kind::commitThenGarble, .path = QString::fromLatin1(c.path), .body = c.body});
        const int before = dashboards();
        const quint64 id = bloc->nextRequestId();
        bloc->add(c.event(id));
        ASSERT_TRUE(settles(id)) << c.what;
        EXPECT_EQ(state().action.kind, OperationFlow::Kind::loaded) << c.what << ": shown failed though it went through";
        ASSERT_TRUE(test::waitUntil([&] { return reloadedOnceSince(before); })) << c.what << ": the lists were not read again";
        // These bodies give the holder no order to merge, so the result can reach the lists
        // through the reload alone.
        EXPECT_TRUE(c.carriedOut()) << c.what;
        backend->clearFaults();
    }
    // In halalas: the order's 120.00 is 120 x 100 = 12000. The payment and the later completion
    // concern the same cash order; counted at both steps, the total would be 24000.
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 12000); // taken once
}

TEST_F(DeliveryBlocTest, TheCollectFirstGuardReadsTheSectionsAsTheOnSitePageShowsThem)
{
    // The order's own copy of section 90 is older than the one the lists hold
    // (its own frame): the page shows 90 complete, so 91 is the last open one.
    Json onSite = orderJson(30, "R-30", "on the way", "2026-12-18T10:00:00Z", "Pay At Location");
    onSite["shipping_method"] = "On Site Delivery";
    // Both sections are open in the order's own copy, dated 10:00, while the listing below also
    // has section 90 complete at 10:05. A guard that read the order's copy would still count two
    // open sections, find that 91 is not the last one and let the upload go.
    onSite["sub_orders"] = Json::array({subOrderJson(90, "R-30", 30, "on the way", "2026-12-18T10:00:00Z"),
                                        subOrderJson(91, "R-30", 30, "on the way", "2026-12-18T10:00:00Z")});
    const Json listed = dashboardJson(
        Json::array({onSite, groupJson("R-30", Json::array({subOrderJson(90, "R-30", 30, "complete", "2026-12-18T10:05:00Z")}))}));
    backend->addFault(Fault{Fault::Kind::status, QStringLiteral("GET"), QStringLiteral("/api/driver/active/orders"), 200,
                            QByteArray::fromStdString(listed.dump())});
    bloc->add(ListActiveOrders{});
    ASSERT_TRUE(test::transfersSettled());
    ASSERT_TRUE(state().heldSub(90));
    // Index 0 is section 90, as the order lists it first. Shown as complete, it proves that the
    // newer copy from the group replaced the order's own before the guard is asked.
    ASSERT_EQ(state().shownSubsOf(*state().onSiteParentOfSub(91))[0]->wireStatus(), OrderStatus::complete);
    EXPECT_TRUE(state().mustCollectBefore(91));
    // Section 90 is already complete and 91 is still open, so finishing 90 would not close the
    // order and needs no payment first.
    EXPECT_FALSE(state().mustCollectBefore(90));
    const quint64 upload = bloc->nextRequestId();
    bloc->add(UploadPartialOrderPod{OrderUploadPodParams{91, {}}, std::nullopt, true, upload});
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::blocked);
    EXPECT_TRUE(state().action.answers(upload));
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_EQ(sent(kPod), 0);
}

TEST_F(DeliveryBlocTest, ASectionCompletedInsideItsOnSiteOrderStaysInsideIt)
{
    // The back-end lists the paid on-site order whole, its sections inside
    // it. The section the proof of delivery completes is shown done there,
    // and the lists hold what the back-end lists: no entry of its own.
    Json onSite = orderJson(30, "R-30", "processing", "2026-12-18T10:00:00Z", "Pay At Location");
    onSite["shipping_method"] = "On Site Delivery";
    // Paid, so the collect-first guard lets the last open section through. Section 90 is complete
    // and 91 alone is open, which on an unpaid order would block the upload.
    onSite["payment"] = Json{{"method", "Pay At Location"}, {"is_paid", true}};
    onSite["sub_orders"] = Json::array({subOrderJson(90, "R-30", 30, "complete"), subOrderJson(91, "R-30", 30, "on the way")});
    // Put on the back-end's desk instead of in a replaced answer, so that the upload further down
    // finds the section there and really completes it.
    backend->driverDesk().putOrder(DriverDesk::kDemoDriver, onSite);
    bloc->add(ListActiveOrders{});
    ASSERT_TRUE(test::transfersSettled());
    // Counts both lists together: a new entry would be noticed in whichever of the two it landed,
    // and a mere move between them would not be mistaken for one.
    const auto entries = [&] { return state().ordersWithAction->size() + state().ordersWithoutAction->size(); };
    ASSERT_TRUE(state().heldOrder(30));
    const std::size_t listedEntries = entries();
    ASSERT_FALSE(state().mustCollectBefore(91));

    const quint64 upload = bloc->nextRequestId();
    bloc->add(UploadPartialOrderPod{OrderUploadPodParams{91, {}}, std::nullopt, false, upload});
    ASSERT_TRUE(settles(upload));
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::loaded);
    EXPECT_EQ(entries(), listedEntries) << "the section became an entry the back-end does not list";
    EXPECT_FALSE(state().heldSub(91));
    const OrderPtr parent = state().onSiteParentOfSub(91);
    ASSERT_TRUE(parent);
    const SubOrderList shown = state().shownSubsOf(*parent);
    ASSERT_EQ(shown.size(), 2u);
    // Index 1 is section 91, by the order of the sections above. It is complete here although
    // heldSub(91) finds no entry, so the change must have gone into the parent order's own
    // sections.
    EXPECT_EQ(shown[1]->wireStatus(), OrderStatus::complete);
    EXPECT_EQ(sent(kPod), 1);
}

TEST_F(DeliveryBlocTest, ATransferIsDoneOnlyWhenTheBackEndSaysSo)
{
    const QString token = QString::fromLatin1(DriverDesk::kCollectToken);
    // Paid through the repository and not through the holder: this gives the driver cash to hand
    // over without adding an action, a flash or a reload of the holder's own to what is counted
    // below.
    ASSERT_TRUE(test::waitFor(orders->markAsPaid({kOnTheWay, QStringLiteral("cash")})).isSuccess()); // 120.00 in cash

    // A double tap sends one transfer; its success reloads the wallet and the dashboard.
    int walletReads = sent(kWallet);
    int before = dashboards();
    const quint64 first = bloc->nextRequestId();
    bloc->add(TransferWallet{token, first});
    // Sent while the first is out. It has no id, so its being dropped shows in the count of one
    // hand-over below.
    bloc->add(TransferWallet{token});
    EXPECT_TRUE(state().wallet.isTransferring);
    // The id alone is not enough, because the wallet may name the request while it is still
    // running; the flag alone could be false before anything started.
    ASSERT_TRUE(test::waitUntil([&] { return state().wallet.transferAnswers(first) && !state().wallet.isTransferring; }));
    ASSERT_TRUE(state().wallet.transferResp.has_value());
    EXPECT_EQ(state().wallet.transferResp->message.at("en"), "The cash was handed over");
    EXPECT_FALSE(state().wallet.transferError.has_value());
    ASSERT_TRUE(reloadedOnceSince(before));
    EXPECT_EQ(sent(kCollect), 1);
    // The wallet's path is the beginning of the hand-over's path. The two counts hold together
    // just as long as sent() tells them apart.
    EXPECT_EQ(sent(kWallet), walletReads + 1);
    EXPECT_TRUE(state().wallet.transactions.isLoaded());
    EXPECT_EQ(state().wallet.transferResp->message.at("en"), "The cash was handed over"); // a reload keeps the outcome

    // A refusal is an error, nothing else.
    int requests = driverRequests();
    bloc->add(TransferWallet{QStringLiteral("BAD")});
    ASSERT_TRUE(test::waitUntil([&] { return !state().wallet.isTransferring; }));
    // Lets all traffic end before the total is compared, so that a reload made after a refusal
    // would be counted.
    ASSERT_TRUE(test::transfersSettled());
    // The success of the transfer before must be gone: a refused hand-over beside an older "handed
    // over" would look done.
    EXPECT_FALSE(state().wallet.transferResp.has_value());
    ASSERT_TRUE(state().wallet.transferError.has_value());
    EXPECT_EQ(state().wallet.transferError->text().en, QStringLiteral("Unknown collector"));
    EXPECT_EQ(driverRequests(), requests + 1); // the hand-over alone
    EXPECT_EQ(flash->shown.back().status, AppFlashStatus::error);

    // A lost answer may have moved the cash: failure shown, wallet and balance
    // read again. Here the back-end did move it.
    ASSERT_TRUE(test::waitFor(orders->markAsPaid({DriverDesk::kCodHome, QStringLiteral("cash")})).isSuccess()); // 57.25
    bloc->add(ListActiveOrders{});
    ASSERT_TRUE(test::transfersSettled());
    // Just the new order's 57.25. Had the first transfer left its 120.00 behind, this would be
    // 12000 + 5725 = 17725.
    ASSERT_EQ(state().walletBalance.activeCollected, Halalas(5725));
    backend->addFault(always(Fault::Kind::commitThenDrop, kCollect));
    walletReads = sent(kWallet);
    before = dashboards();
    bloc->add(TransferWallet{token});
    ASSERT_TRUE(test::waitUntil([&] { return !state().wallet.isTransferring; }));
    backend->clearFaults();
    ASSERT_TRUE(reloadedOnceSince(before));
    EXPECT_FALSE(state().wallet.transferResp.has_value());
    EXPECT_TRUE(state().wallet.transferError.has_value());
    EXPECT_EQ(sent(kWallet), walletReads + 1);
    // The back-end did move the cash, and the balance read again says so, while the transfer
    // itself stays an error. The driver sees the right balance without a success nobody confirmed.
    EXPECT_EQ(state().walletBalance.activeCollected, Halalas(0));
    EXPECT_FALSE(state().wallet.transferResp.has_value()); // still not shown as done
}

TEST_F(DeliveryBlocTest, ASessionResetDuringATransferDropsItsOutcomeAndLetsANewOneStart)
{
    // There has to be cash to hand over, so that the old transfer could succeed at the back-end.
    // Its missing success below is then due to the reset.
    ASSERT_TRUE(test::waitFor(orders->markAsPaid({kOnTheWay, QStringLiteral("cash")})).isSuccess());
    // The old session's hand-over waits for the test; the new one never gets an answer.
    Fault heldOld{.kind = Fault::Kind::hold, .path = QString::fromLatin1(kCollect)};
    // Both transfers go to the same path, so the faults tell them apart by the token in the body:
    // the first is held for the test, the second gets no answer.
    heldOld.bodyContains = DriverDesk::kCollectToken;
    Fault unanswered{.kind = Fault::Kind::hang, .path = QString::fromLatin1(kCollect)};
    unanswered.bodyContains = "C-3";
    backend->addFault(heldOld);
    backend->addFault(unanswered);
    bloc->add(TransferWallet{QString::fromLatin1(DriverDesk::kCollectToken)});
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    session->listener->onSessionReset(true);
    // The flag must fall with the reset itself. If it stayed up until the old answer came, the
    // next transfer would be dropped as a repeat.
    EXPECT_FALSE(state().wallet.isTransferring);
    bloc->add(TransferWallet{QStringLiteral("C-3")});
    ASSERT_TRUE(test::waitUntil([&] { return sent(kCollect) == 2; }));
    EXPECT_TRUE(lastBody(kCollect).contains("C-3"));
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 0; }));
    // The held set is empty once the back-end lets go, which does not mean the holder has seen the
    // answer. Running the pending events gives an old outcome its chance to arrive before the
    // checks say that it did not.
    test::drainEvents();
    EXPECT_FALSE(state().wallet.transferResp.has_value()); // the old session's answer is dropped
    // The second check on the old answer: it must not end the new transfer either. The new one
    // hangs, so nothing of its own could have cleared the flag.
    EXPECT_TRUE(state().wallet.isTransferring);
}

TEST_F(DeliveryBlocTest, AFrameDuringAHeldDashboardGetSurvivesTheOlderSnapshotOnceAndANewerSnapshotWins)
{
    constexpr qint64 kNew = 1099;
    backend->addFault(Fault{.kind = Fault::Kind::hold, .path = QStringLiteral("/api/driver/active/orders")});
    bloc->add(ListActiveOrders{});
    // The frames must come while the read is out, so the test waits until the back-end holds it.
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    realtime->ingestOrder(frame(orderJson(kNew, "R-99", "processing", "2026-12-18T11:00:00Z"), "order-driver-created"));
    realtime->ingestOrder(frame(orderJson(kPickedUp, "ORD-1003", "picked up"), "order-driver-deleted"));
    // The frames change the lists at once, without waiting for the snapshot. The same two facts
    // are checked again after it, which is where a plain replacement of the lists would undo both.
    EXPECT_TRUE(listsOrder(kNew));
    EXPECT_FALSE(listsOrder(kPickedUp));

    // The snapshot knows neither frame: the back-end still gives the driver
    // the deleted order and not the new one.
    backend->releaseHeld();
    ASSERT_TRUE(test::transfersSettled());
    EXPECT_TRUE(listsOrder(kNew));
    EXPECT_FALSE(listsOrder(kPickedUp));
    // An order that no frame touched: the snapshot is still taken over for the rest.
    EXPECT_TRUE(listsOrder(kOnTheWay));

    // A later snapshot knows better: its newer copy of the new order wins over
    // a frame that arrives while it is out.
    Json newer = orderJson(kNew, "R-99", "on the way", "2026-12-18T11:30:00Z");
    newer["payment"] = Json{{"method", "Cash On Delivery"}, {"is_paid", false}, {"total_price", "57.50"}, {"payments", Json::array()}};
    backend->driverDesk().putOrder(DriverDesk::kDemoDriver, newer);
    // Now the back-end agrees that the order is gone from this driver, so its absence after the
    // second read no longer depends on the earlier deletion frame.
    backend->driverDesk().reassignOrder(QStringLiteral("demo"), kPickedUp, DriverDesk::kSecondDriver);
    backend->addFault(Fault{.kind = Fault::Kind::hold, .path = QStringLiteral("/api/driver/active/orders")});
    bloc->add(ListActiveOrders{});
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    // Dated 11:00 against 11:30 in the snapshot. Coming later over the wire does not make it
    // newer: the order's own time decides, so "on the way" stays and "processing" is dropped.
    realtime->ingestOrder(frame(orderJson(kNew, "R-99", "processing", "2026-12-18T11:00:00Z"), "order-driver-updated"));
    backend->releaseHeld();
    ASSERT_TRUE(test::transfersSettled());
    ASSERT_TRUE(listsOrder(kNew));
    EXPECT_TRUE(listsOrder(kOnTheWay));
    EXPECT_FALSE(listsOrder(kPickedUp));
    EXPECT_EQ(statusEn(*state().heldOrder(kNew)), QStringLiteral("on the way"));
}

TEST_F(DeliveryBlocTest, TheSelectedEntryTakenAwayIsNamedAndFlashedOnlyWithASectionOpen)
{
    // A starting count, so that flashes from before this point do not matter.
    const std::size_t flashes = flash->shown.size();
    bloc->add(SelectOrder{state().heldOrder(kPickedUp)});
    realtime->ingestOrder(frame(orderJson(kPickedUp, "ORD-1003", "picked up"), "order-driver-deleted"));
    EXPECT_FALSE(state().selectedOrder.has_value());
    // The selection is cleared and the key of the lost entry is kept beside it, so a page that had
    // it open can tell which one went away.
    EXPECT_EQ(state().removedOrder, (EntryKey{kPickedUp, false}));
    EXPECT_EQ(flash->shown.size(), flashes + 1);

    // Gives back the retain(true) of SetUp, so that the listening goes on without a section open.
    realtime->release(true);
    realtime->retain(false); // the landing card listens without a section
    bloc->add(SelectOrder{state().heldOrder(kOnTheWay)});
    realtime->ingestOrder(frame(orderJson(kOnTheWay, "ORD-1002", "on the way"), "order-driver-deleted"));
    EXPECT_EQ(state().removedOrder, (EntryKey{kOnTheWay, false}));
    // Still one more than at the start: the first deletion flashed, the second was named in the
    // state without a flash.
    EXPECT_EQ(flash->shown.size(), flashes + 1);
}

// Runs without the fixture: mergeChange gets its lists and the change as arguments, so it needs
// neither a holder nor a back-end.
TEST(DeliveryMerge, ChangesFollowTheStaleRule)
{
    const auto lists = [](Json with, Json without = Json::array()) {
        const Dashboard d = dashboardOf(std::move(with), std::move(without));
        return std::pair{std::make_shared<const EntryList>(d.allOrdersWithAction),
                         std::make_shared<const EntryList>(d.allOrdersWithoutAction)};
    };
    Json own = orderJson(1, "R-1", "processing", "2026-12-18T10:00:00Z");
    own["sub_orders"] = Json::array({subOrderJson(11, "R-1", 1, "processing")});
    // The starting point for the table: two entries with an action (order 1 with section 11, and
    // group G-2 with 21 and 22) and one without (order 3). A row ending in 2, 1 therefore keeps
    // the number of entries, whether or not the change was applied.
    const auto [with, without] =
        lists(Json::array({own, groupJson("G-2", Json::array({subOrderJson(21, "G-2", 2), subOrderJson(22, "G-2", 2)}))}),
              Json::array({orderJson(3, "R-3", "complete")}));

    struct Case {
        const char* name;
        DeliveryItem item;
        OrderChangeType type;
        bool withAction;
        bool applied;
        int withCount;
        int withoutCount;
    };
    Json ownNewerNoSubs = orderJson(1, "R-1", "on the way", "2026-12-18T10:05:00Z");
    Json ownSameSubsChanged = own;
    // Same time as the held order but a different section. Time alone would make it a duplicate,
    // so the sections have to be compared too.
    ownSameSubsChanged["sub_orders"][0]["is_assigned_to_you"] = false;
    // Some rows with numbers: the older change is dated 09:00 against the held 10:00 and is
    // ignored. The move at 10:05 takes order 1 across, so 2, 1 becomes 1, 2. Section 41 has no
    // group yet and gets one, giving 3, 1. Deleting 21 leaves 22 in its group, so the group stays
    // and the counts remain 2, 1.
    const std::vector<Case> cases{
        {"older", decodeOrder(orderJson(1, "R-1", "complete", "2026-12-18T09:00:00Z")), OrderChangeType::updated, false,
         false, 2, 1},
        {"duplicate", decodeOrder(own), OrderChangeType::updated, true, false, 2, 1},
        {"same moment, other sub-orders", decodeOrder(ownSameSubsChanged), OrderChangeType::updated, true, true, 2, 1},
        {"deletion of nothing held", decodeOrder(orderJson(99, "R-99")), OrderChangeType::deleted, true, false, 2, 1},
        {"moves to the other list", decodeOrder(ownNewerNoSubs), OrderChangeType::updated, false, true, 1, 2},
        {"new sub-order makes a group", decodeSubOrder(subOrderJson(41, "G-4", 4)), OrderChangeType::created, true, true,
         3, 1},
        {"duplicate sub-order", decodeSubOrder(subOrderJson(21, "G-2", 2)), OrderChangeType::updated, true, false, 2, 1},
        {"deleting a group's sub-order", decodeSubOrder(subOrderJson(21, "G-2", 2)), OrderChangeType::deleted, true, true,
         2, 1},
    };
    for (const Case& c : cases) {
        // Each row starts from the same lists, which are shared as const: a merge returns its
        // result and leaves its input as it was, so the rows do not build on one another.
        const MergeResult r = mergeChange(with, without, OrderChange{c.item, c.type, std::nullopt, c.withAction});
        EXPECT_EQ(r.applied, c.applied) << c.name;
        EXPECT_EQ(int(r.withAction->size()), c.withCount) << c.name;
        EXPECT_EQ(int(r.withoutAction->size()), c.withoutCount) << c.name;
    }
    // An order change without sub-orders keeps the held ones; the moved entry goes first.
    const MergeResult moved =
        mergeChange(with, without, OrderChange{decodeOrder(ownNewerNoSubs), OrderChangeType::updated, std::nullopt, false});
    // front() must be the moved order and not order 3, which was there before. The change has no
    // sections, so the one found is section 11 from the held copy.
    EXPECT_EQ(mainOf(*orderOf(moved.withoutAction->front())).subOrders.items.size(), 1u);
    // The last sub-order of a group leaves with its group.
    const auto [single, none] = lists(Json::array({groupJson("G-5", Json::array({subOrderJson(51, "G-5", 5)}))}));
    const MergeResult emptied = mergeChange(
        single, none, OrderChange{decodeSubOrder(subOrderJson(51, "G-5", 5)), OrderChangeType::deleted, std::nullopt, true});
    // The list has to be empty, not left with a group that has no sections.
    EXPECT_TRUE(emptied.withAction->empty());
}

TEST_F(DeliveryBlocTest, TheLogHoldsNoCustomerCodeOrCollectToken)
{
    backend->addFault(Fault{Fault::Kind::status, QStringLiteral("POST"), QString::fromLatin1(kComplete), 200, messageOnly("Done")});
    // The transfer ends without an answer while the completion succeeds, so the log is checked on
    // a failing path as well as on a good one.
    backend->addFault(always(Fault::Kind::drop, kCollect));
    // Needed for the zero counts below to mean anything: with the log off, nothing would be
    // written and they would pass by themselves.
    DevLog::setEnabled(true);
    test::LogCapture log;
    bloc->add(SendOtp{QStringLiteral("482193")});
    EXPECT_FALSE(textForm(state()).contains(QStringLiteral("482193"))); // what the observer prints
    const quint64 completing = bloc->nextRequestId();
    bloc->add(CompleteOrder{CompleteOrderParams{kOnTheWay, QStringLiteral("cash"), QString()}, std::nullopt, completing});
    ASSERT_TRUE(settles(completing));
    bloc->add(TransferWallet{QStringLiteral("COLLECT-77Q")});
    ASSERT_TRUE(test::waitUntil([&] { return !state().wallet.isTransferring; }));
    ASSERT_TRUE(test::transfersSettled());
    DevLog::setEnabled(false);
    // Both values did go out in the requests. The log was therefore clear of them while they were
    // in use, not because they were missing.
    EXPECT_TRUE(lastBody(kComplete).contains("482193"));
    EXPECT_TRUE(lastBody(kCollect).contains("COLLECT-77Q"));
    EXPECT_EQ(log.count(QStringLiteral("482193")), 0);
    EXPECT_EQ(log.count(QStringLiteral("COLLECT-77Q")), 0);
    EXPECT_FALSE(textForm(OrdersDeliveryEvent{SendOtp{QStringLiteral("482193")}}).contains(QStringLiteral("482193")));
    // Looks for the first part alone, so a shortened token in the event's text would fail too.
    EXPECT_FALSE(textForm(OrdersDeliveryEvent{TransferWallet{QStringLiteral("COLLECT-77Q")}}).contains(QStringLiteral("COLLECT")));
}

} // namespace
} // namespace zarvo
