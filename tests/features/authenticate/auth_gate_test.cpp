// The progress gate over a signed-in user's busy flow, in the composed
// program against the development back-end; and the slide-and-fade between
// the steps of the sign-in card and the reset flow.

#include "features/authenticate/sign_in_app_test.h"

#include "features/authenticate/view/auth_flow_progress_gate.h"
#include "features/authenticate/view/slide_fade_auth_transition.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/modal_host.h"
#include "features/authenticate/domain/authenticate_routes.h"
#include "features/landing/domain/landing_routes.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using AuthGateTest = test::SignInAppTest;

// The sign-out's progress dialog is the gate's own; once the user is
// signed out nothing of theirs stays over the sign-in page, the modal that
// opened over the dialog included (the shell closes every one).
TEST_F(AuthGateTest, ASignOutShowsOneProgressDialogAndEndsWithNothingOverTheSignInPage)
{
    signInByKeyboard(QStringLiteral("staff@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
    auto* gate = app->findChild<AuthFlowProgressGate*>();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->isShowing()) << "a first sign-in has only the page's own overlay";

    backend->addFault({devbackend::Fault::Kind::hold, QStringLiteral("POST"), QStringLiteral("/api/auth/logout")});
    ShellHolders::read<AuthBloc>(view)->requestLogout(false);
    ASSERT_TRUE(untilWithClock([this] { return backend->heldCount() == 1; }));
    ASSERT_TRUE(gate->isShowing());
    QPointer<ModalRoute> progress = gate->route();
    ASSERT_NE(progress, nullptr);
    // Something else opens over the progress dialog meanwhile.
    QPointer<ModalRoute> other = AppModal::openDialog(view, new QLabel(QStringLiteral("over it")));
    ASSERT_TRUE(untilWithClock([&] { return other->phase() == ModalRoute::Phase::open; }));

    EXPECT_EQ(ModalHost::of(view)->openCount(), 2) << "one progress dialog, and the modal over it";

    backend->releaseHeld();
    ASSERT_TRUE(untilWithClock([&] { return !gate->isShowing() && (!progress || progress->isClosing()); }));
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AuthenticateRoutes::logIn); }));
    ASSERT_TRUE(untilWithClock([&] { return !other || other->isClosing(); })) << "a modal stayed over the sign-in page";
    ASSERT_TRUE(untilWithClock([&] { return ModalHost::of(view)->openCount() == 0; }));
}

TEST(SlideFadeAuthTransitionTest, EntersFromTheTrailingSideGoingForwardAndMirrorsInArabic)
{
    struct Case {
        bool current;
        bool forward;
        Qt::LayoutDirection direction;
        double startShift; // at t = 0
    };
    const Case cases[] = {
        {true, true, Qt::LeftToRight, 0.15},    {false, true, Qt::LeftToRight, -0.15},
        {true, false, Qt::LeftToRight, -0.15},  {false, false, Qt::LeftToRight, 0.15},
        {true, true, Qt::RightToLeft, -0.15},   {false, true, Qt::RightToLeft, 0.15},
        {true, false, Qt::RightToLeft, 0.15},   {false, false, Qt::RightToLeft, -0.15},
    };
    for (const Case& c : cases) {
        const SlideFadeFrame start = slideFadeAuthTransition(0, c.current, c.forward, c.direction);
        EXPECT_DOUBLE_EQ(start.shift, c.startShift) << c.current << c.forward << int(c.direction);
        EXPECT_DOUBLE_EQ(start.opacity, 0);
        const SlideFadeFrame end = slideFadeAuthTransition(1, c.current, c.forward, c.direction);
        EXPECT_DOUBLE_EQ(end.shift, 0);
        EXPECT_DOUBLE_EQ(end.opacity, 1);
    }
    // Ease-out: half-way through time it has gone most of the way.
    const SlideFadeFrame half = slideFadeAuthTransition(0.5, true, true, Qt::LeftToRight, 0.18);
    EXPECT_NEAR(half.shift, 0.18 * 0.125, 1e-9);
    EXPECT_DOUBLE_EQ(half.opacity, 0.5);
}

} // namespace
} // namespace zarvo
