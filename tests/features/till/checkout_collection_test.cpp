// Tender collection over the real sale and card holders, tender journal,
// database file and signer, with a scripted card reader at the platform
// edge: cash by confirmation, cards by charge, each path a card can take
// (approved, declined, timed out and re-checked, reader unavailable,
// already settled, not recorded), pause against cancel, a free sale, the
// faults the pane must survive without losing money or taking it twice,
// and the success pane. Every sale is checked by what was written: one
// completed order, one outbox operation, one signed document.

#include "checkout_fixture.h"
#include "support/shown_texts.h"

#include "core/components/database/app_database.h"
#include "core/helpers/async.h"
#include "core/cache/preferences_store.h"
#include "core/platform/platform_plugins.h"
#include "features/printing/application/printer_config_cubit.h"
#include "features/printing/data/printer_config_preferences.h"
#include "features/printing/data/thermal_printer_service_impl.h"
#include "features/printing/view/thermal_print_service.h"
#include "features/till/view/collection_step_views.h"
#include "features/till/view/pos_receipt_actions.h"
#include "features/till/view/receipt_pdf_service.h"
#include "plugins/printing/cups_printing.h"
#include "support/printing/fake_network_printer.h"
#include "support/printing/pdf_tools.h"
#include "support/printing/private_cups.h"
#include "features/till/view/interrupted_sale_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/zarvo_banner.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_keypad.h"
#include <QLayout>

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

// A receipt renderer for the success pane's own print: a PDF in name only.
class OnePagePdf final : public ReceiptPdfService {
public:
    // Finishes without suspending, and the reference makes one sale's bytes differ from another's.
    QCoro::Task<QByteArray> generate(ReceiptData receipt) override
    {
        co_return QByteArray("%PDF-1.4 receipt ") + receipt.reference.toUtf8();
    }
};

// Runs sales through the checkout panes and checks them from four sides: what the pane shows, the
// events the recorder saw, the calls the scripted terminal received, and the rows in the database.
// A step that looks right on the pane but was sent twice, or never written, shows up in one of the
// others.
class CollectionTest : public CheckoutTest {
protected:
    CollectionTest()
    {
        // The signing unit and the open session come before any sale: a sale is not finalised
        // without a session, and each finalised sale is expected to leave a signed document.
        seedSigningUnit();
        sessionId = seedSession();
        // 82.61 + 12.39 VAT = 95.00; 20.00 + 3.00 VAT = 23.00.
        seedItem(1, QStringLiteral("Item 1"), 82.61, 15);
        seedItem(2, QStringLiteral("Item 2"), 20, 15);
        // A price of nil, for the sale with nothing to collect.
        seedItem(3, QStringLiteral("Free"), 0, 15);
    }
    // A sale of 95.00 with these tenders (method, amount, id), taken into
    // collection the way Validate does, on the till host.
    void collect(std::vector<std::tuple<const char*, double, const char*>> tenders, int width = 1400,
                 std::initializer_list<std::tuple<qint64, double, double>> items = {{1, 82.61, 15}})
    {
        // Returns with the first step on show, or further on: a sale that starts with a card may
        // already be charging or answered. A test that has to step in between the press and the
        // charge therefore spells these steps out itself. Reader outcomes and replaced services
        // must be set before the call.
        openTabWith(items);
        for (const auto& [method, amount, id] : tenders) {
            send(ev::AddTender{QString::fromLatin1(method), amount, QString::fromLatin1(id)});
        }
        // The Validate button belongs to the payment pane, so the tab goes there before the host
        // is shown.
        send(ev::SwitchView{PosViewMode::payment});
        showHost(width);
        ASSERT_TRUE(settle([this] { return paymentPane() && paymentPane()->configurationLoaded(); }));
        paymentPane()->validateButton()->click();
        // The streamed events and flashes tell why a sale did not get into collection, for
        // instance when its draft was refused.
        ASSERT_TRUE(settle([this] { return collectionPane() != nullptr; }))
            << recorder->events.join(u'\n').toStdString() << flashes().join(u'\n').toStdString();
        idle();
    }
    // Empty while there is no collection pane, so it can be polled while panes are swapped without
    // a null check at each use.
    [[nodiscard]] QString kind() const { return collectionPane() ? collectionPane()->stepKind() : QString(); }
    bool waitKind(const char* wanted, std::chrono::milliseconds limit = 60s)
    {
        // The limit counts on the test's clock. The long default suits waits where only the result
        // matters; tests about timing pass a short one of their own.
        return settle([this, wanted] { return kind() == QLatin1String(wanted); }, limit);
    }
    // Reads the row on disk, not the tab's copy, so a status held only in memory does not pass. A
    // tender's id is its row's intent_uuid.
    [[nodiscard]] QString tenderRow(const char* id)
    {
        return scalar(QStringLiteral("SELECT status FROM order_tenders WHERE intent_uuid = '%1'").arg(QLatin1String(id)));
    }
    // These three count whole tables, not one sale's rows, so a second order, operation or
    // document from anywhere in the test is noticed.
    [[nodiscard]] qint64 completedOrders() { return count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'completed'")); }
    [[nodiscard]] qint64 orderOps() { return count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops WHERE type = 'order'")); }
    [[nodiscard]] qint64 signedDocuments() { return count(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")); }
    // Fits a test that finalises exactly one sale. The checks are EXPECTs, so a failure reports
    // all three counts together and shows which part was missed or doubled.
    void expectOneSale()
    {
        EXPECT_EQ(completedOrders(), 1);
        EXPECT_EQ(orderOps(), 1);
        EXPECT_EQ(signedDocuments(), 1);
    }
    // Counts requests that got to the reader, whatever it answered. "verify k1" does not match, so
    // a re-check is never taken for a charge.
    [[nodiscard]] int charges() const { return int(terminal->calls.filter(QStringLiteral("charge ")).size()); }
    void closeSession()
    {
        // Written straight to the table while the sale is open, so the till meets the closed
        // session only when it next looks for one.
        waitFor(db().execute(db::Statement(QStringLiteral("UPDATE pos_sessions SET status = 'closed'"))));
    }
    void reopenSession()
    {
        waitFor(db().execute(db::Statement(QStringLiteral("UPDATE pos_sessions SET status = 'open'"))));
    }

    qint64 sessionId = 0;
};

TEST_F(CollectionTest, CashThenCardAreCollectedInTurnAndTheSaleIsFinalisedOnce)
{
    // 50.00 + 45.00 = 95.00, so the pane must show 45.00 still to come during the cash step.
    collect({{"Cash", 50, "c1"}, {"Card", 45, "k1"}});
    EXPECT_EQ(kind(), QStringLiteral("cash"));
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("Collect Cash"));
    EXPECT_EQ(collectionPane()->closingLabel(), QStringLiteral("Remaining after this"));
    EXPECT_EQ(collectionPane()->closingAmount(), QStringLiteral("45.00"));
    EXPECT_EQ(tenderRow("c1"), QStringLiteral("idle")) << "the draft holds the tenders before any is collected";
    // Confirm pressed twice in a turn and again before the step moves: one step.
    AppActionButton* confirm = collectionPane()->stepButton(QStringLiteral("cashConfirm"));
    ASSERT_NE(confirm, nullptr);
    // Both clicks land before the event loop turns, so the second cannot count on the first having
    // changed the pane.
    confirm->click();
    confirm->click();
    // One pass of the loop lets the first press begin its work without waiting for it to end, so
    // the third press falls in the middle. The button may be gone by then, hence the check for
    // null.
    QCoreApplication::processEvents();
    if (AppActionButton* again = collectionPane()->stepButton(QStringLiteral("cashConfirm"))) {
        again->click();
    }
    ASSERT_TRUE(waitKind("cardApproved")) << kind().toStdString();
    // Three presses, one advance: a second one would have stepped past the card without charging
    // it.
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.advanceCollectionStep")), 1);
    EXPECT_EQ(tenderRow("c1"), QStringLiteral("approved"));
    EXPECT_EQ(terminal->calls, QStringList{QStringLiteral("charge k1")});
    // The amount travels in halalas, so 45.00 is sent as 4500, under the tender's own id.
    EXPECT_EQ(recorder->events.filter(QStringLiteral("CardPaymentEvent.charge")),
              QStringList{QStringLiteral("CardPaymentEvent.charge(request: CardPaymentRequest(intentUuid: k1, amountHalalas: 4500))")});
    EXPECT_EQ(tenderRow("k1"), QStringLiteral("approved"));
    // The approval shows for 1.2 s before the sale is finalised.
    EXPECT_EQ(completedOrders(), 0);
    // 3 s leaves room for the 1.2 s the approval stays up.
    ASSERT_TRUE(waitKind("success", 3s));
    expectOneSale();
    EXPECT_EQ(collectionPane()->closingLabel(), QStringLiteral("All collected"));
    EXPECT_EQ(collectionPane()->closingAmount(), QStringLiteral("95.00"));
    PaymentSuccessPane* success = collectionPane()->successPane();
    EXPECT_EQ(success->breakdownRows(), (QStringList{QStringLiteral("Cash 50.00"), QStringLiteral("Credit Card 45.00")}));
    // U+2066 and U+2069 isolate the amount as left-to-right text, so its digits and point keep
    // their order inside an Arabic sentence too.
    EXPECT_EQ(success->collectedLine(), QStringLiteral("\u206695.00\u2069 SAR collected via Cash + Credit Card"));
    // More time and more states change nothing on disk.
    settle([] { return false; }, 3s);
    expectOneSale();
    EXPECT_EQ(charges(), 1);
}

TEST_F(CollectionTest, CashAboveTheTotalShowsTheChangeAndStoresWhatWasDue)
{
    collect({{"Cash", 100, "c1"}});
    ASSERT_NE(collectionPane()->stepButton(QStringLiteral("cashConfirm")), nullptr);
    pressStep(QStringLiteral("cashConfirm"));
    ASSERT_TRUE(waitKind("success"));
    expectOneSale();
    PaymentSuccessPane* success = collectionPane()->successPane();
    // 100.00 taken for a sale of 95.00 leaves 5.00 to give back, shown as a negative row.
    EXPECT_EQ(success->breakdownRows(), (QStringList{QStringLiteral("Cash 100.00"), QStringLiteral("Change -5.00")}));
    // The row holds the 95.00 that was due and not the 100.00 handed over; otherwise the tenders
    // would add up to more than the order. The join keeps to the completed order's rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT amount FROM order_tenders t JOIN orders o ON o.id = t.order_id WHERE o.status = 'completed'")),
              QStringLiteral("95.00"));
    // The new order goes once, however often it is pressed.
    success->newOrderButton()->click();
    // The second press comes in the same turn and the third after the queued events, the two
    // moments when a repeat could slip through.
    success->newOrderButton()->click();
    QCoreApplication::processEvents();
    success->newOrderButton()->click();
    idle();
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.removeTab")), 1);
    // Removing the finished sale's tab leaves an empty one in the order view, ready for the next
    // customer.
    ASSERT_TRUE(settle([this] { return tab().order.items.empty() && tab().viewMode == PosViewMode::order; }));
}

TEST_F(CollectionTest, ADeclinedCardIsChargedAgainOnlyOnRetry)
{
    // Set before collect(), since a sale that starts with a card is charged as soon as collection
    // begins.
    terminal->outcome = CardOutcome::declined;
    collect({{"Card", 95, "k1"}});
    ASSERT_TRUE(waitKind("error"));
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("Payment Declined"));
    EXPECT_EQ(collectionPane()->stepMessage(), QStringLiteral("Payment was declined. Please try another card."));
    EXPECT_NE(collectionPane()->stepButton(QStringLiteral("retry")), nullptr);
    EXPECT_NE(collectionPane()->stepButton(QStringLiteral("cancelCollection")), nullptr);
    // The condition never holds, so settle runs for its whole limit: 2 s in which a charge sent
    // again without a press would be counted.
    settle([] { return false; }, 2s);
    EXPECT_EQ(charges(), 1) << "no charge again by itself";
    // The reader's script changes before the press, because the retry charges straight away.
    terminal->outcome = CardOutcome::approved;
    ASSERT_TRUE(pressStep(QStringLiteral("retry")));
    ASSERT_TRUE(waitKind("success", 5s));
    EXPECT_EQ(charges(), 2);
    expectOneSale();
}

// One answer the reader can give when asked again about a charge that timed out, and the kind of
// step that must follow it.
struct RecheckCase {
    const char* name;
    CardVerdict verdict;
    const char* after;
};
// GoogleTest finds this by its name and prints the case's words in a failure instead of the
// struct's bytes.
void PrintTo(const RecheckCase& c, std::ostream* os) { *os << c.name; }

class TimedOutCharge : public CollectionTest, public ::testing::WithParamInterface<RecheckCase> {};

// While the outcome is unknown a second charge could take the money twice, so the way on goes
// through a question to the terminal. Approved leads to the sale, declined to an ordinary Retry.
TEST_P(TimedOutCharge, IsNeverChargedAgainUntilTheTerminalAnswers)
{
    const RecheckCase& c = GetParam();
    terminal->outcome = CardOutcome::atRisk;
    collect({{"Card", 95, "k1"}});
    ASSERT_TRUE(waitKind("error"));
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("Card may have been charged"));
    EXPECT_EQ(collectionPane()->stepMessage(), QStringLiteral("Don't take payment again yet — tap Check Again to ask the terminal."));
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::atRisk);
    // On disk as well as in the tab, so the open question outlives the program.
    EXPECT_EQ(tenderRow("k1"), QStringLiteral("atRisk"));
    // Check Again is the button; there is no Retry that would charge.
    EXPECT_EQ(collectionPane()->stepButton(QStringLiteral("retry")), nullptr);
    settle([] { return false; }, 2s);
    EXPECT_EQ(charges(), 1);
    // Scripted only now, after the checks above have shown that the till waits for the press.
    terminal->verification = {c.verdict, std::nullopt, std::nullopt};
    // An approval brings the charge's own result with it, under the intent it belongs to; a
    // decline has none to bring.
    if (c.verdict == CardVerdict::approved) {
        CardPaymentResult proof;
        proof.outcome = CardOutcome::approved;
        proof.intentUuid = QStringLiteral("k1");
        terminal->verification.result = proof;
    }
    ASSERT_TRUE(pressStep(QStringLiteral("checkAgain")));
    ASSERT_TRUE(waitKind(c.after, 5s)) << kind().toStdString();
    // The whole list is compared: one charge and one question, so asking again did not charge.
    EXPECT_EQ(terminal->calls, (QStringList{QStringLiteral("charge k1"), QStringLiteral("verify k1")}));
    if (c.verdict == CardVerdict::declined) {
        EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("Payment Declined"));
        terminal->outcome = CardOutcome::approved;
        // The wait of 6 s outlasts the five seconds for which Retry stays inert, so the press
        // below is taken.
        ASSERT_TRUE(settle([this] { return !collectionPane()->retryCoolingDown(); }, 6s));
        ASSERT_TRUE(pressStep(QStringLiteral("retry")));
        ASSERT_TRUE(waitKind("success", 5s));
        EXPECT_EQ(charges(), 2) << "charged again only once the terminal said declined";
    }
    // Both cases end here with one sale: the approved one after a single charge, the declined one
    // after its second.
    expectOneSale();
}

// GoogleTest does not allow spaces in test names, so the cases run as case0 and case1 and their
// words appear only in messages.
INSTANTIATE_TEST_SUITE_P(Verdicts, TimedOutCharge,
                         ::testing::Values(RecheckCase{"approved on re-check", CardVerdict::approved, "success"},
                                           RecheckCase{"declined on re-check", CardVerdict::declined, "error"}),
                         [](const ::testing::TestParamInfo<RecheckCase>& info) { return "case" + std::to_string(info.index); });

// The cool-down keeps an impatient second tap from sending another charge right behind the first.
TEST_F(CollectionTest, RetryIsInertForFiveSecondsAfterEachPress)
{
    terminal->outcome = CardOutcome::declined;
    collect({{"Card", 95, "k1"}});
    ASSERT_TRUE(waitKind("error"));
    const QDateTime pressedAt = clock.now();
    ASSERT_TRUE(pressStep(QStringLiteral("retry")));
    // settle moves the clock while it waits, so some of the five seconds are gone when the second
    // decline shows.
    ASSERT_TRUE(settle([this] { return charges() == 2 && kind() == QLatin1String("error"); }));
    const int afterFirst = charges();
    // Advances by what is left up to 4.9 s after the press. If the wait above used 300 ms, this
    // adds 4600 ms; a flat 4900 would overshoot to 5.2 s and find the button live again.
    clock.advance(std::chrono::milliseconds(4900 - pressedAt.msecsTo(clock.now())));
    drainEvents();
    EXPECT_FALSE(pressStep(QStringLiteral("retry"))) << "inert at 4.9 s";
    EXPECT_EQ(charges(), afterFirst);
    // 4.9 s + 0.2 s = 5.1 s, just past the end of the cool-down.
    clock.advance(200ms);
    drainEvents();
    idle();
    EXPECT_TRUE(pressStep(QStringLiteral("retry")));
    // The result is left unused on purpose: the exact count below fails both when no charge came
    // and when two did.
    settle([this, afterFirst] { return charges() > afterFirst; });
    EXPECT_EQ(charges(), afterFirst + 1);
}

TEST_F(CollectionTest, WithoutAReaderTheCardStepSaysSoAfterTenSecondsAndChargesNothing)
{
    // Replaced before collect() builds the host, so the checkout starts with the reader that is
    // not supported.
    useTerminal(std::make_shared<UnsupportedCardTerminal>());
    collect({{"Cash", 50, "c1"}, {"Card", 45, "k1"}});
    pressStep(QStringLiteral("cashConfirm"));
    ASSERT_TRUE(waitKind("cardWaiting"));
    // The step starts, and its 10 s wait with it, just after the view shows:
    // let it start before the clock moves, or the wait starts 9.5 s late.
    drainEvents();
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("Charge Card"));
    // 9.5 s and then 0.6 s make 10.1 s, one look on each side of the limit.
    clock.advance(9500ms);
    drainEvents();
    idle();
    EXPECT_EQ(kind(), QStringLiteral("cardWaiting")) << "still waiting before 10 s";
    clock.advance(600ms);
    ASSERT_TRUE(waitKind("error", 1s));
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("Terminal unavailable"));
    EXPECT_EQ(collectionPane()->stepMessage(), QStringLiteral("Card reader unavailable. Take cash, or tap Retry."));
    // With no reader ready the charge is not even asked for, so no intent is left in doubt and
    // cash can be taken instead.
    EXPECT_EQ(recorder->count(QStringLiteral("CardPaymentEvent.charge")), 0);
    // Retry asks the reader to come up and waits again.
    recorder->events.clear();
    // The recorder was emptied just before, so the reconnect counted below belongs to this press
    // and not to the step's start.
    ASSERT_TRUE(pressStep(QStringLiteral("retry")));
    ASSERT_TRUE(waitKind("cardWaiting"));
    EXPECT_EQ(recorder->count(QStringLiteral("CardPaymentEvent.reconnect")), 1);
    // Back: the cash stands, so the sale pauses with it.
    ASSERT_NE(collectionPane()->stepButton(QStringLiteral("backLink")), nullptr);
    pressStep(QStringLiteral("backLink"));
    ASSERT_TRUE(settle([this] { return tab().viewMode == PosViewMode::payment; }));
    // Leaving the step does not undo money already confirmed; the tender is still approved when
    // the payment pane is back.
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::approved);
    EXPECT_EQ(completedOrders(), 0);
}

TEST_F(CollectionTest, AChargeTheJournalAlreadyHoldsAsApprovedCountsWithoutAskingTheReader)
{
    collect({{"Cash", 50, "c1"}, {"Card", 45, "k1"}});
    // The cash step holds the sale still, which gives time to change the card's row before the
    // charge reads it.
    ASSERT_EQ(kind(), QStringLiteral("cash"));
    // The card's row says approved (its charge answered before the tab heard
    // of it): charging it finds it settled.
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE order_tenders SET status = 'approved' WHERE intent_uuid = 'k1'"))));
    pressStep(QStringLiteral("cashConfirm"));
    ASSERT_TRUE(waitKind("success", 5s));
    EXPECT_TRUE(terminal->calls.isEmpty()) << "the reader was not asked";
    // The event did go out, so it was the journal's row that settled it on the way to the reader,
    // not a step the pane left out.
    EXPECT_EQ(recorder->count(QStringLiteral("CardPaymentEvent.charge")), 1);
    expectOneSale();
}

TEST_F(CollectionTest, ATenderNoDraftRowCarriesIsNotCharged)
{
    terminal->delay = 100ms;
    // collect() waits until the till is idle, and the charge would have gone by then; the steps
    // are written out so the row can be changed first.
    openTabWith({{1, 82.61, 15}});
    send(ev::AddTender{QStringLiteral("Card"), 95, QStringLiteral("k1")});
    send(ev::SwitchView{PosViewMode::payment});
    showHost();
    ASSERT_TRUE(settle([this] { return paymentPane()->configurationLoaded(); }));
    // The draft is written with the tender; then its row loses the intent,
    // as a draft whose write failed would have none.
    paymentPane()->validateButton()->click();
    // The draft's id on the tab shows that its rows exist; an earlier update would match nothing
    // and the charge would go through.
    ASSERT_TRUE(settle([this] { return tab().order.draftOrderId.has_value(); }));
    // The sale has one tender, so the update needs no filter. The journal then looks for k1, finds
    // no row that could hold the answer, and the card is not charged.
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE order_tenders SET intent_uuid = 'other'"))));
    ASSERT_TRUE(waitKind("error"));
    EXPECT_EQ(collectionPane()->stepMessage(),
              QStringLiteral("This sale was not saved, so no card can be charged for it. Cancel it and start again."));
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("Payment Declined"));
    // A charge without a row could not be found again after a crash, so it stops before the
    // reader.
    EXPECT_TRUE(terminal->calls.isEmpty());
}

TEST_F(CollectionTest, CancelWithAnApprovedCardPausesAndWithoutOneCancelsAndRechecksOpenCards)
{
    // An approved card and an at-risk one: Back pauses, nothing re-checked.
    openTabWith({{1, 82.61, 15}});
    // The card stands first and is marked approved by an event, without the reader; collection
    // then goes past it and starts at the cash.
    send(ev::AddTender{QStringLiteral("Card"), 50, QStringLiteral("k1")});
    send(ev::AddTender{QStringLiteral("Cash"), 45, QStringLiteral("c1")});
    send(ev::UpdateTenderStatus{QStringLiteral("k1"), TenderStatus::approved});
    send(ev::BeginCollection{});
    showHost();
    ASSERT_TRUE(waitKind("cash"));
    recorder->events.clear();
    pressStep(QStringLiteral("backLink"));
    ASSERT_TRUE(settle([this] { return tab().viewMode == PosViewMode::payment; }));
    // Approved money makes leaving a pause, which keeps the collected tender. A cancel here would
    // treat a paid sale as given up.
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.pauseCollection")), 1);
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.cancelCollection")), 0);
    EXPECT_EQ(recorder->count(QStringLiteral("CardPaymentEvent.recheck")), 0);
    EXPECT_TRUE(terminal->calls.isEmpty());

    // No approved card, one at risk, one still open: Cancel cancels and
    // re-checks the unanswered one only.
    send(ev::RemoveTab{QString::number(tab().order.id), true});
    idle();
    openTabWith({{1, 82.61, 15}});
    send(ev::AddTender{QStringLiteral("Card"), 50, QStringLiteral("k2")});
    send(ev::AddTender{QStringLiteral("Cash"), 45, QStringLiteral("c2")});
    // Put at risk by hand again, so collection stops at this card's question and sends no charge.
    send(ev::UpdateTenderStatus{QStringLiteral("k2"), TenderStatus::atRisk});
    // The reader cannot tell, so the re-check sent by the cancel settles nothing and the test sees
    // only that it was asked.
    terminal->verification = {CardVerdict::unknown, std::nullopt, BilingualText{QStringLiteral("reader asleep"), QStringLiteral("جهاز القراءة نائم")}};
    send(ev::BeginCollection{});
    ASSERT_TRUE(waitKind("error", 5s));
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("Card may have been charged"));
    recorder->events.clear();
    pressStep(QStringLiteral("cancelCollection"));
    ASSERT_TRUE(settle([this] { return tab().viewMode == PosViewMode::payment; }));
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.cancelCollection")), 1);
    // The count is for the event with k2 in it: the open card is asked about by its own intent,
    // and the cash tender is left out.
    EXPECT_EQ(recorder->count(QStringLiteral("CardPaymentEvent.recheck(intentUuid: k2)")), 1);
    EXPECT_EQ(recorder->count(QStringLiteral("CardPaymentEvent.charge")), 0);
}

TEST_F(CollectionTest, ACardLeftAtRiskOnOneSaleDoesNotStopTheNextSalesCard)
{
    terminal->outcome = CardOutcome::atRisk;
    // The re-check sent on leaving the first sale stays without an answer too, so k1 is still open
    // when the next customer pays.
    terminal->verification = {CardVerdict::unknown, std::nullopt, BilingualText{QStringLiteral("reader asleep"), QStringLiteral("جهاز القراءة نائم")}};
    collect({{"Card", 95, "k1"}});
    ASSERT_TRUE(waitKind("error"));
    pressStep(QStringLiteral("cancelCollection"));
    // Waits for the re-check to end as well as for the view, so the state read next is the settled
    // one.
    ASSERT_TRUE(settle([this] { return tab().viewMode == PosViewMode::payment && !card->isBusy(); }));
    // The card holder serves all tabs. It still stands at the first sale's open charge here, and
    // the next sale must get past that.
    ASSERT_TRUE(std::holds_alternative<CardPaymentStates::AtRisk>(card->state()));
    // The next customer pays by card on a new tab.
    terminal->outcome = CardOutcome::approved;
    openTabWith({{1, 82.61, 15}});
    send(ev::AddTender{QStringLiteral("Card"), 95, QStringLiteral("k2")});
    send(ev::BeginCollection{});
    // (Part of the way runs in real time, outside the panes' virtual clock:
    // on a loaded machine a short virtual limit can pass before it ends.)
    ASSERT_TRUE(waitKind("success")) << kind().toStdString();
    // One charge for each intent, in order: the second sale neither reused k1 nor charged it
    // again.
    EXPECT_EQ(terminal->calls.filter(QStringLiteral("charge")), (QStringList{QStringLiteral("charge k1"), QStringLiteral("charge k2")}));
    EXPECT_EQ(tenderRow("k1"), QStringLiteral("atRisk")) << "the first sale's charge stays open";
    // The first sale was never completed, so the counts belong to the second alone.
    expectOneSale();
}

TEST_F(CollectionTest, AFreeSaleIsFinalisedWithoutACharge)
{
    // Item 3 costs 0, so the card tender is for 0.00. There is nothing to charge, yet the sale
    // still needs its order, operation and document.
    collect({{"Card", 0, "k1"}}, 1400, {{3, 0, 15}});
    ASSERT_TRUE(waitKind("success"));
    EXPECT_TRUE(terminal->calls.isEmpty());
    expectOneSale();
}

TEST_F(CollectionTest, WithTheTillSessionClosedNoCardIsCharged)
{
    collect({{"Cash", 50, "c1"}, {"Card", 45, "k1"}});
    // Closed between the cash step and the card's, so the session is looked at again before the
    // charge and not only when collection begins.
    closeSession();
    pressStep(QStringLiteral("cashConfirm"));
    ASSERT_TRUE(waitKind("error"));
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("No open till session"));
    // A card charged now would have no session to book its sale in, so the refusal comes before
    // the reader.
    EXPECT_TRUE(terminal->calls.isEmpty());
    reopenSession();
    ASSERT_TRUE(pressStep(QStringLiteral("retry")));
    ASSERT_TRUE(waitKind("success", 5s));
    // The first attempt never got to the reader, so the one charge is the retry's.
    EXPECT_EQ(charges(), 1);
    expectOneSale();
}

TEST_F(CollectionTest, ACashRecordThatFailsKeepsTheStepForAnotherConfirm)
{
    collect({{"Cash", 95, "c1"}});
    // The trigger makes each change of a tender's status fail in the store, the same write by
    // which cash is confirmed.
    waitFor(db().execute(db::Statement(QStringLiteral(
        "CREATE TRIGGER refuse_cash BEFORE UPDATE OF status ON order_tenders BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"))));
    pressStep(QStringLiteral("cashConfirm"));
    // The step frame is rebuilt as steps change, so it is checked for null before the banner is
    // looked for inside it.
    ASSERT_TRUE(settle([this] { return collectionPane()->stepFrame() && collectionPane()->stepFrame()->findChild<ZarvoErrorBanner*>(); }));
    EXPECT_EQ(kind(), QStringLiteral("cash"));
    // The tab must not run ahead of the disk: had it shown the cash as approved, a restart would
    // have lost the confirmation.
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::idle);
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.advanceCollectionStep")), 0);
    EXPECT_EQ(completedOrders(), 0);
    waitFor(db().execute(db::Statement(QStringLiteral("DROP TRIGGER refuse_cash"))));
    // The same button takes a press again, so the failed attempt did not leave it locked.
    ASSERT_TRUE(pressStep(QStringLiteral("cashConfirm")));
    ASSERT_TRUE(waitKind("success"));
    expectOneSale();
}

TEST_F(CollectionTest, AFailedFinalisationAfterAnApprovedCardOffersRetryNotASecondCharge)
{
    // Holds the reader's answer back for 500 ms, long enough to close the session while the charge
    // is under way.
    terminal->delay = 500ms;
    collect({{"Card", 95, "k1"}});
    // The session closes while the card is being charged.
    ASSERT_TRUE(settle([this] { return !terminal->calls.isEmpty(); }));
    // The charge was sent with the session open, so the approval arrives and it is the
    // finalisation that fails.
    closeSession();
    ASSERT_TRUE(waitKind("error", 5s)) << kind().toStdString();
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("Order failed"));
    EXPECT_EQ(collectionPane()->stepMessage(), QStringLiteral("No open till session"));
    EXPECT_TRUE(flashes().contains(QStringLiteral("Order failed: No open till session")));
    EXPECT_EQ(collectionPane()->stepButton(QStringLiteral("remedy")), nullptr);
    EXPECT_EQ(completedOrders(), 0);
    settle([] { return false; }, 2s);
    // The card's money is already taken, so the sale must neither vanish nor retry in a loop; it
    // waits for a person.
    EXPECT_EQ(kind(), QStringLiteral("error")) << "no finalisation again by itself";
    reopenSession();
    ASSERT_TRUE(settle([this] { return !collectionPane()->retryCoolingDown(); }, 6s));
    ASSERT_TRUE(pressStep(QStringLiteral("retry")));
    ASSERT_TRUE(waitKind("success", 5s));
    // Retry here repeats the finalisation alone. The approved tender stands, and the customer pays
    // once.
    EXPECT_EQ(charges(), 1);
    expectOneSale();
}

// Cash confirmed as received stays confirmed when the rest of the sale is
// cancelled: the payment pane shows it, a new amount asks before it clears
// the confirmation, and the tab says why it cannot be closed.
TEST_F(CollectionTest, CashConfirmedBeforeACancelShowsOnItsTileAsksBeforeANewAmountAndHoldsItsTab)
{
    // The decline stops the sale after the cash was confirmed, which is what leaves received money
    // on an unfinished order.
    terminal->outcome = CardOutcome::declined;
    collect({{"Cash", 50, "c1"}, {"Card", 45, "k1"}});
    ASSERT_TRUE(waitKind("cash"));
    pressStep(QStringLiteral("cashConfirm"));
    ASSERT_TRUE(waitKind("error"));
    ASSERT_TRUE(pressStep(QStringLiteral("cancelCollection")));
    ASSERT_TRUE(settle([this] { return tab().viewMode == PosViewMode::payment && paymentPane(); }));
    ASSERT_EQ(tab().payment.tenders[0].id, QStringLiteral("c1"));
    ASSERT_EQ(tab().payment.tenders[0].status, TenderStatus::approved);
    idle();
    // Looked up afresh at each use, by the tender id set as a property: a new width or language
    // may rebuild the tiles, and a kept pointer would then be left behind.
    const auto cashTile = [this]() -> TenderTile* {
        for (TenderTile* tile : paymentPane()->tenderTiles()) {
            if (tile->property("tenderId").toString() == QLatin1String("c1")) {
                return tile;
            }
        }
        return nullptr;
    };

    // The tile says the cash is in, in either form and language.
    struct Form {
        int width;
        bool arabic;
        const char* says;
    };
    // Ends on the form it began with, because the flash and the question further down are expected
    // in English.
    for (const Form& form : {Form{1400, false, "Cash received"}, Form{900, true, "تم الاستلام"}, Form{1400, false, "Cash received"}}) {
        SCOPED_TRACE(form.says);
        window->resize(form.width, 860);
        setArabic(form.arabic);
        idle();
        ASSERT_NE(cashTile(), nullptr);
        EXPECT_TRUE(cashTile()->isReceivedCash());
        EXPECT_EQ(cashTile()->statusText(), QString::fromUtf8(form.says));
        EXPECT_EQ(cashTile()->borderColor(), QColor(0xFF4CAF50));
    }

    // Closing its tab says why it stays; nothing is asked or sent.
    auto* bar = new OrderTabsBar(services().holders(), window.get());
    // The bar works on the same holders as the checkout, so its close button acts on the very sale
    // under test. The layout places it and the window owns it.
    window->layout()->addWidget(bar);
    idle();
    const qint64 number = tab().order.id;
    ASSERT_NE(bar->closeButton(number), nullptr);
    // Emptied so that a removeTab counted below can only come from this press.
    recorder->events.clear();
    bar->closeButton(number)->activate();
    idle();
    // The amount named is the 50.00 of confirmed cash and not the 95.00 of the sale.
    EXPECT_EQ(flashes(), QStringList{QStringLiteral("This order holds \u206650.00\u2069 SAR in cash confirmed as received. "
                                                    "Remove the cash payment or finish the sale before closing.")});
    EXPECT_TRUE(window->findChildren<AppConfirmModal*>().isEmpty());
    EXPECT_EQ(recorder->count(QStringLiteral("PosOrdersEvent.removeTab")), 0);

    // A new amount asks first; kept, the cash stays confirmed.
    cashTile()->activate();
    idle();
    // The keypad types into the selected tender, so the tile has to be chosen before a digit is
    // pressed.
    ASSERT_EQ(tab().payment.selectedTenderId, QStringLiteral("c1"));
    // Presses one digit and hands back the question it raises, or null if none comes. The press is
    // an EXPECT because ASSERT cannot be used in a lambda that returns a value.
    const auto typeFour = [this]() -> AppConfirmModal* {
        EXPECT_TRUE(paymentPane()->keypad()->press(QStringLiteral("4")));
        if (!settle([this] { return !window->findChildren<AppConfirmModal*>().isEmpty(); })) {
            return nullptr;
        }
        return window->findChildren<AppConfirmModal*>().first();
    };
    AppConfirmModal* asked = typeFour();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->titleLabel()->fullText(), QStringLiteral("Change the received cash?"));
    // Still 5000 halalas, or 50.00, while the question is open: the digit waits for the answer.
    EXPECT_EQ(tab().payment.tenders[0].amount, Halalas(5000));
    asked->cancelButton()->click();
    ASSERT_TRUE(settle([this] { return window->findChildren<AppConfirmModal*>().isEmpty(); }));
    idle();
    EXPECT_EQ(tab().payment.tenders[0].amount, Halalas(5000));
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::approved);
    // Agreed: the new amount, confirmed again at the next collection.
    asked = typeFour();
    ASSERT_NE(asked, nullptr);
    asked->confirmButton()->click();
    // The digit starts a new amount instead of adding to the old one: 4 gives 4.00, or 400
    // halalas.
    ASSERT_TRUE(settle([this] { return tab().payment.tenders[0].amount == Halalas(400); }));
    // The confirmation was for 50.00 and says nothing about 4.00, so it is cleared with the old
    // amount.
    EXPECT_EQ(tab().payment.tenders[0].status, TenderStatus::idle);
    idle();
    ASSERT_NE(cashTile(), nullptr);
    EXPECT_FALSE(cashTile()->isReceivedCash());
    EXPECT_EQ(completedOrders(), 0);
}

TEST_F(CollectionTest, TheReceiptPrintsByItselfOncePerSaleAndF1HeldPrintsOnce)
{
    // The renderer is replaced before collect() so that the finished sale has receipt bytes to
    // hand to the printer.
    finalize = std::make_shared<FinalizeSaleUseCase>(db(), createOrder, std::make_shared<OnePagePdf>(),
                                                     [] { return ::zarvo::clock().now(); }, zatcaSale, referencePrefs,
                                                     references, session);
    printerEnabled = true;
    collect({{"Cash", 95, "c1"}});
    pressStep(QStringLiteral("cashConfirm"));
    ASSERT_TRUE(waitKind("success"));
    idle();
    // Nothing was pressed, so this one print is the automatic one.
    ASSERT_EQ(prints.size(), 1);
    const QString reference = prints.first();
    EXPECT_FALSE(reference.isEmpty());
    // Wide to compact and back: a new success pane each time, no new print.
    window->resize(900, 860);
    ASSERT_TRUE(settle([this] { return collectionPane()->isCompact() && collectionPane()->successPane(); }));
    window->resize(1400, 860);
    idle();
    idle();
    // The print belongs to the sale and not to the pane: tied to the pane's creation, it would
    // have come again with each change of width.
    EXPECT_EQ(prints.size(), 1);
    // F1 held: one print; F5 is not the pane's.
    PaymentSuccessPane* success = collectionPane()->successPane();
    // The pane was fetched after the last resize, as the one shown before it has been replaced.
    success->setFocus();
    // The last argument marks an auto-repeat: one real press (i = 0), then three repeats as a held
    // key sends them.
    for (int i = 0; i < 4; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(success, &press);
    }
    // One automatic print and one from the key make two; repeats taken as presses would have made
    // five.
    EXPECT_EQ(prints.size(), 2);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(success, &f5);
    // Left unaccepted, the key stays free for whoever else listens for it.
    EXPECT_FALSE(f5.isAccepted());
    // The actions that exist nowhere yet are shown disabled; their keys do nothing.
    ASSERT_EQ(success->actionTiles().size(), 4);
    EXPECT_TRUE(success->actionTiles()[0]->isEnabled());
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(success->actionTiles()[i]->isEnabled());
    }
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(success, &press);
    }
    // A disabled action is silent: no message and, as the next check shows, no print.
    EXPECT_TRUE(flashes().isEmpty());
    EXPECT_EQ(prints.size(), 2);
}

// Automatic printing chosen in the printer settings, the sale finalised
// with its real receipt document, and the program's CUPS plug-in to a
// private print server's queue: one job reaches the printer, the sale's own
// receipt, and neither a re-layout nor a second success pane sends another.
TEST_F(CollectionTest, WithAutomaticPrintingTheSalesOwnReceiptReachesTheQueueOnce)
{
    PrivateCups cups;
    // Without the print server or the PDF tools the test is skipped, not failed.
    ZARVO_SKIP_WITHOUT_CUPS(cups);
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("pdftotext"), QStringLiteral("pdfinfo"));
    FakeNetworkPrinter roll;
    ASSERT_TRUE(cups.addRawQueue("roll", roll.uri(), "Counter roll")) << cups.errorLog().toStdString();
    // The plug-in is shared by the whole program, so it is kept here and put back at the end for
    // the tests that follow.
    const std::shared_ptr<PrintingPlugin> platformPrinting = PlatformPlugins::instance().printing;
    PlatformPlugins::instance().printing = std::make_shared<host::CupsPrinting>();
    TempDir prefs;
    const std::shared_ptr<PreferencesStore> store =
        waitFor(PreferencesStore::open(prefs.filePath(QStringLiteral("prefs/preferences.json"))));
    const auto settings = std::make_shared<PrinterConfigPreferences>(store);
    const auto printer = std::make_shared<ThermalPrinterServiceImpl>(settings, store);
    installPrintingSources({.settings = [settings] { return std::static_pointer_cast<PrinterConfigDatasource>(settings); },
                            .receiptPrinter = [printer] { return std::static_pointer_cast<ThermalPrinterServiceContract>(printer); }});

    // The counter roll chosen, automatic printing switched off and on again.
    {
        // The settings holder lives only in this block. The sale later works from what it saved,
        // not from its state in memory.
        const std::shared_ptr<PrinterConfigCubit> holder = makeHolder<PrinterConfigCubit>(printer, settings);
        PrinterConfigCubit& printerSettings = *holder;
        printerSettings.start();
        // Finding printers means asking a real print server, so this waits for up to 30 s and for
        // a list that is not empty.
        ASSERT_TRUE(waitUntil([&] { return !printerSettings.state().loading && !printerSettings.state().discovered.empty(); },
                              30s));
        const std::vector<DiscoveredPrinter> offered = printerSettings.state().discovered;
        const auto found = std::find_if(offered.begin(), offered.end(), [](const DiscoveredPrinter& p) { return p.url == u"roll"; });
        ASSERT_NE(found, offered.end());
        waitFor(printerSettings.selectPrinter(*found));
        // Off and then on, so that the switch is really written and not just found at a value it
        // already had.
        waitFor(printerSettings.toggleEnabled(false));
        waitFor(printerSettings.toggleEnabled(true));
    }
    // Read back through the preferences, which is where the printer service takes its settings
    // from.
    ASSERT_TRUE(settings->load() && settings->load()->enabled && settings->load()->url == u"roll");

    // The real renderer this time, because the printed page is read as text below.
    finalize = std::make_shared<FinalizeSaleUseCase>(db(), createOrder, std::make_shared<ReceiptPdfServiceImpl>(),
                                                     [] { return ::zarvo::clock().now(); }, zatcaSale, referencePrefs,
                                                     references, session);
    // As the till's shell gives them to the checkout.
    const std::shared_ptr<ReceiptPdfService> receiptPdf = std::make_shared<ReceiptPdfServiceImpl>();
    // Called with the services as the checkout is built, so it must be set before collect(). The
    // enabled flag is a function and asks the printer's settings each time.
    receiptPrinting = [printer, receiptPdf](CheckoutServices& made) {
        made.receiptPrinterEnabled = [printer] { return printer->config() && printer->config()->enabled; };
        made.printReceipt = [printer, receiptPdf](QWidget* context, QByteArray pdf, ReceiptData receipt) {
            return PosReceiptActions::printReceipt(context, std::move(pdf), std::move(receipt), printer, receiptPdf);
        };
    };
    // 95.00 paid with 100.00 in cash.
    collect({{"Cash", 100, "c1"}});
    pressStep(QStringLiteral("cashConfirm"));
    ASSERT_TRUE(waitKind("success"));
    // The print server runs outside the test's clock, so its work is waited for with waitUntil and
    // not with settle.
    ASSERT_TRUE(waitUntil([&] { return !roll.jobs().isEmpty(); }, 30s)) << cups.errorLog().toStdString();
    // A repaint, wide to compact and back (a new success pane each time).
    collectionPane()->successPane()->repaint();
    window->resize(900, 860);
    // Waiting for the compact form, and then for the wide one, makes sure both changes really
    // happened before the jobs are counted.
    ASSERT_TRUE(settle([this] { return collectionPane()->isCompact() && collectionPane()->successPane(); }));
    window->resize(1400, 860);
    ASSERT_TRUE(settle([this] { return !collectionPane()->isCompact() && collectionPane()->successPane(); }));
    idle();
    // A marker behind them on the same queue: a second receipt sent by any
    // of them arrives before it.
    const QByteArray marker = QByteArrayLiteral("%PDF-1.4 marker");
    EXPECT_EQ(waitFor(ThermalPrintService::printPdfBytes(marker, nullptr, {}, PrinterRef{QStringLiteral("roll"), QStringLiteral("Counter roll")},
                                                         {.allowDialog = false})),
              PrintOutcome::printed);
    // Once the marker is through, the queue has passed on what came before it, and the count can
    // be read without guessing how long to wait.
    ASSERT_TRUE(waitUntil([&] { return roll.jobs().contains(marker); }, 30s)) << cups.errorLog().toStdString();
    // The sale's receipt and the marker: a repeat would make three.
    ASSERT_EQ(roll.jobs().size(), 2) << "a receipt printed by itself more than once";
    EXPECT_EQ(roll.jobs().back(), marker);

    // The job is this sale's receipt.
    const QString reference = scalar(QStringLiteral("SELECT reference_number FROM orders WHERE status = 'completed'"));
    ASSERT_FALSE(reference.isEmpty());
    const QString spooled = pdf::keep(QStringLiteral("auto-printed-receipt"), roll.jobs().front());
    EXPECT_EQ(pdf::info(spooled).pages, 1);
    const std::vector<pdf::Row> rows = pdf::rows(pdf::words(spooled));
    // The label depends on the kind of document, so either is accepted as long as the sale's
    // reference stands on the same row.
    EXPECT_TRUE(pdf::rowWith(rows, QStringLiteral("Order"), reference) || pdf::rowWith(rows, QStringLiteral("Invoice"), reference))
        << pdf::text(spooled).toStdString();
    EXPECT_TRUE(pdf::rowWith(rows, QStringLiteral("TOTAL"), QStringLiteral("95.00"))) << pdf::text(spooled).toStdString();
    // 100.00 in cash less 95.00 due.
    EXPECT_TRUE(pdf::rowWith(rows, QStringLiteral("Change"), QStringLiteral("5.00"))) << pdf::text(spooled).toStdString();
    EXPECT_TRUE(prints.isEmpty()) << "printed through the real printer only";

    // Both installed parts serve the whole program and would otherwise reach the next test with
    // this test's printer behind them.
    installPrintingSources({});
    PlatformPlugins::instance().printing = platformPrinting;
}

TEST_F(CollectionTest, AnArabicTillReadsItsStepsInArabic)
{
    // Set before the host is built, so this is a till opened in Arabic; a switch while it is shown
    // is tested on its own.
    setArabic(true);
    terminal->outcome = CardOutcome::declined;
    openTabWith({{1, 82.61, 15}});
    send(ev::AddTender{QStringLiteral("Cash"), 50, QStringLiteral("c1")});
    send(ev::AddTender{QStringLiteral("Card"), 45, QStringLiteral("k1")});
    send(ev::BeginCollection{});
    showHost(1400, true);
    ASSERT_TRUE(waitKind("cash"));
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("تحصيل النقد"));
    EXPECT_EQ(collectionPane()->stepButton(QStringLiteral("cashConfirm"))->text(), QStringLiteral("تم استلام النقد — تأكيد"));
    EXPECT_EQ(collectionPane()->closingLabel(), QStringLiteral("المتبقي بعد هذه الخطوة"));
    QStringList rows;
    // Gathers the texts of each summary row, joined by a bar, so that an English word left in any
    // label of a row makes the comparison fail.
    for (const CollectionTenderStep* row : collectionPane()->findChildren<CollectionTenderStep*>()) {
        QStringList texts;
        for (const KitLabel* label : row->findChildren<KitLabel*>()) {
            texts << label->fullText();
        }
        rows << texts.join(u'|');
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("نقدي"), QStringLiteral("بطاقة ائتمان|بطاقة ائتمان")}))
        << "the summary's tender rows";
    pressStep(QStringLiteral("cashConfirm"));
    ASSERT_TRUE(waitKind("error"));
    EXPECT_EQ(collectionPane()->stepTitle(), QStringLiteral("تم رفض الدفع"));
    EXPECT_EQ(collectionPane()->stepMessage(), QStringLiteral("تم رفض الدفعة. يرجى تجربة بطاقة أخرى."));
    // With the card, the last tender, at hand there is nothing left to come, and the label changes
    // from the remaining amount to the last payment.
    EXPECT_EQ(collectionPane()->closingLabel(), QStringLiteral("الدفعة الأخيرة"));
}

// Each checkout screen shown while the language changes says everything as
// the same screen opened in the new language does, in both directions: the
// payment pane, a collection step, the success pane, the interrupted sale.
// Opened afresh, a pane built before its window laid it out shows the wide
// form as the switched one does.
TEST_F(CollectionTest, EveryCheckoutScreenFollowsALanguageChangeWhileShown)
{
    // The application's language changes with the window's, as the settings
    // change both; it is English again after the test.
    const auto speak = [this](bool arabic) {
        ApplicationScopes::setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        setArabic(arabic);
    };
    // Used as a scope guard: a shared_ptr runs its deleter even for a null pointer, so the
    // language is set back when the test ends early on a failed ASSERT too.
    const std::shared_ptr<void> english(nullptr, [](void*) { ApplicationScopes::setLocale(QLocale(QLocale::English)); });
    // Null until the last screen. reopen() looks at it to choose between the checkout host and the
    // modal.
    std::unique_ptr<InterruptedSaleHolder> interrupted;
    // Opens the screen the sale stands at: the host again, or the modal.
    const auto reopen = [&](bool arabic) {
        ModalHost::of(window.get())->dismissAll();
        // Only the view is thrown away. The sale lives in the holders, so the new host comes up at
        // the same step.
        delete host.data();
        idle();
        // The language is set before anything is built, which makes this the freshly opened screen
        // to compare with.
        speak(arabic);
        if (interrupted) {
            // Not awaited, because it runs for as long as the modal is open.
            fireAndForget(InterruptedSaleModal::show(window.get(), interrupted.get(), {}));
        } else {
            showHost(1400, arabic);
        }
        idle();
    };
    const auto read = [this](const QString& part) {
        // A named part that is not found gives an empty list, which the check on the opened screen
        // below turns into a failure.
        const QWidget* shown = part.isEmpty() ? window.get() : window->findChild<QWidget*>(part);
        return shown ? shownTexts(shown) : QStringList();
    };
    const auto follows = [&](const char* screen, const std::vector<std::pair<QString, QString>>& says,
                             const QString& part = {}) {
        for (const bool toArabic : {true, false}) {
            SCOPED_TRACE(std::string(screen) + (toArabic ? ", English to Arabic" : ", Arabic to English"));
            // Opens in the other language and then switches while shown. What is read here is
            // compared with the same screen opened in the target language from the start.
            reopen(!toArabic);
            speak(toArabic);
            idle();
            const QStringList switched = read(part);
            // Two screens could agree and both be wrong, so a few known words are checked for the
            // language as well. The helper's text says what is amiss and is empty when all is
            // well.
            EXPECT_EQ(wordedIn(switched, says, toArabic).toStdString(), "");
            reopen(toArabic);
            const QStringList opened = read(part);
            // Two empty screens would show no difference, so an empty one is refused first.
            EXPECT_FALSE(opened.isEmpty());
            EXPECT_EQ(differences(switched, opened).toStdString(), "");
        }
    };

    openTabWith({{1, 82.61, 15}});
    send(ev::AddTender{QStringLiteral("Cash"), 100, QStringLiteral("c1")});
    send(ev::SwitchView{PosViewMode::payment});
    showHost();
    ASSERT_TRUE(settle([this] { return paymentPane() && paymentPane()->configurationLoaded(); }));
    // Each call ends on Arabic to English and opens the screen anew, so the next step starts in
    // English and must fetch its panes again.
    follows("the payment pane", {{"Validate", "تأكيد"}});

    paymentPane()->validateButton()->click();
    ASSERT_TRUE(waitKind("cash"));
    follows("the cash step", {{"Collect Cash", "تحصيل النقد"}});

    // The confirmation goes to the last host opened; the ones before it were deleted during the
    // comparison.
    ASSERT_TRUE(pressStep(QStringLiteral("cashConfirm")));
    ASSERT_TRUE(waitKind("success"));
    follows("the success pane", {{"Payment Complete", "اكتمل الدفع"}, {"New Order", "طلب جديد"}});

    // From here on reopen() shows the modal in the window and no longer builds a host.
    interrupted = std::make_unique<InterruptedSaleHolder>(InterruptedSaleHolder::Value{});
    // The whole window: the modal's own title is read with its body.
    follows("the interrupted sale", {{"Resume sale", "متابعة العملية"}, {"Interrupted sale", "عملية بيع غير مكتملة"}});
    // The modal holds a bare pointer to the interrupted holder, a local of this test, so it has to
    // close before the test returns.
    ModalHost::of(window.get())->dismissAll();
    idle();
}

} // namespace
} // namespace zarvo
