// Sign-in end to end over HTTPS against the development back-end: e-mail and
// phone sign-in to a stored session and its location, the bound tenant's
// check, sign-out, cached credentials in the real keyring, password reset
// (the back-end's rules on a new password, its code only on its own control
// socket), refused tokens in mid-session and the guard's policy, and a log that never
// holds a secret.

#include "core/app_session/session_fixture.h"

#include "core/auth/auth_session_guard.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/env/env.h"
#include "core/error/rest_client_exception.h"
#include "core/logging/app_bloc_observer.h"
#include "core/state/bloc_observer.h"

#include "support/backend/dev_commands.h"
#include "support/in_memory_secure_storage.h"
#include "support/log_capture.h"
#include "features/authenticate/secrets_log_watch.h"
#include "core/state/next_emission.h"
#include "features/location/domain/location_routes.h"
#include "features/authenticate/domain/authenticate_routes.h"
#include "features/landing/domain/landing_routes.h"
#include "features/till/domain/till_routes.h"

#include <QLocalSocket>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <chrono>


using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

// Shared ground for the sign-in tests. A test adds events to the holders (auth, session, admin),
// waits for a condition, then reads state, keyring, preferences and back-end. The guard exists
// only after mountGuard(), so tests without that call see refusals with no policy of this fixture
// acting on them.
class SignInTest : public SessionTest {
protected:
    // The log watch starts before the base set-up, so whatever set-up logs is covered as well. A
    // skip raised in the base leaves only the base function, hence the IsSkipped() test here
    // before anything is started.
    void SetUp() override
    {
        secrets.start();
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        start();
        auth->add(AuthEvents::Started{});
        waitForSession();
    }
    // Order matters here. The guard goes first because its seams call into this fixture and it was
    // built on holders the base takes down. The list of secrets is copied out while the back-end
    // exists; it is empty when there is none, as after a skipped set-up. The log is checked last,
    // so lines written during tear-down count too.
    void TearDown() override
    {
        guard.reset();
        // The back-end's record goes with it: the secrets are read first.
        const QStringList sent = backend ? SecretsLogWatch::sentTo(*backend) : QStringList();
        SessionTest::TearDown();
        secrets.expectNoneLogged(sent);
    }
    SecretsLogWatch secrets;

    // Goes through auth->state() on each call, so a condition passed to waitUntil sees the newest
    // state on every look. Take a copy before adding an event if the old value is still needed.
    [[nodiscard]] const AuthState& access() const { return auth->state().accessState; }
    [[nodiscard]] const IdentityResetState& reset() const { return auth->state().identityReset; }
    // Status and body describe the answer for a status fault; a hold needs only its path. The
    // number of times is left at its default, so a test that needs a fault to repeat fills in a
    // Fault itself, as the sign-out test does with times = -1.
    void fault(devbackend::Fault::Kind kind, const QString& path, int status = 200, QByteArray body = {})
    {
        devbackend::Fault f;
        f.kind = kind;
        f.path = path;
        f.status = status;
        f.body = std::move(body);
        backend->addFault(f);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so later lines of the
    // test still run. The location is printed to show where the router stopped instead.
    void waitForRoute(const QString& path)
    {
        ASSERT_TRUE(waitUntil([&] { return location() == path; })) << location().toStdString();
    }
    // The sign-in holder and the session finish a sign-out separately, so the wait needs all four
    // signs: guest, no flow in progress, no snapshot and an idle session. Waiting for guest alone
    // could let the next step meet a session that is still clearing.
    void signOut(bool expired = false)
    {
        auth->add(AuthEvents::LogoutRequest{expired});
        ASSERT_TRUE(waitUntil([this] {
            return access().status == AuthStatus::guest && !access().flow.isLoading() && !snapshot()
                && session->state().status == AppSessionStatus::idle;
        }));
        waitForQuiet();
    }
    // Back to a fresh device with nobody signed in.
    void forgetDevice()
    {
        // With a guest there is nobody to sign out, so that step is skipped. The unbinding runs
        // either way, because a bound device keeps its mode, tenant and location token across a
        // sign-out. Both stored preferences must be gone before the next case begins.
        if (access().status != AuthStatus::guest) {
            signOut(true);
        }
        session->add(AppSessionEvents::UnbindDevice{});
        ASSERT_TRUE(waitUntil([this] { return !prefs->deviceMode().read() && !prefs->activeTenantId().read(); }));
        waitForQuiet();
    }
    // A request for the access profile of "demo", as any feature's request is
    // refused when its token is.
    void refusedRequest(std::optional<QString> pat = std::nullopt)
    {
        // Without an argument the request goes out with the token in use; with one, it is sent as
        // an administrator's token and the refusal is put down to that. The throw is part of the
        // expectation, so calling this while the token is still accepted fails the test. Draining
        // afterwards lets the guard's reaction run.
        RestGetOptions options;
        options.tenantOverride = QStringLiteral("demo");
        options.injectLocationId = false;
        if (pat) {
            options.accessToken = pat;
            options.usePAT = true;
        }
        EXPECT_THROW(waitFor(HttpRestClient().get(ApiRoutes::user_permissions_v3(), options)), RestClientException);
        drainEvents();
    }
    void mountGuard()
    {
        // Builds the guard on the real holders but replaces its edges: flashes and reports are
        // collected in lists, and the route and language come from the fixture. The lambdas read
        // the members when called, so a test may change guardRoute or language after mounting.
        AuthSessionGuard::Seams seams;
        seams.hasNavigator = [] { return true; };
        seams.currentRouteRequiresMode = [this]() -> std::optional<bool> {
            // A route set by the test wins over the router's own. With neither there is no answer
            // at all, which is different from a route that answers false.
            const std::optional<AppRoute> route = guardRoute ? guardRoute : router->currentRoute();
            return route ? std::optional<bool>(router->routes().requiresMode(*route)) : std::nullopt;
        };
        seams.currentLocation = [this] { return router->location(); };
        seams.languageCode = [this] { return language; };
        seams.showErrorFlash = [this](const QString& title) { flashes << title; };
        seams.report = [this](const QString& message, const QString& level, const QString&, const QVariantMap&) {
            reports << level + u':' + message;
        };
        guard = std::make_unique<AuthSessionGuard>(auth, admin, session, seams);
        guard->setMounted(true);
    }
    // The cached credentials as they lie in the keyring, read past the repository. No value means
    // the entry is missing.
    std::optional<Json> cached() const
    {
        const std::optional<QString> text = keyring("zarvo.auth.cache.v1");
        return text ? std::optional<Json>(Json::parse(text->toStdString())) : std::nullopt;
    }

    std::unique_ptr<AuthSessionGuard> guard;
    // When set, the guard believes this page is showing, whatever the router displays. Reset it to
    // hand the question back to the router.
    std::optional<AppRoute> guardRoute;
    QString language = QStringLiteral("en");
    QStringList flashes;
    // One entry per report, the level and the message joined by a colon, such as
    // "warning:Unexpected 401 mode/token combination". Comparing the whole list also catches a
    // report too many.
    QStringList reports;
};

TEST_F(SignInTest, EmailOrPhoneSignInStoresTheSessionAndRoutesByPermission)
{
    // One account and what its sign-in must leave behind. resets is the exact list of reset calls
    // a listener gets: an empty list means it was not called, and {true} means a single call with
    // true.
    struct Case {
        QString identifier;
        IdentifierType type;
        QString route;
        DeviceMode mode;
        QString userName;
        std::vector<bool> resets;
        qsizetype solutions; // the access profile comes once a mode is chosen
    };
    const std::vector<Case> cases{
        // May move the device: offered the mode choice, nothing reset yet.
        {QStringLiteral("manager@demo.test"), IdentifierType::email, QStringLiteral("/mode-choice"),
         DeviceMode::unClaimed, QStringLiteral("Mona Manager"), {}, 0},
        // May not: put into personal mode and sent to the landing page.
        {QStringLiteral("+966500000003"), IdentifierType::phone, QStringLiteral("/landing"), DeviceMode::personal,
         QStringLiteral("Sami Staff"), {true}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        waitForRoute(QStringLiteral("/login"));
        // Registered before the sign-in, since a reset made on the way to the route would
        // otherwise be missed. The recorder is declared before its subscription, so the
        // subscription ends first should an assertion leave the test early.
        ResetRecorder listener;
        Subscription listenerResets = session->registerResettable(&listener);
        signIn(c.identifier, c.type);
        waitForRoute(c.route);
        waitForQuiet();

        EXPECT_EQ(access().status, AuthStatus::authenticated);
        EXPECT_EQ(access().flow.kind(), AuthFlow::Kind::loaded);
        // The pointer is held, so the checks below look at one and the same snapshot even if the
        // session replaces its own meanwhile.
        const AppSessionSnapshotPtr stored = snapshot();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->deviceMode, c.mode);
        EXPECT_EQ(stored->user.name, c.userName);
        EXPECT_EQ(waitFor(database->userDao().get())->name, c.userName);
        EXPECT_EQ(stored->activeTenantId(), QStringLiteral("demo"));
        EXPECT_EQ(stored->activeTenant()->solutions.size(), c.solutions);
        EXPECT_EQ(prefs->isLoggedIn().read(), true);
        const std::optional<QString> token = keyring("session.token");
        // The token must be the same in three places: the keyring, the HTTP client that sends it
        // and the snapshot. The assertion comes first because the searches below dereference the
        // token.
        ASSERT_TRUE(token.has_value());
        EXPECT_EQ(HttpClientManager::instance().userToken(), token);
        EXPECT_EQ(stored->userToken, token);
        // Searches the raw bytes on disk, so a token written into a preferences or database file
        // would be found whatever the format around it, as long as it is plain text.
        EXPECT_FALSE(filesOnDisk().contains(token->toUtf8()));
        EXPECT_EQ(listener.calls, c.resets);
        // The recorder is done once its calls are compared; it is detached before the sign-out so
        // that a reset from there does not reach it.
        listenerResets.reset();
        signOut();
    }
}

TEST_F(SignInTest, ASignInQueuedBehindOtherSessionWorkIsNotTakenForALostSession)
{
    // The session is busy (a profile fetch held) with no snapshot when the
    // sign-in holder turns authenticated: the router must wait, not sign out.
    waitForRoute(QStringLiteral("/login"));
    devbackend::Fault hold;
    hold.kind = devbackend::Fault::Kind::hold;
    hold.path = ApiRoutes::user_permissions_v3();
    backend->addFault(hold);
    TenantEntity demo;
    demo.id = QStringLiteral("demo");
    // Choosing personal mode needs the access profile, and that request is the one held. Once
    // heldCount() is 1 the session is known to be in the middle of its work, and the sign-in's own
    // session event has to queue behind it.
    session->add(AppSessionEvents::ChoosePersonalMode{demo, true});
    ASSERT_TRUE(waitUntil([this] { return backend->heldCount() == 1; }));
    auth->add(AuthEvents::LoginRequest{LoginParams{QStringLiteral("staff@demo.test"), IdentifierType::email,
                                                   QString::fromLatin1(kDemoPassword)}});
    // Only the sign-in holder is waited for. It reports success while the session still has no
    // snapshot, and this gap is what the test is about.
    ASSERT_TRUE(waitUntil([this] { return access().flow.kind() == AuthFlow::Kind::loaded; }));
    // Nothing is expected to change here, so there is no condition to wait for. Several rounds of
    // events give a wrong sign-out the chance to happen before the checks.
    for (int i = 0; i < 10; ++i) {
        drainEvents();
    }
    EXPECT_EQ(access().status, AuthStatus::authenticated);
    EXPECT_EQ(snapshot(), nullptr);

    // Releasing the profile lets the session finish and take up the queued sign-in, which then
    // produces the snapshot and the move to landing.
    backend->releaseHeld();
    waitForRoute(QStringLiteral("/landing"));
    waitForQuiet();
    EXPECT_EQ(access().status, AuthStatus::authenticated);
    EXPECT_EQ(snapshot()->user.name, QStringLiteral("Sami Staff"));
    EXPECT_TRUE(keyring("session.token").has_value());
}

TEST_F(SignInTest, TheRouterGuardsTheTillAndDeliveryPagesAndKnowsItsPaths)
{
    signIn(QStringLiteral("staff@demo.test"));
    waitForRoute(QStringLiteral("/landing"));
    // Returns where the navigation ended after any redirect, not the path asked for. That makes a
    // refused page show up as "/landing".
    const auto go = [this](const char* path) {
        waitFor(router->go(QString::fromLatin1(path)));
        drainEvents();
        return router->location();
    };
    // No open till: the point of sale and every page below it go to landing.
    EXPECT_EQ(go("/landing/pos-landing/customers-page"), QStringLiteral("/landing"));
    // The row goes straight into the local database, and the same path that was refused a moment
    // ago now passes. The till's check therefore has to look at the table anew on each navigation.
    waitFor(database->insert(PosSessionsCompanion::insert(clock.now(), QStringLiteral("open"))));
    EXPECT_EQ(go("/landing/pos-landing/customers-page"), QStringLiteral("/landing/pos-landing/customers-page"));
    ASSERT_EQ(router->stack().size(), 3U); // landing, the till, its customers page
    EXPECT_EQ(router->stack()[1].route, TillRoutes::posLanding);

    // The staff account may not deliver orders.
    EXPECT_EQ(go("/landing/orders-delivery/wallet"), QStringLiteral("/landing"));
    // Changing the account on the back-end does not reach the running session by itself. The
    // refresh fetches the profile again, and the wait on the snapshot keeps the next navigation
    // from being judged by the old permissions.
    backend->accounts().setProfile(QStringLiteral("staff@demo.test"), QStringLiteral("demo"), {QStringLiteral("deliver orders")});
    session->add(AppSessionEvents::RefreshPermissions{});
    ASSERT_TRUE(waitUntil([this] { return snapshot()->canAccessOrderDelivery(); }));
    EXPECT_EQ(go("/landing/orders-delivery/wallet"), QStringLiteral("/landing/orders-delivery/wallet"));

    // A page without a route, and the lan-trust screen, whose path no module declares.
    EXPECT_EQ(go("/landing/nothing"), QStringLiteral("/landing/nothing"));
    // An unknown path keeps its location and raises isNotFound() rather than redirecting, so the
    // location alone would not tell it from a real page.
    EXPECT_TRUE(router->isNotFound());
    EXPECT_EQ(go("/landing/lan-trust"), QStringLiteral("/landing/lan-trust"));
    EXPECT_TRUE(router->isNotFound());

    EXPECT_EQ(go("/landing"), QStringLiteral("/landing"));
    // A push lays the page over landing instead of replacing it, which is why pop() comes back to
    // landing without a new navigation.
    waitFor(router->push(QStringLiteral("/landing/layout-showcase")));
    EXPECT_EQ(router->location(), QStringLiteral("/landing/layout-showcase"));
    router->pop();
    EXPECT_EQ(router->location(), QStringLiteral("/landing"));
    // Onboarding pages send a ready device back to landing.
    EXPECT_EQ(go("/login"), QStringLiteral("/landing"));
}

TEST_F(SignInTest, FiveRedirectsInARowLandAndASixthIsTheRedirectError)
{
    signIn(QStringLiteral("staff@demo.test"));
    waitForRoute(QStringLiteral("/landing"));
    // Each hop of the layout showcase (a page with no guard) sends on to the next until `last`; a
    // cycle between two pages never stops by itself.
    int last = 0;
    // Takes the fixture's usual seams and swaps in a redirect rule of this test's own. The rule
    // captures last by reference, so each row can change the limit without building another
    // router.
    AppRouter::Seams seams = routerSeams();
    seams.redirect = [&](const QString& location) -> std::optional<QString> {
        const QUrl url(location);
        // Every other path gets no answer, so landing stays reachable and the router can settle
        // there before the rows run.
        if (url.path() != QStringLiteral("/landing/layout-showcase")) {
            return std::nullopt;
        }
        // "cycle" and "other" send to each other (two locations of one page:
        // any other page may have a guard of its own that answers first).
        const QString hop = QUrlQuery(url).queryItemValue(QStringLiteral("hop"));
        if (hop == QStringLiteral("cycle")) {
            return QStringLiteral("/landing/layout-showcase?hop=other");
        }
        if (hop == QStringLiteral("other")) {
            return QStringLiteral("/landing/layout-showcase?hop=cycle");
        }
        // A location without a hop reads as 0, since toInt() gives 0 for text that is no number.
        // The named hops must be handled above for that reason, or they would count as 0 too.
        const int at = hop.toInt();
        if (at >= last) {
            return std::nullopt;
        }
        return QStringLiteral("/landing/layout-showcase?hop=%1").arg(at + 1);
    };
    // A second router beside the fixture's, on the same session and sign-in holder. It has to
    // reach landing by itself first, so that its own start-up navigation is not mixed up with the
    // rows.
    AppRouter guarded(featureRouteTable(), session, auth, seams);
    ASSERT_TRUE(waitUntil([&] { return guarded.location() == QStringLiteral("/landing"); }));
    waitForQuiet();

    struct Row {
        int last;
        const char* start;
        bool error;
        const char* location;
    };
    // With last at 5, hop 0 goes on to 1, 2, 3, 4 and 5: five redirects, and the page opens. With
    // last at 6 the fifth redirect also reaches hop 5, but that asks for a sixth, so the error
    // stands with hop=5 as the location. Starting from "other", the five are cycle, other, cycle,
    // other, cycle, which is where the third row ends.
    const Row rows[] = {
        {5, "/landing/layout-showcase?hop=0", false, "/landing/layout-showcase?hop=5"},
        {6, "/landing/layout-showcase?hop=0", true, "/landing/layout-showcase?hop=5"},
        {0, "/landing/layout-showcase?hop=other", true, "/landing/layout-showcase?hop=cycle"},
        {1, "/landing/layout-showcase?hop=0", false, "/landing/layout-showcase?hop=1"}, // the error clears on the next navigation
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start + std::string(" up to ") + std::to_string(row.last));
        last = row.last;
        // Read before any later event: a refresh the session asks for runs
        // the rules again from where this navigation ended.
        StartedTask<void> going(guarded.go(QString::fromLatin1(row.start)));
        // Everything below must be read at once, so the navigation has to be complete without a
        // single turn of the event loop.
        ASSERT_TRUE(going.done()); // no rule here waits
        EXPECT_EQ(guarded.isRedirectError(), row.error);
        EXPECT_EQ(guarded.location(), QString::fromLatin1(row.location));
        // An error leaves no pages at all, while the location still names where the chain broke
        // off. Any successful navigation has at least one page.
        EXPECT_EQ(guarded.stack().empty(), row.error);
        drainEvents();
    }
}

TEST_F(SignInTest, AStateChangeWhileAGuardWaitsDoesNotDropTheNavigation)
{
    signIn(QStringLiteral("staff@demo.test"));
    waitForRoute(QStringLiteral("/landing"));
    // Declared before the router and its seams, because the check captures it by reference and the
    // waiting coroutine uses it until the navigation ends.
    BoolNotifier gate;
    AppRouter::Seams seams;
    // Replaces the till's open-session check with one this test can hold back. Since it tests the
    // value first, a second look started after the gate has opened returns at once instead of
    // waiting for a change that will not come.
    seams.checks.supply(TillRouteChecks::openSession, [&gate]() -> QCoro::Task<bool> {
        // Waits while the gate is shut; a look after it opened passes.
        if (!gate.value()) {
            co_await nextEmission(&gate, &BoolNotifier::changed);
        }
        co_return true;
    });
    AppRouter guarded(featureRouteTable(), session, auth, seams);
    ASSERT_TRUE(waitUntil([&] { return guarded.location() == QStringLiteral("/landing"); }));

    // Started but not awaited: waiting for it here would block, as the gate is still shut.
    // Draining brings it to the point where it sits in the check.
    StartedTask<void> going(guarded.go(resolvePath(TillRoutes::posLanding)));
    drainEvents();
    const AppSessionSnapshotPtr before = snapshot();
    session->add(AppSessionEvents::SnapshotChanged{}); // every state makes the router look again
    // Compares pointers, not contents: a new snapshot object proves that the session has emitted,
    // even if the values in it are equal.
    ASSERT_TRUE(waitUntil([&] { return snapshot() != before; }));
    waitForQuiet();
    // Still unfinished is the right answer here. Had the state change cancelled the navigation or
    // let it through, the task would already be done.
    EXPECT_FALSE(going.done());
    gate.set(true);
    ASSERT_TRUE(waitUntil([&] { return going.done(); }));
    drainEvents();
    EXPECT_EQ(guarded.location(), resolvePath(TillRoutes::posLanding));
}

TEST_F(SignInTest, AModulesOwnCheckGuardsItsRouteAndEveryRouteBelowIt)
{
    signIn(QStringLiteral("staff@demo.test"));
    waitForRoute(QStringLiteral("/landing"));
    // A module of this test's own beside the program's: a counter whose
    // drawer must be open, a page below it, one without the check and one
    // naming a check nobody answers.
    std::vector<FeatureModule> modules = featureModules();
    // The route names its check by a plain string, which has to match the name given to supply().
    // counterTill declares no check and inherits the one above it because its path lies below
    // /landing/counter. /landing/counter-free shares only the beginning of the name, not a path
    // segment, so it is not covered.
    modules.push_back({"counter", nullptr, []() -> std::vector<RouteDeclaration> {
                           return {{.route = {"counter", "/landing/counter"}, .guard = {.needs = "counter.drawer-open"}},
                                   {.route = {"counterTill", "/landing/counter/till"}},
                                   {.route = {"counterFree", "/landing/counter-free"}},
                                   {.route = {"counterLost", "/landing/counter-lost"}, .guard = {.needs = "counter.lost"}}};
                       }});
    bool drawerOpen = false;
    int asked = 0;
    AppRouter::Seams seams;
    // Counts the questions as well as answering them, so a page that is refused or opened without
    // the check being asked can be told apart from one where it was.
    seams.checks.supply("counter.drawer-open", [&drawerOpen, &asked]() -> QCoro::Task<bool> {
        ++asked;
        co_return drawerOpen;
    });
    AppRouter guarded(routeTableOf(modules), session, auth, seams);
    ASSERT_TRUE(waitUntil([&] { return guarded.location() == QStringLiteral("/landing"); }));
    waitForQuiet();

    struct Row {
        bool drawerOpen;
        const char* go;
        const char* location;
        bool asked;
        bool wiringFault; // an error names the check nobody answers
    };
    // In each row the page is either reached or turned back to landing. The second and sixth rows
    // are the same path with the drawer shut and open; the query string ?x=1 must not keep the
    // check above from being found, and must survive when the page opens.
    const Row rows[] = {
        {false, "/landing/counter", "/landing", true, false},
        {false, "/landing/counter/till?x=1", "/landing", true, false}, // the check above holds for the page below
        {false, "/landing/counter-free", "/landing/counter-free", false, false},
        {false, "/landing/counter-lost", "/landing", false, true}, // a check nobody answers refuses
        {true, "/landing/counter-lost", "/landing", false, true},
        {true, "/landing/counter/till?x=1", "/landing/counter/till?x=1", true, false},
        {true, "/landing/counter", "/landing/counter", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.go) + (row.drawerOpen ? " with the drawer open" : " with the drawer shut"));
        drawerOpen = row.drawerOpen;
        // Counted afresh for each row. The comparison below is with more than zero, not with one,
        // because a single navigation may put the question more than once.
        asked = 0;
        // A capture per row keeps the error about counter.lost from one row out of the next one's
        // answer.
        LogCapture log;
        waitFor(guarded.go(QString::fromLatin1(row.go)));
        drainEvents();
        EXPECT_EQ(guarded.location(), QString::fromLatin1(row.location));
        EXPECT_EQ(asked > 0, row.asked);
        const bool faultLogged = std::ranges::any_of(log.records(), [](const LogMessage& record) {
            return record.level == LoggerLevel::error && record.message.contains(QStringLiteral("counter.lost"));
        });
        EXPECT_EQ(faultLogged, row.wiringFault);
        // Back to landing, so that a row expecting to be turned away starts from a known page and
        // cannot pass on the location the row before left.
        waitFor(guarded.go(QStringLiteral("/landing")));
        drainEvents();
    }
}

TEST_F(SignInTest, ABoundPersonalDeviceTakesOnlyUsersOfItsTenant)
{
    signIn(QStringLiteral("manager@demo.test"));
    // The third argument decides the kind of binding: false gives a personal device bound to a
    // location, as asserted below, while true is used elsewhere in these tests for a store
    // terminal.
    bindAt(QStringLiteral("demo"), 11, false, false);
    ASSERT_EQ(snapshot()->deviceMode, DeviceMode::locationPersonal);
    // Read before the sign-out, so the check after it proves the very same token was kept and not
    // merely that some token exists.
    const QString locationToken = *keyring("session.location_token");
    signOut();
    EXPECT_EQ(keyring("session.location_token"), locationToken); // a bound device keeps it
    EXPECT_FALSE(keyring("session.token").has_value());

    // Nobody is signed in, so there is no snapshot: the stored binding is
    // what the sign-in is checked against.
    ASSERT_EQ(snapshot(), nullptr);
    signIn(QStringLiteral("north@demo.test"));
    ASSERT_EQ(access().flow.kind(), AuthFlow::Kind::failure);
    const Failure failure = *access().flow.failure();
    // The message names the tenant the device is bound to, while the error details carry a general
    // wording. There is no status code, which tells this refusal from an HTTP error such as 401.
    EXPECT_EQ(failure.exception().message().en, QStringLiteral("Don't have Demo Store tenant"));
    EXPECT_EQ(failure.exception().message().ar, QStringLiteral("لايوجد لديك هذه الشركة"));
    EXPECT_EQ(failure.exception().statusCode(), std::nullopt);
    EXPECT_EQ(failure.errorDetails(), Json::parse(R"({"en":"Don't have this tenant","ar":"لايوجد لديك هذه الشركة"})"));
    EXPECT_EQ(access().status, AuthStatus::guest);
    EXPECT_FALSE(keyring("session.token").has_value());
    // A refused attempt must leave no trace of its token, neither in the keyring nor in the HTTP
    // client, where it would go out with later requests.
    EXPECT_FALSE(HttpClientManager::instance().userToken().has_value());

    signIn(QStringLiteral("employee@demo.test"));
    EXPECT_EQ(access().status, AuthStatus::authenticated);
    EXPECT_EQ(snapshot()->user.name, QStringLiteral("Layla Employee"));
    EXPECT_EQ(snapshot()->tenants.size(), 1U); // the bound tenant is kept, not the answer's
    EXPECT_EQ(snapshot()->activeTenantId(), QStringLiteral("demo"));
    EXPECT_EQ(snapshot()->deviceMode, DeviceMode::locationPersonal);
    EXPECT_TRUE(keyring("session.token").has_value());
}

TEST_F(SignInTest, SignOutEndsAsGuestAndKeepsTheLocationTokenOnlyOnBoundDevices)
{
    struct Case {
        const char* what;
        bool bind;
        bool callFails;
    };
    // The two unclaimed cases differ only in whether the sign-out call gets through. Both must end
    // as guest, so the local clean-up cannot depend on the back-end's answer.
    for (const Case& c : {Case{"unclaimed", false, false}, Case{"unclaimed, call fails", false, true},
                          Case{"store", true, true}}) {
        SCOPED_TRACE(c.what);
        signIn(QStringLiteral("manager@demo.test"));
        // Kept because the sign-out removes it from the client, and the back-end is asked about
        // this token at the end.
        const QString userToken = *HttpClientManager::instance().userToken();
        if (c.bind) {
            bindAt(QStringLiteral("demo"), 11, true, false);
        } else {
            // An unbound device has no location token of its own, so one is planted. Without it,
            // the check that the token is gone would pass even if the sign-out removed nothing.
            waitFor(tokens->setLocationToken(QStringLiteral("stray-location-token")));
        }
        if (c.callFails) {
            devbackend::Fault drop;
            drop.kind = devbackend::Fault::Kind::drop;
            drop.path = Env::sign_out();
            drop.times = -1; // a retried request is dropped too
            backend->addFault(drop);
        }
        signOut();
        backend->clearFaults();
        EXPECT_EQ(access().flow.kind(), AuthFlow::Kind::idle);
        EXPECT_FALSE(keyring("session.token").has_value());
        EXPECT_FALSE(HttpClientManager::instance().userToken().has_value());
        EXPECT_FALSE(prefs->isLoggedIn().read().value_or(false));
        // Equal to c.bind in both places: the planted token is gone from keyring and client, the
        // store terminal's is still in both.
        EXPECT_EQ(keyring("session.location_token").has_value(), c.bind);
        EXPECT_EQ(HttpClientManager::instance().locationToken().has_value(), c.bind);
        // The back-end forgot the token unless the call never reached it.
        EXPECT_EQ(backend->store().tokenValid(userToken), c.callFails);
        waitForRoute(QStringLiteral("/login"));
        // The store case leaves a binding behind that a plain sign-out keeps, so the device is
        // cleared before another case could meet it.
        forgetDevice();
    }
}

TEST_F(SignInTest, AnAnswerThatDoesNotDecodeEndsTheAttemptAsAFailure)
{
    // The answer has status 200 and says success, so nothing but the reading of its body can make
    // the attempt fail. The checks below make sure that no part of it was stored on the way: no
    // token, no cached password, no login flag and no user row.
    fault(devbackend::Fault::Kind::status, Env::SSOLogin(), 200,
          R"({"status":"success","message":{"en":"ok","ar":"ok"},"user":{"id":1,"name":"X"},"tenants":[]})");
    signIn(QStringLiteral("manager@demo.test"));
    EXPECT_EQ(access().status, AuthStatus::guest);
    ASSERT_EQ(access().flow.kind(), AuthFlow::Kind::failure);
    EXPECT_FALSE(access().hasCachedCredentials);
    EXPECT_FALSE(keyring("session.token").has_value());
    EXPECT_FALSE(cached().has_value());
    EXPECT_EQ(prefs->isLoggedIn().read().value_or(false), false);
    EXPECT_EQ(snapshot(), nullptr);
    EXPECT_FALSE(waitFor(database->userDao().get()).has_value());
}

TEST_F(SignInTest, ASignInWhoseTokenCannotBeStoredFails)
{
    // A keyring that stops answering (locked) once the session is up: the
    // platform edge, so a stand-in store here.
    auto locked = std::make_shared<InMemorySecureStorage>();
    stop();
    secure = std::make_shared<CacheManager>(locked);
    openStores();
    start();
    auth->add(AuthEvents::Started{});
    waitForSession();
    // Set only now, since the start itself uses the storage. From here the sign-in succeeds at the
    // back-end, and the step that fails is keeping its token.
    locked->failing = true;
    signIn(QStringLiteral("manager@demo.test"));
    EXPECT_EQ(access().status, AuthStatus::guest);
    ASSERT_EQ(access().flow.kind(), AuthFlow::Kind::failure);
    // The user is told why, in both languages, and it is no fault of ours.
    const Failure& failure = *access().flow.failure();
    EXPECT_FALSE(failure.isInternal());
    EXPECT_TRUE(failure.messageFor(QStringLiteral("en")).startsWith(
        QStringLiteral("This device's secure storage (the keyring) can't be reached")))
        << failure.messageFor(QStringLiteral("en")).toStdString();
    EXPECT_TRUE(failure.messageFor(QStringLiteral("ar")).startsWith(
        QStringLiteral("تعذّر الوصول إلى التخزين الآمن لهذا الجهاز")))
        << failure.messageFor(QStringLiteral("ar")).toStdString();
    EXPECT_FALSE(failure.messageFor(QStringLiteral("en")).contains(QStringLiteral("locked")));
    // The token was received but could not be kept, so it must not stay in the client either.
    // Otherwise requests would go out signed in while the program shows a guest.
    EXPECT_FALSE(HttpClientManager::instance().userToken().has_value());
    EXPECT_EQ(snapshot(), nullptr);
    EXPECT_FALSE(prefs->isLoggedIn().read().value_or(false));
    // The storage answers again before tear-down begins.
    locked->failing = false;
}

TEST_F(SignInTest, CredentialsAreCachedInTheKeyringForABiometricSignIn)
{
    signIn(QStringLiteral("+966500000002"), IdentifierType::phone);
    ASSERT_TRUE(cached().has_value());
    // Compares the whole stored text, including the order of its fields, so any change to the
    // format shows up here. Entries already on devices are in this form.
    EXPECT_EQ(keyring("zarvo.auth.cache.v1"),
              QStringLiteral(R"({"identifier":"+966500000002","type":"phone","password":"demo-pass"})"));
    EXPECT_TRUE(access().hasCachedCredentials);
    EXPECT_FALSE(filesOnDisk().contains("demo-pass"));
    signOut();
    EXPECT_TRUE(cached().has_value()); // kept across sign-out

    // The event carries no credentials; the identifier, its type and the password all come from
    // the keyring entry that survived the sign-out.
    auth->add(AuthEvents::BiometricLogin{});
    ASSERT_TRUE(waitUntil([this] { return access().status == AuthStatus::authenticated; }));
    settle();
    EXPECT_EQ(snapshot()->user.name, QStringLiteral("Mona Manager"));
    signOut();

    // A typed password refused with 401 leaves the cache; a cached one refused clears it.
    signIn(QStringLiteral("manager@demo.test"), IdentifierType::email, QStringLiteral("wrong-password"));
    EXPECT_EQ(access().flow.failure()->exception().statusCode(), 401);
    EXPECT_TRUE(cached().has_value());
    // Written through a repository of the test's own, because a sign-in would not store a wrong
    // password. The next biometric attempt is then refused by the back-end with 401.
    waitFor(AuthCacheRepositoryImpl(secure).store(
        CachedCredentials{QStringLiteral("manager@demo.test"), IdentifierType::email, QStringLiteral("stale")}));
    auth->add(AuthEvents::BiometricLogin{});
    ASSERT_TRUE(waitUntil([this] { return !access().hasCachedCredentials; }));
    EXPECT_EQ(access().flow.failure()->exception().statusCode(), 401);
    EXPECT_FALSE(keyring("zarvo.auth.cache.v1").has_value());
    // With the cache empty a further biometric attempt has nothing to send, and it must end as
    // guest.
    auth->add(AuthEvents::BiometricLogin{});
    settle();
    EXPECT_EQ(access().status, AuthStatus::guest);
}

TEST_F(SignInTest, CachedCredentialsOfTheWrongShapeReadAsNone)
{
    AuthCacheRepositoryImpl cache(secure);
    EXPECT_FALSE(waitFor(cache.has()));
    EXPECT_EQ(waitFor(cache.load()).value(), std::nullopt);
    // Four entries that are valid JSON but no credentials: a list, an identifier that is a number,
    // a type with a capital letter, and an entry without a password. Each loads as a success
    // holding nothing.
    for (const char* stored : {R"([1,2])", R"({"identifier":5,"type":"email","password":"p"})",
                               R"({"identifier":"a","type":"Email","password":"p"})",
                               R"({"identifier":"a","type":"email"})"}) {
        waitFor(secure->setString(QStringLiteral("zarvo.auth.cache.v1"), QString::fromLatin1(stored)));
        const auto loaded = waitFor(cache.load());
        ASSERT_TRUE(loaded.isSuccess()) << stored;
        EXPECT_EQ(loaded.value(), std::nullopt) << stored;
        // has() answers for the presence of the entry and not for its shape, so it can say true
        // where load() finds nothing usable. A caller must not take it as a promise that a load
        // will give credentials.
        EXPECT_TRUE(waitFor(cache.has())) << stored;
    }
    // Text that is not JSON is a failure and not an empty success, unlike the four above. clear()
    // must still work on such an entry, or the device could not get rid of it.
    waitFor(secure->setString(QStringLiteral("zarvo.auth.cache.v1"), QStringLiteral("not json")));
    const auto broken = waitFor(cache.load());
    ASSERT_TRUE(broken.isFailure());
    EXPECT_EQ(broken.failure().exception().message().en, QStringLiteral("Secure storage unavailable"));
    EXPECT_EQ(broken.failure().exception().message().ar, QStringLiteral("تعذر الوصول إلى التخزين الآمن"));
    EXPECT_TRUE(broken.failure().exception().error()->contains("cause"));
    EXPECT_TRUE(waitFor(cache.clear()).isSuccess());
    EXPECT_FALSE(waitFor(cache.has()));
}

TEST_F(SignInTest, AStoreTerminalNeverCachesOrOffersThePassword)
{
    signIn(QStringLiteral("manager@demo.test"));
    bindAt(QStringLiteral("demo"), 11, true, false);
    signOut();
    // The manager signed in before the device became a store terminal, and a sign-out keeps the
    // cache. Removing the entry makes sure that whatever is found after the cashier's sign-in was
    // written by that sign-in.
    waitFor(secure->remove(QStringLiteral("zarvo.auth.cache.v1")));
    signIn(QStringLiteral("cashier@demo.test"));
    EXPECT_EQ(snapshot()->deviceMode, DeviceMode::store);
    EXPECT_FALSE(cached().has_value());
    EXPECT_FALSE(access().hasCachedCredentials);
    // Now an entry does exist, yet the check must still answer no: on a store terminal the mode
    // decides, not the presence of credentials.
    waitFor(AuthCacheRepositoryImpl(secure).store(
        CachedCredentials{QStringLiteral("manager@demo.test"), IdentifierType::email, QStringLiteral("demo-pass")}));
    auth->add(AuthEvents::CheckCachedCredentials{});
    settle();
    EXPECT_FALSE(access().hasCachedCredentials);
}

TEST_F(SignInTest, APasswordIsResetWithAPhoneCode)
{
    const QString phone = QStringLiteral("+966500000003");
    const SendOtpRequestParams param{phone, QStringLiteral("login"), QStringLiteral("en")};
    // Waits for the end of a step, whatever its outcome. Each caller then states whether loaded or
    // failure is right.
    const auto settleReset = [this] {
        ASSERT_TRUE(waitUntil([this] { return !reset().flow.isLoading(); }));
    };
    // Both events come before a code was requested. They have to be dropped without a call or an
    // error, so the flow stays idle.
    auth->add(AuthEvents::VerifyOtp{QStringLiteral("000000")});
    auth->add(AuthEvents::SetPassword{QStringLiteral("whatever-1")});
    drainEvents();
    EXPECT_EQ(reset().flow.kind(), AuthFlow::Kind::idle); // nothing to verify yet

    // The first request opens the flow. Its expiry time is kept, to be compared with the one that
    // comes with the refusal of the second request.
    auth->add(AuthEvents::RequestIdentityReset{param});
    settleReset();
    ASSERT_EQ(reset().flow.kind(), AuthFlow::Kind::loaded);
    EXPECT_FALSE(reset().isOtpExp);
    ASSERT_TRUE(reset().otpExpTime.has_value());
    const QString expiry = *reset().otpExpTime;

    // A code is still pending: 401 with its expiry, and the flow may go on.
    auth->add(AuthEvents::RequestIdentityReset{param});
    settleReset();
    ASSERT_EQ(reset().flow.kind(), AuthFlow::Kind::failure);
    EXPECT_EQ(reset().flow.failure()->exception().statusCode(), 401);
    // A failure normally ends a flow, but this one keeps its parameters and the same expiry, so
    // the person can type the code that was sent the first time.
    EXPECT_EQ(reset().param, param);
    EXPECT_FALSE(reset().isOtpExp);
    EXPECT_EQ(reset().otpExpTime, expiry);

    // A wrong code leaves verifiedOtp empty, and the right one can still be tried afterwards.
    auth->add(AuthEvents::VerifyOtp{QStringLiteral("000000")});
    settleReset();
    EXPECT_EQ(reset().flow.kind(), AuthFlow::Kind::failure);
    EXPECT_FALSE(reset().verifiedOtp.has_value());
    // Read directly from the back-end's accounts, where it is kept for the phone number it was
    // sent to.
    const QString code = *backend->accounts().pendingCode(phone);
    auth->add(AuthEvents::VerifyOtp{code});
    settleReset();
    ASSERT_EQ(reset().flow.kind(), AuthFlow::Kind::loaded);
    EXPECT_EQ(reset().verifiedOtp, code);
    // The verified code goes with the new password, not one typed later.
    auth->add(AuthEvents::SetPassword{QStringLiteral("New-password-1")});
    settleReset();
    ASSERT_EQ(reset().flow.kind(), AuthFlow::Kind::loaded);

    // Both halves are needed: the new password is accepted, and the old one is refused once the
    // new one is set.
    signIn(phone, IdentifierType::phone, QStringLiteral("New-password-1"));
    EXPECT_EQ(access().status, AuthStatus::authenticated);
    signOut();
    signIn(phone, IdentifierType::phone, QString::fromLatin1(kDemoPassword));
    EXPECT_EQ(access().status, AuthStatus::guest);
}

TEST_F(SignInTest, ResetCodesRunOutAndStopAfterFiveWrongTries)
{
    const QString phone = QStringLiteral("+966500000004");
    const SendOtpRequestParams param{phone, QStringLiteral("login"), QStringLiteral("ar")};
    const auto request = [&] {
        auth->add(AuthEvents::RequestIdentityReset{param});
        ASSERT_TRUE(waitUntil([this] { return !reset().flow.isLoading(); }));
    };
    // Gives the status code of the refusal, or 200 when the step did not fail, so that one number
    // can be compared. A failure without a status code comes back as no value.
    const auto verify = [&](const QString& code) {
        auth->add(AuthEvents::VerifyOtp{code});
        EXPECT_TRUE(waitUntil([this] { return !reset().flow.isLoading(); }));
        return reset().flow.failure() ? reset().flow.failure()->exception().statusCode() : std::optional<int>(200);
    };
    request();
    // One second past the lifetime is the earliest whole second at which the code must be refused.
    // The test clock is moved, so nothing really waits.
    clock.advance(std::chrono::seconds(devbackend::SessionAccounts::kCodeLifetimeSeconds + 1));
    EXPECT_EQ(verify(*backend->accounts().pendingCode(phone)), 422);
    // 422 stands for a wrong code as well as for an expired one; the is_expired field in the
    // details is what tells them apart.
    EXPECT_EQ(reset().flow.failure()->errorDetails()->value("is_expired", false), true);

    request(); // the expired code gives way to a new one
    ASSERT_EQ(reset().flow.kind(), AuthFlow::Kind::loaded);
    const QString code = *backend->accounts().pendingCode(phone);
    // Runs one time fewer than the attempts allowed. With five, tries 1 to 4 are answered 422 and
    // the fifth, below the loop, gets 429.
    for (int attempt = 1; attempt < devbackend::SessionAccounts::kCodeAttempts; ++attempt) {
        EXPECT_EQ(verify(QStringLiteral("111111")), 422) << attempt;
    }
    EXPECT_EQ(verify(QStringLiteral("111111")), 429);
    // Even the right code is refused now. It had been read beforehand, because the back-end no
    // longer has it to give.
    EXPECT_EQ(verify(code), 422); // the code is gone
}

TEST_F(SignInTest, ANewPasswordTheRulesRefuseIsAnsweredInBothLanguagesAndTheCodeStaysUsable)
{
    // Each password breaks a single rule, so the message shows which rule answered. Sh0rt! has six
    // characters. In the second the one capital is an accented letter, which does not count as
    // upper case. The last has an apostrophe, which is not among the accepted special characters.
    struct Case {
        const char* password;
        const char* english;
        const char* arabic;
    };
    const Case cases[] = {
        {"Sh0rt!", "The password must have at least 8 characters", "يجب ألا تقل كلمة المرور عن 8 أحرف"},
        {"\u00c9cole-ab1", "The password must have upper-case and lower-case letters", "يجب أن تحتوي كلمة المرور على حروف كبيرة وصغيرة"},
        {"NoDigits-here", "The password must include a number (0-9)", "يجب أن تتضمن كلمة المرور رقمًا (0-9)"},
        {"Apostrophe'9", "The password must include a special character such as @, #, $ or %",
         "يجب أن تحتوي كلمة المرور على رمز مثل @ أو # أو $ أو %"},
    };
    const QString phone = QStringLiteral("+966500000006");
    auth->add(AuthEvents::RequestIdentityReset{SendOtpRequestParams{phone, QStringLiteral("login"), QStringLiteral("en")}});
    ASSERT_TRUE(waitUntil([this] { return reset().flow.kind() == AuthFlow::Kind::loaded; }));
    auth->add(AuthEvents::VerifyOtp{*backend->accounts().pendingCode(phone)});
    // The code is verified once, before the loop. The four refusals and the accepted password
    // after them all rest on this one verification.
    ASSERT_TRUE(waitUntil([this] { return reset().verifiedOtp.has_value() && !reset().flow.isLoading(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        auth->add(AuthEvents::SetPassword{QString::fromUtf8(c.password)});
        ASSERT_TRUE(waitUntil([this] { return reset().flow.kind() == AuthFlow::Kind::failure; }));
        const Failure& refused = *reset().flow.failure();
        EXPECT_EQ(refused.exception().statusCode(), 422);
        EXPECT_EQ(refused.messageFor(QStringLiteral("en")), QString::fromUtf8(c.english));
        EXPECT_EQ(refused.messageFor(QStringLiteral("ar")), QString::fromUtf8(c.arabic));
    }
    // Eight UTF-16 units with each kind of character pass.
    auth->add(AuthEvents::SetPassword{QStringLiteral("Ab1@cdef")});
    ASSERT_TRUE(waitUntil([this] { return !reset().flow.isLoading() && reset().flow.kind() != AuthFlow::Kind::idle; }));
    EXPECT_EQ(reset().flow.kind(), AuthFlow::Kind::loaded) << reset().toString().toStdString();
    // Signing in with it shows that the password was really changed, not merely accepted.
    signIn(phone, IdentifierType::phone, QStringLiteral("Ab1@cdef"));
    EXPECT_EQ(access().status, AuthStatus::authenticated);
}

TEST_F(SignInTest, TheBackEndsCommandsGiveTheWaitingCodeOnlyOnItsControlSocket)
{
    const QString phone = QStringLiteral("+966500000003");
    // Before a reset is requested there is no code to give, and the command says so instead of
    // returning an empty text.
    EXPECT_FALSE(devbackend::runDevCommand(*backend, QStringLiteral("reset-code ") + phone).ok);
    auth->add(AuthEvents::RequestIdentityReset{SendOtpRequestParams{phone, QStringLiteral("login"), QStringLiteral("en")}});
    ASSERT_TRUE(waitUntil([this] { return reset().flow.kind() == AuthFlow::Kind::loaded; }));
    const devbackend::DevCommandReply reply = devbackend::runDevCommand(*backend, QStringLiteral("reset-code ") + phone);
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.text, *backend->accounts().pendingCode(phone));
    EXPECT_FALSE(devbackend::runDevCommand(*backend, QStringLiteral("enter-otp demo")).ok) << "no unit waits for an OTP";
    EXPECT_FALSE(devbackend::runDevCommand(*backend, QStringLiteral("drop-tables")).ok);

    // The same through the socket a second process would use.
    TempDir place;
    const QString socket = place.filePath(QStringLiteral("control.sock"));
    // The socket file lies in a temporary directory that is declared first and therefore outlives
    // the control. The control serves the same back-end object, so both ways must give the same
    // code.
    devbackend::DevControl control(*backend, socket);
    control.listen();
    QLocalSocket client;
    client.connectToServer(socket);
    ASSERT_TRUE(waitUntil([&client] { return client.state() == QLocalSocket::ConnectedState; }));
    // A command is one line ended by a line feed, and the answer is one line as well. Waiting for
    // canReadLine() avoids reading half an answer.
    client.write("reset-code " + phone.toUtf8() + "\n");
    ASSERT_TRUE(waitUntil([&client] { return client.canReadLine(); }));
    EXPECT_EQ(QString::fromUtf8(client.readLine()).trimmed(), QStringLiteral("ok ") + reply.text);
}

TEST_F(SignInTest, ARevokedTokenInMidSessionSignsOutOnce)
{
    mountGuard();
    signIn(QStringLiteral("staff@demo.test"));
    waitForRoute(QStringLiteral("/landing"));
    waitForQuiet();
    ResetRecorder listener;
    const Subscription listenerResets = session->registerResettable(&listener);
    // Clears what was recorded up to here, so the list compared at the end holds only what the
    // revocation set off.
    listener.calls.clear();

    backend->accounts().revokeUserTokens(QStringLiteral("staff@demo.test"));
    // Two refusals 1.5 seconds apart stand for several requests failing together. The second falls
    // inside the guard's two seconds, so there must be one flash and one reset, not two.
    refusedRequest();
    clock.advance(1500ms);
    refusedRequest();
    waitForRoute(QStringLiteral("/login"));
    settle();
    EXPECT_EQ(access().status, AuthStatus::guest);
    EXPECT_EQ(flashes, QStringList{AuthSessionGuard::sessionExpiredText().en});
    EXPECT_EQ(listener.calls, std::vector<bool>{false});
    EXPECT_FALSE(keyring("session.token").has_value());
}

TEST_F(SignInTest, TheGuardHandlesOneRefusalPerTwoSeconds)
{
    mountGuard();
    signIn(QStringLiteral("staff@demo.test"));
    waitForRoute(QStringLiteral("/landing"));
    // An administrator's token the back-end does not know: each handled
    // refusal ends the elevation and says so, and nobody is signed out.
    for (const auto& [wait, flashed] : std::vector<std::pair<std::chrono::milliseconds, int>>{
             {0ms, 1}, {1500ms, 1}, {1000ms, 2}}) {
        // The window runs from the last refusal that was handled. The first comes at 0 s and
        // flashes; the second at 1.5 s is ignored; the third at 2.5 s flashes again, although it
        // follows the second by only one second. An ignored refusal does not extend the window.
        clock.advance(wait);
        refusedRequest(QStringLiteral("unknown-admin-token"));
        settle();
        EXPECT_EQ(flashes.size(), flashed) << wait.count();
    }
    EXPECT_EQ(flashes.back(), AuthSessionGuard::adminExpiredText().en);
    EXPECT_EQ(access().status, AuthStatus::authenticated);
}

TEST_F(SignInTest, TheGuardActsByDeviceModeAndRefusedToken)
{
    // A device mode and the token that was refused, with the outcome: whether the user is signed
    // out, the mode afterwards, and the exact flash and report.
    struct Case {
        const char* mode; // the stored mode name, nullptr for none chosen
        TokenSource token;
        bool signedOut;
        DeviceMode modeAfter;
        QString flash; // empty: none
        QString report;
    };
    const QString expired = AuthSessionGuard::sessionExpiredText().en;
    const QString deactivated = AuthSessionGuard::deviceDeactivatedText().en;
    const QString unexpected = QStringLiteral("warning:Unexpected 401 mode/token combination");
    // A refused location token ends the binding. A personal device falls back to personal mode and
    // its user stays signed in, whereas a store terminal becomes unclaimed and the user is signed
    // out. A refused administrator's token ends neither. Where no such token is expected for the
    // mode, the user is signed out and a warning is reported; with no mode chosen, a report is all
    // that happens.
    const std::vector<Case> cases{
        {"personal", TokenSource::user, true, DeviceMode::personal, expired, {}},
        {"personal", TokenSource::location, true, DeviceMode::personal, expired, {}},
        {"locationPersonal", TokenSource::user, true, DeviceMode::locationPersonal, expired, {}},
        {"locationPersonal", TokenSource::location, false, DeviceMode::personal, deactivated, {}},
        {"locationPersonal", TokenSource::none, true, DeviceMode::locationPersonal, expired, unexpected},
        {"store", TokenSource::user, true, DeviceMode::store, expired, unexpected},
        {"store", TokenSource::none, true, DeviceMode::store, expired, unexpected},
        {"store", TokenSource::location, true, DeviceMode::unClaimed, deactivated, {}},
        {"store", TokenSource::pat, false, DeviceMode::store, AuthSessionGuard::adminExpiredText().en, {}},
        {nullptr, TokenSource::user, false, DeviceMode::unClaimed, {},
         QStringLiteral("info:401 received before device mode was chosen — skipping policy")},
    };
    mountGuard();
    // Fixed to landing for all cases. The manager without a mode would be on the mode choice, a
    // page on which the guard does nothing, and the page would then decide the result instead of
    // mode and token.
    guardRoute = LandingRoutes::landing;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode ? c.mode : "unClaimed") + " / " + toString(c.token).toStdString());
        forgetDevice();
        signIn(QStringLiteral("manager@demo.test"));
        if (c.mode) {
            // The token before the mode, as a binding stores them: a read in
            // between must not find a bound mode without its token.
            waitFor(tokens->setLocationToken(QStringLiteral("a-location-token")));
            waitFor(prefs->deviceMode().set(QString::fromLatin1(c.mode)));
        }
        // The mode was written to the preferences behind the session's back. This event makes it
        // build a new snapshot, and the wait below makes sure the guard judges by the mode of this
        // case.
        session->add(AppSessionEvents::SnapshotChanged{});
        ASSERT_TRUE(waitUntil([&] { return snapshot() && nameOf(snapshot()->deviceMode) == QString::fromLatin1(c.mode ? c.mode : "unClaimed"); }, 5s))
            << "snapshot " << (snapshot() ? nameOf(snapshot()->deviceMode).toStdString() : "none") << " status "
            << nameOf(session->state().status).toStdString() << " auth " << nameOf(access().status).toStdString()
            << " flow " << int(access().flow.kind()) << " stored mode "
            << prefs->deviceMode().read().value_or("none").toStdString() << " token "
            << prefs->locationToken().read().value_or("none").toStdString();
        waitForQuiet();
        // The lists are emptied and the clock moved just before the call, so neither messages nor
        // the time window of an earlier case can affect this one.
        flashes.clear();
        reports.clear();
        clock.advance(3s); // out of the previous refusal's window
        // Handed to the guard directly, since a real request could not produce every pairing of
        // mode and token.
        guard->handle(UnauthorizedFailure{QStringLiteral("https://demo.zarvodesk.sa/api/x"), c.token});
        drainEvents();
        waitForQuiet();
        if (c.signedOut) {
            ASSERT_TRUE(waitUntil([this] { return access().status == AuthStatus::guest && !snapshot(); }));
            waitForQuiet();
        }
        EXPECT_EQ(access().status == AuthStatus::guest, c.signedOut);
        EXPECT_EQ(flashes, c.flash.isEmpty() ? QStringList{} : QStringList{c.flash});
        EXPECT_EQ(reports, c.report.isEmpty() ? QStringList{} : QStringList{c.report});
        // After a sign-out there is no snapshot, so the stored mode is read instead. A missing or
        // unknown name counts as unclaimed.
        const DeviceMode after = snapshot() ? snapshot()->deviceMode
                                            : deviceModeFromName(prefs->deviceMode().read().value_or(QString()))
                                                  .value_or(DeviceMode::unClaimed);
        EXPECT_EQ(after, c.modeAfter);
    }
}

TEST_F(SignInTest, TheGuardStandsAsideWhileSomethingElseAnswersForTheRefusal)
{
    mountGuard();
    signIn(QStringLiteral("staff@demo.test"));
    waitForRoute(QStringLiteral("/landing"));
    // On landing with no sign-in under way, a refused user token would sign this user out. The
    // clock moves three seconds first, so silence cannot be explained by the two-second window.
    const auto refusedIsIgnored = [this](const char* what) {
        clock.advance(3s);
        guard->handle(UnauthorizedFailure{QStringLiteral("https://demo.zarvodesk.sa/api/x"), TokenSource::user});
        drainEvents();
        EXPECT_TRUE(flashes.isEmpty()) << what;
        EXPECT_EQ(access().status, AuthStatus::authenticated) << what;
    };
    for (AppRoute route : {AuthenticateRoutes::modeChoice, LocationRoutes::deviceSetup, AuthenticateRoutes::resetPassword}) {
        guardRoute = route;
        refusedIsIgnored(toString(route).toUtf8().constData());
    }
    // From here the router's own page counts again, so in the next two parts it is the work in
    // progress and not the page that holds the guard back.
    guardRoute.reset();

    fault(devbackend::Fault::Kind::hold, Env::SSOLogin());
    auth->add(AuthEvents::LoginRequest{LoginParams{QStringLiteral("staff@demo.test"), IdentifierType::email,
                                                   QString::fromLatin1(kDemoPassword)}});
    // Once the back-end holds the request, the sign-in is known to be under way. The refusal must
    // arrive in this gap, before releaseHeld() lets the sign-in finish.
    ASSERT_TRUE(waitUntil([this] { return backend->heldCount() == 1; }));
    refusedIsIgnored("signing in");
    backend->releaseHeld();
    settle();

    fault(devbackend::Fault::Kind::hold, Env::SSOLogin());
    // The elevation signs in through the same path on the back-end but belongs to the admin
    // holder. A user token refused meanwhile must be left alone as well.
    admin->add(AdminSessionEvents::LoginRequested{
        LoginParams{QStringLiteral("admin@demo.test"), IdentifierType::email, QString::fromLatin1(kDemoPassword)}});
    ASSERT_TRUE(waitUntil([this] { return backend->heldCount() == 1; }));
    refusedIsIgnored("elevating");
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([this] { return admin->state().isActive(); }));
    settle();

    // The flash speaks the interface language, English for any other.
    for (const auto& [code, text] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("ar"), AuthSessionGuard::adminExpiredText().ar},
             {QStringLiteral("fr"), AuthSessionGuard::adminExpiredText().en}}) {
        language = code;
        flashes.clear();
        // Each language needs its own step past the window, or the second refusal would be ignored
        // and its flash missing. These two flashes also show that the guard was mounted and
        // working all along.
        clock.advance(3s);
        guard->handle(UnauthorizedFailure{QStringLiteral("https://demo.zarvodesk.sa/api/x"), TokenSource::pat});
        EXPECT_EQ(flashes, QStringList{text}) << code.toStdString();
    }
}

TEST_F(SignInTest, TheLogNeverHoldsATokenPasswordOrCode)
{
    // The capture begins before the observer is set and before the first sign-in, so nothing
    // written in between is missed.
    LogCapture log;
    BlocRuntime::setObserver(std::make_shared<AppBlocObserver>());
    const QString phone = QStringLiteral("+966500000005");
    // A local list that hides the fixture's member of the same name. The fixture's own watch still
    // runs in tear-down; this one adds the values known by now, starting with the two passwords.
    QStringList secrets{QString::fromLatin1(kDemoPassword), QStringLiteral("Typed-new-pass-2")};

    signIn(QStringLiteral("admin@demo.test"));
    secrets << *keyring("session.token");
    admin->add(AdminSessionEvents::LoginRequested{
        LoginParams{QStringLiteral("admin@demo.test"), IdentifierType::email, QString::fromLatin1(kDemoPassword)}});
    ASSERT_TRUE(waitUntil([this] { return admin->state().isActive(); }));
    // Each token is noted while it exists: this one before the elevation ends, the location token
    // once the device is bound, the session tokens after each sign-in.
    secrets << admin->state().token;
    admin->add(AdminSessionEvents::EndRequested{});
    bindAt(QStringLiteral("demo"), 11, true, false);
    secrets << *keyring("session.location_token");
    signOut();
    auth->add(AuthEvents::RequestIdentityReset{SendOtpRequestParams{phone, QStringLiteral("login"), QStringLiteral("en")}});
    ASSERT_TRUE(waitUntil([this] { return reset().flow.kind() == AuthFlow::Kind::loaded; }));
    // The code is added to the list before it is sent, so the log of the verification is searched
    // for it too.
    const QString code = *backend->accounts().pendingCode(phone);
    secrets << code;
    auth->add(AuthEvents::VerifyOtp{code});
    ASSERT_TRUE(waitUntil([this] { return reset().verifiedOtp.has_value(); }));
    auth->add(AuthEvents::SetPassword{QStringLiteral("Typed-new-pass-2")});
    ASSERT_TRUE(waitUntil([this] { return reset().flow.kind() == AuthFlow::Kind::loaded; }));
    signIn(QStringLiteral("cashier@demo.test"));
    secrets << *keyring("session.token");
    // The observer is set for the whole process and not for this fixture, so it is taken away
    // before the test ends.
    BlocRuntime::setObserver(nullptr);

    // An empty log would pass the search below without proving anything.
    EXPECT_FALSE(log.records().empty());
    for (const LogMessage& record : log.records()) {
        // The error's text is searched together with the message, since a failed call could carry
        // a secret there while the message looks harmless.
        const QString text = record.message + (record.error ? record.error->text : QString());
        for (const QString& secret : secrets) {
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
        }
    }
}

} // namespace
