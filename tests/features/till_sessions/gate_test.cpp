// The session gate over a real database file and the development back-end
// over HTTPS: opening with a PIN and a float, refusals and their texts, and
// the close, whose 403 is trusted only when the back-end refuses the
// session's own token for the summary too.

#include "core/sync/sync_fixture.h"

#include "core/components/database/daos/session_dao.h"
#include "core/error/failure.h"
#include "features/till_sessions/application/pos_session_gate_bloc.h"
#include "features/till_sessions/data/pos_session_remote_data_source.h"
#include "core/helpers/service_locator.h"
#include "features/till_sessions/till_sessions_module.h"
#include "support/backend/till_sessions.h"
#include "support/fakes/scripted_card_terminal.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace st = PosSessionGateStates;
namespace ev = PosSessionGateEvents;

// The tables below lean on these rights: a close by kSara can succeed, while one by kLina gets a
// 403 that says nothing about whether the session is still open.
constexpr qint64 kSara = 1001;  // may close, PIN 1234
constexpr qint64 kOmar = 1002;  // may close, PIN 918273
constexpr qint64 kLina = 1003;  // may not close, PIN 4321

// Builds a fresh gate for each test over the base fixture's client, database and back-end. Tests
// drive it through open() and close(), then compare three places that have to agree: the state the
// gate reached, the row in the database and the requests the back-end recorded.
class GateTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        remote = std::make_shared<PosSessionRemoteDataSource>(client);
        // The two callbacks do nothing but count, so a test can tell whether the gate called them.
        // The database is lent through a shared_ptr with an empty deleter: the fixture owns it,
        // and dropping the gate must not delete it.
        gate = makeHolder<PosSessionGateBloc>(
            [this]() -> QCoro::Task<void> {
                ++openedCallbacks;
                co_return;
            },
            remote, std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}),
            [this]() -> QCoro::Task<void> {
                ++disconnects;
                co_return;
            });
        // Records the states as they are emitted, so a passing Loading shows up too. The gate is
        // the connection's context, so a gate that a test puts in its place adds nothing to this
        // list.
        QObject::connect(gate.get(), &BlocBase::stateChanged, gate.get(), [this] { seen.push_back(gate->state()); });
    }
    void TearDown() override
    {
        // The gate holds plain borrowed access to the client and the database, so it has to go
        // before the base class takes those down.
        gate.reset();
        SyncTest::TearDown();
    }

    // Sends an event and waits for the outcome of its request.
    PosSessionGateState outcomeOf(PosSessionGateEvent event)
    {
        const int request = gate->nextRequest();
        // The visitor is compiled for every event type in the variant, so the check for a request
        // member is needed; an event without one passes through unchanged.
        std::visit([request](auto& e) {
            if constexpr (requires { e.request; }) {
                e.request = request;
            }
        }, event);
        gate->add(std::move(event));
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. After a
        // timeout the caller gets whatever state stands and its own checks fail on that.
        EXPECT_TRUE(waitUntil([&] { return !isLoading(gate->state()) && requestOf(gate->state()) == request; }));
        return gate->state();
    }
    // The cash is in halalas, 100 to the riyal, so the default float is 100.00. The trailing 0 in
    // the event is overwritten by outcomeOf.
    PosSessionGateState open(qint64 user, const QString& pin, qint64 cash = 10000)
    {
        return outcomeOf(ev::RegisterSession{user, pin, Halalas(cash), QString(), 0});
    }
    PosSessionGateState close(qint64 user, const QString& pin, qint64 counted = 10000)
    {
        return outcomeOf(ev::CloseSession{user, pin, Halalas(counted), std::nullopt, 0});
    }
    // Reads the database anew on each call, so two calls around a step show what that step did to
    // the row. Empty when no session is active.
    std::optional<PosSession> row() { return run(db().sessionDao().getActiveSession()); }
    // Counts over everything recorded so far in the test, closeOnBackend's requests included.
    // Inside a loop, take the count before the step and compare the difference.
    int requestsTo(const QString& path) const
    {
        return int(std::count_if(backend->requests().begin(), backend->requests().end(),
                                 [&](const devbackend::RecordedRequest& r) { return r.path == path; }));
    }
    // The session closed on the back-end behind this device's back.
    void closeOnBackend(const PosSession& session)
    {
        (void)run(remote->closeSession(session.personalAccessToken, kSara, QStringLiteral("1234"), session.id,
                                       std::nullopt, Halalas(0)));
    }

    const devbackend::TillSessions::Routes routes;
    std::shared_ptr<PosSessionRemoteDataSource> remote;
    std::shared_ptr<PosSessionGateBloc> gate;
    std::vector<PosSessionGateState> seen;
    int openedCallbacks = 0;
    // Grows over the whole test; the table tests compare it with its value before the close.
    int disconnects = 0;
};

// For a state that is not an error it returns the variant's index, so a failed comparison names
// the state that came instead of crashing on a missing alternative.
QString errorText(const PosSessionGateState& state)
{
    const auto* error = std::get_if<st::Error>(&state);
    return error ? error->message.en : QStringLiteral("(not an error: %1)").arg(state.index());
}

TEST_F(GateTest, WithoutARowTheCheckSaysNoSessionWithoutPassingThroughLoading)
{
    // Added directly and not through outcomeOf, which skips over Loading, the very state this test
    // has to rule out.
    gate->add(ev::CheckSession{});
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    // Gives a second state the chance to arrive before the size is checked. A Loading on the way
    // would make it two.
    drainEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<st::NoSession>(seen[0]));
}

TEST_F(GateTest, AnOpenReplacesAStaleRowKeepsTheFloatsHalalasAndSealsTheToken)
{
    // A row left by an earlier session that this device never closed.
    sql(QStringLiteral("INSERT INTO pos_sessions (id, opened_at, status, opening_cash_amount) "
                       "VALUES (9, '2026-01-01T08:00:00Z', 'open', 50)"));
    // 25075 halalas is 250.75 riyals, an amount that loses its fraction if any step on the way
    // rounds to whole riyals.
    ASSERT_TRUE(std::holds_alternative<st::HasSession>(open(kSara, QStringLiteral("1234"), 25075)));

    EXPECT_EQ(count(QStringLiteral("pos_sessions")), 1);
    const std::optional<PosSession> opened = row();
    ASSERT_TRUE(opened);
    EXPECT_NE(opened->id, 9);
    ASSERT_TRUE(opened->openingCashAmount);
    // The row keeps riyals, so the amount is turned back into halalas and compared as text.
    EXPECT_EQ(Halalas::fromRiyals(*opened->openingCashAmount).text(), QStringLiteral("250.75"));
    // The back-end took 250.75 as sent, and got it on the wire as a number.
    EXPECT_EQ(backend->tillSessions().session(opened->id)->value("opening_cash_amount", 0.0), 250.75);
    const auto request = backend->lastRequest();
    ASSERT_TRUE(request);
    // The digits follow the colon directly, so an amount sent as a quoted string would not match.
    EXPECT_TRUE(request->body.contains("\"opening_cash_amount\":250.75")) << request->body.toStdString();
    EXPECT_TRUE(waitUntil([&] { return openedCallbacks == 1; }));

    // Neither credential is in the file in clear.
    const std::optional<QString> token = opened->personalAccessToken;
    // An empty token would be found in any file and fail the search below for the wrong reason. It
    // was copied out first, since the row cannot be read once the database is closed.
    ASSERT_TRUE(token && !token->isEmpty());
    closeDatabase();
    // SQLite in write-ahead mode keeps recent pages in the -wal file, so both are searched. That
    // file is usually gone after a clean close, which is why one that does not open is passed
    // over.
    for (const QString& file : QStringList{path(), path() + QStringLiteral("-wal")}) {
        QFile raw(file);
        if (raw.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = raw.readAll();
            EXPECT_FALSE(bytes.contains(token->toUtf8())) << file.toStdString();
            // The test does not hold this credential's full value, so it looks for the text it
            // begins with.
            EXPECT_FALSE(bytes.contains("dev-terminal-")) << file.toStdString();
        }
    }
}

TEST_F(GateTest, RefusedOpensShowTheBackendsTextAndKeepTheStoredSession)
{
    // This session stays open through the whole table: it is what makes the first case a 409, and
    // its row is what the refusals must leave alone.
    ASSERT_TRUE(std::holds_alternative<st::HasSession>(open(kSara, QStringLiteral("1234"))));
    const qint64 id = row()->id;
    // Without a fault the refusal is the back-end's own. An empty status means that the error
    // carries no HTTP status, as for a 200 whose body cannot be decoded.
    struct Case {
        const char* name;
        qint64 user;
        const char* pin;
        std::optional<devbackend::Fault> fault;
        std::optional<int> status;
        QString text;
    };
    // The wrong PIN gets its 422 although a session is open, so the PIN is judged before the 409
    // is. The expected text of the last case is taken from Failure itself, for an unrelated
    // exception, so it is the general text and not the decoder's message.
    const Case cases[] = {
        {"already open", kSara, "1234", std::nullopt, 409, QStringLiteral("This device already has an open session")},
        {"wrong PIN", kOmar, "111111", std::nullopt, 422, QStringLiteral("Wrong employee ID or PIN")},
        {"undecodable answer", kSara, "1234",
         devbackend::Fault{.kind = devbackend::Fault::Kind::status, .path = routes.open, .status = 200,
                           .body = R"({"status":"success","session":{"id":"x"}})"},
         std::nullopt, Failure::fromException(std::make_exception_ptr(std::runtime_error("x"))).text().en},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault) {
            backend->addFault(*c.fault);
        }
        const PosSessionGateState state = open(c.user, QString::fromLatin1(c.pin));
        ASSERT_TRUE(std::holds_alternative<st::Error>(state)) << state.index();
        EXPECT_EQ(std::get<st::Error>(state).statusCode, c.status);
        EXPECT_EQ(errorText(state), c.text);
        ASSERT_TRUE(row());
        // The same id means that the row was neither deleted nor replaced, even by an answer that
        // came with status 200.
        EXPECT_EQ(row()->id, id);
    }
}

TEST_F(GateTest, NoPinReachesALogAndTheSixthWrongTryShowsTheLockout)
{
    // Starts before the open, so the log lines of the open are searched as well as those of the
    // closes.
    LogCapture logs;
    const QString pin = QStringLiteral("918273");
    ASSERT_TRUE(std::holds_alternative<st::HasSession>(open(kOmar, pin)));
    // The tries within the limit still get the plain wrong-PIN text. The lockout shows on the
    // request after them, which uses the right PIN so that the refusal cannot be put down to the
    // PIN.
    for (int attempt = 1; attempt <= devbackend::TillSessions::kPinAttempts; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(errorText(close(kOmar, QStringLiteral("000000"))), QStringLiteral("Wrong employee ID or PIN"));
    }
    // Locked now: the right PIN is refused with the back-end's own text.
    const PosSessionGateState locked = close(kOmar, pin);
    ASSERT_TRUE(std::holds_alternative<st::Error>(locked));
    EXPECT_TRUE(errorText(locked).contains(QStringLiteral("minutes"))) << errorText(locked).toStdString();
    // One request per submit; the device never retries a PIN.
    EXPECT_EQ(requestsTo(routes.close), devbackend::TillSessions::kPinAttempts + 1);
    EXPECT_TRUE(row());

    // With nothing captured the loop below would pass without having checked anything.
    EXPECT_FALSE(logs.records().empty());
    for (const LogMessage& record : logs.records()) {
        // The error's text is searched together with the message, since a PIN could end up in
        // either.
        const QString text = record.message + (record.error ? record.error->text : QString());
        EXPECT_FALSE(text.contains(pin)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("000000"))) << text.toStdString();
    }
    // The events carry the PIN themselves, so their printed form has to mask it wherever it is
    // written.
    const ev::CloseSession event{kOmar, pin, Halalas(100), std::nullopt, 0};
    EXPECT_TRUE(event.toString().contains(QStringLiteral("pin: ***")));
    EXPECT_FALSE(event.toString().contains(pin));
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's argument at the commas.
    EXPECT_FALSE((ev::RegisterSession{kOmar, pin, Halalas(100), QString(), 0}.toString().contains(pin)));
}

TEST_F(GateTest, ACloseClearsTheRowAndTheTerminalOnlyWhenTheBackendNoLongerHoldsTheSession)
{
    struct Case {
        const char* name;
        bool closedBehind;  // closed on the back-end before this device's close
        qint64 user;
        const char* pin;
        std::optional<int> fault;
        bool cleared;
        int summaries;  // summary requests the close made
    };
    // Read kLina's two rows together. Her 403 is the same in both, so the gate makes one summary
    // request with the session's token: answered, the row and the terminal stay as they are;
    // refused, both are cleared. The other rows settle on the close's answer alone, with no
    // summary request.
    const Case cases[] = {
        {"closed", false, kSara, "1234", std::nullopt, true, 0},
        {"500 keeps the row", false, kSara, "1234", 500, false, 0},
        // 403 for a missing right: the summary still answers, the session is open.
        {"403 forbidden, summary answered", false, kLina, "4321", std::nullopt, false, 1},
        // 403 for a missing right over a session closed elsewhere: refused too.
        {"403 forbidden, summary refused", true, kLina, "4321", std::nullopt, true, 1},
        // A stale row: the back-end's own code says the session is over.
        {"stale row", true, kSara, "1234", std::nullopt, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that keeps its row leaves it behind, so the next one starts from an empty table.
        run(db().sessionDao().deleteAllSessions());
        ASSERT_TRUE(std::holds_alternative<st::HasSession>(open(kSara, QStringLiteral("1234"))));
        // Copied before the close, which may delete the row; the id and the token are still needed
        // afterwards.
        const PosSession session = *row();
        if (c.closedBehind) {
            closeOnBackend(session);
        }
        if (c.fault) {
            // Added after the open and right before the close, so the close is what meets it. The
            // clean-up at the end of the case uses the same route and relies on the fault being
            // used up by then.
            backend->addFault(devbackend::Fault{.path = routes.close, .status = *c.fault});
        }
        const int summariesBefore = requestsTo(routes.summary);
        const int disconnectsBefore = disconnects;
        const PosSessionGateState state = close(c.user, QString::fromLatin1(c.pin));
        EXPECT_EQ(std::holds_alternative<st::NoSession>(state), c.cleared) << errorText(state).toStdString();
        EXPECT_EQ(row().has_value(), !c.cleared);
        EXPECT_EQ(disconnects - disconnectsBefore, c.cleared ? 1 : 0);
        EXPECT_EQ(requestsTo(routes.summary) - summariesBefore, c.summaries);
        if (!c.cleared) {
            // Still open on the back-end: closing it leaves the next test a clean device.
            EXPECT_EQ(backend->tillSessions().session(session.id)->value("status", std::string()), "open");
            closeOnBackend(session);
        }
    }
    // The close sent the reason as null, not left out, with the session's id.
    const auto request = std::find_if(backend->requests().rbegin(), backend->requests().rend(),
                                      [&](const devbackend::RecordedRequest& r) { return r.path == routes.close; });
    // Searched from the end, this is the stale-row case's own close; closeOnBackend sent its
    // request to the same route before it.
    ASSERT_NE(request, backend->requests().rend());
    EXPECT_TRUE(request->body.contains("\"reason_of_cash_difference\":null")) << request->body.toStdString();
}

TEST_F(GateTest, ADraftWithAChargedOrUnansweredTenderHoldsTheCloseAndAnIdleOrDeclinedOneDoesNot)
{
    struct Case {
        const char* tender;
        bool holds;
    };
    // The upper-case PENDING holds the close here, and a lower-case one does in the sheet's tests,
    // so the status is not matched by its letter case.
    const Case cases[] = {{"PENDING", true}, {"atrisk", true}, {"idle", false}, {"declined", false}};
    qint64 orderId = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tender);
        run(db().sessionDao().deleteAllSessions());
        ASSERT_TRUE(std::holds_alternative<st::HasSession>(open(kSara, QStringLiteral("1234"))));
        const PosSession session = *row();
        ++orderId;
        // The draft belongs to the session just opened, and the tender below hangs on that draft.
        addOrder(orderId, QStringLiteral("draft-%1").arg(orderId), QStringLiteral("draft"), session.id);
        sql(QStringLiteral("INSERT INTO order_tenders (order_id, method, amount, status) VALUES (?, 'Card', 10, ?)"),
            {orderId, QString::fromLatin1(c.tender)});
        const int closes = requestsTo(routes.close);
        const PosSessionGateState state = close(kSara, QStringLiteral("1234"));
        EXPECT_EQ(std::holds_alternative<st::Error>(state), c.holds) << errorText(state).toStdString();
        EXPECT_EQ(requestsTo(routes.close) - closes, c.holds ? 0 : 1) << "a held close is not sent";
        EXPECT_EQ(row().has_value(), c.holds);
        if (c.holds) {
            // A held close did not reach the back-end, so the session is still open there and the
            // next case's open would get a 409.
            closeOnBackend(session);
        }
        // Both tables are emptied, or a tender that holds this case would hold the next one too.
        sql(QStringLiteral("DELETE FROM order_tenders"));
        sql(QStringLiteral("DELETE FROM orders"));
    }
}

TEST_F(GateTest, ALocalRowThatCannotBeDeletedIsTriedThreeTimesAndTheCloseStillEnds)
{
    // The gate's back-off runs on this clock, so the test steps through it without waiting in real
    // time.
    VirtualClock clock;
    LogCapture logs;
    ASSERT_TRUE(std::holds_alternative<st::HasSession>(open(kSara, QStringLiteral("1234"))));
    // Deletes fail while the trigger is there.
    sql(QStringLiteral("CREATE TRIGGER keep_sessions BEFORE DELETE ON pos_sessions "
                       "BEGIN SELECT RAISE(ABORT, 'held'); END"));
    const auto attempt = [&](int n) { return logs.count(QStringLiteral("delete attempt %1/3").arg(n)) == 1; };
    // Added by hand and not through close(), which would wait for the outcome while the clock that
    // leads to it stands still.
    const int request = gate->nextRequest();
    gate->add(ev::CloseSession{kSara, QStringLiteral("1234"), Halalas(10000), std::nullopt, request});
    ASSERT_TRUE(waitUntil([&] { return attempt(1); }));
    // 400 ms, then 800 ms, between the tries.
    for (const auto& [wait, next] : {std::pair{PosSessionGateBloc::kDeleteBackoff, 2},
                                     std::pair{PosSessionGateBloc::kDeleteBackoff * 2, 3}}) {
        // Stops one millisecond short: at 399 ms the second try must not have been made, at 400 it
        // must. The third is checked the same way at 799 and 800. Draining the events gives a try
        // that came too early the chance to be logged.
        clock.advance(wait - std::chrono::milliseconds(1));
        drainEvents();
        EXPECT_FALSE(attempt(next)) << next;
        clock.advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(waitUntil([&] { return attempt(next); })) << next;
    }
    ASSERT_TRUE(waitUntil([&] { return requestOf(gate->state()) == request && !isLoading(gate->state()); }));
    // Closed on the back-end: the cashier is let out, the stale row stays.
    EXPECT_TRUE(std::holds_alternative<st::NoSession>(gate->state()));
    // Dropped before the next close, whose clearing of the row needs deletes to work again.
    sql(QStringLiteral("DROP TRIGGER keep_sessions"));
    ASSERT_TRUE(row());
    // The next close gets the back-end's 403 and clears it.
    EXPECT_TRUE(std::holds_alternative<st::NoSession>(close(kSara, QStringLiteral("1234"))));
    EXPECT_FALSE(row());
}

TEST_F(GateTest, TheTillsGateDropsTheCashierOnItsReaderOnceClosedAndAReaderThatWillNotLeavesTheSessionClosed)
{
    // The gate as the till builds it, over this test's client, database and reader.
    const auto reader = std::make_shared<ScriptedCardTerminal>();
    ServiceLocator locator;
    locator.registerSingleton<HttpRestClient>(std::shared_ptr<HttpRestClient>(&client, [](HttpRestClient*) {}));
    locator.registerSingleton<AppDatabase>(std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}));
    locator.registerSingleton<CardTerminal>(reader);
    registerTillSessions(locator);
    // Takes the place of the fixture's gate, so disconnects and seen no longer move here; the
    // reader's own list of calls is checked instead.
    gate = locator.get<PosSessionGateBloc>();

    struct Case {
        const char* name;
        std::optional<int> fault;  // on the back-end's close
        bool readerKeepsCashier;
        bool closed;
    };
    const Case cases[] = {
        {"the reader lets go", std::nullopt, false, true},
        {"the reader keeps the cashier", std::nullopt, true, true},
        // Nothing closed, so nothing is dropped on the reader.
        {"the back-end refuses", 500, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(db().sessionDao().deleteAllSessions());
        ASSERT_TRUE(std::holds_alternative<st::HasSession>(open(kSara, QStringLiteral("1234"))));
        const PosSession session = *row();
        if (c.fault) {
            backend->addFault(devbackend::Fault{.path = routes.close, .status = *c.fault});
        }
        // Emptied after the open, so the list holds what the close alone did.
        reader->calls.clear();
        reader->disconnectThrows = c.readerKeepsCashier;
        const PosSessionGateState state = close(kSara, QStringLiteral("1234"));
        // The reader that throws has recorded its call too, and there is just one: a failed
        // disconnect is not tried again.
        EXPECT_EQ(reader->calls, c.closed ? QStringList{QStringLiteral("disconnect")} : QStringList{});
        const auto* noSession = std::get_if<st::NoSession>(&state);
        ASSERT_EQ(noSession != nullptr, c.closed) << errorText(state).toStdString();
        EXPECT_EQ(backend->tillSessions().session(session.id)->value("status", std::string()), c.closed ? "closed" : "open");
        EXPECT_EQ(row().has_value(), !c.closed);
        if (noSession) {
            // The close stands either way. This flag is how a screen learns that the reader may
            // still hold the cashier.
            EXPECT_EQ(noSession->terminalStillHeld, c.readerKeepsCashier);
        } else {
            closeOnBackend(session);
        }
    }
}

} // namespace
} // namespace zarvo
