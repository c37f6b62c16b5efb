// The router over the page factories, without a window: the program's shell
// composed from a filled container sets every module's factories; each route
// the router can show has one or is listed as not built yet; and a factory
// builds its page from the shell's holders when its entry reaches the stack.

#include "started_container.h"
#include "support/wait_for.h"

#include "app_setup/app.h"
#include "app_setup/shell_holders.h"
#include "core/routing/app_router.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/domain/authenticate_routes.h"
#include "features/inventory/domain/inventory_routes.h"
#include "features/inventory/view/inventory_screen.h"
#include "features/inventory/view/inventory_add_product_page.h"
#include "features/inventory/view/inventory_camera_pages.h"
#include "core/scanner/camera/barcode_capture.h"
#include "core/scanner/camera/qt_camera_scan_controller.h"
#include "ui/widgets/scanner/app_scanner_header.h"
#include "features/landing/domain/landing_routes.h"
#include "features/landing/domain/search_command.h"
#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/domain/orders_routes.h"
#include "features/orders_management/view/orders_page.h"
#include "features/till_catalog/view/customers_page.h"
#include "ui/widgets/table/app_data_table_card.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/layout/scopes.h"
#include "features/till/domain/till_routes.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>
#include <set>

namespace zarvo {
namespace {

// The routes whose screens are still to come. A route leaves this list in the
// change that gives its feature's module a page factory for it.
const std::set<QString> kNotYetBuilt = {};

constexpr AppRoute kTickets{"tickets", "/landing/tickets"};
constexpr AppRoute kTicketDetails{"ticketDetails", "/landing/tickets/detail"};

// What a test factory was handed, and the page it made.
struct Built {
    AppRoute route;
    QString location;
    std::optional<int> extra;
    std::shared_ptr<AuthBloc> auth;
    QPointer<QObject> page;
};

class RoutePagesTest : public test::StartedContainerTest {
protected:
    RoutePagesTest() : StartedContainerTest(QStringLiteral("Zarvo Desk route pages test")) {}

    void SetUp() override
    {
        StartedContainerTest::SetUp();
        CompositionRoot root;
        app = std::make_unique<App>(QCoro::waitFor(root.compose(locator)), nullptr, &locator);
        ASSERT_NE(app->router(), nullptr);
        router = app->router();
        test::drainEvents();
    }
    void TearDown() override
    {
        app.reset();
        StartedContainerTest::TearDown();
    }

    // A factory that records what it was handed.
    RoutePageFactory recording()
    {
        return [this](const PageBuild& page) {
            auto made = std::make_shared<QObject>();
            built.push_back({page.entry().route, page.entry().location, extraAs<int>(page.entry().extra),
                             page.shared<AuthBloc>(), made.get()});
            return made;
        };
    }
    void go(const QString& location, NavigationExtra extra = {})
    {
        test::waitFor(router->go(location, std::move(extra)));
        test::drainEvents();
    }

    std::unique_ptr<App> app;
    AppRouter* router = nullptr;
    std::vector<Built> built;
};

TEST_F(RoutePagesTest, EveryRouteTheRouterShowsHasAFactoryFromItsModuleOrIsListedAsNotYetBuilt)
{
    for (const RouteTable::Entry& entry : router->routes().entries()) {
        const AppRoute route = entry.declaration.route;
        const std::string name = toString(route).toStdString();
        if (router->hasPageFactory(route)) {
            EXPECT_FALSE(kNotYetBuilt.count(resolvePath(route))) << name << " has its factory: take it off the not-yet-built list";
        } else {
            EXPECT_TRUE(kNotYetBuilt.count(resolvePath(route))) << name << " has no page factory and is not listed as not yet built";
        }
    }
    // The lan-trust screen has no page: no module declares its path.
    EXPECT_EQ(router->routes().routeOf(QStringLiteral("/landing/lan-trust")), std::nullopt);
}

TEST_F(RoutePagesTest, AFactoryBuildsItsPageFromTheShellsHoldersAndTheEntrysExtra)
{
    router->setPageFactory(AuthenticateRoutes::resetPassword, recording());
    go(QStringLiteral("/reset-password"), makeExtra(42));
    ASSERT_EQ(router->location(), QStringLiteral("/reset-password"));
    ASSERT_EQ(built.size(), 1U);
    EXPECT_EQ(built[0].route, AuthenticateRoutes::resetPassword);
    EXPECT_EQ(built[0].location, QStringLiteral("/reset-password"));
    EXPECT_EQ(built[0].extra, 42);
    // The shell's one sign-in holder, the router's own: not a new one from
    // the container, where the holder is a factory.
    EXPECT_EQ(built[0].auth, ShellHolders::read<AuthBloc>(app->routedPageSlot()));
    ASSERT_FALSE(router->stack().empty());
    EXPECT_EQ(router->stack().back().page.get(), built[0].page.data());
}

TEST_F(RoutePagesTest, ThePagesThePaletteJumpsToOpenWithItsText)
{
    // Each page as its module's own factory builds it for a palette jump's entry.
    auto* holders = InheritedScope::nearest<ShellHolders>(app->routedPageSlot());
    ASSERT_NE(holders, nullptr);
    const auto build = [&](AppRoute route, GlobalSearchPrefill prefill) {
        const RouteTable::Entry* declared = router->routes().find(route);
        EXPECT_NE(declared, nullptr) << toString(route).toStdString();
        const RoutePage entry{route, resolvePath(route), makeExtra(std::move(prefill)), nullptr};
        return declared ? declared->declaration.factory(PageBuild(entry, *holders)) : nullptr;
    };

    const std::shared_ptr<QObject> stock = build(InventoryRoutes::inventory, {QStringLiteral("  dates "), nullptr});
    auto* screen = qobject_cast<InventoryScreen*>(stock.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->card()->searchBar()->text(), QStringLiteral("dates"));

    const std::shared_ptr<QObject> customers = build(TillRoutes::customersPage, {QStringLiteral("+966 050-123"), nullptr});
    auto* list = qobject_cast<CustomersPage*>(customers.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->searchBar()->text(), QStringLiteral("+966 050-123"));

    OrderResponseEntity found;
    auto order = std::make_shared<OrderEntity>();
    order->id = 4242;
    order->status = QStringLiteral("pending");
    order->createdAt = QDateTime(QDate(2026, 5, 14), QTime(10, 0));
    found.orders.push_back(order);
    const std::shared_ptr<QObject> orders =
        build(OrdersRoutes::orders, {QStringLiteral("Sara"), std::make_shared<const std::any>(found)});
    auto* page = qobject_cast<OrdersPage*>(orders.get());
    ASSERT_NE(page, nullptr);
    test::drainEvents();
    EXPECT_EQ(page->bloc()->state().all.search, QStringLiteral("Sara"));
    const auto shown = page->bloc()->state().all.queryList.itemsOrEmpty();
    ASSERT_EQ(shown.size(), 1u) << "the page the check found is shown as it is";
    EXPECT_EQ(shown[0]->id, 4242);
}

// The inventory's own factories: each route builds its page, the camera
// pages over the system camera (duplicates suppressed). The scanner page's
// first code closes it; the add-scanner page's back button closes it.
TEST_F(RoutePagesTest, TheInventoryRoutesBuildTheirPagesAndTheCameraPagesCloseThemselves)
{
    go(resolvePath(InventoryRoutes::inventoryAddProduct));
    ASSERT_EQ(router->location(), resolvePath(InventoryRoutes::inventoryAddProduct));
    EXPECT_NE(qobject_cast<InventoryScreen*>(router->stack()[router->stack().size() - 2].page.get()), nullptr);
    EXPECT_NE(qobject_cast<InventoryAddProductPage*>(router->stack().back().page.get()), nullptr);

    test::waitFor(router->push(resolvePath(InventoryRoutes::inventoryAddScanner)));
    test::drainEvents();
    auto* adder = qobject_cast<InventoryAddScannerPage*>(router->stack().back().page.get());
    ASSERT_NE(adder, nullptr);
    EXPECT_NE(dynamic_cast<QtCameraScanController*>(&adder->camera()), nullptr);
    EXPECT_EQ(adder->camera().detectionSpeed(), DetectionSpeed::noDuplicates);
    QTest::mouseClick(adder->backButton(), Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(router->location(), resolvePath(InventoryRoutes::inventoryAddProduct)) << "back left the add-scanner page open";

    go(resolvePath(InventoryRoutes::inventoryScanner));
    ASSERT_EQ(router->location(), resolvePath(InventoryRoutes::inventoryScanner));
    auto* scanner = qobject_cast<InventoryScannerPage*>(router->stack().back().page.get());
    ASSERT_NE(scanner, nullptr);
    EXPECT_NE(dynamic_cast<QtCameraScanController*>(&scanner->camera()), nullptr);
    EXPECT_EQ(scanner->camera().detectionSpeed(), DetectionSpeed::noDuplicates);
    scanner->onDetect(BarcodeCapture{{DetectedBarcode{QStringLiteral(" 6281000000011 "), QStringLiteral("EAN_13")}}});
    test::drainEvents();
    EXPECT_EQ(router->location(), resolvePath(InventoryRoutes::inventory)) << "the code read left the scanner open";
}

// The camera scanner's code is searched in the stock list under it, and that
// list's search field shows the code being searched, in either language.
TEST_F(RoutePagesTest, TheCameraScannersCodeShowsInTheStockSearchField)
{
    go(resolvePath(InventoryRoutes::inventory));
    auto* stock = qobject_cast<InventoryScreen*>(router->stack().back().page.get());
    ASSERT_NE(stock, nullptr);
    LocaleScope* locale = LocaleScope::install(stock, QLocale(QLocale::English));
    const struct {
        QLocale::Language language;
        QString read;
        QString shown;
    } cases[] = {
        {QLocale::English, QStringLiteral(" 6281000000011 "), QStringLiteral("6281000000011")},
        {QLocale::Arabic, QStringLiteral("6281000000028"), QStringLiteral("6281000000028")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QLocale::languageToString(c.language).toStdString());
        locale->setLocale(QLocale(c.language));
        test::drainEvents();
        test::waitFor(router->push(resolvePath(InventoryRoutes::inventoryScanner)));
        test::drainEvents();
        auto* scanner = qobject_cast<InventoryScannerPage*>(router->stack().back().page.get());
        ASSERT_NE(scanner, nullptr);
        scanner->onDetect(BarcodeCapture{{DetectedBarcode{c.read, QStringLiteral("EAN_13")}}});
        test::drainEvents();
        ASSERT_EQ(router->location(), resolvePath(InventoryRoutes::inventory));
        ASSERT_EQ(router->stack().back().page.get(), stock) << "the stock list was built anew";
        EXPECT_EQ(stock->card()->searchBar()->text(), c.shown) << "the field does not show what is searched";
    }
}

TEST_F(RoutePagesTest, AGoBuildsTheChainAPushOnePageAndAPopDropsIt)
{
    router->setPageFactory(LandingRoutes::landing, recording());
    router->setPageFactory(kTickets, recording());
    router->setPageFactory(kTicketDetails, recording());
    go(QStringLiteral("/landing/tickets"));
    ASSERT_EQ(router->location(), QStringLiteral("/landing/tickets"));
    ASSERT_EQ(built.size(), 2U);
    EXPECT_EQ(built[0].route, LandingRoutes::landing);
    EXPECT_EQ(built[1].route, kTickets);

    test::waitFor(router->push(resolvePath(kTicketDetails), makeExtra(7)));
    ASSERT_EQ(built.size(), 3U);
    EXPECT_EQ(built[2].route, kTicketDetails);
    EXPECT_EQ(built[2].extra, 7);
    ASSERT_FALSE(built[2].page.isNull());

    router->pop();
    EXPECT_TRUE(built[2].page.isNull()) << "the popped entry's page goes with it";
    EXPECT_FALSE(built[1].page.isNull());
    EXPECT_EQ(built.size(), 3U);
}

TEST_F(RoutePagesTest, ABouncedRouteBuildsNoPageAndAnEntryAlreadyShownGetsItsPageWhenItsFactoryArrives)
{
    // Nobody has opened a till session: the till bounces to landing before
    // its page is made.
    int tillPages = 0;
    router->setPageFactory(TillRoutes::posLanding, [&tillPages](const PageBuild&) {
        ++tillPages;
        return std::make_shared<QObject>();
    });
    go(QStringLiteral("/landing/pos-landing"));
    EXPECT_EQ(router->location(), QStringLiteral("/landing"));
    EXPECT_EQ(tillPages, 0);
    ASSERT_EQ(router->stack().size(), 1U);
    EXPECT_EQ(router->stack()[0].route, LandingRoutes::landing);

    // Shown before the pages' dependencies are there, an entry stands
    // without a page until they arrive, and then gets the factory it has by then.
    auto* holders = InheritedScope::nearest<ShellHolders>(app->routedPageSlot());
    ASSERT_NE(holders, nullptr);
    router->setPageFactory(InventoryRoutes::inventory, recording());
    router->setPageDependencies(nullptr);
    go(resolvePath(InventoryRoutes::inventoryScanner));
    ASSERT_EQ(router->stack().size(), 3U);
    EXPECT_EQ(router->stack()[2].page, nullptr);
    router->setPageFactory(InventoryRoutes::inventoryScanner, recording());
    EXPECT_EQ(router->stack()[2].page, nullptr);
    router->setPageDependencies(holders);
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built.back().route, InventoryRoutes::inventoryScanner);
    EXPECT_EQ(router->stack()[2].page.get(), built.back().page.data());
}

} // namespace
} // namespace zarvo
