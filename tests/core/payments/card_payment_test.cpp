// The card-payment state holder with a scripted terminal and an in-memory
// journal: what each charge and re-check emits, what the journal holds when
// each outcome is published, and that nothing is charged twice.

#include "core/payments/card_payment_bloc.h"

#include "fakes/scripted_card_terminal.h"
#include "log_capture.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

// The expected state texts and journal writes below spell this value out as tender-1, so changing
// it here means changing every one of those literals too.
const QString kIntent = QStringLiteral("tender-1");

// An at-risk state an error caused, with the journal's status beside it.
QString interruptedState(const QString& journalStatus)
{
    // This has to equal textForm's output exactly, in both languages, so rewording the failure
    // text means editing it here as well. The suffix follows the recorder's format in make: with
    // "pending" the result ends in ")@pending".
    return QStringLiteral("CardPaymentState.atRisk(intentUuid: tender-1, detail: null, failure: {en: The card payment was "
                          "interrupted and its result is not known. Check it before charging again., ar: توقفت عملية "
                          "الدفع بالبطاقة ونتيجتها غير معروفة. تحقق منها قبل الخصم مرة أخرى.})@")
        + journalStatus;
}

class CardPaymentTest : public ::testing::Test {
protected:
    // Builds a holder on the fixture's journal and starts recording before any event is added, so
    // no change is missed. The state a holder is born with is not recorded, because only
    // stateChanged appends to states.
    std::shared_ptr<CardPaymentBloc> make(std::shared_ptr<CardTerminal> terminal)
    {
        auto bloc = makeHolder<CardPaymentBloc>(journal, std::move(terminal));
        // Each published state with the journal's status of the intent at
        // that moment: an outcome must already be on record when it shows.
        QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [this, raw = bloc.get()] {
            // The journal is read inside the signal, so the suffix is the status at publication
            // and not at the end of the test; an intent with no entry reads as "unknown". The
            // holder is captured as a raw pointer because a shared pointer stored in its own
            // connection would keep it alive, and the test that closes a holder mid-charge relies
            // on reset destroying it.
            states << textForm(raw->state()) + u'@' + journal->status.value(kIntent, QStringLiteral("unknown"));
        });
        return bloc;
    }
    // Every call gives an equal event for the same intent, so adding it twice stands for a
    // repeated charge of one tender.
    static CardPaymentEvent charge() { return CardPaymentEvents::Charge{{kIntent, 11500, kIntent}}; }

    // Delayed work moves on when a test advances this clock. With the scripted terminal's default
    // timing, 10ms leaves a charge in flight and 1s lets it finish; the tests depend on both.
    VirtualClock clock;
    // Shared with the holder: a test sets the intent's status before adding events and reads the
    // writes afterwards.
    std::shared_ptr<InMemoryPaymentJournal> journal = std::make_shared<InMemoryPaymentJournal>();
    std::shared_ptr<ScriptedCardTerminal> terminal = std::make_shared<ScriptedCardTerminal>();
    QStringList states;
};

// Rows fill these fields by position, so their order matters. The last two flags default to false
// and are given only where needed: a row ending in "false, false, true" expects no terminal call,
// has a terminal, and makes the journal lookup throw.
struct ChargeCase {
    const char* name;
    std::optional<QString> journalStatus; // none: the journal knows no tender
    std::optional<CardOutcome> outcome;    // none: the terminal throws
    QStringList states;
    // Compared with whether the scripted terminal recorded any call. When unsupported is set the
    // holder gets a different terminal, so the scripted one stays untouched and this must be
    // false.
    bool terminalAsked;
    bool unsupported = false;
    bool lookupThrows = false;
};

// Test names and failures show the case by its name.
void PrintTo(const ChargeCase& c, std::ostream* os) { *os << c.name; }

class Charging : public CardPaymentTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(Charging, EmitsTheOutcomeOnceTheJournalHoldsIt)
{
    const ChargeCase& c = GetParam();
    SCOPED_TRACE(c.name);
    if (c.journalStatus) {
        // Without this entry the intent is missing from the journal, which is how the unsaved sale
        // is set up.
        journal->status[kIntent] = *c.journalStatus;
    }
    journal->lookupThrows = c.lookupThrows;
    terminal->outcome = c.outcome;
    // The unsupported terminal replaces the scripted one altogether, so the outcome set above has
    // no effect in that row.
    auto bloc = c.unsupported ? make(std::make_shared<UnsupportedCardTerminal>()) : make(terminal);
    bloc->add(charge());
    clock.advance(1s);
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(!terminal->calls.isEmpty(), c.terminalAsked);
    // The holder must be free again after every row, including those where the terminal or the
    // journal throws; a holder left busy would drop later charges.
    EXPECT_FALSE(bloc->isBusy());
}

// The "@pending" suffix is the point of this text: the journal must already hold the pending mark
// when charging is published, so a charge that breaks off later still leaves a trace.
const QString kCharging = QStringLiteral("CardPaymentState.charging(intentUuid: tender-1, cancellable: true)@pending");

// An open or declined tender may be charged: "declined" goes to pending, then to the new outcome.
// A tender that is approved, pending or absent gets a single state and no terminal call, which is
// what prevents a double charge. An answer of atRisk is written to the journal, while a throw
// leaves pending in place. Tests are named by index because the case names contain spaces, which
// GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Charging,
    ::testing::Values(
        ChargeCase{"approved", QStringLiteral("open"), CardOutcome::approved,
                   {kCharging, QStringLiteral("CardPaymentState.approved(intentUuid: tender-1, result: "
                                              "CardPaymentResult(outcome: approved, intentUuid: tender-1))@approved")},
                   true},
        ChargeCase{"a declined tender is charged again", QStringLiteral("declined"), CardOutcome::declined,
                   {kCharging, QStringLiteral("CardPaymentState.declined(intentUuid: tender-1, result: "
                                              "CardPaymentResult(outcome: declined, intentUuid: tender-1))@declined")},
                   true},
        ChargeCase{"the terminal cannot tell", QStringLiteral("open"), CardOutcome::atRisk,
                   {kCharging, QStringLiteral("CardPaymentState.atRisk(intentUuid: tender-1, detail: null, failure: null)@atRisk")}, true},
        ChargeCase{"the terminal throws: pending is kept", QStringLiteral("open"), std::nullopt,
                   {kCharging, interruptedState(QStringLiteral("pending"))},
                   true},
        ChargeCase{"no terminal on this device", QStringLiteral("open"), CardOutcome::approved,
                   {kCharging, interruptedState(QStringLiteral("pending"))},
                   false, true},
        ChargeCase{"approved before", QStringLiteral("approved"), CardOutcome::approved,
                   {QStringLiteral("CardPaymentState.alreadySettled(intentUuid: tender-1)@approved")}, false},
        ChargeCase{"an interrupted charge", QStringLiteral("pending"), CardOutcome::approved,
                   {QStringLiteral("CardPaymentState.atRisk(intentUuid: tender-1, detail: null, failure: null)@pending")}, false},
        ChargeCase{"a sale that was never saved", std::nullopt, CardOutcome::approved,
                   {QStringLiteral("CardPaymentState.unrecorded(intentUuid: tender-1)@unknown")}, false},
        ChargeCase{"the journal fails", QStringLiteral("open"), CardOutcome::approved,
                   {interruptedState(QStringLiteral("open"))},
                   false, false, true}),
    [](const ::testing::TestParamInfo<ChargeCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(CardPaymentTest, AnErrorsOwnTextGoesToTheLogAndNeverIntoTheState)
{
    // Created before the charge runs so that the line logged on failure is captured.
    LogCapture log;
    journal->status[kIntent] = QStringLiteral("open");
    terminal->outcome = std::nullopt; // the reader throws "reader lost the card"
    auto bloc = make(terminal);
    bloc->add(charge());
    clock.advance(1s);
    // get_if gives null for any other state, so the two assertions below end the test before the
    // pointer or the empty optional is dereferenced.
    const auto* atRisk = std::get_if<CardPaymentStates::AtRisk>(&bloc->state());
    ASSERT_NE(atRisk, nullptr);
    ASSERT_TRUE(atRisk->failure);
    EXPECT_FALSE(atRisk->failure->en.isEmpty());
    EXPECT_FALSE(atRisk->failure->ar.isEmpty());
    EXPECT_FALSE(textForm(bloc->state()).contains(QStringLiteral("reader lost the card")));
    // The error's text must still reach the log, exactly once and with the intent, since the
    // published state carries only the general bilingual message.
    EXPECT_EQ(log.count(QStringLiteral("Card charge of tender-1 left at risk: reader lost the card")), 1);
}

// Of the events sent during the charge, the cancel is the exception: it reaches the terminal at
// once, and the charge still ends with the terminal's own answer, declined.
TEST_F(CardPaymentTest, WhileBusyChargesRechecksAndPermissionRequestsAreDroppedNotQueued)
{
    journal->status[kIntent] = QStringLiteral("open");
    terminal->outcome = CardOutcome::declined;
    auto bloc = make(terminal);
    bloc->add(charge());
    clock.advance(10ms);
    // Guards the setup: if the charge had already finished, the events below would arrive at an
    // idle holder and prove nothing about dropping.
    ASSERT_TRUE(bloc->isBusy());
    bloc->add(charge());
    bloc->add(CardPaymentEvents::Recheck{kIntent});
    bloc->add(CardPaymentEvents::GrantPermissions{});
    bloc->add(CardPaymentEvents::CancelReader{});
    bloc->add(CardPaymentEvents::Reconnect{});
    clock.advance(1s);
    // A queued second charge would have charged the declined card again.
    EXPECT_EQ(terminal->calls, (QStringList{QStringLiteral("charge tender-1"), QStringLiteral("cancel")}));
    // One charge makes one pair of writes, pending and then the outcome. A second charge let
    // through would add another pair.
    EXPECT_EQ(journal->writes, (QStringList{QStringLiteral("pending tender-1"), QStringLiteral("declined tender-1")}));
    EXPECT_FALSE(bloc->isBusy());

    // The same event that was dropped above now reaches the terminal, so being busy was the reason
    // for the drop.
    bloc->add(CardPaymentEvents::GrantPermissions{});
    clock.advance(1s);
    EXPECT_EQ(terminal->calls.last(), QStringLiteral("permissions"));
}

// The verification holds a verdict, an optional result and an optional bilingual detail, in that
// order. outcomeState is only the second state, as checking comes first in every row. Empty writes
// mean the journal must keep its pending mark.
struct RecheckCase {
    const char* name;
    CardVerification verification;
    bool verifyThrows;
    QString outcomeState;
    QStringList writes;
};

// Test names and failures show the case by its name.
void PrintTo(const RecheckCase& c, std::ostream* os) { *os << c.name; }

class Rechecking : public CardPaymentTest, public ::testing::WithParamInterface<RecheckCase> {};

// Sets only the intent and the outcome; the other fields keep their defaults, which matches the
// short result text in the expected states.
CardPaymentResult resultFor(const QString& intent, CardOutcome outcome)
{
    CardPaymentResult result;
    result.intentUuid = intent;
    result.outcome = outcome;
    return result;
}

TEST_P(Rechecking, SettlesWhatTheTerminalCanProve)
{
    const RecheckCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // Pending is what a charge that broke off leaves behind, so each re-check starts from there.
    journal->status[kIntent] = QStringLiteral("pending");
    terminal->verification = c.verification;
    terminal->verifyThrows = c.verifyThrows;
    auto bloc = make(terminal);
    bloc->add(CardPaymentEvents::Recheck{kIntent});
    clock.advance(1s);
    // Checking is published with the journal still at pending: a re-check writes nothing until the
    // terminal has answered.
    EXPECT_EQ(states, (QStringList{QStringLiteral("CardPaymentState.checking(intentUuid: tender-1)@pending"), c.outcomeState}));
    EXPECT_EQ(journal->writes, c.writes);
}

// A declined verdict settles the tender without a result, and the holder supplies one for the
// state. An approved verdict counts only with a result for the same intent: one for tender-0 while
// tender-1 is checked leaves the tender at risk and writes nothing, just like no result at all.
// For an unknown verdict the English half of the terminal's text becomes the detail.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, Rechecking,
    ::testing::Values(
        RecheckCase{"declined", {CardVerdict::declined, std::nullopt, std::nullopt}, false,
                    QStringLiteral("CardPaymentState.declined(intentUuid: tender-1, result: CardPaymentResult(outcome: "
                                   "declined, intentUuid: tender-1))@declined"),
                    {QStringLiteral("declined tender-1")}},
        RecheckCase{"approved with its result",
                    {CardVerdict::approved, resultFor(kIntent, CardOutcome::approved), std::nullopt}, false,
                    QStringLiteral("CardPaymentState.approved(intentUuid: tender-1, result: CardPaymentResult(outcome: "
                                   "approved, intentUuid: tender-1))@approved"),
                    {QStringLiteral("approved tender-1")}},
        RecheckCase{"approved without a result", {CardVerdict::approved, std::nullopt, std::nullopt}, false,
                    QStringLiteral("CardPaymentState.atRisk(intentUuid: tender-1, detail: approved without a matching result, failure: null)@pending"),
                    {}},
        RecheckCase{"approved with another intent's result",
                    {CardVerdict::approved, resultFor(QStringLiteral("tender-0"), CardOutcome::approved), std::nullopt},
                    false,
                    QStringLiteral("CardPaymentState.atRisk(intentUuid: tender-1, detail: approved without a matching result, failure: null)@pending"),
                    {}},
        RecheckCase{"unknown", {CardVerdict::unknown, std::nullopt, BilingualText{QStringLiteral("reader asleep"), QStringLiteral("جهاز القراءة نائم")}}, false,
                    QStringLiteral("CardPaymentState.atRisk(intentUuid: tender-1, detail: reader asleep, failure: null)@pending"), {}},
        RecheckCase{"the terminal fails", {}, true,
                    interruptedState(QStringLiteral("pending")), {}}),
    [](const ::testing::TestParamInfo<RecheckCase>& info) { return "case" + std::to_string(info.index); });

// A missing terminal is a plain answer here, not an error: the detail says so and failure stays
// null, unlike a charge on the same device, which ends with the interrupted message.
TEST_F(CardPaymentTest, WithoutATerminalARecheckEndsAtRiskWithNoTerminal)
{
    journal->status[kIntent] = QStringLiteral("pending");
    auto bloc = make(std::make_shared<UnsupportedCardTerminal>());
    bloc->add(CardPaymentEvents::Recheck{kIntent});
    clock.advance(1s);
    EXPECT_EQ(states, (QStringList{QStringLiteral("CardPaymentState.checking(intentUuid: tender-1)@pending"),
                                   QStringLiteral("CardPaymentState.atRisk(intentUuid: tender-1, detail: no terminal, failure: null)@pending")}));
    // With nobody to ask, the tender stays pending and cannot be charged again, because its first
    // charge may have gone through.
    EXPECT_TRUE(journal->writes.isEmpty());
    EXPECT_FALSE(canCharge(bloc->state()));
}

TEST_F(CardPaymentTest, AHolderClosedMidChargeLeavesThePendingMarkForARecheck)
{
    journal->status[kIntent] = QStringLiteral("open");
    auto bloc = make(terminal);
    bloc->add(charge());
    clock.advance(10ms);
    // Drops the holder after pending was written but before the terminal has answered. The clock
    // is then advanced and the event queue drained, so that a late answer has its chance to do
    // harm before the writes are checked.
    bloc.reset();
    clock.advance(1s);
    drainEvents();
    // The terminal's answer arrived after the close: nothing was recorded.
    EXPECT_EQ(journal->writes, QStringList{QStringLiteral("pending tender-1")});
}

// A reader that exists comes up on connect or reconnect (else nothing
// ever allowed a charge); the device without one stays offline.
TEST_F(CardPaymentTest, AnExistingTerminalIsReadyOnConnectAndTheMissingOneStaysOffline)
{
    // Both ways of bringing a reader up are tried, since neither may move a device without a
    // terminal out of offline.
    auto none = make(std::make_shared<UnsupportedCardTerminal>());
    none->add(CardPaymentEvents::Connect{});
    none->add(CardPaymentEvents::Reconnect{});
    drainEvents();
    EXPECT_TRUE(std::holds_alternative<CardPaymentStates::Offline>(none->state()));
    EXPECT_FALSE(canCharge(none->state()));

    auto reader = make(terminal);
    // Having a terminal is not enough: charging is allowed only after a bring-up has succeeded.
    EXPECT_FALSE(canCharge(reader->state()));
    reader->add(CardPaymentEvents::Reconnect{});
    drainEvents();
    EXPECT_TRUE(std::holds_alternative<CardPaymentStates::Ready>(reader->state()));
    EXPECT_TRUE(canCharge(reader->state()));
    // Ready again is not published again, and a charge's outcome is not
    // overwritten by a later connect.
    journal->status[kIntent] = QStringLiteral("open");
    reader->add(charge());
    clock.advance(1s);
    reader->add(CardPaymentEvents::Connect{});
    drainEvents();
    EXPECT_TRUE(std::holds_alternative<CardPaymentStates::Approved>(reader->state()));
    // The count stays at the one reconnect, so the connect sent after the approved charge did not
    // even ask the reader.
    EXPECT_EQ(terminal->connects, 1);
}

// An empty optional in answers means the reader came up. The last answer repeats when the reader
// is asked more often than answers are listed: the NFC row lists one block and expects it twice.
// Bring-ups are counted in connects and do not appear in calls, so most rows expect calls to be
// empty.
struct BringUpCase {
    const char* name;
    std::vector<std::optional<TerminalBlock>> answers; // the reader's, one per bring-up
    bool throws;
    CardPaymentEvent fix; // sent once the first answer is in
    QStringList states;
    QStringList calls;
};

// Test names and failures show the case by its name.
void PrintTo(const BringUpCase& c, std::ostream* os) { *os << c.name; }

class BringingUp : public CardPaymentTest, public ::testing::WithParamInterface<BringUpCase> {};

// What the reader says when it is asked to come up is what the holder
// publishes, after "connecting"; a fix asks it again and its answer shows as
// the next state. Nothing charges while it is blocked.
TEST_P(BringingUp, TheReadersAnswerIsTheStateAndAFixAsksItAgain)
{
    const BringUpCase& c = GetParam();
    SCOPED_TRACE(c.name);
    terminal->blocks = c.answers;
    terminal->connectThrows = c.throws;
    // Shorter than each 1s step, so every bring-up passes through connecting and finishes before
    // the next check.
    terminal->connectDelay = 200ms;
    auto bloc = make(terminal);
    bloc->add(CardPaymentEvents::Connect{});
    clock.advance(1s);
    EXPECT_FALSE(canCharge(bloc->state()));
    // Only the first bring-up throws. The fix then meets a working reader, which is how the
    // throwing row can end in ready.
    terminal->connectThrows = false;
    bloc->add(c.fix);
    clock.advance(1s);
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(terminal->calls, c.calls);
    // One ask for the connect and one for the fix, whichever event the fix is.
    EXPECT_EQ(terminal->connects, 2);
}

// The suffix is "unknown" because the bring-up cases put no tender in the journal.
const QString kConnecting = QStringLiteral("CardPaymentState.connecting()@unknown");
const QString kReady = QStringLiteral("CardPaymentState.ready()@unknown");

// A block's error and English detail are passed on unchanged, while an exception from the reader
// becomes startFailed with no detail. In the permissions row the grant first calls the terminal
// for permissions and then brings the reader up again, giving connecting and ready.
INSTANTIATE_TEST_SUITE_P(
    Answers, BringingUp,
    ::testing::Values(
        BringUpCase{"permissions missing, granted",
                    {TerminalBlock{TerminalError::permissionsMissing, BilingualText{QStringLiteral("camera"), QStringLiteral("الكاميرا")}}, std::nullopt}, false,
                    CardPaymentEvents::GrantPermissions{},
                    {kConnecting, QStringLiteral("CardPaymentState.blocked(error: permissionsMissing, detail: camera)@unknown"),
                     kConnecting, kReady},
                    {QStringLiteral("permissions")}},
        BringUpCase{"NFC off, still off on retry",
                    {TerminalBlock{TerminalError::nfcDisabled, std::nullopt}}, false, CardPaymentEvents::Reconnect{},
                    {kConnecting, QStringLiteral("CardPaymentState.blocked(error: nfcDisabled, detail: null)@unknown"),
                     kConnecting, QStringLiteral("CardPaymentState.blocked(error: nfcDisabled, detail: null)@unknown")},
                    {}},
        BringUpCase{"no network, then reachable",
                    {TerminalBlock{TerminalError::network, std::nullopt}, std::nullopt}, false,
                    CardPaymentEvents::Reconnect{},
                    {kConnecting, QStringLiteral("CardPaymentState.blocked(error: network, detail: null)@unknown"),
                     kConnecting, kReady},
                    {}},
        BringUpCase{"a reader that cannot be asked failed to start", {}, true, CardPaymentEvents::Connect{},
                    {kConnecting, QStringLiteral("CardPaymentState.blocked(error: startFailed, detail: null)@unknown"),
                     kConnecting, kReady},
                    {}}),
    [](const ::testing::TestParamInfo<BringUpCase>& info) { return "case" + std::to_string(info.index); });

// A permission request is not a bring-up: a ready reader is not asked again,
// and a block the permissions did not cause is left to its own fix.
TEST_F(CardPaymentTest, GrantingPermissionsAsksAgainOnlyWhenThePermissionsBlockedTheReader)
{
    terminal->blocks = {TerminalBlock{TerminalError::nfcDisabled, std::nullopt}};
    auto bloc = make(terminal);
    bloc->add(CardPaymentEvents::Connect{});
    drainEvents();
    bloc->add(CardPaymentEvents::GrantPermissions{});
    clock.advance(1s);
    // The permission request did reach the terminal, but NFC is still what blocks the reader, so
    // no second bring-up follows and the blocked state stays.
    EXPECT_EQ(terminal->connects, 1);
    EXPECT_EQ(terminal->calls, QStringList{QStringLiteral("permissions")});
    EXPECT_EQ(textForm(bloc->state()), QStringLiteral("CardPaymentState.blocked(error: nfcDisabled, detail: null)"));
}

// A charge that starts while the reader comes up owns the state: the late
// "ready" does not hide its outcome, and a second bring-up meanwhile does
// not ask the reader twice.
TEST_F(CardPaymentTest, AChargeStartedWhileTheReaderComesUpKeepsItsOutcome)
{
    journal->status[kIntent] = QStringLiteral("open");
    // Long enough for the charge to begin at 10ms while the reader is still coming up. The 2s step
    // then covers both the end of the bring-up and the charge, so a late "ready" would show as the
    // final state if it were published.
    terminal->connectDelay = 1s;
    auto bloc = make(terminal);
    bloc->add(CardPaymentEvents::Connect{});
    bloc->add(CardPaymentEvents::Reconnect{});
    clock.advance(10ms);
    bloc->add(charge());
    clock.advance(2s);
    EXPECT_TRUE(std::holds_alternative<CardPaymentStates::Approved>(bloc->state())) << textForm(bloc->state()).toStdString();
    EXPECT_EQ(terminal->connects, 1);
}

} // namespace
