// The route table, the global redirect as a pure function of its inputs, the
// delivery guard, the extras codec and the modal count.

#include "core/routing/app_redirect.h"
#include "core/routing/app_route.h"
#include "core/routing/in_memory_extra_codec.h"
#include "core/routing/modal_route_watcher.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

TEST(Routing, MembersResolveTheirPathsFromTheParentChain)
{
    struct Case {
        AppRoute route;
        const char* path;
        const char* declared;
        bool isPublic;
        bool requiresMode;
        bool onboarding;
    };
    const std::vector<Case> cases{
        {AppRoute::splash, "/splash", "/splash", false, true, true},
        {AppRoute::logIn, "/login", "/login", true, true, true},
        {AppRoute::resetPassword, "/reset-password", "/reset-password", true, false, true},
        {AppRoute::modeChoice, "/mode-choice", "/mode-choice", false, false, true},
        {AppRoute::deviceSetup, "/setup", "/setup", false, false, false},
        {AppRoute::landing, "/landing", "/landing", false, true, false},
        {AppRoute::inventoryAddScanner, "/landing/inventory/add-product/add-scanner", "add-scanner", false, true, false},
        {AppRoute::ticketDetails, "/landing/tickets/detail", "detail", false, true, false},
        {AppRoute::ordersDeliveryWalletTransfer, "/landing/orders-delivery/wallet/wallet-transfer", "wallet-transfer",
         false, true, false},
        {AppRoute::lanTrust, "/landing/lan-trust", "lan-trust", false, true, false},
    };
    for (const Case& c : cases) {
        const std::string name = toString(c.route).toStdString();
        EXPECT_EQ(resolvePath(c.route), QString::fromLatin1(c.path)) << name;
        EXPECT_EQ(declaredPath(c.route), QString::fromLatin1(c.declared)) << name;
        EXPECT_EQ(isPublic(c.route), c.isPublic) << name;
        EXPECT_EQ(requiresMode(c.route), c.requiresMode) << name;
        EXPECT_EQ(bouncesToLandingWhenReady(c.route), c.onboarding) << name;
        EXPECT_EQ(appRouteOf(QString::fromLatin1(c.path)), c.route) << name;
    }
    EXPECT_EQ(toString(AppRoute::logIn), QStringLiteral("AppRoute.logIn"));
    // Every member has its own path, and every member below landing needs a mode.
    std::set<QString> paths;
    for (AppRoute route : allAppRoutes()) {
        EXPECT_TRUE(paths.insert(resolvePath(route)).second) << toString(route).toStdString();
        if (isWithin(route, AppRoute::landing)) {
            EXPECT_TRUE(requiresMode(route) && !isPublic(route)) << toString(route).toStdString();
        }
    }
}

TEST(Routing, LocationsMatchByPathAlone)
{
    EXPECT_EQ(appRouteOf(QStringLiteral("/landing/pos-landing/pos-order-details?id=12")), AppRoute::posOrderDetails);
    EXPECT_EQ(appRouteOf(QStringLiteral("/landing/pos-landing/pos-order-details")), AppRoute::posOrderDetails);
    EXPECT_EQ(appRouteOf(QStringLiteral("/landing/nothing")), std::nullopt);
    EXPECT_EQ(appRouteOf(QStringLiteral("/landing/")), std::nullopt);
    EXPECT_EQ(appRouteOf(QString()), std::nullopt);
}

// ---- the global redirect ----

struct SnapshotShape {
    DeviceMode mode = DeviceMode::unClaimed;
    bool mayChangeLocation = false;
    bool setupDone = false;
    bool reoffer = false;
    bool withTenant = true;
};

AppSessionSnapshotPtr snapshotOf(const SnapshotShape& shape)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = shape.mode;
    snapshot->hasCompletedInitialSetup = shape.setupDone;
    snapshot->shouldShowModeChoiceAfterDeactivation = shape.reoffer;
    if (shape.withTenant) {
        TenantEntity tenant;
        tenant.id = QStringLiteral("acme");
        if (shape.mayChangeLocation) {
            tenant.permissions << QStringLiteral("update location device");
        }
        snapshot->tenants.push_back(tenant);
        snapshot->activeTenantIndex = 0;
    }
    return snapshot;
}

enum class Sent { nothing, logout, personalMode };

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
    const SnapshotShape store{DeviceMode::store};
    const SnapshotShape setupPending{DeviceMode::unClaimed, true, true, false};
    const SnapshotShape reoffered{DeviceMode::unClaimed, true, true, true};
    const SnapshotShape newUser{DeviceMode::unClaimed, true, false, false};
    const SnapshotShape noRight{DeviceMode::unClaimed, false};
    const SnapshotShape personal{DeviceMode::personal};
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
        inputs.snapshot = c.snapshot ? snapshotOf(*c.snapshot) : nullptr;
        inputs.location = QString::fromLatin1(c.location);
        const RedirectDecision decision = decideGlobalRedirect(inputs);
        EXPECT_EQ(decision.target, c.target ? std::optional<QString>(QString::fromLatin1(c.target)) : std::nullopt)
            << c.what;
        Sent sent = Sent::nothing;
        if (decision.event) {
            if (const auto* logout = std::get_if<RedirectLogoutRequest>(&*decision.event)) {
                EXPECT_TRUE(logout->isTokenExpired) << c.what;
                sent = Sent::logout;
            } else {
                const auto& choice = std::get<RedirectChoosePersonalMode>(*decision.event);
                EXPECT_EQ(choice.tenant.id, QStringLiteral("acme")) << c.what;
                EXPECT_FALSE(choice.markInitialSetupComplete) << c.what;
                sent = Sent::personalMode;
            }
        }
        EXPECT_EQ(sent, c.sent) << c.what;
    }
}

TEST(Routing, DeliveryRoutesNeedOrderDelivery)
{
    EXPECT_EQ(resolveOrdersDeliveryRedirect(nullptr), std::nullopt);
    auto snapshot = std::const_pointer_cast<AppSessionSnapshot>(snapshotOf(SnapshotShape{DeviceMode::store}));
    EXPECT_EQ(resolveOrdersDeliveryRedirect(snapshot.get()), AppRoute::landing);
    FunctionTypeOption driver;
    driver.key = QStringLiteral("driver");
    driver.features.allowOrderDelivery = false;
    snapshot->tenants[0].permissions << QStringLiteral("deliver orders");
    EXPECT_EQ(resolveOrdersDeliveryRedirect(snapshot.get()), std::nullopt);
    snapshot->tenants[0].functionType = driver;
    EXPECT_EQ(resolveOrdersDeliveryRedirect(snapshot.get()), AppRoute::landing);
}

TEST(Routing, TheCodecKeepsTheNewestSixtyFourExtras)
{
    std::vector<NavigationExtra> objects;
    for (int i = 0; i < 66; ++i) {
        objects.push_back(makeExtra(i));
    }
    InMemoryExtraCodec evicting;
    for (int i = 0; i < 65; ++i) {
        EXPECT_EQ(evicting.encode(objects[i]), i);
    }
    EXPECT_EQ(evicting.decode(std::any(qint64(0))), nullptr);
    EXPECT_EQ(evicting.decode(std::any(qint64(1))), objects[1]);
    EXPECT_EQ(evicting.decode(std::any(qint64(64))), objects[64]);

    // Encoding the first again before the 65th keeps id 0 alive and evicts id 1.
    InMemoryExtraCodec refreshed;
    for (int i = 0; i < 64; ++i) {
        refreshed.encode(objects[i]);
    }
    EXPECT_EQ(refreshed.encode(objects[0]), 0);
    EXPECT_EQ(refreshed.encode(objects[64]), 64);
    EXPECT_EQ(refreshed.decode(std::any(qint64(0))), objects[0]);
    EXPECT_EQ(refreshed.decode(std::any(qint64(1))), nullptr);
    EXPECT_EQ(refreshed.encode(nullptr), std::nullopt);
    EXPECT_EQ(refreshed.decode(std::any(QStringLiteral("0"))), nullptr);
    EXPECT_EQ(extraAs<int>(refreshed.decode(std::any(qint64(2)))), 2);
    EXPECT_EQ(extraAs<QString>(refreshed.decode(std::any(qint64(2)))), std::nullopt);
}

TEST(Routing, TheModalCountNeverGoesBelowZero)
{
    ModalRouteWatcher& watcher = ModalRouteWatcher::instance();
    const int before = ModalRouteWatcher::open();
    watcher.modalPushed();
    EXPECT_EQ(ModalRouteWatcher::open(), before + 1);
    watcher.modalPopped();
    EXPECT_EQ(ModalRouteWatcher::open(), before);
    for (int i = 0; i <= before; ++i) {
        watcher.modalPopped();
    }
    EXPECT_EQ(ModalRouteWatcher::open(), 0);
}

} // namespace
