// The till's tabs live for the run: in the composed program, a sign-out and
// another user's sign-in leave the sale state holder and every open tab (its
// lines, the active tab, the tab counter) as they were.

#include "features/composed_app.h"
#include "sale_fixture.h"

#include "app_setup/shell_holders.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/view/login_screen.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/landing/domain/landing_routes.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

namespace ev = PosOrdersEvents;
using TabsAcrossSessionsTest = test::ComposedAppTest;

// Opens two tabs as one user, signs out, signs in as another, and compares the holder's state with
// a snapshot after each step.
TEST_F(TabsAcrossSessionsTest, SignOutAndAnotherUsersSignInLeaveTheTabsAsTheyWere)
{
    signInByKeyboard(QStringLiteral("staff@demo.test"));
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(LandingRoutes::landing); }))
        << router->location().toStdString();

    // Holding this pointer keeps the holder alive throughout, so a new one could not turn up at
    // the same address and pass the identity check at the end.
    const std::shared_ptr<PosOrdersBloc> tabs = locator.get<PosOrdersBloc>();
    tabs->add(ev::CreateNewOrder{});
    tabs->add(ev::AddItem{test::catalogItem(1, QStringLiteral("Tea"), 4.5, 15), 2});
    tabs->add(ev::CreateNewOrder{});
    tabs->add(ev::AddItem{test::catalogItem(2, QStringLiteral("Dates"), 12.0, 15), 1});
    tabs->add(ev::AddItem{test::catalogItem(3, QStringLiteral("Cups"), 3.25, 15), 3});
    tabs->add(ev::SelectTab{1});
    // Waits for the whole setup to land, so that the snapshot is not taken halfway through the
    // events.
    ASSERT_TRUE(test::waitUntil([&tabs] {
        const PosOrdersState& state = tabs->state();
        return state.tabs.size() == 2 && state.activeTabIndex == 1 && state.tabs[0].lineCount() == 2;
    })) << tabs->state().toString().toStdString();
    // A copy, not a reference: a reference would follow the holder and could compare the state
    // with itself.
    const PosOrdersState before = tabs->state();
    const qint64 counter = tabs->tabCounter();

    ShellHolders::read<AuthBloc>(view)->add(AuthEvents::LogoutRequest{false});
    ASSERT_TRUE(test::waitUntil([this] { return qobject_cast<LoginScreen*>(view->currentPage()) != nullptr; }));
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == QStringLiteral("/login"); }));
    // Checked here as well as at the end, so a failure tells which of the two steps changed the
    // tabs.
    EXPECT_EQ(tabs->state(), before) << "after the sign-out: " << tabs->state().toString().toStdString();

    // Another user signs in on the form the sign-out left.
    auto* screen = qobject_cast<LoginScreen*>(view->currentPage());
    // The sign-out may still be under way when the login page appears; the form is filled only
    // once that flow has settled.
    ASSERT_TRUE(test::waitUntil([this] { return !access().flow.isLoading(); }));
    screen->form()->identifierField()->emailInput()->setText(QStringLiteral("cashier@demo.test"));
    screen->form()->passwordInput()->setText(QStringLiteral("demo-pass"));
    QTest::keyClick(screen->form()->passwordInput()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(LandingRoutes::landing); }))
        << router->location().toStdString() << " " << access().toString().toStdString();
    // Lets events still queued by the sign-in run first, so a late change to the tabs would be
    // seen by the checks below.
    test::drainEvents();

    EXPECT_EQ(locator.get<PosOrdersBloc>().get(), tabs.get()) << "the sale state holder was made again";
    EXPECT_EQ(tabs->state(), before) << "after another user's sign-in: " << tabs->state().toString().toStdString();
    // The counter is read through its own method, so it is compared apart from the state.
    EXPECT_EQ(tabs->tabCounter(), counter);
}

} // namespace
} // namespace zarvo
