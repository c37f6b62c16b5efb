// The till's entry on the home page in the composed program: without an open
// till session it says so and the home page stays; with one, the till page
// opens under its route, built by its factory from the container.

#include "wiring/started_container.h"
#include "support/wait_for.h"

#include "app_setup/app.h"
#include "app_setup/routed_page.h"
#include "core/components/database/app_database.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/routing/app_router.h"
#include "features/landing/view/placeholder_home_page.h"
#include "features/point_of_sale/view/pos_shell_page.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Takes the composed program from its home page to the till page. The fixture starts the
// container, composes the program into its locator, shows the app and goes to the landing route
// before a test body runs. The test then clicks the same till button twice, and an open session
// row inserted between the clicks is all that differs. The outcome is read from the flash titles,
// the routed page and the router's location.
class TillEntryTest : public test::StartedContainerTest {
protected:
    TillEntryTest() : StartedContainerTest(QStringLiteral("Zarvo Desk till entry test")) {}

    void SetUp() override
    {
        StartedContainerTest::SetUp();
        CompositionRoot root;
        app = std::make_unique<App>(QCoro::waitFor(root.compose(locator)), nullptr, &locator);
        app->resize(1200, 800);
        app->show();
        router = app->router();
        test::waitFor(router->go(resolvePath(AppRoute::landing)));
        test::drainEvents();
    }
    void TearDown() override
    {
        // The app was given a pointer to the locator, so it goes before the base fixture tears
        // down.
        app.reset();
        StartedContainerTest::TearDown();
    }
    [[nodiscard]] QWidget* page() const { return static_cast<RoutedPage*>(app->routedPageSlot())->currentPage(); }
    void tapTill()
    {
        // A failed ASSERT here returns from this helper only; the test body runs on.
        auto* home = qobject_cast<PlaceholderHomePage*>(page());
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(home->tillButton()->isVisible());
        QTest::mouseClick(home->tillButton(), Qt::LeftButton);
    }
    [[nodiscard]] static QStringList flashes()
    {
        QStringList titles;
        for (AppFlashCard* card : AppFlash::cards()) {
            titles << card->message()->title();
        }
        return titles;
    }

    std::unique_ptr<App> app;
    AppRouter* router = nullptr;
};

TEST_F(TillEntryTest, WithoutASessionTheHomeStaysAndSaysSoWithOneTheTillPageOpens)
{
    tapTill();
    ASSERT_TRUE(test::waitUntil([] { return flashes().contains(QStringLiteral("No till session is open")); }));
    EXPECT_EQ(router->location(), resolvePath(AppRoute::landing));

    // The row is written straight to the database while the home page is showing, so the second
    // tap has to see the session without a restart.
    PosSessionsCompanion session = PosSessionsCompanion::insert(QDateTime::currentDateTimeUtc(), QStringLiteral("open"));
    QCoro::waitFor(locator.get<AppDatabase>()->insert(session));
    tapTill();
    ASSERT_TRUE(test::waitUntil([this] { return qobject_cast<PosShellPage*>(page()) != nullptr; }));
    EXPECT_EQ(router->location(), resolvePath(AppRoute::posLanding));
}

} // namespace
} // namespace zarvo
