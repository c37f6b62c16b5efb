// The route table the modules' declarations make, the global redirect as a
// pure function of its inputs, the extras codec and the modal count.

#include "core/routing/app_redirect.h"
#include "core/routing/app_route.h"
#include "core/routing/in_memory_extra_codec.h"
#include "core/routing/modal_route_watcher.h"
#include "core/routing/route_table.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// The routes the redirect's cases walk, declared as two modules would.
RouteTable onboardingTable()
{
    using Step = OnboardingStep;
    // Each onboarding step has to be claimed exactly once across all modules. Start, signIn and
    // modeChoice are claimed here, deviceSetup and home in the module below. The reset page claims
    // none, so it can only be reached by its path.
    ModuleRoutes signIn{QStringLiteral("sign_in"),
                        {{.route = {"splash", "/splash"}, .guard = {.onboarding = true}, .step = Step::start},
                         {.route = {"logIn", "/login"}, .guard = {.isPublic = true, .onboarding = true}, .step = Step::signIn},
                         {.route = {"resetPassword", "/reset-password"},
                          .guard = {.isPublic = true, .requiresMode = false, .onboarding = true}},
                         {.route = {"modeChoice", "/mode-choice"},
                          .guard = {.requiresMode = false, .onboarding = true},
                          .step = Step::modeChoice}}};
    // A path with more than one segment needs its parent declared too: /landing/tickets/detail
    // hangs from /landing/tickets, which hangs from /landing. Renaming one of them without the
    // others makes build throw. /setup has a single segment and needs no parent.
    ModuleRoutes home{QStringLiteral("home"),
                      {{.route = {"landing", "/landing"}, .step = Step::home},
                       {.route = {"deviceSetup", "/setup"}, .guard = {.requiresMode = false}, .step = Step::deviceSetup},
                       {.route = {"tickets", "/landing/tickets"}},
                       {.route = {"ticketDetails", "/landing/tickets/detail"}},
                       {.route = {"orders", "/landing/orders"}}}};
    return RouteTable::build({signIn, home});
}

TEST(Routing, TheTableHangsEachRouteFromItsPathAndMatchesLocationsByPathAlone)
{
    const RouteTable table = onboardingTable();
    const AppRoute details{"ticketDetails", "/landing/tickets/detail"};
    // The chain runs from the outermost route down to the one asked for, so the three segments of
    // /landing/tickets/detail give three routes with the asked one last.
    const std::vector<AppRoute> chain = table.chainOf(details);
    // This has to be an ASSERT: the lines below index up to chain[2], which must not run on a
    // shorter chain.
    ASSERT_EQ(chain.size(), 3U);
    EXPECT_EQ(resolvePath(chain[0]), QStringLiteral("/landing"));
    EXPECT_EQ(resolvePath(chain[1]), QStringLiteral("/landing/tickets"));
    EXPECT_EQ(chain[2], details);
    EXPECT_EQ(table.find(details)->module, QStringLiteral("home"));
    EXPECT_EQ(table.step(OnboardingStep::signIn), (AppRoute{"logIn", "/login"}));
    EXPECT_EQ(toString(table.step(OnboardingStep::signIn)), QStringLiteral("AppRoute.logIn"));
    EXPECT_TRUE(isWithin(details, AppRoute{"landing", "/landing"}));
    // Being within a route is judged by whole path segments. As plain text "/landingpage" starts
    // with "/landing", yet it is a sibling of that route and not a child.
    EXPECT_FALSE(isWithin(AppRoute{"x", "/landingpage"}, AppRoute{"landing", "/landing"}));

    // Matching is exact once the query is cut off. "/landing/nothing" does not fall back to its
    // declared parent, and a trailing slash is enough to make "/landing/" match nothing.
    const struct {
        const char* location;
        const char* route; // nullptr: none
    } cases[] = {
        {"/landing/tickets/detail?id=12", "/landing/tickets/detail"},
        {"/landing/tickets/detail", "/landing/tickets/detail"},
        {"/landing/nothing", nullptr},
        {"/landing/", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<AppRoute> route = table.routeOf(QString::fromLatin1(c.location));
        // Both sides are turned into optionals, so "no route" compares equal to a nullptr row and
        // one expectation serves both kinds of case.
        EXPECT_EQ(route ? std::optional<QString>(resolvePath(*route)) : std::nullopt,
                  c.route ? std::optional<QString>(QString::fromLatin1(c.route)) : std::nullopt)
            << c.location;
    }
}

TEST(Routing, DeclarationsThatCannotStandTogetherAreRefusedNamingTheirModules)
{
    using Step = OnboardingStep;
    // One module with these five routes already makes a complete table, so each failing case below
    // adds or removes just one thing and can fail for that reason alone. Home must stay last: the
    // final case drops the last element to leave the home step unclaimed.
    const std::vector<RouteDeclaration> steps{{.route = {"start", "/start"}, .step = Step::start},
                                              {.route = {"in", "/in"}, .step = Step::signIn},
                                              {.route = {"mode", "/mode"}, .step = Step::modeChoice},
                                              {.route = {"setup", "/setup"}, .step = Step::deviceSetup},
                                              {.route = {"home", "/home"}, .step = Step::home}};
    // The messages are compared word for word, including the order of names. The module and route
    // declared first are named first, as in "shop and till" with "cart and basket", so reordering
    // the modules of a case changes the text it expects.
    const struct {
        const char* what;
        std::vector<ModuleRoutes> modules;
        const char* message; // nullptr: the table stands
    } cases[] = {
        {"each path once", {{"shell", steps}, {"shop", {{.route = {"cart", "/home/cart"}}}}}, nullptr},
        {"one path, two modules",
         {{"shell", steps}, {"shop", {{.route = {"cart", "/home/cart"}}}}, {"till", {{.route = {"basket", "/home/cart"}}}}},
         "modules shop and till both declare the path /home/cart (routes cart and basket)"},
        {"one path twice in a module",
         {{"shell", steps}, {"shop", {{.route = {"cart", "/home/cart"}}, {.route = {"cart2", "/home/cart"}}}}},
         "modules shop and shop both declare the path /home/cart (routes cart and cart2)"},
        {"below nothing", {{"shell", steps}, {"shop", {{.route = {"item", "/home/cart/item"}}}}},
         "module shop declares /home/cart/item below /home/cart, which no module declares"},
        {"no full path", {{"shell", steps}, {"shop", {{.route = {"cart", "cart"}}}}},
         "module shop declares route cart with the path \"cart\", which is no full path (\"/segment/segment\")"},
        {"a query in the path", {{"shell", steps}, {"shop", {{.route = {"cart", "/home/cart?x=1"}}}}},
         "module shop declares route cart with the path \"/home/cart?x=1\", which is no full path (\"/segment/segment\")"},
        {"a step claimed twice",
         {{"shell", steps}, {"shop", {{.route = {"cart", "/home/cart"}, .step = Step::home}}}},
         "modules shell and shop both claim the home step (/home and /home/cart)"},
        {"a step nobody claims",
         {{"shell", std::vector<RouteDeclaration>(steps.begin(), steps.end() - 1)}},
         "no module claims the home step"},
    };
    // A case can fail on either path. If build returns although a message was expected, the check
    // inside the try reports it. If build throws although the table should stand, the error text
    // is compared with an empty string and does not match.
    for (const auto& c : cases) {
        try {
            const RouteTable table = RouteTable::build(c.modules);
            EXPECT_EQ(c.message, nullptr) << c.what << ": the table stood";
        } catch (const RouteTableError& error) {
            EXPECT_EQ(std::string(error.what()), c.message ? std::string(c.message) : std::string()) << c.what;
        }
    }
}

// ---- the global redirect ----

struct SnapshotShape {
    // The cases fill this struct by position, so the order of the fields matters:
    // {DeviceMode::unClaimed, true, true, false} means the right to change location, setup done
    // and no new offer. A field added in the middle would shift the meaning of every longer
    // initialiser.
    DeviceMode mode = DeviceMode::unClaimed;
    bool mayChangeLocation = false;
    bool setupDone = false;
    bool reoffer = false;
    // When false, the snapshot has no tenant at all, and mayChangeLocation then has no effect
    // because permissions belong to the tenant.
    bool withTenant = true;
};

// Builds a fresh snapshot on each call, so no row of the redirect table can see changes made for
// another.
AppSessionSnapshotPtr snapshotOf(const SnapshotShape& shape)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = shape.mode;
    snapshot->hasCompletedInitialSetup = shape.setupDone;
    snapshot->shouldShowModeChoiceAfterDeactivation = shape.reoffer;
    if (shape.withTenant) {
        TenantEntity tenant;
        // The redirect test looks for this id in the personal mode event, which shows that the
        // event carries the active tenant of the snapshot.
        tenant.id = QStringLiteral("acme");
        if (shape.mayChangeLocation) {
            // The right is matched by its text, so this string has to be the one the redirect
            // looks for. If it differed, the shapes that grant the right would behave like
            // noRight.
            tenant.permissions << QStringLiteral("update location device");
        }
        snapshot->tenants.push_back(tenant);
        // Index 0 selects the tenant just pushed. Without a tenant the index keeps its default.
        snapshot->activeTenantIndex = 0;
    }
    return snapshot;
}

// A flat form of the optional event in a decision, so that a table row can name the expected event
// in one word.
enum class Sent { nothing, logout, personalMode };

// The last two members have defaults, which lets rows that expect no event and have no sign-in
// running end after the target. They must stay last for that to work.
struct RedirectCase {
    const char* what;
    AuthStatus auth;
    AppSessionStatus session;
    std::optional<SnapshotShape> snapshot;
    const char* location;
    const char* target; // nullptr: stay
    Sent sent = Sent::nothing;
    bool authLoading = false;
};

TEST(Routing, TheGlobalRedirectDecidesFromItsInputsAlone)
{
    using S = AppSessionStatus;
    using A = AuthStatus;
    // Only the mode is given, so this shape has neither the right to change location nor a
    // finished setup. It still goes to /landing from /login, since a claimed device is not asked
    // for either.
    const SnapshotShape store{DeviceMode::store};
    // These unclaimed shapes differ by single flags. From /landing, setupPending goes to /setup,
    // while reoffered, with only the reoffer flag added, goes to /mode-choice. newUser has
    // setupDone false and is sent from /splash to /mode-choice, but may stay on /setup.
    const SnapshotShape setupPending{DeviceMode::unClaimed, true, true, false};
    const SnapshotShape reoffered{DeviceMode::unClaimed, true, true, true};
    const SnapshotShape newUser{DeviceMode::unClaimed, true, false, false};
    const SnapshotShape noRight{DeviceMode::unClaimed, false};
    const SnapshotShape personal{DeviceMode::personal};
    const RouteTable routes = onboardingTable();
    // The rows also fix which input wins. "guest deep" has a personal snapshot and still lands on
    // /login, so the auth status comes before the snapshot. An event does not depend on a move: on
    // /login the logout is sent with no target. While auth is loading the redirect to /login
    // remains but the logout is held back. Without a tenant no personal mode event is sent, as
    // there is no tenant to put in it.
    const std::vector<RedirectCase> cases{
        {"guest on splash", A::guest, S::idle, std::nullopt, "/splash", "/login"},
        {"guest on reset", A::guest, S::idle, std::nullopt, "/reset-password", nullptr},
        {"guest deep", A::guest, S::idle, personal, "/landing/tickets", "/login"},
        {"unknown stays", A::unknown, S::bootstrapping, std::nullopt, "/landing", nullptr},
        {"admin never redirected", A::admin, S::idle, std::nullopt, "/splash", nullptr},
        {"no session, idle, landing", A::authenticated, S::idle, std::nullopt, "/landing", "/login", Sent::logout},
        {"no session, idle, login", A::authenticated, S::idle, std::nullopt, "/login", nullptr, Sent::logout},
        {"no session while signing in", A::authenticated, S::idle, std::nullopt, "/landing", "/login", Sent::nothing, true},
        {"bootstrapping splash", A::authenticated, S::bootstrapping, std::nullopt, "/splash", nullptr},
        {"bootstrapping login", A::authenticated, S::bootstrapping, std::nullopt, "/login", nullptr},
        {"bootstrapping landing", A::authenticated, S::bootstrapping, std::nullopt, "/landing", "/mode-choice"},
        {"processing landing", A::authenticated, S::processing, std::nullopt, "/landing", "/mode-choice"},
        {"store login", A::authenticated, S::idle, store, "/login", "/landing"},
        {"store splash", A::authenticated, S::idle, store, "/splash", "/landing"},
        {"store mode choice", A::authenticated, S::idle, store, "/mode-choice", "/landing"},
        {"store setup", A::authenticated, S::idle, store, "/setup", nullptr},
        {"store deep", A::authenticated, S::idle, store, "/landing/orders", nullptr},
        {"setup pending landing", A::authenticated, S::idle, setupPending, "/landing", "/setup"},
        {"setup pending mode choice", A::authenticated, S::idle, setupPending, "/mode-choice", "/setup"},
        {"setup pending reset", A::authenticated, S::idle, setupPending, "/reset-password", nullptr},
        {"setup pending setup", A::authenticated, S::idle, setupPending, "/setup", nullptr},
        {"reoffer landing", A::authenticated, S::idle, reoffered, "/landing", "/mode-choice"},
        {"reoffer mode choice", A::authenticated, S::idle, reoffered, "/mode-choice", nullptr},
        {"new user splash", A::authenticated, S::idle, newUser, "/splash", "/mode-choice"},
        {"new user setup", A::authenticated, S::idle, newUser, "/setup", nullptr},
        {"no right, idle, landing", A::authenticated, S::idle, noRight, "/landing", "/mode-choice", Sent::personalMode},
        {"no right, idle, login", A::authenticated, S::idle, noRight, "/login", nullptr, Sent::personalMode},
        {"no right, busy", A::authenticated, S::processing, noRight, "/landing", "/mode-choice"},
        {"no right, no tenant", A::authenticated, S::idle, SnapshotShape{DeviceMode::unClaimed, false, false, false, false},
         "/landing", "/mode-choice"},
        {"personal mode choice", A::authenticated, S::idle, personal, "/mode-choice", "/landing"},
        {"personal reset", A::authenticated, S::idle, personal, "/reset-password", "/landing"},
        {"unknown location", A::guest, S::idle, std::nullopt, "/landing/nothing", nullptr},
        {"query kept out", A::authenticated, S::idle, store, "/login?next=1", "/landing"},
    };
    for (const RedirectCase& c : cases) {
        RedirectInputs inputs;
        inputs.authStatus = c.auth;
        inputs.authLoading = c.authLoading;
        inputs.sessionStatus = c.session;
        // A null snapshot stands for "no session" and is a different input from a snapshot without
        // tenants.
        inputs.snapshot = c.snapshot ? snapshotOf(*c.snapshot) : nullptr;
        inputs.location = QString::fromLatin1(c.location);
        // The decision only returns its event and sends nothing itself, which is why the whole
        // table can run without a session or a router.
        const RedirectDecision decision = decideGlobalRedirect(routes, inputs);
        EXPECT_EQ(decision.target, c.target ? std::optional<QString>(QString::fromLatin1(c.target)) : std::nullopt)
            << c.what;
        Sent sent = Sent::nothing;
        if (decision.event) {
            if (const auto* logout = std::get_if<RedirectLogoutRequest>(&*decision.event)) {
                EXPECT_TRUE(logout->isTokenExpired) << c.what;
                sent = Sent::logout;
            } else {
                // std::get throws if the event holds some other alternative, so a new kind of
                // event fails here instead of passing as personal mode.
                const auto& choice = std::get<RedirectChoosePersonalMode>(*decision.event);
                EXPECT_EQ(choice.tenant.id, QStringLiteral("acme")) << c.what;
                EXPECT_FALSE(choice.markInitialSetupComplete) << c.what;
                sent = Sent::personalMode;
            }
        }
        // Compared for every row, so an event that appears where none is expected fails as well.
        EXPECT_EQ(sent, c.sent) << c.what;
    }
}

TEST(Routing, TheCodecKeepsTheNewestSixtyFourExtras)
{
    // Object i wraps the number i, so index, payload and expected id are all the same number in
    // the checks below.
    std::vector<NavigationExtra> objects;
    for (int i = 0; i < 66; ++i) {
        objects.push_back(makeExtra(i));
    }
    InMemoryExtraCodec evicting;
    // Ids count up from 0. The 65th encode gets id 64 and exceeds the limit of 64, so id 0, the
    // oldest, is dropped while 1 to 64 remain.
    for (int i = 0; i < 65; ++i) {
        EXPECT_EQ(evicting.encode(objects[i]), i);
    }
    EXPECT_EQ(evicting.decode(std::any(qint64(0))), nullptr);
    EXPECT_EQ(evicting.decode(std::any(qint64(1))), objects[1]);
    EXPECT_EQ(evicting.decode(std::any(qint64(64))), objects[64]);

    // Encoding the first again before the 65th keeps id 0 alive and evicts id 1.
    InMemoryExtraCodec refreshed;
    // Fills the codec exactly to its limit, with nothing evicted yet.
    for (int i = 0; i < 64; ++i) {
        refreshed.encode(objects[i]);
    }
    EXPECT_EQ(refreshed.encode(objects[0]), 0);
    // The id is 64 and not 65, because encoding a known object again reuses its id and does not
    // use up a new one.
    EXPECT_EQ(refreshed.encode(objects[64]), 64);
    EXPECT_EQ(refreshed.decode(std::any(qint64(0))), objects[0]);
    EXPECT_EQ(refreshed.decode(std::any(qint64(1))), nullptr);
    EXPECT_EQ(refreshed.encode(nullptr), std::nullopt);
    // Id 0 is still held at this point, so the null result comes from the type: an id given as a
    // string is not accepted.
    EXPECT_EQ(refreshed.decode(std::any(QStringLiteral("0"))), nullptr);
    EXPECT_EQ(extraAs<int>(refreshed.decode(std::any(qint64(2)))), 2);
    // Asking for the wrong type gives nullopt and does not throw.
    EXPECT_EQ(extraAs<QString>(refreshed.decode(std::any(qint64(2)))), std::nullopt);
}

TEST(Routing, TheModalCountNeverGoesBelowZero)
{
    ModalRouteWatcher& watcher = ModalRouteWatcher::instance();
    // The watcher is shared by the whole process, so the count is measured against its value on
    // entry and not assumed to be zero.
    const int before = ModalRouteWatcher::open();
    watcher.modalPushed();
    EXPECT_EQ(ModalRouteWatcher::open(), before + 1);
    watcher.modalPopped();
    EXPECT_EQ(ModalRouteWatcher::open(), before);
    // Runs before + 1 times, one pop more than there are open modals. With before at 0 that is a
    // single pop on an empty count, which must stay at 0.
    for (int i = 0; i <= before; ++i) {
        watcher.modalPopped();
    }
    EXPECT_EQ(ModalRouteWatcher::open(), 0);
}

} // namespace
