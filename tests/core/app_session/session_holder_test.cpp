// The app-session state holder over the real stack: a stored session coming
// back at start without network, when listeners are told to reload or
// forget, bindings, and tenant switches with their time limits.

#include "session_fixture.h"

#include "core/app_session/application/app_session_pos_sync_source.h"
#include "core/error/rest_client_exception.h"
#include "core/components/database/daos/location_dao.h"
#include "core/services/push_notification_service.h"
#include "fakes/scripted_push_messaging.h"
#include "log_capture.h"
#include "support/database_hold.h"

#include <algorithm>
#include <chrono>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

// Adds the steps these tests share: a signed-in manager in personal mode, faults on the
// permissions route, and a tenant switch run as a task. The timing tests first wait until the
// request is known to be out, drain the events, and then advance the clock; advancing earlier
// could move time before the limit has begun to run.
class SessionHolderTest : public SessionTest {
protected:
    // Signed in as the manager (two tenants, may move the device) and put
    // into personal mode on "demo".
    void personalManager()
    {
        start();
        // The stored session is read on this event, so waitForSession() would wait in vain without
        // it.
        auth->add(AuthEvents::Started{});
        waitForSession();
        signIn(QStringLiteral("manager@demo.test"));
        ASSERT_NE(snapshot(), nullptr);
        choosePersonalMode(QStringLiteral("demo"));
    }
    void choosePersonalMode(const QString& tenantId)
    {
        // An id that is not among the tenants adds no event, and the wait below then fails.
        for (const TenantEntity& tenant : snapshot()->tenants) {
            if (tenant.id == tenantId) {
                session->add(AppSessionEvents::ChoosePersonalMode{tenant, true});
            }
        }
        // The mode can appear in the snapshot while the choice is still being worked on, so the
        // end of settling is awaited as well.
        ASSERT_TRUE(waitUntil([this] { return snapshot()->deviceMode == DeviceMode::personal && !session->settling().value(); }));
        settle();
    }
    void holdPermissions(int times = 1)
    {
        // A held request has reached the back-end and is counted there, but its answer waits for
        // releaseHeld(). This freezes the session halfway through a step for as long as the test
        // needs.
        devbackend::Fault hold;
        hold.kind = devbackend::Fault::Kind::hold;
        hold.path = ApiRoutes::user_permissions_v3();
        hold.times = times;
        backend->addFault(hold);
    }
    // The next `times` permission requests get no answer at all.
    void hangPermissions(int times)
    {
        // Unlike a held request, this one cannot be released later, so the session gets past it
        // through its own time limit.
        devbackend::Fault hang;
        hang.kind = devbackend::Fault::Kind::hang;
        hang.path = ApiRoutes::user_permissions_v3();
        hang.times = times;
        backend->addFault(hang);
    }
    bool mayEditOrders()
    {
        // Also false when nobody is signed in or no tenant is active, so it can be polled at any
        // time after start().
        return snapshot() && snapshot()->activeTenant()
            && snapshot()->activeTenant()->permissions.contains(QStringLiteral("edit orders"));
    }
    // After one refresh that did not come (`before` + 1 asked): nothing is
    // asked 1 ms before the first retry's wait ends, the retry at its end
    // brings what `came` looks for, and nothing more is asked after it.
    void firstRetryBrings(const std::function<int()>& asked, int before, const std::function<bool()>& came)
    {
        // The two advances add up to exactly kProfileRetryFirst. With 3 requests before, the count
        // stays at 4 one millisecond early, becomes 5 on time, and is still 5 at the end.
        clock.advance(AppSessionBloc::kProfileRetryFirst - 1ms);
        drainEvents();
        EXPECT_EQ(asked(), before + 1);
        clock.advance(1ms);
        ASSERT_TRUE(waitUntil(came));
        EXPECT_EQ(asked(), before + 2);
        // Twice kProfileRetryMost goes by, so a retry that was still scheduled would show up as
        // one more request.
        clock.advance(AppSessionBloc::kProfileRetryMost * 2);
        waitForQuiet();
        EXPECT_EQ(asked(), before + 2);
    }
    void waitForHeld(int count = 1)
    {
        // Counts the requests held at this moment, so after a release it can be used again to wait
        // for the next one.
        ASSERT_TRUE(waitUntil([&] { return backend->heldCount() >= count; }));
    }
    int permissionRequestsTo(const QString& tenant) const
    {
        int count = 0;
        for (const devbackend::RecordedRequest& request : backend->requests()) {
            // The dot belongs to the match: "demo" counts a host such as demo.example but not
            // demo2.example. Counting by host shows which tenant was asked, as the path is the
            // same for all of them.
            if (request.path == ApiRoutes::user_permissions_v3() && request.host.startsWith(tenant + u'.')) {
                ++count;
            }
        }
        return count;
    }
    StartedTask<bool> switchTo(const QString& tenantId)
    {
        // Made at the first switch and kept as a member, so the scope outlives the running task
        // that was started on it.
        if (!scope) {
            scope = std::make_unique<AppSessionScope>(session, nullptr);
        }
        // The task is started and not awaited, which lets a test advance the clock or release an
        // answer while the switch is under way.
        return StartedTask<bool>(scope->switchActiveTenant(tenantId));
    }
    void TearDown() override
    {
        // The scope was made from the session, so it goes before the base class drops the session
        // and closes the database.
        scope.reset();
        SessionTest::TearDown();
    }

    std::unique_ptr<AppSessionScope> scope;
};

TEST_F(SessionHolderTest, AStoredSessionComesBackAtStartWithoutNetwork)
{
    personalManager();
    // Kept from the first run, to compare with what the second run reads back.
    const QString token = *HttpClientManager::instance().userToken();
    const QString uuid = snapshot()->deviceUuid;

    // The back-end becomes unreachable; the program starts again over the
    // same files.
    devbackend::Fault down;
    down.kind = devbackend::Fault::Kind::drop;
    down.times = -1;
    backend->addFault(down);
    stop();
    // The client manager outlives the run. Without this line the token check further down would
    // pass on the old value even if nothing had been restored.
    HttpClientManager::instance().setUserToken(std::nullopt);
    openStores();
    start();
    // One listener registers before the stored session is read and one after it. The first has to
    // hear once when the session is back, the second at once on registering, so both lists end as
    // a single true.
    ResetRecorder early;
    const Subscription earlyResets = session->registerResettable(&early);
    auth->add(AuthEvents::Started{});
    waitForSession();
    ResetRecorder late;
    const Subscription lateResets = session->registerResettable(&late);
    // Reaching the landing page shows that the router accepts the restored session without an
    // answer from the back-end.
    ASSERT_TRUE(waitUntil([this] { return location() == QStringLiteral("/landing"); }));
    settle();

    const AppSessionSnapshotPtr restored = snapshot();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->deviceMode, DeviceMode::personal);
    EXPECT_EQ(restored->activeTenantId(), QStringLiteral("demo"));
    EXPECT_EQ(restored->user.name, QStringLiteral("Mona Manager"));
    EXPECT_EQ(restored->userToken, token);
    EXPECT_EQ(restored->deviceUuid, uuid);
    EXPECT_EQ(HttpClientManager::instance().userToken(), token);
    EXPECT_EQ(HttpClientManager::instance().deviceMode(), DeviceMode::personal);
    EXPECT_EQ(auth->state().accessState.status, AuthStatus::authenticated);
    EXPECT_EQ(early.calls, std::vector<bool>{true});
    EXPECT_EQ(late.calls, std::vector<bool>{true});
    // The failed profile refresh changed nothing.
    EXPECT_EQ(session->state().status, AppSessionStatus::idle);
    // The permissions can only have come from the stored tenant rows, since the requests fail.
    EXPECT_FALSE(snapshot()->tenants.at(0).permissions.isEmpty());
}

TEST_F(SessionHolderTest, ListenersRegisteredWhileSettlingHearOnceWhenItEnds)
{
    personalManager();
    ResetRecorder before;
    const Subscription beforeResets = session->registerResettable(&before);
    EXPECT_EQ(before.calls, std::vector<bool>{true}); // a session exists and nothing settles

    // Holding the permissions request keeps settling true, which gives the test time to register
    // listeners in the middle of the step.
    holdPermissions();
    // The second tenant is "north", so the active tenant changes from "demo" and the end of the
    // step shows in the snapshot.
    session->add(AppSessionEvents::ChoosePersonalMode{snapshot()->tenants.at(1), true});
    waitForHeld();
    ASSERT_TRUE(session->settling().value());
    ResetRecorder during;
    ResetRecorder passing;
    const Subscription duringResets = session->registerResettable(&during);
    Subscription passingResets = session->registerResettable(&passing);
    // Dropped before settling ends, so this listener must not be remembered for the call that
    // follows.
    passingResets.reset();
    EXPECT_TRUE(during.calls.empty());
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([this] { return !session->settling().value(); }));
    settle();

    EXPECT_EQ(snapshot()->activeTenantId(), QStringLiteral("north"));
    // The first true came at registration and the second when settling ended. The listener that
    // joined halfway has just the second.
    EXPECT_EQ(before.calls, (std::vector<bool>{true, true}));
    EXPECT_EQ(during.calls, std::vector<bool>{true});
    EXPECT_TRUE(passing.calls.empty());
}

// The window's close closes the database before the program ends: a mode
// choice whose profile answer comes after that ends with the program, with no
// unhandled error (a crash report) on the way out.
TEST_F(SessionHolderTest, AModeChoiceStillUnderWayWhenTheProgramClosesEndsWithoutAnUnhandledError)
{
    // The mode choice itself has to be caught under way here, so personalManager(), which waits
    // for its end, is not used.
    start();
    auth->add(AuthEvents::Started{});
    waitForSession();
    signIn(QStringLiteral("manager@demo.test"));
    ASSERT_NE(snapshot(), nullptr);
    test::LogCapture logs;
    holdPermissions();
    for (const TenantEntity& tenant : snapshot()->tenants) {
        if (tenant.id == QStringLiteral("demo")) {
            session->add(AppSessionEvents::ChoosePersonalMode{tenant, true});
        }
    }
    // The choice now waits for its profile, so the database is sure to close in the middle of it.
    waitForHeld();
    waitFor(database->closeForExit());
    // The answer arrives after the close, and the rest of the mode choice meets a closed database.
    backend->releaseHeld();
    // The choice has to end even so; a settling flag left on would hold back every listener from
    // then on.
    ASSERT_TRUE(waitUntil([this] { return !session->settling().value(); }));
    drainEvents();
    // The absence of the error line alone would also fit a choice that was simply lost, so the
    // line that reports the orderly end is checked as well.
    EXPECT_FALSE(logs.contains(QStringLiteral("Unhandled error")));
    EXPECT_TRUE(logs.contains(QStringLiteral("The session's personal mode ended as the program closed")));
}

TEST_F(SessionHolderTest, ABindingThatAwaitsReloginHoldsResetsUntilTheNextSignIn)
{
    personalManager();
    ResetRecorder listener;
    const Subscription listenerResets = session->registerResettable(&listener);
    // Registering has already given one true. Clearing it leaves just the calls caused by the
    // binding and the sign-in.
    listener.calls.clear();

    // Not store mode, and awaiting a new sign-in: the location is bound while the manager's
    // sign-in is no longer the one to go on with.
    bindAt(QStringLiteral("demo"), 11, false, true);
    // The emptied profile reaches the snapshot through the tenant rows.
    ASSERT_TRUE(waitUntil([this] { return snapshot()->activeTenant()->permissions.isEmpty(); }));
    const AppSessionSnapshotPtr bound = snapshot();
    EXPECT_EQ(bound->deviceMode, DeviceMode::locationPersonal);
    // The manager had two tenants; binding narrows the snapshot to the one the location belongs
    // to.
    EXPECT_EQ(bound->tenants.size(), 1U);
    EXPECT_TRUE(bound->activeTenant()->permissions.isEmpty());
    EXPECT_TRUE(bound->activeTenant()->solutions.empty());
    EXPECT_TRUE(session->awaitingRelogin().value());
    ResetRecorder waiting;
    const Subscription waitingResets = session->registerResettable(&waiting);
    // Settling has ended, yet neither the older listener nor the new one has been called: awaiting
    // the sign-in holds resets back in the same way as settling does.
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(waiting.calls.empty());

    signIn(QStringLiteral("employee@demo.test"));
    EXPECT_FALSE(session->awaitingRelogin().value());
    EXPECT_EQ(snapshot()->user.name, QStringLiteral("Layla Employee"));
    EXPECT_EQ(snapshot()->tenants.size(), 1U); // the bound tenant stays the only one
    EXPECT_EQ(snapshot()->activeTenant()->permissions, QStringList{QStringLiteral("scan codes")});
    // What was held back reaches each listener as one call, not as one for the binding and another
    // for the sign-in.
    EXPECT_EQ(listener.calls, std::vector<bool>{true});
    EXPECT_EQ(waiting.calls, std::vector<bool>{true});
}

TEST_F(SessionHolderTest, ASignOutEndsOnlyWithTheSessionsOwnSoTheNextSignInKeepsItsToken)
{
    personalManager();
    // The session's sign-out waits behind the held database; the sign-in
    // holder must not call itself signed out before it has run, or a sign-in
    // sent at once would have its token and flag cleared by it afterwards.
    auto hold = std::make_unique<DatabaseHold>(*database);
    // With the database held, the session cannot finish its part of the sign-out, which makes the
    // order of the two holders visible.
    auth->add(AuthEvents::LogoutRequest{false});
    ASSERT_TRUE(waitUntil([this] { return auth->state().accessState.flow.isLoading(); }));
    // A negative check: the wait has to run its full 500 ms without seeing the guest status.
    ASSERT_FALSE(waitUntil([this] { return auth->state().accessState.status == AuthStatus::guest; },
                           std::chrono::milliseconds(500)))
        << "signed out while the session's own sign-out had not run";
    hold.reset();
    ASSERT_TRUE(waitUntil([this] { return auth->state().accessState.status == AuthStatus::guest; }));

    // Sent straight after the guest status appears, the moment at which a late sign-out would
    // clear the new token.
    signIn(QStringLiteral("manager@demo.test"));
    waitForQuiet();
    EXPECT_EQ(auth->state().accessState.status, AuthStatus::authenticated);
    // The stored flag and token are read as well as the state, because a late clearing would show
    // in the preferences while the state still says signed in.
    EXPECT_EQ(prefs->isLoggedIn().read(), true);
    EXPECT_TRUE(prefs->token().read().has_value());
    ASSERT_NE(snapshot(), nullptr);
    EXPECT_EQ(snapshot()->user.name, QStringLiteral("Mona Manager"));
}

TEST_F(SessionHolderTest, SigningOutAndUnbindingTellListenersToForget)
{
    personalManager();
    // Store mode puts the location's own account into the snapshot in place of the manager, as the
    // name checked below shows.
    bindAt(QStringLiteral("demo"), 11, true, false);
    EXPECT_EQ(snapshot()->deviceMode, DeviceMode::store);
    EXPECT_EQ(snapshot()->user.name, QStringLiteral("Demo Main Branch"));
    ResetRecorder listener;
    const Subscription listenerResets = session->registerResettable(&listener);

    auth->add(AuthEvents::LogoutRequest{false});
    // Both holders have to be done: the guest status belongs to the sign-in holder, the missing
    // snapshot to the session.
    ASSERT_TRUE(waitUntil([this] { return auth->state().accessState.status == AuthStatus::guest && !snapshot(); }));
    waitForQuiet();
    // The true is from registering, the false from the sign-out.
    EXPECT_EQ(listener.calls, (std::vector<bool>{true, false}));
    // A store terminal keeps its binding for the next cashier.
    EXPECT_EQ(prefs->deviceMode().read(), QStringLiteral("store"));
    EXPECT_TRUE(waitFor(database->locationDao().get()).has_value());
    EXPECT_TRUE(prefs->locationToken().read().has_value());

    // Another user signs in without binding again, and the mode and tenant come from the kept
    // binding.
    signIn(QStringLiteral("cashier@demo.test"));
    EXPECT_EQ(snapshot()->deviceMode, DeviceMode::store);
    EXPECT_EQ(snapshot()->activeTenantId(), QStringLiteral("demo"));
    listener.calls.clear();
    // As the guard does when the location token is refused: unbind, then sign out.
    session->add(AppSessionEvents::UnbindDevice{});
    // Added right behind the unbinding without a wait in between, so the two events have to work
    // when they are queued together.
    auth->add(AuthEvents::LogoutRequest{true});
    ASSERT_TRUE(waitUntil([this] {
        return auth->state().accessState.status == AuthStatus::guest && !snapshot() && !prefs->deviceMode().read();
    }));
    waitForQuiet();
    // The number of calls is left open, since the unbinding and the sign-out may each cause one;
    // what counts is that none says true. The check for an empty list is needed because all_of is
    // true when there are no elements.
    ASSERT_FALSE(listener.calls.empty());
    EXPECT_TRUE(std::all_of(listener.calls.begin(), listener.calls.end(), [](bool active) { return !active; }));
    EXPECT_FALSE(prefs->deviceMode().read().has_value());
    EXPECT_EQ(prefs->shouldShowModeChoiceAfterDeactivation().read(), true);
}

TEST_F(SessionHolderTest, AFailedBindingLeavesNoModeAndEndsInError)
{
    personalManager();
    // The trigger aborts the insert of the location row, so the binding fails in the local write
    // after the back-end has already accepted it.
    waitFor(database->execute(db::Statement(
        QStringLiteral("CREATE TRIGGER refuse_location BEFORE INSERT ON location BEGIN SELECT RAISE(ABORT, 'injected'); END"))));
    bindAt(QStringLiteral("demo"), 11, true, false);
    EXPECT_EQ(session->state().status, AppSessionStatus::error);
    // The stored mode is still the one from before the attempt, and no device id was written.
    EXPECT_EQ(prefs->deviceMode().read(), QStringLiteral("personal"));
    EXPECT_FALSE(prefs->deviceId().read().has_value());
    EXPECT_FALSE(session->settling().value());
    // A new read takes the session out of the error status and shows it as it was before the
    // binding, with both tenants.
    session->add(AppSessionEvents::SnapshotChanged{});
    ASSERT_TRUE(waitUntil([this] { return session->state().status == AppSessionStatus::idle; }));
    EXPECT_EQ(snapshot()->deviceMode, DeviceMode::personal);
    EXPECT_EQ(snapshot()->tenants.size(), 2U);
}

TEST_F(SessionHolderTest, AStoreProfileThatTimesOutAtBindingIsAskedForAgainUntilItComes)
{
    personalManager();
    // The location's account may edit orders; the manager's profile, which
    // the terminal holds until the location's comes, may not.
    backend->accounts().setProfile(QStringLiteral("branch@demo.test"), QStringLiteral("demo"),
                                   {QStringLiteral("scan codes"), QStringLiteral("edit orders")},
                                   Json::array({{{"key", "orders"}}}), nullptr);
    const auto asked = [this] { return permissionRequestsTo(QStringLiteral("demo")); };
    // A baseline: signing in and choosing the mode may already have asked for profiles, so the
    // checks count from here.
    const int before = asked();
    // Two requests hang, the one of the binding and the first retry; the third one gets an answer.
    hangPermissions(2);
    bool timedOut = false;
    // Runs on each look while bindAt() waits. The clock moves once, and not before the binding's
    // request has been counted, so the limit ends this request and no other.
    bindAt(QStringLiteral("demo"), 11, true, false, std::nullopt, [&] {
        if (!timedOut && asked() == before + 1) {
            timedOut = true;
            clock.advance(AppSessionBloc::kProfileRefreshLimit);
        }
    });
    ASSERT_TRUE(timedOut);
    waitForQuiet();
    EXPECT_EQ(snapshot()->deviceMode, DeviceMode::store);
    // The binding is complete without the new profile: a missing profile delays the permissions
    // but does not undo the store mode.
    EXPECT_FALSE(mayEditOrders());
    EXPECT_EQ(asked(), before + 1);

    // The first retry hangs too and runs out; the next, after a longer
    // wait, brings the profile. Nothing else asks for it.
    clock.advance(AppSessionBloc::kProfileRetryFirst);
    // Waits for the retry to reach the back-end before time moves again; the next advance is meant
    // to use up the limit of this request.
    ASSERT_TRUE(waitUntil([&] { return asked() == before + 2; }));
    drainEvents();
    clock.advance(AppSessionBloc::kProfileRefreshLimit);
    // The end of the sync marks the point from which the next wait is counted.
    ASSERT_TRUE(waitUntil([this] { return !session->permissionsSyncing().value(); }));
    // The second wait is twice the first. At one millisecond less the count is still before + 2,
    // and the last millisecond brings the third request.
    clock.advance(AppSessionBloc::kProfileRetryFirst * 2 - 1ms);
    drainEvents();
    EXPECT_EQ(asked(), before + 2);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([this] { return mayEditOrders(); }));
    // Three requests in all: the one of the binding, the retry that hung, and the retry that was
    // answered.
    EXPECT_EQ(asked(), before + 3);

    // Once it came, no more are asked for.
    clock.advance(AppSessionBloc::kProfileRetryMost * 2);
    waitForQuiet();
    EXPECT_EQ(asked(), before + 3);
}

// The same holds for a device put into personal mode: its refresh has the
// same limit, and a profile that did not come is asked for again.
TEST_F(SessionHolderTest, APersonalProfileThatTimesOutIsAskedForAgainUntilItComes)
{
    start();
    auth->add(AuthEvents::Started{});
    waitForSession();
    signIn(QStringLiteral("manager@demo.test"));
    ASSERT_NE(snapshot(), nullptr);
    // Changed after the sign-in, so the stored profile still lacks "edit orders" and the
    // permission can appear only when a later refresh is answered.
    backend->accounts().setProfile(QStringLiteral("manager@demo.test"), QStringLiteral("demo"),
                                   {QStringLiteral("update location device"), QStringLiteral("edit orders")},
                                   Json::array({{{"key", "orders"}}}), nullptr);
    const auto asked = [this] { return permissionRequestsTo(QStringLiteral("demo")); };
    const int before = asked();
    hangPermissions(1);
    for (const TenantEntity& tenant : snapshot()->tenants) {
        if (tenant.id == QStringLiteral("demo")) {
            session->add(AppSessionEvents::ChoosePersonalMode{tenant, true});
        }
    }
    // The request has to be out before the clock moves, or the limit would not yet be running.
    ASSERT_TRUE(waitUntil([&] { return asked() == before + 1; }));
    drainEvents();
    clock.advance(AppSessionBloc::kProfileRefreshLimit);
    // The mode is taken on although the profile timed out; the old permissions stay in use until
    // the retry.
    ASSERT_TRUE(waitUntil([this] { return snapshot()->deviceMode == DeviceMode::personal && !session->settling().value(); }));
    waitForQuiet();
    EXPECT_FALSE(mayEditOrders());
    EXPECT_EQ(asked(), before + 1);

    // One request hung, so the count stands at before + 1, which is where firstRetryBrings()
    // starts.
    firstRetryBrings(asked, before, [this] { return mayEditOrders(); });
}

// A cashier's sign-in on a store terminal refreshes the profile with the
// same limit, and one that did not come is asked for again.
TEST_F(SessionHolderTest, ACashiersProfileThatTimesOutAtSignInIsAskedForAgainUntilItComes)
{
    // The terminal's profile (its location's account) gains "view reports",
    // which the cashier's sign-in answer does not carry, between the binding
    // and the sign-in.
    const auto locationMay = [this](QStringList permissions) {
        // Replaces the whole profile of the location's account, so each call lists all the
        // permissions it should have.
        backend->accounts().setProfile(QStringLiteral("branch@demo.test"), QStringLiteral("demo"), permissions,
                                       Json::array({{{"key", "orders"}}}), nullptr);
    };
    personalManager();
    // Set before the binding, so that the terminal first stores a profile without "view reports".
    locationMay({QStringLiteral("scan codes")});
    bindAt(QStringLiteral("demo"), 11, true, false);
    ASSERT_EQ(snapshot()->deviceMode, DeviceMode::store);
    auth->add(AuthEvents::LogoutRequest{false});
    ASSERT_TRUE(waitUntil([this] { return auth->state().accessState.status == AuthStatus::guest && !snapshot(); }));
    waitForQuiet();
    locationMay({QStringLiteral("scan codes"), QStringLiteral("view reports")});
    const auto mayViewReports = [this] {
        return snapshot() && snapshot()->activeTenant()
            && snapshot()->activeTenant()->permissions.contains(QStringLiteral("view reports"));
    };
    const auto asked = [this] { return permissionRequestsTo(QStringLiteral("demo")); };
    // Taken after the sign-out has gone quiet, so no request of the binding is counted later on.
    const int before = asked();
    hangPermissions(1);
    // Added directly and not through signIn(), which waits until the session is quiet; that cannot
    // happen while the profile request hangs and the clock stands still.
    auth->add(AuthEvents::LoginRequest{
        LoginParams{QStringLiteral("cashier@demo.test"), IdentifierType::email, QString::fromLatin1(kDemoPassword)}});
    ASSERT_TRUE(waitUntil([&] { return asked() == before + 1; }));
    drainEvents();
    clock.advance(AppSessionBloc::kProfileRefreshLimit);
    ASSERT_TRUE(waitUntil([this] { return !session->permissionsSyncing().value(); }))
        << "the refresh at sign-in still waits after its limit";
    waitForQuiet();
    EXPECT_EQ(snapshot()->deviceMode, DeviceMode::store);
    // The cashier is signed in even though the refresh ran out; only the permission from the new
    // profile is missing.
    EXPECT_EQ(snapshot()->user.name, QStringLiteral("Demo Cashier"));
    EXPECT_FALSE(mayViewReports());
    EXPECT_EQ(asked(), before + 1);

    firstRetryBrings(asked, before, mayViewReports);
}

TEST_F(SessionHolderTest, ASwitchFetchesTheTargetProfileFromItsOwnHostFirst)
{
    personalManager();
    ResetRecorder listener;
    const Subscription listenerResets = session->registerResettable(&listener);
    // Drops the call made on registering, so that the list shows the switch alone.
    listener.calls.clear();
    // The choice of mode may already have asked this host, so the check is for one more and not
    // for one in total.
    const int before = permissionRequestsTo(QStringLiteral("north"));

    StartedTask<bool> switched = switchTo(QStringLiteral("north"));
    ASSERT_TRUE(waitUntil([&] { return switched.done(); }));
    EXPECT_TRUE(switched.take());
    // One request, and to the host of "north": the profile of the target is fetched there while
    // "demo" is still the active tenant.
    EXPECT_EQ(permissionRequestsTo(QStringLiteral("north")), before + 1);
    EXPECT_EQ(snapshot()->activeTenantId(), QStringLiteral("north"));
    EXPECT_EQ(snapshot()->activeTenant()->permissions, QStringList{QStringLiteral("update location device")});
    // A completed switch is one reset, so listeners reload their data once.
    EXPECT_EQ(listener.calls, std::vector<bool>{true});
}

TEST_F(SessionHolderTest, ASwitchToATenantNotStoredAnswersFalseWithoutARequest)
{
    personalManager();
    test::LogCapture logs;
    // Cleared after the sign-in, so that a single recorded request below would mean a refused
    // switch had reached the network.
    backend->clearRequests();
    // An unknown name, a text with a dot and a slash, and no name at all. Tenant ids become part
    // of the host, so each has to be refused by the look into local storage before a request is
    // built.
    for (const QString& id : {QStringLiteral("nope"), QStringLiteral("evil.example/x"), QString()}) {
        StartedTask<bool> switched = switchTo(id);
        ASSERT_TRUE(waitUntil([&] { return switched.done(); }));
        EXPECT_FALSE(switched.take()) << id.toStdString();
        EXPECT_EQ(session->state().status, AppSessionStatus::error);
        ASSERT_TRUE(session->state().cause);
        // The state keeps the cause as an exception_ptr; throwing it again is the way to look at
        // its type and message.
        try {
            std::rethrow_exception(session->state().cause);
        } catch (const ClientException& error) {
            EXPECT_EQ(error.cause(),
                      QStringLiteral("switchActiveTenant: tenant ") + id + QStringLiteral(" is not in local storage"));
        } catch (...) {
            ADD_FAILURE() << "the refusal is not a ClientException";
        }
        // A refusal ends in the state: the screen has its text in both
        // languages, and the runtime never sees it (no crash report).
        ASSERT_TRUE(session->state().failure.has_value());
        // The kind is validation, so the refusal is told apart from a network failure.
        EXPECT_EQ(session->state().failure->kind(), FailureKind::validation);
        EXPECT_EQ(session->state().failure->text().ar, QStringLiteral("هذه الشركة غير موجودة على هذا الجهاز."));
    }
    EXPECT_FALSE(logs.contains(QStringLiteral("Unhandled error")));
    EXPECT_TRUE(backend->requests().empty());
    EXPECT_EQ(prefs->activeTenantId().read(), QStringLiteral("demo"));
}

TEST_F(SessionHolderTest, AProfileThatHangsPastTenSecondsLeavesTheTenantAsItWas)
{
    personalManager();
    devbackend::Fault hang;
    hang.kind = devbackend::Fault::Kind::hang;
    hang.path = ApiRoutes::user_permissions_v3();
    backend->addFault(hang);
    StartedTask<bool> switched = switchTo(QStringLiteral("north"));
    // Shows that the switch has begun its fetch, so that the time below is measured against it.
    ASSERT_TRUE(waitUntil([&] { return session->permissionsSyncing().value(); }));
    drainEvents();
    // Nine seconds are within the limit and the switch still waits; the tenth ends it with false.
    clock.advance(9s);
    drainEvents();
    EXPECT_FALSE(switched.done());
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return switched.done(); }));
    EXPECT_FALSE(switched.take());
    settle();
    EXPECT_EQ(snapshot()->activeTenantId(), QStringLiteral("demo"));
    EXPECT_EQ(prefs->activeTenantId().read(), QStringLiteral("demo"));
    // A timed-out switch goes back to idle, unlike a tenant that is not stored, which ends in the
    // error status.
    EXPECT_EQ(session->state().status, AppSessionStatus::idle);
    EXPECT_FALSE(session->permissionsSyncing().value());
}

TEST_F(SessionHolderTest, ASwitchAnsweredFalseAtTwentySecondsNeverHappensLater)
{
    personalManager();
    // A profile refresh (which has no time limit) holds the line for 12 s;
    // the switch waits behind it, starts its own fetch, and its caller gives
    // up at 20 s, before that fetch comes back within its own 10 s.
    holdPermissions(2);
    // Takes the first of the two holds; the fetch of the switch behind it will take the second.
    session->add(AppSessionEvents::RefreshPermissions{});
    waitForHeld();
    StartedTask<bool> switched = switchTo(QStringLiteral("north"));
    // Twelve seconds use up part of the caller's 20 but none of the fetch's own 10, which has not
    // begun.
    clock.advance(12s);
    backend->releaseHeld();
    // The refresh has been let go, so the request held now is the one made by the switch.
    waitForHeld();
    // The caller's time is at 12 + 8 = 20 s and it gives up, while the fetch is 8 s old and would
    // have until 22 s.
    clock.advance(8s);
    ASSERT_TRUE(waitUntil([&] { return switched.done(); }));
    EXPECT_FALSE(switched.take());
    EXPECT_TRUE(session->permissionsSyncing().value()); // its fetch is still out
    // The answer still comes within the fetch's own limit and has to be ignored, as the caller has
    // already been told false.
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([this] { return !session->permissionsSyncing().value(); }));
    settle();
    EXPECT_EQ(snapshot()->activeTenantId(), QStringLiteral("demo"));
    EXPECT_EQ(prefs->activeTenantId().read(), QStringLiteral("demo"));
}

TEST_F(SessionHolderTest, ASwitchWhoseReadFailsPutsThePreviousTenantBack)
{
    personalManager();
    holdPermissions();
    StartedTask<bool> switched = switchTo(QStringLiteral("north"));
    waitForHeld();
    // Dropped while the profile is held, so the fetch succeeds and the read of the session after
    // it fails.
    waitFor(database->execute(db::Statement(QStringLiteral("DROP TABLE location"))));
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return switched.done(); }));
    EXPECT_FALSE(switched.take());
    EXPECT_EQ(session->state().status, AppSessionStatus::error);
    // The stored tenant has to match what the caller was told, or the next start would open
    // "north" after a switch that failed.
    EXPECT_EQ(prefs->activeTenantId().read(), QStringLiteral("demo"));
}

TEST_F(SessionHolderTest, EveryReadIsANewSnapshotForTheScope)
{
    personalManager();
    // A scope of the test's own, listening from before the first event, so no snapshot is missed.
    AppSessionScope scope(session, nullptr);
    std::vector<AppSessionSnapshotPtr> seen;
    QObject context;
    QObject::connect(&scope, &AppSessionScope::snapshotChanged, &context,
                     [&seen](const AppSessionSnapshotPtr& next) { seen.push_back(next); });
    session->add(AppSessionEvents::SnapshotChanged{});
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    session->add(AppSessionEvents::SnapshotChanged{});
    ASSERT_TRUE(waitUntil([&] { return seen.size() >= 2; }));
    // Nothing changed between the two reads, so the values are equal, but each read still gives
    // its own object.
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0]->activeTenantId(), seen[1]->activeTenantId());
    EXPECT_EQ(AppSessionScope::snapshotOf(&scope), snapshot());
    // An object that does not belong to a scope: asking whether one is present is allowed, asking
    // for the snapshot throws.
    QObject outside;
    EXPECT_FALSE(AppSessionScope::isPresent(&outside));
    EXPECT_THROW((void)AppSessionScope::snapshotOf(&outside), std::logic_error);
}

TEST_F(SessionHolderTest, TheTransportAndRealtimeSeeTheSessionThroughItsSource)
{
    personalManager();
    // The checks go through the base interface, the view that the transport and the realtime
    // connection have.
    SessionContextSource& source = *session;
    const AppSessionSnapshotPtr personal = snapshot();
    const RequestSessionContext request = source.currentRequestContext();
    EXPECT_EQ(request.activeTenantId, QStringLiteral("demo"));
    EXPECT_EQ(request.tenantIds, (QStringList{QStringLiteral("demo"), QStringLiteral("north")}));
    EXPECT_FALSE(request.boundLocationId.has_value());
    RealtimeSessionContext realtime = source.currentRealtimeContext();
    EXPECT_TRUE(realtime.hasSnapshot);
    EXPECT_EQ(realtime.deviceMode, DeviceMode::personal);
    EXPECT_EQ(realtime.activeTenantId, QStringLiteral("demo"));
    EXPECT_EQ(realtime.userId, personal->user.id);
    EXPECT_EQ(realtime.activeTenantUserId, personal->activeTenant()->userId);
    EXPECT_EQ(realtime.tenantIds, request.tenantIds);
    EXPECT_FALSE(realtime.awaitingRelogin);
    // The token handed out has to equal what the keyring holds. No location is bound yet, so there
    // is no location token.
    EXPECT_EQ(source.storedToken(TokenSource::user), keyring("session.token"));
    EXPECT_FALSE(source.storedToken(TokenSource::location).has_value());

    // A listener registered through the source is the holder's own.
    ResetRecorder listener;
    const Subscription listenerResets = source.registerResettable(&listener);
    EXPECT_EQ(listener.calls, std::vector<bool>{true});

    // One call per published snapshot object: none for a state that keeps
    // the snapshot, none missed, none once the watcher is gone.
    std::vector<const AppSessionSnapshot*> watched;
    // Starts with the current snapshot, so that the first comparison with back() has something to
    // compare; this first entry is removed again before the lists are compared.
    std::vector<const AppSessionSnapshot*> published{snapshot().get()};
    auto watcher = std::make_unique<QObject>();
    source.watchSnapshots(watcher.get(), [&] { watched.push_back(snapshot().get()); });
    // States are also published without a new snapshot. Recording a pointer only when it differs
    // from the last gives the list that the watcher must match one for one.
    QObject::connect(session.get(), &BlocBase::stateChanged, watcher.get(), [&] {
        if (snapshot().get() != published.back()) {
            published.push_back(snapshot().get());
        }
    });
    bindAt(QStringLiteral("demo"), 11, true, false);
    const AppSessionSnapshot* bound = snapshot().get();
    session->add(AppSessionEvents::SnapshotChanged{});
    ASSERT_TRUE(waitUntil([&] { return snapshot().get() != bound; }));
    waitForQuiet();
    published.erase(published.begin());
    // At least two, the binding and the read after it. This also keeps two empty lists from
    // passing as equal.
    EXPECT_GE(watched.size(), 2U);
    EXPECT_EQ(watched, published);
    // The watcher is the context of the registration, so destroying it has to end the calls; the
    // read that follows must leave the count as it was.
    watcher.reset();
    const std::size_t before = watched.size();
    const AppSessionSnapshot* last = snapshot().get();
    session->add(AppSessionEvents::SnapshotChanged{});
    ASSERT_TRUE(waitUntil([&] { return snapshot().get() != last; }));
    EXPECT_EQ(watched.size(), before);

    realtime = source.currentRealtimeContext();
    EXPECT_EQ(realtime.deviceMode, DeviceMode::store);
    EXPECT_EQ(realtime.userId, snapshot()->user.id);
    EXPECT_EQ(source.currentRequestContext().boundLocationId, 11);
    const std::optional<QString> locationToken = keyring("session.location_token");
    ASSERT_TRUE(locationToken.has_value());
    EXPECT_EQ(source.storedToken(TokenSource::location), locationToken);

    // Unbinding comes along with the sign-out because a sign-out alone would keep the location
    // token of a store terminal.
    session->add(AppSessionEvents::UnbindDevice{});
    auth->add(AuthEvents::LogoutRequest{true});
    ASSERT_TRUE(waitUntil([this] { return auth->state().accessState.status == AuthStatus::guest && !snapshot(); }));
    waitForQuiet();
    realtime = source.currentRealtimeContext();
    // With nobody signed in, the whole context equals a default one, so no field keeps a value of
    // the ended session.
    EXPECT_EQ(realtime, RealtimeSessionContext{});
    EXPECT_FALSE(source.storedToken(TokenSource::user).has_value());
    EXPECT_FALSE(source.storedToken(TokenSource::location).has_value());
    EXPECT_TRUE(source.currentRequestContext().tenantIds.isEmpty());
}

} // namespace

namespace {

TEST_F(SessionHolderTest, TheTillSyncGateSeesOnlySettledStatesWithTheBoundLocation)
{
    personalManager();
    AppSessionPosSyncSource source(session);
    std::vector<std::optional<PosSyncSnapshot>> seen;
    QObject::connect(&source, &PosSyncSessionSource::settled,
                     [&](const std::optional<PosSyncSnapshot>& s) { seen.push_back(s); });
    // The session is already settled when the source is made, so the snapshot can be read without
    // waiting for the signal.
    ASSERT_TRUE(source.isSettled());
    ASSERT_TRUE(source.currentSnapshot().has_value());
    EXPECT_EQ(source.currentSnapshot()->deviceMode, DeviceMode::personal);
    EXPECT_FALSE(source.currentSnapshot()->boundLocationId.has_value());

    bindAt(QStringLiteral("demo"), 11, true, false);
    waitForQuiet();
    ASSERT_FALSE(seen.empty());
    // The last signal is what is checked; how many came before it is left open.
    ASSERT_TRUE(seen.back().has_value());
    EXPECT_EQ(seen.back()->deviceMode, DeviceMode::store);
    EXPECT_EQ(seen.back()->boundLocationId, 11);
    EXPECT_EQ(seen.back()->canAccessPos, snapshot()->canAccessPos());
    // The value sent with the signal and the value read on demand have to agree, or the gate would
    // decide differently depending on how it asks.
    EXPECT_EQ(seen.back(), source.currentSnapshot());

    auth->add(AuthEvents::LogoutRequest{false});
    ASSERT_TRUE(waitUntil([this] { return auth->state().accessState.status == AuthStatus::guest && !snapshot(); }));
    waitForQuiet();
    // Nobody signed in: the gate is told there is no snapshot.
    EXPECT_EQ(seen.back(), std::nullopt);
}

TEST_F(SessionHolderTest, AListenerIsRegisteredOnceAndItsSubscriptionMayOutliveTheHolder)
{
    personalManager();
    ResetRecorder listener;
    Subscription first = session->registerResettable(&listener);
    // Registering the same listener again gives a subscription that is not active and no second
    // call, so the list holds a single true.
    const Subscription second = session->registerResettable(&listener);
    EXPECT_TRUE(first.isActive());
    EXPECT_FALSE(second.isActive());
    EXPECT_EQ(listener.calls, std::vector<bool>{true});
    // The program ends with the holder before the listener.
    stop();
    // The holder is already gone at this point. Ending the subscription must not reach for it, nor
    // cause another call.
    first.reset();
    EXPECT_EQ(listener.calls, std::vector<bool>{true});
}

TEST_F(SessionHolderTest, APushServiceThatWentIsNotToldOfLaterResets)
{
    personalManager();
    auto messaging = std::make_shared<ScriptedPushMessaging>();
    // One scripted answer to the reading of the push token, enough for the single registration
    // expected.
    messaging->tokenReads = {{QStringLiteral("tok-1")}};
    devbackend::Fault hold;
    hold.kind = devbackend::Fault::Kind::hold;
    hold.path = QStringLiteral("/api/devices/push-token");
    // Holds the registration at the back-end, so the service can be destroyed while its request is
    // under way.
    backend->addFault(hold);
    auto push = std::make_unique<PushNotificationService>(messaging, std::make_shared<HttpRestClient>(), session,
                                                          PushNotificationService::Actions{},
                                                          PushNotificationService::Options{});
    // The session is active: the service registers its token at once, and
    // the registration waits at the back-end.
    push->start();
    waitForHeld();
    // From here on two things can still reach for the service: the held answer and the session's
    // reset at sign-out.
    push.reset();
    // Its answer comes back, and the session ends, after the service went.
    backend->releaseHeld();
    auth->add(AuthEvents::LogoutRequest{false});
    ASSERT_TRUE(waitUntil([this] { return auth->state().accessState.status == AuthStatus::guest && !snapshot(); }));
    waitForQuiet();
    // Just the registration made at the start. A service still listening would have answered the
    // sign-out with more work, such as deleting the token.
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/devices/push-token")), 1);
    EXPECT_FALSE(messaging->calls.contains(QStringLiteral("deleteToken")));
}

} // namespace
