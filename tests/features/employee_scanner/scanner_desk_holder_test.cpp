// The scanner desk's holder over the real repository, HTTPS to the
// development back-end and a real scan arbiter fed by a test adapter, on a
// virtual clock: the feed's rules in both modes, what each failure becomes,
// the arbiter's lock around a resolution, and the stored switches.

#include "support/backend/backend_fixture.h"
#include "support/log_capture.h"
#include "support/scanner_fakes.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"
#include "support/wait_until.h"

#include "core/cache/preferences_store.h"
#include "core/error/rest_client_exception.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "core/scanner/scan_arbiter.h"
#include "core/scanner/scanner_prefs.h"
#include "core/state/text_form.h"
#include "features/employee_scanner/application/employee_scanner_bloc.h"
#include "features/employee_scanner/data/employee_scanner_repository_impl.h"
#include "features/employee_scanner/data/scanner_remote_data_source.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::ScanDesk;
namespace Ev = EmployeeScannerEvents;
namespace Items = ScanFeedItems;

// A code pushed into the fake adapter passes through the arbiter to the holder, which has the
// back-end resolve it and puts the outcome in its feed; the tests watch the state, the arbiter's
// lock and the number of resolve requests. In the fixture, start() builds and arms the holder and
// has to come first, since the holder, the adapter and the arbiters do not exist before it. After
// that scan() pushes a code, settle() waits for the answer, and a fault decides what that answer
// is. Events are handled asynchronously, so the tests wait for a condition before they check. The
// last test needs none of this and looks at text forms alone.
constexpr qint64 kDeskStaff = 3;

// The fixture is made anew for each test, with its own directory and preferences file, so stored
// switches do not pass from one test to the next. The user token is different: it sits in a
// process-wide manager and has to be set and cleared by hand.
class ScanHolder : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Needs the back-end that the base SetUp() has just made, so it cannot go before that
        // call. The requests of every holder go out under this staff member's token.
        HttpClientManager::instance().setUserToken(backend->store().issueToken(kDeskStaff, QStringLiteral("user")));
        dao = std::make_shared<PreferencesDao>(test::waitFor(PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")))));
    }
    void TearDown() override
    {
        // A test that never called start() has no holder. Where there is one, it is closed before
        // the arbiters it listens to are disposed of.
        if (holder) {
            holder->close();
        }
        holder.reset();
        // All of them and not only the latest, because rearm() adds an arbiter with each call and
        // leaves the earlier ones undisposed.
        for (const auto& arbiter : arbiters) {
            test::waitFor(arbiter->dispose());
        }
        // The manager outlives the fixture, so the token would otherwise still be set for whatever
        // test runs next.
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }

    // A holder started over a fresh arbiter, in the given mode.
    void start(bool continuous)
    {
        prefs = std::make_shared<ScannerPrefs>(dao, QStringLiteral("emp_scanner"));
        // Stored before the holder is made, because a holder takes its switches from the
        // preferences at construction and not at its start.
        ASSERT_TRUE(test::waitFor(prefs->continuous().set(continuous)));
        auto client = std::make_shared<HttpRestClient>();
        auto repository = std::make_shared<EmployeeScannerRepositoryImpl>(std::make_shared<ScannerRemoteDataSource>(client));
        resolve = std::make_shared<ResolveScanUseCase>(repository);
        holder = makeHolder<EmployeeScannerBloc>(resolve, prefs);
        rearm();
    }
    // Gives the holder a new adapter and a new arbiter. start() uses it for the first arming, and
    // a test may call it again to exchange the arbiter while a resolution is running. The scan
    // helpers then work on the newest pair.
    void rearm()
    {
        adapter = std::make_shared<test::FakeScannerAdapter>(QStringLiteral("wedge"), log, false, ScannerSource::keyboardEmulation);
        arbiters.push_back(std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{adapter}));
        const auto arbiter = arbiters.back();
        holder->add(Ev::Started{arbiter, false, false});
        // Started is handled later than add(), so the wait covers all that a scan needs: the
        // holder has this arbiter, it has left idle, and the adapter runs. Callers may push a code
        // as soon as this returns.
        ASSERT_TRUE(test::waitUntil([&] { return holder->arbiter() == arbiter && !state().isIdle() && adapter->isRunning(); }));
    }
    // A scan well past the arbiter's cooldown and repeat window.
    bool scan(const QString& code, std::chrono::milliseconds after = 3s)
    {
        // The clock moves before the push, so the gap lies between the previous scan and this one.
        // Time is virtual and the 3 seconds cost nothing.
        clock.advance(after);
        return adapter->push(code);
    }
    void settle()
    {
        // Waits only for resolving to be over. Called before a resolution has begun, it returns at
        // once, which is why scanAndSettle() first waits for the request.
        ASSERT_TRUE(test::waitUntil([this] { return !state().isResolving(); }));
    }
    // A scan, and its resolution to its end.
    void scanAndSettle(const QString& code, std::chrono::milliseconds after = 3s)
    {
        // Counted before the push, so that the wait below looks for a new request and is not met
        // by an earlier one.
        const int before = backend->countRequests(ApiRoutes::scanner_resolve());
        ASSERT_TRUE(scan(code, after));
        // Once the back-end has seen the request, the resolution is known to have begun, and
        // settle() cannot mistake the moment before it for the end.
        ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(ApiRoutes::scanner_resolve()) > before; }));
        settle();
    }
    // Touches the resolve route alone and stays in force for every later request, so a test that
    // wants a good answer afterwards has to call clearFaults().
    void fault(Fault::Kind kind, int status = 500, QByteArray body = {}, QByteArray type = "application/json")
    {
        Fault f;
        f.kind = kind;
        f.path = ApiRoutes::scanner_resolve();
        f.status = status;
        f.body = std::move(body);
        f.contentType = std::move(type);
        f.times = -1; // the client may send a dropped request again
        backend->addFault(f);
    }
    // Lets whatever is on its way arrive (a wait for nothing, bounded).
    static void drain() { (void)test::waitUntil([] { return false; }, 50ms); }
    // Refers to the holder's own state. Take a copy, as the refresh test does, to compare the
    // state before and after an event.
    [[nodiscard]] const EmployeeScannerState& state() const { return holder->state(); }
    // In feed order, so front() is the newest item and back() the oldest.
    [[nodiscard]] std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const ScanFeedItem& item : state().feed) {
            out.push_back(idOf(item));
        }
        return out;
    }
    // The feed as a list of words, to compare its whole shape at once. Whatever is neither loading
    // nor a card is taken as an error.
    [[nodiscard]] QStringList kinds() const
    {
        QStringList out;
        for (const ScanFeedItem& item : state().feed) {
            out << (std::holds_alternative<Items::Loading>(item)   ? QStringLiteral("loading")
                    : std::holds_alternative<Items::Success>(item) ? QStringLiteral("card")
                                                                   : QStringLiteral("error"));
        }
        return out;
    }
    // Empty when the item is no error, so a comparison with an expected kind then fails instead of
    // reading a wrong type. An index past the end of the feed throws from at().
    [[nodiscard]] std::optional<ScanFailureKind> errorKindAt(std::size_t i) const
    {
        const auto* error = std::get_if<Items::Error>(&state().feed.at(i));
        return error ? std::optional<ScanFailureKind>(error->kind) : std::nullopt;
    }
    // The one armed last. Not to be called before start(), as the list is empty until then.
    [[nodiscard]] ScanArbiter& arbiter() const { return *arbiters.back(); }

    // Declared before the arbiters and the holder, so it is destroyed after them.
    test::VirtualClock clock;
    test::TempDir dir;
    std::shared_ptr<PreferencesDao> dao;
    std::shared_ptr<ScannerPrefs> prefs;
    std::shared_ptr<ResolveScanUseCase> resolve;
    std::shared_ptr<test::CallLog> log = std::make_shared<test::CallLog>();
    std::shared_ptr<test::FakeScannerAdapter> adapter;
    // Earlier arbiters are kept as well: one test compares the first with the last, and TearDown()
    // disposes of them all.
    std::vector<std::shared_ptr<ScanArbiter>> arbiters;
    std::shared_ptr<EmployeeScannerBloc> holder;
};

TEST_F(ScanHolder, StartingMakesTheDeskReadyOnTheHardwareSurfaceWithItsStoredSwitches)
{
    start(false);
    EXPECT_TRUE(std::holds_alternative<ScanFlows::Ready>(state().flow));
    EXPECT_EQ(state().surface, ScannerInputSurface::hardware) << "no camera is available";
    // The only adapter reports itself as keyboard emulation, so that is the only active source.
    EXPECT_EQ(state().activeSources, std::vector<ScannerSource>{ScannerSource::keyboardEmulation});
    EXPECT_FALSE(state().continuous);
    EXPECT_TRUE(state().soundOn) << "never set: on";
    EXPECT_TRUE(state().hapticsOn);
    // In single mode too the lock comes with a scan, not with the start.
    EXPECT_FALSE(arbiter().isLocked());
    EXPECT_TRUE(state().isLive());
}

TEST_F(ScanHolder, ContinuousModeAddsNoLoadingItemAndKeepsTheTwentyNewest)
{
    start(true);
    // A held request keeps the resolution open for as long as the test needs, so the state in the
    // middle can be checked without racing the answer.
    Fault hold;
    hold.kind = Fault::Kind::hold;
    hold.path = ApiRoutes::scanner_resolve();
    backend->addFault(hold);
    ASSERT_TRUE(scan(QStringLiteral("REQ-2001")));
    // The request has reached the back-end and waits there, so resolving and the lock are certain
    // to be visible now.
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(state().isResolving());
    EXPECT_TRUE(state().feed.empty()) << "no loading item in continuous mode";
    EXPECT_TRUE(arbiter().isLocked());
    backend->releaseHeld();
    settle();
    EXPECT_EQ(kinds(), QStringList{QStringLiteral("card")});
    EXPECT_FALSE(arbiter().isLocked()) << "continuous mode goes on at once";
    EXPECT_FALSE(state().paused);

    // Twenty different codes, NOPE-0001 to NOPE-0020, so that none is dropped as a repeat. Refused
    // codes fill the feed as cards do.
    for (int i = 1; i <= 20; ++i) {
        scanAndSettle(QStringLiteral("NOPE-%1").arg(i, 4, 10, QLatin1Char('0')));
    }
    std::vector<int> expected;
    // The card from above has id 0 and the refused codes have 1 to 20. With 21 items for 20
    // places, id 0 drops out and 20 down to 1 remain.
    for (int id = 20; id >= 1; --id) {
        expected.push_back(id);
    }
    EXPECT_EQ(ids(), expected) << "the oldest of 21 is gone, newest first";
}

TEST_F(ScanHolder, SingleModeReplacesItsLoadingItemInPlaceAndPausesUntilResumed)
{
    start(false);
    scanAndSettle(QStringLiteral("REQ-2001"));
    ASSERT_EQ(kinds(), QStringList{QStringLiteral("card")});
    // In single mode an answer pauses the desk and leaves the arbiter locked until
    // ScanningResumed, unlike continuous mode, which unlocks at once.
    EXPECT_TRUE(state().paused);
    EXPECT_TRUE(arbiter().isLocked());
    // The adapter may turn the code down, or it may take it and the desk ignore it; either is
    // right. Only a resolution that begins within 200 ms fails the check.
    EXPECT_FALSE(scan(QStringLiteral("PASS-1001")) && test::waitUntil([this] { return state().isResolving(); }, 200ms))
        << "nothing is taken while paused";

    holder->add(Ev::ScanningResumed{});
    ASSERT_TRUE(test::waitUntil([this] { return !state().paused; }));
    EXPECT_FALSE(arbiter().isLocked());

    Fault hold;
    hold.kind = Fault::Kind::hold;
    hold.path = ApiRoutes::scanner_resolve();
    backend->addFault(hold);
    ASSERT_TRUE(scan(QStringLiteral("NOPE-0000")));
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    // The loading item is on top and the card of the first scan below it.
    EXPECT_EQ(kinds(), (QStringList{QStringLiteral("loading"), QStringLiteral("card")}));
    // Remembered to show that the error, when it comes, has the same id: the item was filled in
    // and not removed and added again.
    const int loadingId = ids().front();
    const auto* resolving = std::get_if<ScanFlows::Resolving>(&state().flow);
    ASSERT_NE(resolving, nullptr);
    EXPECT_EQ(resolving->feedId, loadingId) << "the flow names the item it fills";
    backend->releaseHeld();
    settle();
    EXPECT_EQ(kinds(), (QStringList{QStringLiteral("error"), QStringLiteral("card")}));
    EXPECT_EQ(ids().front(), loadingId);
    EXPECT_EQ(errorKindAt(0), ScanFailureKind::unrecognized);
    // An error pauses single mode just as a card does.
    EXPECT_TRUE(state().paused);
}

TEST_F(ScanHolder, EachAnswerBecomesItsFailureKind)
{
    // Hides the fixture's member of the same name: log below means the captured log output, not
    // the adapter's call log. It is made before start(), so the start is captured too.
    test::LogCapture log;
    start(true);
    struct Case {
        const char* what;
        // Run inside the loop, after the old faults are cleared, and not while the table is built.
        // It does nothing where the back-end's own answer to the code already gives the failure.
        std::function<void()> arrange;
        const char* code;
        ScanFailureKind kind;
    };
    // The rows with a fault use PASS-1001, which gives a card in other tests, so the failure can
    // come only from the fault. The one whose body repeats the code also checks that a server's
    // message does not carry it into the log.
    const Case cases[] = {
        {"401", [this] { fault(Fault::Kind::status, 401, R"({"message":"Unauthenticated."})"); }, "PASS-1001", ScanFailureKind::permission},
        {"403", [this] { fault(Fault::Kind::status, 403); }, "PASS-1001", ScanFailureKind::permission},
        {"an HTML 403 page", [this] { fault(Fault::Kind::status, 403, "<html>Forbidden</html>", "text/html"); }, "PASS-1001",
         ScanFailureKind::permission},
        {"404", [] {}, "DELETED-3001", ScanFailureKind::notFound},
        {"409", [] {}, "PASS-9999", ScanFailureKind::integrity},
        {"422", [] {}, "NOPE-0000", ScanFailureKind::unrecognized},
        {"a refusal that repeats the code", [this] { fault(Fault::Kind::status, 422, R"({"message":"Code PASS-1001 is not known","value":"PASS-1001"})"); },
         "PASS-1001", ScanFailureKind::unrecognized},
        {"500", [this] { fault(Fault::Kind::status, 500); }, "PASS-1001", ScanFailureKind::unknown},
        {"a dropped connection", [this] { fault(Fault::Kind::drop); }, "PASS-1001", ScanFailureKind::network},
        {"malformed JSON", [this] { fault(Fault::Kind::malformedJson); }, "PASS-1001", ScanFailureKind::unknown},
        {"a card of version 2", [] {}, "V2-0001", ScanFailureKind::unsupportedVersion},
        {"33 blocks", [] {}, "HOSTILE-0033", ScanFailureKind::unknown},
    };
    for (const Case& c : cases) {
        // A fault from the row before would still be in force, since fault() sets no end to it.
        // Emptying the feed makes the single error expected below belong to this row.
        backend->clearFaults();
        holder->add(Ev::FeedCleared{});
        c.arrange();
        scanAndSettle(QString::fromLatin1(c.code));
        ASSERT_EQ(kinds(), QStringList{QStringLiteral("error")}) << c.what;
        EXPECT_EQ(errorKindAt(0), c.kind) << c.what;
        // The kind is held twice, in the feed item and in the flow, and the two must agree.
        const auto* failed = std::get_if<ScanFlows::Failed>(&state().flow);
        ASSERT_NE(failed, nullptr) << c.what;
        EXPECT_EQ(failed->kind, c.kind) << c.what;
        // In continuous mode a failure releases the lock as well, so the next code can be taken.
        EXPECT_FALSE(arbiter().isLocked()) << c.what;
        EXPECT_EQ(log.count(QString::fromLatin1(c.code)), 0) << c.what << ": a refused code stays out of the log too";
    }
}

TEST_F(ScanHolder, ANewerVersionIsRefusedWithItsNumberInBothLanguages)
{
    start(true);
    scanAndSettle(QStringLiteral("V2-0001"));
    const auto* failed = std::get_if<ScanFlows::Failed>(&state().flow);
    ASSERT_NE(failed, nullptr);
    // The version number from the payload stands in both texts; BilingualText is compared as a
    // whole, so a change in either language fails.
    EXPECT_EQ(failed->failure.exception().message(),
              (BilingualText{QStringLiteral("Unsupported payload version 2"), QStringLiteral("إصدار غير مدعوم 2")}));
}

TEST_F(ScanHolder, TwinCodesOfOneRecordKeepOneCardOnTopAndARefreshFollowsTheAlias)
{
    test::LogCapture log;
    start(true);
    scanAndSettle(QStringLiteral("PASS-1001"));
    scanAndSettle(QStringLiteral("REQ-2001"));
    // The oldest item, which is the card of PASS-1001. Its id is used further down, when that card
    // is no longer in the feed.
    const int older = ids().back();
    // Another code of the record that PASS-1001 gave. The old card goes and a new one with its own
    // id comes on top, so there are two cards and not three.
    scanAndSettle(QStringLiteral("PASS-1002"));
    ASSERT_EQ(kinds(), (QStringList{QStringLiteral("card"), QStringLiteral("card")}));
    const int newer = ids().front();
    EXPECT_EQ(resultOf(state().feed.front()).value, QStringLiteral("PASS-1002")) << "the record moved to the top";

    scanAndSettle(QStringLiteral("REQ-2002"));
    // Past the repeat window of the armed trigger (continuous, on hardware).
    scanAndSettle(QStringLiteral("REQ-2002"), 7s);
    EXPECT_EQ(ids().size(), 4u) << "two cards without an id are never merged";

    // Nothing on screen sends this yet: the record changed behind the card.
    backend->scanDesk().editRecord(QStringLiteral("customer"), ScanDesk::kPassCustomer, QStringLiteral("Huda S. Salem"));
    // Asks by the id of the card that was replaced. The holder has to lead it on to the card that
    // took its place, which is why the wait looks at newer.
    holder->add(Ev::UpdateReviewedRecord{older});
    ASSERT_TRUE(test::waitUntil([&] {
        const auto* card = std::get_if<Items::Success>(state().itemWithId(newer));
        return card && card->entry.header.title == QStringLiteral("Huda S. Salem");
    }));
    EXPECT_EQ(state().itemWithId(older), nullptr);
    // The feed is now two cards of REQ-2002, then newer, then REQ-2001, so newer has to be at
    // index 2 still.
    EXPECT_EQ(idOf(state().feed.at(2)), newer) << "a refresh moves nothing";
    for (const char* code : {"PASS-1001", "PASS-1002", "REQ-2001", "Huda"}) {
        EXPECT_EQ(log.count(QString::fromLatin1(code)), 0) << "no scanned code or card text in the log: " << code;
    }
}

TEST_F(ScanHolder, ARefreshThatFailsOrComesBackNewerChangesNothing)
{
    start(true);
    scanAndSettle(QStringLiteral("PASS-1001"));
    // A copy, since state() would show the changed feed as well.
    const EmployeeScannerState before = state();
    fault(Fault::Kind::status, 500);
    holder->add(Ev::UpdateReviewedRecord{ids().front()});
    // One request for the scan and one for the refresh. The count rises when the request arrives,
    // before its answer is handled, so drain() gives the failure time to reach the holder.
    ASSERT_TRUE(test::waitUntil([this] { return backend->countRequests(ApiRoutes::scanner_resolve()) == 2; }));
    drain();
    EXPECT_EQ(state().feed, before.feed);

    holder->add(Ev::UpdateReviewedRecord{12345});
    drain();
    EXPECT_EQ(backend->countRequests(ApiRoutes::scanner_resolve()), 2) << "an unknown id asks nothing";
}

TEST_F(ScanHolder, RetryTurnsTheErrorIntoLoadingAndThenACardInTheSamePlace)
{
    start(true);
    scanAndSettle(QStringLiteral("PASS-1001"));
    fault(Fault::Kind::drop);
    // The dropped request leaves an error with id 1 on top of the card with id 0.
    scanAndSettle(QStringLiteral("REQ-2001"));
    ASSERT_EQ(errorKindAt(0), ScanFailureKind::network);
    backend->clearFaults();
    const std::vector<int> before = ids();
    // Read here and not written as a number, because the client may have sent the dropped request
    // more than once.
    const int asked = backend->countRequests(ApiRoutes::scanner_resolve());

    Fault hold;
    hold.kind = Fault::Kind::hold;
    hold.path = ApiRoutes::scanner_resolve();
    backend->addFault(hold);
    // Sent twice without a wait between them. The first turns the error into a loading item, so
    // the second finds nothing to retry.
    holder->add(Ev::RetryRequested{before.front()});
    holder->add(Ev::RetryRequested{before.front()});
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    EXPECT_EQ(kinds().front(), QStringLiteral("loading"));
    // The item keeps its id and place through error, loading and card.
    EXPECT_EQ(ids(), before);
    backend->releaseHeld();
    settle();
    EXPECT_EQ(kinds(), (QStringList{QStringLiteral("card"), QStringLiteral("card")}));
    EXPECT_EQ(ids(), before);
    EXPECT_EQ(backend->countRequests(ApiRoutes::scanner_resolve()), asked + 1) << "the second retry was dropped";

    // The last item is the card of PASS-1001, not an error.
    holder->add(Ev::RetryRequested{before.back()});
    drain();
    EXPECT_EQ(backend->countRequests(ApiRoutes::scanner_resolve()), asked + 1) << "a card is not retried";

    // A new scan takes the next number: the retry did not use one up.
    scanAndSettle(QStringLiteral("NOPE-0000"));
    // The ids were 1 and 0, so the new scan gets 2. A retry that took a number of its own would
    // make it 3.
    EXPECT_EQ(ids().front(), before.front() + 1);
}

TEST_F(ScanHolder, DismissingOrClearingLetsTheSameCodeBeScannedAgainAtOnce)
{
    start(true);
    scanAndSettle(QStringLiteral("NOPE-0000"));
    // Only one second after the first scan. The push may be refused or the code dropped later; the
    // check fails only if a second item appears.
    EXPECT_FALSE(scan(QStringLiteral("NOPE-0000"), 1s) && test::waitUntil([this] { return ids().size() == 2; }, 200ms))
        << "a repeat within the window is dropped";

    // Dismissing the item also makes the desk forget its code.
    holder->add(Ev::FeedItemDismissed{ids().front()});
    ASSERT_TRUE(test::waitUntil([this] { return state().feed.empty(); }));
    // Still as close as the repeat that was dropped above, so the code is taken only because it
    // was forgotten.
    clock.advance(1s);
    ASSERT_TRUE(adapter->push(QStringLiteral("NOPE-0000")));
    ASSERT_TRUE(test::waitUntil([this] { return ids().size() == 1; }));
    // The first of the two resolutions has to end before the feed is cleared, or its answer would
    // still be on its way.
    settle();

    // Clearing the whole feed must forget the code in the same way as dismissing its one item.
    holder->add(Ev::FeedCleared{});
    ASSERT_TRUE(test::waitUntil([this] { return state().feed.empty(); }));
    clock.advance(1s);
    ASSERT_TRUE(adapter->push(QStringLiteral("NOPE-0000")));
    ASSERT_TRUE(test::waitUntil([this] { return ids().size() == 1; }));
}

TEST_F(ScanHolder, ARearmOrAResumeMidResolutionKeepsItResolvingAndLocked)
{
    start(true);
    Fault hold;
    hold.kind = Fault::Kind::hold;
    hold.path = ApiRoutes::scanner_resolve();
    backend->addFault(hold);
    ASSERT_TRUE(scan(QStringLiteral("PASS-1001")));
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));

    // A resume normally unlocks the arbiter, as the single mode test shows. With an answer
    // outstanding it must not.
    holder->add(Ev::ScanningResumed{});
    rearm();
    EXPECT_TRUE(state().isResolving()) << "a re-arm does not end a running resolution";
    // arbiter() is the new one by now, so the lock has to be carried over to it and not just left
    // on the old one.
    EXPECT_TRUE(arbiter().isLocked());
    EXPECT_NE(arbiters.front(), arbiters.back());

    // Taken by the new arbiter while locked: dropped, and not remembered.
    clock.advance(3s);
    adapter->push(QStringLiteral("REQ-2001"));
    backend->releaseHeld();
    settle();
    // Only the card of PASS-1001: the code pushed during the lock left no item.
    EXPECT_EQ(ids().size(), 1u);
    EXPECT_FALSE(arbiter().isLocked());
    ASSERT_TRUE(scan(QStringLiteral("REQ-2001"), 1s)) << "the code scanned during the lock is no repeat";
    ASSERT_TRUE(test::waitUntil([this] { return ids().size() == 2; }));
}

TEST_F(ScanHolder, SwitchesAreStoredAndReadByTheNextDesk)
{
    start(true);
    // Continuous was stored as true, and sound and haptics are on when never set, so one toggle
    // takes each of the three to false.
    holder->add(Ev::ContinuousToggled{});
    holder->add(Ev::SoundToggled{});
    holder->add(Ev::HapticsToggled{});
    ASSERT_TRUE(test::waitUntil([this] { return !state().continuous && !state().soundOn && !state().hapticsOn; }));
    // The state and the stored value are waited for separately, since one does not prove the
    // other. Haptics was toggled last.
    ASSERT_TRUE(test::waitUntil([this] { return prefs->haptics().read() == std::optional<bool>(false); }));
    EXPECT_EQ(prefs->continuous().read(), std::optional<bool>(false));
    EXPECT_EQ(prefs->sound().read(), std::optional<bool>(false));

    // A new ScannerPrefs over the same store and under the same name, so the values can come only
    // from what was stored, not from the first holder.
    auto next = makeHolder<EmployeeScannerBloc>(resolve, std::make_shared<ScannerPrefs>(dao, QStringLiteral("emp_scanner")));
    EXPECT_FALSE(next->state().continuous);
    EXPECT_FALSE(next->state().soundOn);
    EXPECT_TRUE(next->state().isIdle()) << "made, not started";
    next->close();

    // The first holder goes on working beside the second and writes the value back to true.
    holder->add(Ev::ContinuousToggled{});
    ASSERT_TRUE(test::waitUntil([this] { return prefs->continuous().read() == std::optional<bool>(true); }));
}

TEST_F(ScanHolder, TheTriggerIsArmedOnlyWhileContinuousLiveAndOnHardware)
{
    start(true);
    EXPECT_TRUE(arbiter().isSoftwareTriggerArmed());
    struct Step {
        EmployeeScannerEvent event;
        bool armed;
    } steps[] = {
        {Ev::ScanningPaused{}, false},
        {Ev::ScanningResumed{}, true},
        {Ev::SurfaceChanged{ScannerInputSurface::camera}, false},
        {Ev::SurfaceChanged{ScannerInputSurface::hardware}, true},
        {Ev::ContinuousToggled{}, false},
        {Ev::ContinuousToggled{}, true},
    };
    for (const Step& step : steps) {
        holder->add(step.event);
        ASSERT_TRUE(test::waitUntil([&] { return arbiter().isSoftwareTriggerArmed() == step.armed; })) << textForm(step.event).toStdString();
    }
    // Checked with no wait, so close() has to disarm the trigger before it returns.
    holder->close();
    EXPECT_FALSE(arbiter().isSoftwareTriggerArmed());
    clock.advance(3s);
    adapter->push(QStringLiteral("PASS-1001"));
    drain();
    // No step above scans anything, so the count for the whole test must be zero.
    EXPECT_EQ(backend->countRequests(ApiRoutes::scanner_resolve()), 0) << "a closed holder takes no scan";
}

// Whatever the desk may write down of a scan (its event, its state with the
// flow and the feed, its request, its card) names the shape only: a code is
// a customer's pass, never kept in a log.
TEST(ScanTextForms, NameAScansShapeNeverItsCodeOrItsCard)
{
    ScannerResult scan;
    // Sixteen characters long, which is the length the event's text form is expected to give in
    // place of the code.
    scan.value = QStringLiteral("PASS-7342-SECRET");
    ScanEntry card;
    card.type = QStringLiteral("loyalty_pass");
    card.id = 501;
    card.header.title = QStringLiteral("Huda Salem");
    const Failure refused(CustomBackendException(BilingualText{QStringLiteral("Code not recognized"), QStringLiteral("الرمز غير معروف")}, 422),
                          Failure::Icon::error);
    EmployeeScannerState desk;
    desk.lastScan = scan;
    // One item of each kind, so the text of the desk goes through all three, and the card among
    // them carries the title that must not appear.
    desk.feed = {Items::Loading{3, scan, {}}, Items::Success{2, scan, {}, card},
                 Items::Error{1, scan, {}, ScanFailureKind::unrecognized}};
    struct Case {
        const char* what;
        QString text;
        const char* shape; // a part of the text form that must be there
    } cases[] = {
        {"the scan event", textForm(EmployeeScannerEvent{Ev::ScanDetected{scan}}), "length: 16"},
        {"a desk resolving", [&] {
             // The lambda runs while the table is built and takes the text at once, so the same
             // desk can be given another flow for the next row.
             desk.flow = ScanFlows::Resolving{scan, 3};
             return textForm(desk);
         }(), "resolving(#3)"},
        {"a desk failed", [&] {
             desk.flow = ScanFlows::Failed{ScanFailureKind::unrecognized, refused, scan};
             return textForm(desk);
         }(), "failed(unrecognized)"},
        {"the request", textForm(ResolveScanParams{scan}), ""},
        {"the card", textForm(card), "id: 501"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.text.contains(scan.value)) << c.what << ": " << c.text.toStdString();
        // The name comes from the card's title. It is checked for the desk as well as for the
        // card, since the desk's feed holds that card.
        EXPECT_FALSE(c.text.contains(QStringLiteral("Huda"))) << c.what << ": " << c.text.toStdString();
        EXPECT_TRUE(c.text.contains(QString::fromLatin1(c.shape))) << c.what << ": " << c.text.toStdString();
    }
}

} // namespace
} // namespace zarvo
