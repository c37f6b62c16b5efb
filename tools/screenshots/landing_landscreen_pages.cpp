// Gallery pages of the home: the module grid and the compact rows over the
// store's and the driver's modules (the stock entry faded), both loading,
// and the no-modules state.

#include "gallery.h"
#include "demo_session.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/domain/landing_module_def.h"
#include "features/landing/view/compact_identity_band.h"
#include "features/landing/view/compact_location_info_card.h"
#include "features/landing/view/landing_bottom_nav.h"
#include "features/landing/view/landing_screen.h"
#include "features/landing/view/live_date_label.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/application/app_session_scope.h"
#include "features/landing/view/store_compact_view.h"
#include "features/landing/view/store_landing_view.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "features/landing/view/module_grid_area.h"
#include "features/landing/view/modules_panel.h"
#include "ui/extensions/context_extension.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo::gallery {

namespace {

// Every module of the table, titled in the variant's language.
std::vector<LandingModuleDef> allModules(bool arabic)
{
    // The table is built with actions that do nothing, so an entry can be pressed on a gallery
    // page without leading anywhere.
    std::vector<LandingModuleDef> modules = landingModuleTable(arabic, {.go = [](const QString&) {},
                                                                       .push = [](const QString&) {},
                                                                       .pointOfSale = [] {},
                                                                       .loadTasks = [] {}});
    // The attendance entry is offered to nobody.
    modules.erase(modules.begin() + 3);
    // With one entry gone, those behind it have moved down a place: what the table holds at
    // position 4 is now at 3. Callers that pick by position count in this shortened list.
    return modules;
}

class LandscreenGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), pageBackground(this)); }
};

// Stacks five panels: two with modules, two loading and one with neither. Each kind of layout,
// grid and three-column rows, is shown both filled and loading, so the two can be compared on one
// page.
QWidget* modulesPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    const QString hub = pick(arabic, "Operations Hub", "مركز العمليات");
    auto* page = new LandscreenGround;
    page->setMinimumWidth(variant.width);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(28);
    column->addWidget(new ModulesPanel({.modules = allModules(arabic), .title = hub}));
    column->addWidget(new ModulesPanel({.modules = allModules(arabic), .title = hub, .compactRows = true, .columns = 3}));
    column->addWidget(new ModulesPanel({.loading = true, .title = hub}));
    column->addWidget(new ModulesPanel({.loading = true, .title = hub, .compactRows = true, .columns = 3}));
    // Neither modules nor the loading flag is given, and that is what makes this the no-modules
    // state.
    column->addWidget(new ModulesPanel({.title = hub}));
    column->addStretch(1);
    return page;
}

// A store terminal bound to its branch, or a personal driver.
AppSessionSnapshotPtr demoSnapshot(DeviceMode mode)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = mode;
    snapshot->user.name = QStringLiteral("Sami Staff");
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.companyNameEn = QStringLiteral("Demo Store");
    tenant.companyNameAr = QStringLiteral("متجر العرض");
    tenant.permissions = {QStringLiteral("deliver orders"), QStringLiteral("create tickets")};
    tenant.solutions.push_back(TenantSolution{QStringLiteral("tickets"), Json::object()});
    // Any mode other than store gets the driver's function type and no bound branch or device
    // name. A new device mode passed in here would be drawn as a driver.
    if (mode != DeviceMode::store) {
        FunctionTypeOption driver;
        driver.key = QStringLiteral("driver");
        driver.features = FunctionTypeFeatures::fromMap(Json::parse(R"({"allow_order_delivery":true})"));
        tenant.functionType = driver;
    } else {
        LocationEntity branch;
        branch.nameEn = QStringLiteral("Olaya Branch");
        branch.nameAr = QStringLiteral("فرع العليا");
        snapshot->boundLocation = branch;
        snapshot->deviceName = QStringLiteral("Front Till");
        snapshot->deviceId = QStringLiteral("DV-2041");
    }
    // The tenant is copied into the list, so it has to be complete by now; a later change to the
    // local one would not reach the snapshot. Index 0 then points at this single tenant.
    snapshot->tenants.push_back(tenant);
    snapshot->activeTenantIndex = 0;
    return snapshot;
}

std::vector<LandingModuleDef> storeModules(bool arabic)
{
    std::vector<LandingModuleDef> modules = allModules(arabic);
    // Positions in the list after allModules has removed its entry: 2, 3 and 7 here are 2, 4 and 8
    // in the full table. Nothing checks the range, so the table needs at least nine entries, and
    // adding or reordering entries there means choosing these numbers again.
    return {modules[2], modules[3], modules[7]};
}

// Serves two gallery pages. While loading, the view gets an empty module list along with the flag;
// the greeting and the store's name are the same in both.
QWidget* storeWidePage(const Variant& variant, bool loading)
{
    const VariantLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto* page = new LandscreenGround;
    page->setMinimumSize(variant.width, 760);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(new StoreLandingView({.greeting = pick(arabic, "Good Morning", "صباح الخير"),
                                            .tenantName = pick(arabic, "Demo Store", "متجر العرض"),
                                            .modules = loading ? std::vector<LandingModuleDef>{} : storeModules(arabic),
                                            .loading = loading},
                                           page));
    return page;
}

QWidget* storeCompactPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto* page = new LandscreenGround;
    // Never asks for more than a phone-like width: a variant of 390 keeps 390, one of 1280 is held
    // to 480.
    page->setMinimumSize(std::min(variant.width, 480), 900);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // One snapshot feeds both the view and the bottom bar, so the two describe the same device.
    const AppSessionSnapshotPtr store = demoSnapshot(DeviceMode::store);
    // The stretch of 1 gives the view all the spare height, which pushes the bottom bar to the
    // lower edge of the page.
    column->addWidget(new StoreCompactView({.modules = storeModules(arabic),
                                            .snapshot = store,
                                            .makeBell = [] { return new NotificationTab(3); }},
                                           page),
                      1);
    column->addWidget(new LandingBottomNav({.snapshot = store}, page));
    return page;
}

// Shows the parts around the home one below another, for a store terminal and for a driver,
// without a live session: the snapshots are enough for them.
QWidget* chromePage(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* page = new LandscreenGround;
    page->setMinimumWidth(std::min(variant.width, 600));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(20);
    const AppSessionSnapshotPtr driver = demoSnapshot(DeviceMode::personal);
    const AppSessionSnapshotPtr store = demoSnapshot(DeviceMode::store);
    // The two bells are built with 0 and 12, so the bands are seen with nothing to count and with
    // a two-digit number.
    column->addWidget(new CompactIdentityBandBar(store, new NotificationTab(0), page));
    column->addWidget(new CompactIdentityBandBar(driver, new NotificationTab(12), page));
    column->addWidget(new LandingBottomNav({.snapshot = store}, page));
    // The driver's bar alone is given a quick actions callback. It does nothing when called, but
    // its presence sets this bar apart from the store's above.
    column->addWidget(new LandingBottomNav({.snapshot = driver, .openQuickActions = [](QWidget*) {}}, page));
    auto* cards = new QVBoxLayout;
    cards->setContentsMargins(20, 0, 20, 0);
    cards->setSpacing(16);
    for (const DeviceMode mode : {DeviceMode::store, DeviceMode::personal}) {
        auto* card = new CompactLocationInfoCard(demoSnapshot(mode), page);
        card->setFixedHeight(230);
        cards->addWidget(card);
    }
    cards->addWidget(new LiveDateLabel(page));
    column->addLayout(cards);
    column->addStretch(1);
    return page;
}

// The home as the router shows it: without a session (a personal home with
// no modules) and on a shared store terminal.
QWidget* homePage(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* page = new LandscreenGround;
    // Has to cover the fixed heights below: 700 + 780 + 700 is 2180, and two gaps of 12 make 2204,
    // which leaves 8 to spare. Change it together with those heights.
    page->setMinimumSize(variant.width, 2212);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Empty dependencies mean a null session, which is how the home without a session is produced.
    auto* none = new LandingScreen(LandingScreen::Deps{}, page);
    none->setFixedHeight(700);
    column->addWidget(none);
    const std::shared_ptr<AppSessionBloc> store = demoSession(DemoDevice::store);
    auto* storeHome = new LandingScreen(LandingScreen::Deps{.session = store}, page);
    // The session reaches the home in two ways, through its dependencies and through a scope set
    // on the widget. Both must be given the same session.
    new AppSessionScope(store, storeHome);
    storeHome->setFixedHeight(780);
    column->addWidget(storeHome);
    // A session that sees the tickets: its footer offers Support.
    const std::shared_ptr<AppSessionBloc> tickets = demoSession(DemoDevice::personalAllFeeds);
    auto* ticketsHome = new LandingScreen(LandingScreen::Deps{.session = tickets, .openSupport = [](QWidget*) {}}, page);
    new AppSessionScope(tickets, ticketsHome);
    ticketsHome->setFixedHeight(700);
    column->addWidget(ticketsHome);
    // The function is empty; its captures are the point. They keep both sessions alive for as long
    // as the connection exists, that is until the page is destroyed. The page's child widgets are
    // deleted before that signal is sent, so the homes are gone before these references are let
    // go.
    QObject::connect(page, &QObject::destroyed, [store, tickets] {});
    return page;
}

} // namespace

QList<Page> landingScreenPages()
{
    // The wide store home is listed twice, with the loading flag off and on, which is why these
    // entries wrap their builders in small functions.
    return {
        {QStringLiteral("landing-modules"), QStringLiteral("Home modules: grid, rows, loading, none"), {},
         [](const Variant& v) { return modulesPage(v); }},
        {QStringLiteral("landing-home"), QStringLiteral("Home: no session, store terminal, a session with tickets"), {},
         [](const Variant& v) { return homePage(v); }},
        {QStringLiteral("landing-store"), QStringLiteral("Store home, wide"), {}, [](const Variant& v) { return storeWidePage(v, false); }},
        {QStringLiteral("landing-store-loading"), QStringLiteral("Store home, wide, rights loading"), {},
         [](const Variant& v) { return storeWidePage(v, true); }},
        {QStringLiteral("landing-store-compact"), QStringLiteral("Store home, compact, with its bottom bar"), {},
         [](const Variant& v) { return storeCompactPage(v); }},
        {QStringLiteral("landing-chrome"), QStringLiteral("Home chrome: bands, bottom bars, device cards, date"), {},
         [](const Variant& v) { return chromePage(v); }},
    };
}

} // namespace zarvo::gallery
