// The router's view in the composed shell: the top entry's page shows, a
// fading page slides in from the trailing side and a popped one fades out
// before it goes, the not-found page names the location, and a bar's back
// button pops through the shell's hook.

#include "started_container.h"
#include "support/wait_for.h"

#include "app_setup/app.h"
#include "app_setup/routed_page.h"
#include "app_setup/settings/settings_scope.h"
#include "ui/extensions/context_extension.h"
#include "core/routing/app_router.h"
#include "features/authenticate/view/splash_view.h"
#include "features/landing/view/landing_screen.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "features/admin/domain/admin_routes.h"
#include "features/authenticate/domain/authenticate_routes.h"
#include "features/landing/domain/landing_routes.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "registrations.h"

#include <QGraphicsOpacityEffect>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Drives the fully composed App through its router and checks what the page slot shows, during a
// transition and after it. SetUp composes the program over the locator that the base fixture holds
// and leaves the run on its opening page, so a test starts there and moves on with go, push or
// pop. plainPages replaces a route's real page with a bare label and remembers it, which lets a
// test follow one page from its making to its destruction. Checks on a running fade come straight
// after the navigation, and settle then waits for its end before the resting state is checked.
class RoutedPageTest : public test::StartedContainerTest {
protected:
    RoutedPageTest() : StartedContainerTest(QStringLiteral("Zarvo Desk routed page test")) {}

    void SetUp() override
    {
        StartedContainerTest::SetUp();
        CompositionRoot root;
        // compose is a coroutine, so it is run to its end here before App takes the result. App
        // also gets the address of the fixture's locator, which ties its lifetime to the
        // fixture's.
        app = std::make_unique<App>(QCoro::waitFor(root.compose(locator)), nullptr, &locator);
        app->resize(1200, 800);
        // Qt counts a child as visible only when its ancestors are shown, so the isVisible checks
        // need the window open.
        app->show();
        router = app->router();
        view = static_cast<RoutedPage*>(app->routedPageSlot());
        test::drainEvents();
    }
    void TearDown() override
    {
        // App goes first because it was built over the locator, which must still be whole while
        // the shell and its pages are destroyed.
        app.reset();
        StartedContainerTest::TearDown();
    }

    // A plain page for a route, recording the pages it made.
    void plainPages(AppRoute route)
    {
        // The factory captures the fixture and is kept by the router, so it must not be called
        // after the fixture has gone; TearDown destroys the app before that.
        router->setPageFactory(route, [this](const PageBuild& page) {
            auto made = std::make_shared<QLabel>(page.entry().location);
            made->setObjectName(page.entry().location);
            // Only a watching pointer is kept. The returned shared pointer carries the ownership,
            // so the test does not prolong the page's life.
            pages.push_back(made.get());
            return made;
        });
    }
    void settle()
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so after a timeout
        // the caller still goes on to its next check.
        ASSERT_TRUE(test::waitUntil([this] { return !view->isTransitioning(); }));
        test::drainEvents();
    }

    std::unique_ptr<App> app;
    // Borrowed from app, like view below, and valid only until app is reset.
    AppRouter* router = nullptr;
    RoutedPage* view = nullptr;
    // A QPointer turns null when its object is destroyed, which is how a test tells a page that is
    // merely hidden from one that is gone.
    std::vector<QPointer<QWidget>> pages;
};

TEST(RoutedPageKinds, EachRouteEntersByItsKindFromTheTrailingSide)
{
    // The table is read without a shell, so this test does not need the fixture.
    const std::shared_ptr<const RouteTable> routes = featureRouteTable();
    struct Case {
        AppRoute route;
        RoutedPage::PageKind kind;
    };
    for (const Case& c : {Case{AuthenticateRoutes::splash, RoutedPage::PageKind::plain},
                          Case{LandingRoutes::landing, RoutedPage::PageKind::instant},
                          Case{{"more", "/landing/more"}, RoutedPage::PageKind::instant},
                          Case{DeliveryRoutes::ordersDeliveryWallet, RoutedPage::PageKind::instant},
                          Case{AuthenticateRoutes::logIn, RoutedPage::PageKind::fade},
                          Case{AdminRoutes::settings, RoutedPage::PageKind::fade},
                          Case{AdminRoutes::settingsDeviceAssignment, RoutedPage::PageKind::fade}}) {
        // The route is printed on failure because all cases share this one check.
        EXPECT_EQ(routes->transitionOf(c.route), c.kind) << toString(c.route).toStdString();
    }
    // The flag only turns the sign: a positive start lies to the right of the resting place, a
    // negative one to the left.
    EXPECT_DOUBLE_EQ(RoutedPage::startOffset(false), 0.04);
    EXPECT_DOUBLE_EQ(RoutedPage::startOffset(true), -0.04);
}

TEST_F(RoutedPageTest, TheSplashOpensTheRunAndTheHomeReplacesItAtOnce)
{
    // The cast gives null for a page of any other type, so this checks which page the start itself
    // put on top, before any navigation by the test.
    EXPECT_NE(qobject_cast<SplashView*>(view->currentPage()), nullptr);
    test::waitFor(router->go(resolvePath(LandingRoutes::landing)));
    test::drainEvents();
    auto* home = qobject_cast<LandingScreen*>(view->currentPage());
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(view->isTransitioning()) << "the home page is instant";
    EXPECT_TRUE(home->isVisible());
    // Filling the view exactly also shows that no slide offset is left on the page.
    EXPECT_EQ(home->geometry(), view->rect());
}

TEST_F(RoutedPageTest, APushedPageFadesInFromTheTrailingSideAndAPoppedOneFadesOutBeforeItGoes)
{
    plainPages(AdminRoutes::settings);
    test::waitFor(router->go(resolvePath(LandingRoutes::landing)));
    test::drainEvents();
    // The raw pointer stays usable after the push, because the home keeps its place in the stack
    // under the new page.
    QWidget* home = view->currentPage();

    test::waitFor(router->push(resolvePath(AdminRoutes::settings)));
    ASSERT_EQ(pages.size(), 1U);
    QWidget* settings = pages[0];
    EXPECT_EQ(view->currentPage(), settings);
    ASSERT_TRUE(view->isTransitioning());
    // Asserted, not just expected, because the next line casts and dereferences the effect without
    // a check.
    ASSERT_NE(qobject_cast<QGraphicsOpacityEffect*>(settings->graphicsEffect()), nullptr);
    EXPECT_LT(static_cast<QGraphicsOpacityEffect*>(settings->graphicsEffect())->opacity(), 1.0);
    EXPECT_GT(settings->x(), 0) << "left to right, it comes from the right";
    EXPECT_TRUE(home->isVisible()) << "the covered page shows under the fade";
    settle();
    // The effect exists only for the fade; a page at rest is drawn without one.
    EXPECT_EQ(settings->graphicsEffect(), nullptr);
    EXPECT_EQ(settings->geometry(), view->rect());
    EXPECT_FALSE(home->isVisible());

    // The pop takes effect at once for currentPage, while the page that left is still on screen
    // fading out. The two are therefore checked separately.
    router->pop();
    EXPECT_EQ(view->currentPage(), home);
    ASSERT_TRUE(view->isTransitioning());
    EXPECT_FALSE(pages[0].isNull()) << "the popped page stays for its fade";
    EXPECT_TRUE(settings->isVisible());
    settle();
    // Only the QPointer may be asked now, since the raw settings pointer no longer has an object
    // behind it.
    EXPECT_TRUE(pages[0].isNull()) << "then it goes";
    EXPECT_TRUE(home->isVisible());
}

TEST_F(RoutedPageTest, InArabicAFadingPageComesFromTheLeftAndTheNotFoundPageSpeaksArabic)
{
    plainPages(AdminRoutes::settings);
    auto* settingsScope = InheritedScope::nearest<SettingsScope>(view);
    ASSERT_NE(settingsScope, nullptr);
    settingsScope->setLocale(QLocale(QLocale::Arabic));
    // The push has to wait until the view itself reads as Arabic, or the slide could still start
    // from the left-to-right side.
    ASSERT_TRUE(test::waitUntil([this] { return isAr(view); }));
    test::waitFor(router->go(resolvePath(LandingRoutes::landing)));
    test::waitFor(router->push(resolvePath(AdminRoutes::settings)));
    ASSERT_TRUE(view->isTransitioning());
    // Read before settle, because a page at rest is back at x 0.
    EXPECT_LT(view->currentPage()->x(), 0);
    settle();

    test::waitFor(router->go(QStringLiteral("/nowhere")));
    test::drainEvents();
    EXPECT_EQ(view->notFoundPage()->findChild<QLabel*>(QStringLiteral("notFoundTitle"))->text(),
              QStringLiteral("الصفحة غير موجودة"));
    settingsScope->setLocale(QLocale(QLocale::English));
}

TEST_F(RoutedPageTest, ALocationNoRouteMatchesShowsTheNotFoundPageNamingIt)
{
    test::waitFor(router->go(QStringLiteral("/nowhere/at-all")));
    test::drainEvents();
    ASSERT_TRUE(router->isNotFound());
    EXPECT_EQ(view->currentPage(), view->notFoundPage());
    auto* detail = view->notFoundPage()->findChild<QLabel*>(QStringLiteral("notFoundDetail"));
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->text().contains(QStringLiteral("/nowhere/at-all")));
    auto* title = view->notFoundPage()->findChild<QLabel*>(QStringLiteral("notFoundTitle"));
    EXPECT_EQ(title->text(), QStringLiteral("Page not found"));
    // The title stands 1.6 times the page's type, whichever unit the theme
    // sizes its fonts in.
    EXPECT_NEAR(QFontInfo(title->font()).pixelSize(), 1.6 * QFontInfo(detail->font()).pixelSize(), 1.0);
}

TEST_F(RoutedPageTest, ABarBackButtonWithoutItsOwnActionPopsAndFromTheLastPageGoesHome)
{
    plainPages(AdminRoutes::settings);
    test::waitFor(router->go(resolvePath(LandingRoutes::landing)));
    test::waitFor(router->push(resolvePath(AdminRoutes::settings)));
    ASSERT_EQ(router->stack().size(), 2U);
    // The hook is reached through a singleton, so the test first makes sure that the shell has
    // filled it.
    ASSERT_TRUE(AppBarServices::instance().goBack);
    AppBarServices::instance().goBack(view->currentPage());
    EXPECT_EQ(router->location(), resolvePath(LandingRoutes::landing));
    EXPECT_EQ(router->stack().size(), 1U);

    // go replaces the whole stack, so the reset page stands alone and there is nothing beneath it
    // to pop to.
    test::waitFor(router->go(resolvePath(AuthenticateRoutes::resetPassword)));
    ASSERT_EQ(router->stack().size(), 1U);
    AppBarServices::instance().goBack(view->currentPage());
    // Going home is a new navigation that the hook gives the test no handle on, so the location is
    // polled rather than read at once as after the pop above.
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
    settle();
}


// A page that asks the router to go back as it is destroyed (as a page that
// closes what it shows, and follows that closing, may).
class PopsAsItGoes final : public QLabel {
public:
    explicit PopsAsItGoes(PageNavigation navigation) : m_navigation(std::move(navigation)) {}
    // The destructor body runs before the members are destroyed, so m_navigation is still usable
    // for this call.
    ~PopsAsItGoes() override { m_navigation.pop(); }

private:
    PageNavigation m_navigation;
};

// GIVEN such a page under another one, over the home; WHEN the page above
// is popped, then the router's pages are replaced by the home, and again
// with such a page open when the program closes; THEN each page the router
// drops finds the stack whole: the pop it asks for as it goes pops what is
// there then, and nothing once the router itself is going.
TEST_F(RoutedPageTest, APageThatMovesTheRouterAsItGoesFindsTheStackWhole)
{
    // Which page the next push makes.
    bool popsAsItGoes = true;
    // The flag is captured by reference, so one factory can make both kinds of page; it must
    // outlive every call of the factory. The return type is spelled out because the two branches
    // return different pointer types.
    router->setPageFactory(AdminRoutes::settings, [&popsAsItGoes](const PageBuild& page) -> std::shared_ptr<QObject> {
        if (popsAsItGoes) {
            return std::make_shared<PopsAsItGoes>(page.navigation());
        }
        return std::make_shared<QLabel>(page.entry().location);
    });
    const auto push = [&](bool pops) {
        popsAsItGoes = pops;
        test::waitFor(router->push(resolvePath(AdminRoutes::settings)));
    };
    test::waitFor(router->go(resolvePath(LandingRoutes::landing)));
    push(true);
    push(false);
    // From the bottom: the home, a page that pops as it goes, and a plain page.
    ASSERT_EQ(router->stack().size(), 3U);
    router->pop();
    settle();
    EXPECT_EQ(router->stack().size(), 2U) << "the plain page goes alone";
    EXPECT_NE(dynamic_cast<PopsAsItGoes*>(view->currentPage()), nullptr);

    // Two pages that pop as they go now lie over the home, so replacing the stack destroys both
    // and each asks for a pop. The home must survive those requests as the single entry.
    push(true);
    ASSERT_EQ(router->stack().size(), 3U);
    test::waitFor(router->go(resolvePath(LandingRoutes::landing)));
    settle();
    EXPECT_EQ(router->stack().size(), 1U);
    EXPECT_EQ(router->location(), resolvePath(LandingRoutes::landing));

    push(true);
    push(false);
    ASSERT_EQ(router->stack().size(), 3U);
    settle();
    // Closing here rather than in TearDown destroys the router with three entries while
    // popsAsItGoes is still in scope. The later reset in TearDown then finds an empty pointer and
    // does nothing.
    app.reset();
}

} // namespace
} // namespace zarvo
