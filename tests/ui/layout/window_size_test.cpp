// Window tiers, the per-tier cascade, gutters and the density table.

#include "ui/layout/app_density.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/responsive_widgets.h"
#include "ui/layout/window_size.h"

#include <QWidget>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Each tier starts at its lower bound and ends just short of the next: 599.9 is still compact, 600
// is medium. The widths with a fraction show that nothing is rounded before the comparison.
TEST(WindowSizeTest, TierBoundaries)
{
    struct Case {
        double width;
        WindowSize tier;
    };
    // NaN is only passed in as a width. The check compares tiers, so it works although NaN equals
    // nothing, itself included.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, WindowSize::compact},         {599, WindowSize::compact},       {599.9, WindowSize::compact},
        {600, WindowSize::medium},        {839, WindowSize::medium},        {839.9, WindowSize::medium},
        {840, WindowSize::expanded},      {1199.9, WindowSize::expanded},   {1200, WindowSize::large},
        {1599.9, WindowSize::large},      {1600, WindowSize::extraLarge},   {5000, WindowSize::extraLarge},
        {inf, WindowSize::extraLarge},    {-1, WindowSize::extraLarge},     {nan, WindowSize::extraLarge},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowSizes::fromWidth(c.width), c.tier) << c.width;
    }
    EXPECT_EQ(WindowSizes::toString(WindowSize::extraLarge), QStringLiteral("WindowSize.extraLarge"));
}

// A tier without a value takes the nearest smaller one given, and looks to bigger ones only when
// there is no smaller. With 3 for expanded and 5 for extraLarge, large gets 3, while compact and
// medium get 3 from above.
TEST(WindowSizeTest, ValueCascadeExactThenSmallerThenBigger)
{
    using O = std::optional<int>;
    struct Case {
        O compact, medium, expanded, large, extraLarge;
        std::array<int, 5> expected; // compact … extraLarge
    };
    const Case cases[] = {
        // Two given tiers answer for all five.
        {1, {}, 3, {}, {}, {1, 1, 3, 3, 3}},
        // Only a bigger tier given: the nearest bigger answers below it.
        {{}, {}, {}, 7, {}, {7, 7, 7, 7, 7}},
        // A null compact counts as not given.
        {{}, 2, {}, {}, {}, {2, 2, 2, 2, 2}},
        {1, 2, {}, 4, {}, {1, 2, 2, 4, 4}},
        {{}, {}, 3, {}, 5, {3, 3, 3, 3, 5}},
    };
    for (const Case& c : cases) {
        for (WindowSize tier : kWindowSizes) {
            // The tier serves as index into the expected values, so the tiers must be numbered
            // from 0, compact to extraLarge.
            EXPECT_EQ(tierValue<int>(tier, c.compact, c.medium, c.expanded, c.large, c.extraLarge),
                      c.expected[std::size_t(tier)])
                << WindowSizes::toString(tier).toStdString();
        }
    }
    // With no value at all there is nothing to fall back on, so the call must throw. An exception
    // of another type is not caught here and fails the test as well.
    try {
        (void)tierValue<int>(WindowSize::large, std::nullopt);
        FAIL() << "no tier given must throw";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("WindowSize.value: at least one tier must be provided"));
    }
}

// Only the window is resized, never the child, so the right answers can come only from the
// window's width. The window is never shown: the queries work on a hidden one and read the width
// afresh at each call.
TEST(WindowSizeTest, QueriesReadTheWindowOfTheWidget)
{
    QWidget window;
    QWidget child(&window);
    struct Case {
        int width;
        bool compactLayout;
        bool compactPage;
        double gutter;
        double bodyGutter;
        double appBar;
        double maxScale;
    };
    // The widths stand in pairs on both sides of a limit: 599 and 600, 839 and 840, 919 and 920.
    // The last pair lies inside the expanded tier, so the page turns compact by a limit of its own
    // and not by tier.
    const Case cases[] = {
        {599, true, true, 20, 11, 80, 1.4},  {600, false, true, 29, 29, 90, 1.3},
        {839, false, true, 29, 29, 90, 1.3}, {840, false, true, 35, 35, 90, 1.2},
        {919, false, true, 35, 35, 90, 1.2}, {920, false, false, 35, 35, 90, 1.2},
    };
    for (const Case& c : cases) {
        window.resize(c.width, 700);
        EXPECT_EQ(isCompactLayout(&child), c.compactLayout) << c.width;
        EXPECT_EQ(isCompactPage(&child), c.compactPage) << c.width;
        const HorizontalSpacing plain = HorizontalPadding(&child).getHorizontalPadding();
        EXPECT_EQ(plain, HorizontalSpacing(c.gutter, 0, c.gutter, 0)) << c.width;
        // The body gutter differs from the plain one only in the 599 row, 11 against 20. The
        // second argument becomes the top padding.
        EXPECT_EQ(HorizontalPadding(&child).getHorizontalPadding(true, 15).left, c.bodyGutter) << c.width;
        EXPECT_EQ(HorizontalPadding(&child).getHorizontalPadding(true, 15).top, 15);
        EXPECT_EQ(AppBarHeight(&child).value(), c.appBar) << c.width;
        EXPECT_EQ(TextScale(&child).minScale(), 1.0);
        EXPECT_EQ(TextScale(&child).maxScale(), c.maxScale) << c.width;
    }
    window.resize(1400, 800);
    EXPECT_EQ(responsiveWhen<int>(&child, 1, 2, {}, 4), 4);
    window.resize(1000, 800);
    // At 1000 the window is expanded, which has no value here, so medium's 2 wins over large's 4.
    EXPECT_EQ(responsiveWhen<int>(&child, 1, 2, {}, 4), 2);
    EXPECT_FALSE(useOnscreenKeyboard(&child));
    EXPECT_TRUE(useOnscreenKeyboard(true, 800));
    // The same flag with a narrow width gives the opposite answer, so both arguments count.
    EXPECT_FALSE(useOnscreenKeyboard(true, 360));
}

TEST(WindowSizeTest, GuttersByTierAndCentredColumn)
{
    EXPECT_EQ(HorizontalSpacing::forWindow(WindowSize::expanded).left, 29);
    EXPECT_EQ(HorizontalSpacing::forWindow(WindowSize::large, 8), HorizontalSpacing(35, 8, 35, 8));
    // The per-width gutter says 35 where the per-tier one says 29.
    EXPECT_EQ(HorizontalPadding::forWidth(1000).left, 35);
    EXPECT_EQ(HorizontalSpacing::centered(800).left, 16);
    EXPECT_EQ(HorizontalSpacing::centered(700).left, 16);
    // The column is 768 wide: (1000 - 768) / 2 = 116 on each side. At 800 the same sum gives 16,
    // and at 700, where it would be negative, 16 remains as the least gutter.
    EXPECT_EQ(HorizontalSpacing::centered(1000).left, 116);
    EXPECT_EQ(TextScale::clamp(0.8, 500), 1.0);
    EXPECT_EQ(TextScale::clamp(2.0, 700), 1.3);
    EXPECT_EQ(ResponsiveInfo::fromConstraints(std::numeric_limits<double>::infinity()).breakpoint(),
              WindowSize::extraLarge);
}

// The dialog padding is the card padding plus 4 in every row, and the smallest tap target follows
// the input kind alone: 48 for touch, 32 for pointer. The paddings grow with the preference: the
// compact tier's card values, 11.2 and 23.8, fit a base of 14 times 0.8 and 1.7.
TEST(WindowSizeTest, DensityTable)
{
    struct Case {
        WindowSize tier;
        InputKind input;
        DensityPreference preference;
        double card, dialog, buttonH, buttonV, inputV, minTap;
    };
    const Case cases[] = {
        {WindowSize::large, InputKind::pointer, DensityPreference::comfortable, 28, 32, 25.2, 22.4, 25.2, 32},
        {WindowSize::compact, InputKind::touch, DensityPreference::compact, 11.2, 15.2, 9.6, 9.6, 12.8, 48},
        {WindowSize::compact, InputKind::pointer, DensityPreference::spacious, 23.8, 27.8, 20.4, 20.4, 27.2, 32},
        {WindowSize::extraLarge, InputKind::pointer, DensityPreference::compact, 19.2, 23.2, 14.4, 12.8, 14.4, 32},
        {WindowSize::medium, InputKind::touch, DensityPreference::comfortable, 22.4, 26.4, 25.2, 22.4, 25.2, 48},
    };
    for (const Case& c : cases) {
        const AppDensity d = AppDensity::of(c.tier, c.input, c.preference);
        const auto label = WindowSizes::toString(c.tier).toStdString() + " " +
                           DensityPreferences::toString(c.preference).toStdString();
        // Scaled paddings carry floating point error, so they are compared within a tolerance; the
        // values that are the same in every row are compared exactly.
        EXPECT_NEAR(d.cardPadding.left, c.card, 1e-9) << label;
        EXPECT_NEAR(d.cardPadding.bottom, c.card, 1e-9) << label;
        EXPECT_NEAR(d.listTileContentPadding.start, c.card, 1e-9) << label;
        EXPECT_EQ(d.listTileContentPadding.top, 0) << label;
        EXPECT_NEAR(d.dialogContentPadding.top, c.dialog, 1e-9) << label;
        EXPECT_NEAR(d.buttonPadding.start, c.buttonH, 1e-9) << label;
        EXPECT_NEAR(d.buttonPadding.top, c.buttonV, 1e-9) << label;
        EXPECT_EQ(d.inputContentPadding.start, 16) << label;
        EXPECT_NEAR(d.inputContentPadding.top, c.inputV, 1e-9) << label;
        EXPECT_EQ(d.minTapTarget, c.minTap) << label;
        EXPECT_EQ(d.tapSpacing, 8) << label;
    }
    const AppDensity a = AppDensity::of(WindowSize::large, InputKind::pointer);
    const AppDensity b = AppDensity::of(WindowSize::compact, InputKind::touch, DensityPreference::compact);
    EXPECT_EQ(a.lerp(&b, 1.0), b);
    // Without a target the density stays as it is, whatever the fraction.
    EXPECT_EQ(a.lerp(nullptr, 0.5), a);
    EXPECT_EQ(DensityPreferences::fromName(QStringLiteral("spacious")), DensityPreference::spacious);
    // An unknown name gives no preference, leaving the choice of a default to the caller.
    EXPECT_EQ(DensityPreferences::fromName(QStringLiteral("huge")), std::nullopt);
}

TEST(WindowSizeTest, TokensAndShapes)
{
    EXPECT_EQ(AppSpacing::xl, 26);
    EXPECT_EQ(AppSpacing::pagePadding(WindowSize::expanded), 29);
    EXPECT_EQ(AppSpacing::symmetric(16), EdgeInsets(16, 0, 16, 0));
    EXPECT_NEAR(AppSpacing::scaleHForHeight(600, 64), 48, 1e-9);
    // The height scales against 900: 64 * 800 / 900 is about 56.889. At 600 that would give 42.7,
    // but the result stops at three quarters, 48, and from above it is held at the full 64.
    EXPECT_NEAR(AppSpacing::scaleHForHeight(800, 64), 56.888, 1e-3);
    EXPECT_EQ(AppSpacing::scaleHForHeight(1200, 64), 64);
    const CornerRadii top = AppRadius::topShape(28);
    EXPECT_EQ(top.bottomLeft, 0);
    EXPECT_EQ(top.bottomRight, 0);
    EXPECT_EQ(top.topLeft, 28);
    EXPECT_TRUE(AppRadius::shape(12).isUniform());
    // A pill radius draws a stadium: clamped to half the shorter side.
    const QPainterPath stadium = AppRadius::all(AppRadius::pill).path(QRectF(0, 0, 100, 20));
    // With the radius clamped to 10, the corner's circle is centred on (10, 10). This point lies
    // about 13.4 away from it, so it is outside the shape.
    EXPECT_FALSE(stadium.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(stadium.contains(QPointF(50, 10)));

    AppMotion::setAnimationsDisabled(true);
    EXPECT_EQ(AppMotion::fromContext(nullptr, AppMotion::long_).count(), 0);
    // The switch is shared by the whole program, so it has to be off again before the test ends,
    // or later tests would run without motion.
    AppMotion::setAnimationsDisabled(false);
    EXPECT_EQ(AppMotion::fromContext(nullptr, AppMotion::long_).count(), 450);
}

TEST(WindowSizeTest, ConstrainedWidthAndPaneBuilder)
{
    QWidget window;
    window.resize(1400, 900);
    window.show(); // hidden widgets get their resize events only when shown
    auto* column = new ConstrainedWidth(new QWidget, std::nullopt, &window);
    // A child added to a window already on screen stays hidden until it is shown itself.
    column->show();
    column->setGeometry(0, 0, 700, 100);
    EXPECT_EQ(column->capFor(700), 1280); // medium tier: the tablet cap
    EXPECT_EQ(column->child()->width(), 700);
    column->setGeometry(0, 0, 500, 100);
    EXPECT_EQ(column->capFor(500), 1920); // compact keeps the wide cap
    column->setGeometry(0, 0, 2400, 100);
    EXPECT_EQ(column->child()->width(), 1920);
    // The child is centred in the space left over: (2400 - 1920) / 2 = 240.
    EXPECT_EQ(column->child()->x(), 240);
    auto* reading = new ConstrainedWidth(new QWidget, AppContentWidth::reading, &window);
    reading->show();
    reading->setGeometry(0, 0, 1000, 100);
    EXPECT_EQ(reading->child()->width(), 768);

    // A 700-wide pane of a 1400-wide window: the pane is medium, the window large.
    std::optional<WindowSize> tier;
    double width = 0;
    int builds = 0;
    auto* pane = new ResponsiveBuilder(
        [&](QWidget* context, WindowSize t, const ResponsiveInfo& info) {
            tier = t;
            width = info.width();
            ++builds;
            // The pane's own tier is medium or expanded in these builds, yet a query through the
            // context still answers for the large window, hence 4 each time.
            EXPECT_EQ(responsiveWhen<int>(context, 1, 2, 3, 4, 5), 4);
            return new QWidget;
        },
        &window);
    pane->setGeometry(0, 0, 700, 500);
    pane->show();
    // No events are processed in between, so the build has to happen within the calls above. Had
    // none happened, the tier would be empty and this would fail.
    EXPECT_EQ(tier, WindowSize::medium);
    EXPECT_EQ(width, 700);
    pane->setGeometry(0, 0, 720, 500); // same tier: no new build
    // One build in all also means that setting the geometry and then showing the pane did not
    // build twice.
    EXPECT_EQ(builds, 1);
    // 900 is past the 840 limit, so the pane changes tier and builds anew.
    pane->setGeometry(0, 0, 900, 500);
    EXPECT_EQ(tier, WindowSize::expanded);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(pane->content()->size(), QSize(900, 500));
}

} // namespace
} // namespace zarvo
