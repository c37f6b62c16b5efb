// The reset page's frame and the reset steps' first appearance: the gaps
// around the flow as fractions of the window's height, the sign-in wash in
// the light theme only, and each step's content fading in over its first
// 250 ms on the virtual clock (at once under reduced motion, and not again
// when the step comes back or the language changes).

#include "features/authenticate/view/password_reset_flow.h"

#include "support/virtual_clock.h"
#include "support/wait_for.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/theme_builder.h"
#include "ui/widgets/app_surface_treatments.h"

#include <QBoxLayout>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using test::drainEvents;

// A window of its own, `width` × `height`, in the light or the dark theme.
struct Window {
    Window(int width, int height, bool dark = false)
    {
        host.resize(width, height);
        ThemeScope::install(&host, DynamicTheme::build(&host, QLocale(QLocale::English), dark));
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        page = new ResetPasswordPage(nullptr, {});
        column->addWidget(page);
        host.show();
        drainEvents();
    }
    QWidget host;
    ResetPasswordPage* page = nullptr;
};

// From the header's foot to the flow's top, and from the flow's foot to the
// page's.
std::pair<int, int> gapsOf(const ResetPasswordPage& page)
{
    const QWidget* header = page.findChild<QWidget*>(QStringLiteral("AuthHeader"));
    const QRect flow(page.flow()->mapTo(&page, QPoint(0, 0)), page.flow()->size());
    const int headerFoot = header->mapTo(&page, QPoint(0, header->height())).y();
    return {flow.top() - headerFoot, page.height() - (flow.bottom() + 1)};
}

TEST(ResetPage, TheGapsAroundTheFlowAreFourAndOnePercentOfTheWindowHeight)
{
    struct Case {
        int height;
        int above;
        int below;
    };
    for (const Case c : {Case{800, 32, 8}, Case{1000, 40, 10}, Case{650, 26, 7}}) {
        Window window(480, c.height);
        const auto [above, below] = gapsOf(*window.page);
        EXPECT_EQ(above, c.above) << c.height;
        EXPECT_EQ(below, c.below) << c.height;
    }
}

TEST(ResetPage, TheGapsFollowTheWindowWhenItsHeightChanges)
{
    Window window(480, 800);
    window.host.resize(480, 1200);
    drainEvents();
    const auto [above, below] = gapsOf(*window.page);
    EXPECT_EQ(above, 48);
    EXPECT_EQ(below, 12);
}

TEST(ResetPage, TheLightThemeLaysTheSignInWashBehindThePageAndTheDarkOneNone)
{
    Window light(480, 800, false);
    ASSERT_NE(light.page->wash(), nullptr);
    EXPECT_EQ(light.page->wash()->geometry(), light.page->rect()) << "from the top to the foot of the page";
    const std::optional<AppGradientBackground::Wash> washed = light.page->wash()->wash();
    ASSERT_TRUE(washed.has_value());
    EXPECT_EQ(washed->colors, StaticZARVOTheme::gredLight()) << "the brand's wash, not the tenant's";

    Window dark(480, 800, true);
    const std::optional<AppGradientBackground::Wash> clear = dark.page->wash()->wash();
    ASSERT_TRUE(clear.has_value());
    for (const QColor& colour : clear->colors) {
        EXPECT_EQ(colour.alpha(), 0) << "the dark page shows its own ground";
    }
}

class ResetStepFadeTest : public ::testing::Test {
protected:
    ~ResetStepFadeTest() override { AppMotion::setAnimationsDisabled(false); }
    // The flow in a window, shown now.
    void open()
    {
        window.resize(480, 800);
        auto* column = new QVBoxLayout(&window);
        flow = new PasswordResetFlow(nullptr, {});
        column->addWidget(flow);
        window.show();
        drainEvents();
    }
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        drainEvents();
    }
    test::VirtualClock clock;
    QWidget window;
    PasswordResetFlow* flow = nullptr;
};

TEST_F(ResetStepFadeTest, EachStepFadesInOverItsFirst250Milliseconds)
{
    AppMotion::setAnimationsDisabled(false);
    open();
    using Step = PasswordResetFlow::Step;
    EXPECT_LT(flow->stepOpacity(Step::requestOtp), 0.1) << "it begins clear";
    advance(125ms);
    EXPECT_GT(flow->stepOpacity(Step::requestOtp), 0.1);
    EXPECT_LT(flow->stepOpacity(Step::requestOtp), 1.0) << "half-way, still on its way";
    advance(140ms);
    EXPECT_EQ(flow->stepOpacity(Step::requestOtp), 1.0);

    // A step not shown yet waits clear; shown, it fades in its own 250 ms.
    EXPECT_EQ(flow->stepOpacity(Step::verifyOtp), 0.0);
    flow->goTo(Step::verifyOtp);
    drainEvents();
    EXPECT_LT(flow->stepOpacity(Step::verifyOtp), 0.1);
    advance(125ms);
    EXPECT_LT(flow->stepOpacity(Step::verifyOtp), 1.0);
    advance(140ms);
    EXPECT_EQ(flow->stepOpacity(Step::verifyOtp), 1.0);

    // Shown again, a step does not fade a second time.
    flow->goTo(Step::requestOtp);
    drainEvents();
    EXPECT_EQ(flow->stepOpacity(Step::requestOtp), 1.0);

    // Built again in Arabic, the step reached stands at once; one never
    // shown still has its first fade to come.
    LocaleScope::install(&window, QLocale(QLocale::Arabic));
    advance(1ms);
    drainEvents();
    EXPECT_EQ(flow->stepOpacity(Step::requestOtp), 1.0);
    EXPECT_EQ(flow->stepOpacity(Step::setNewPassword), 0.0);
    flow->goTo(Step::setNewPassword);
    drainEvents();
    EXPECT_LT(flow->stepOpacity(Step::setNewPassword), 0.1);
    advance(260ms);
    EXPECT_EQ(flow->stepOpacity(Step::setNewPassword), 1.0);
}

TEST_F(ResetStepFadeTest, UnderReducedMotionEveryStepIsThereAtOnce)
{
    AppMotion::setAnimationsDisabled(true);
    open();
    using Step = PasswordResetFlow::Step;
    EXPECT_EQ(flow->stepOpacity(Step::requestOtp), 1.0);
    flow->goTo(Step::verifyOtp);
    drainEvents();
    EXPECT_EQ(flow->stepOpacity(Step::verifyOtp), 1.0);
}

} // namespace
} // namespace zarvo
