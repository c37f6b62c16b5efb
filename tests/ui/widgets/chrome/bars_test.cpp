// Bar paint, control spacing, badges and the app bars measured by their
// geometry: which bar a width gets, heights, insets, a centred title, touch
// spacing and the row direction of the wide bar.

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_density.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_search_bar.h"
#include "../kit_fixture.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;


// Checks the bars by what can be measured: resolved colours, sizes, positions and accessible
// roles, first through tables and then on bars placed in a KitWindow of a chosen width. Style,
// density and language are looked up from the widgets above a control, so a test installs them on
// an ancestor and asks the child. The adaptive bar chooses a compact or a wide bar at 920 px and
// rebuilds when its width crosses that. The last two tests step the fixture's clock to follow the
// bell's cross-fade and the live dot's halo.
struct PaintCase {
    const char* name;
    std::optional<BarInk> ink;
    std::optional<QColor> ground;
    bool dark;
    QColor foreground, foregroundHovered, title, outline, fill, fillHovered;
};

// The shared fixture is already a gtest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second test base class.
class BarPaintTable : public KitTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(BarPaintTable, ResolvesTheColoursOfItsColumn)
{
    const PaintCase& c = GetParam();
    KitWindow window(false, c.dark);
    auto* bar = window.add(new QWidget);
    // A row with neither ink nor ground installs nothing, which tests the defaults. The colours
    // are then asked of a child, so an installed style has to be found on an ancestor.
    if (c.ink || c.ground) {
        BarStyle::install(bar, {.ink = c.ink, .ground = c.ground});
    }
    auto* probe = new QWidget(bar);
    const BarPaint paint = BarStyle::paintOf(probe);
    const ColorScheme scheme = colorScheme(probe);
    // rgba() brings both colours to 8 bits a channel. QColor's own == also compares the colour
    // model and the finer channel values, so two colours that look alike could differ.
    auto same = [](QColor a, QColor b) { return a.rgba() == b.rgba(); };
    // An invalid colour in the table stands for a value of the scheme, a different one by column:
    // primary for the hovered foreground, onSurface for the title, surface for the fill and
    // primary at 0.1 for the hovered fill. Foreground and outline are compared as written.
    auto resolve = [&](const QColor& expected) { return expected.isValid() ? expected : scheme.primary; };
    EXPECT_TRUE(same(paint.foreground(), c.foreground)) << paint.foreground().name(QColor::HexArgb).toStdString();
    EXPECT_TRUE(same(paint.foreground(true), resolve(c.foregroundHovered)));
    EXPECT_TRUE(same(paint.title(), c.title.isValid() ? c.title : scheme.onSurface));
    EXPECT_TRUE(same(paint.outline(), c.outline));
    EXPECT_TRUE(same(paint.fill(), c.fill.isValid() ? c.fill : scheme.surface));
    EXPECT_TRUE(same(paint.fill(true), c.fillHovered.isValid() ? c.fillHovered : withAlpha(scheme.primary, 0.1)));
}

const QColor kPrimary{}; // stands for the scheme's role in the table

// The coloured grounds show the switch: the pale one gets black ink at 221 of 255, the deep one
// white, and no ground gives the same as the deep one. A row's name becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Columns, BarPaintTable,
    ::testing::Values(
        // No style: ink onSurface; light scheme.
        PaintCase{"none_light", {}, {}, false, withAlpha(Qt::black, 0.58), kPrimary, {}, withAlpha(Qt::black, 0.22), {},
                  {}},
        PaintCase{"surface_dark", BarInk::onSurface, QColor(Qt::black), true, withAlpha(Qt::white, 0.7), kPrimary, {},
                  withAlpha(Qt::white, 0.16), withAlpha(Qt::white, 0.08), {}},
        // A coloured ground: the ink decides by the ground's brightness; no
        // ground counts as dark.
        PaintCase{"color_no_ground", BarInk::onColor, {}, false, Qt::white, Qt::white, Qt::white,
                  withAlpha(Qt::white, 0.25), withAlpha(Qt::white, 0.15), withAlpha(Qt::white, 0.25)},
        PaintCase{"color_pale_ground", BarInk::onColor, QColor(0xFF, 0xF1, 0xC4), false, QColor(0, 0, 0, 221),
                  QColor(0, 0, 0, 221), QColor(0, 0, 0, 221), withAlpha(Qt::black, 0.22), withAlpha(Qt::black, 0.08),
                  withAlpha(Qt::black, 0.16)},
        PaintCase{"color_deep_ground", BarInk::onColor, QColor(0x1E, 0x2A, 0x78), false, Qt::white, Qt::white,
                  Qt::white, withAlpha(Qt::white, 0.25), withAlpha(Qt::white, 0.15), withAlpha(Qt::white, 0.25)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarPaintBrightness, JudgesGroundsByRelativeLuminance)
{
    struct Case {
        QColor color;
        bool dark;
    };
    // Half grey 0x80 counts as dark because relative luminance is linear light: about 0.22 there
    // and about 0.53 at 0xC0, so the limit lies between the two.
    for (const Case& c : {Case{Qt::black, true}, Case{Qt::white, false}, Case{QColor(0x80, 0x80, 0x80), true}, Case{QColor(0xC0, 0xC0, 0xC0), false},
                          Case{QColor(0x2A, 0x82, 0xD5), true}, Case{QColor(0xFF, 0xD5, 0x4F), false}}) {
        EXPECT_EQ(BarPaint::isDarkColor(c.color), c.dark) << c.color.name().toStdString();
    }
}

TEST(BarControlSizes, TapBoxBleedAndGapsFollowTheInput)
{
    struct Case {
        double minTap, x;
        int sides;
        double tapBox, gap;
    };
    // The tap box grows from 38 to 46, 4 px on either side, and stops there even for a minimum of
    // 60. The gap gives up those 4 px for each counted side and ends at 0: 12 - 2 * 4 = 4, while 4
    // - 2 * 4 becomes 0. At a minimum of 32 nothing is given up and the gap stays 8.
    for (const Case& c : {Case{32, 8, 2, 38, 8}, Case{48, 8, 2, 46, 0}, Case{48, 8, 1, 46, 4}, Case{48, 12, 0, 46, 12},
                          Case{48, 4, 2, 46, 0}, Case{60, 12, 2, 46, 4}}) {
        EXPECT_EQ(BarControl::tapBoxFor(c.minTap), c.tapBox);
        EXPECT_EQ(BarControl::gapFor(c.minTap, c.x, c.sides), c.gap) << c.minTap << " " << c.x << " " << c.sides;
    }
}

TEST_F(KitTest, BadgesHideBelowOneCapAt99AndPadFromTen)
{
    KitWindow window;
    struct Case {
        int count;
        bool shown;
        QString text;
        double inset;
    };
    // The second digit brings the 4 px inset, and 128 is cut to 99+. Zero and negative counts
    // alike give no badge and an empty size hint, so a layout keeps no room for them.
    for (const Case& c : {Case{0, false, "", 0}, Case{-3, false, "", 0}, Case{9, true, "9", 0}, Case{42, true, "42", 4},
                          Case{128, true, "99+", 4}}) {
        // The badge has the window as its parent and a unique_ptr as its owner. That works because
        // it is destroyed first, at the end of the loop body, and so leaves the window's children
        // before the window goes.
        std::unique_ptr<BarBadge> badge(BarBadge::count(c.count, BarBadgeTone::alert, window.window.get()));
        EXPECT_EQ(badge->isVisibleBadge(), c.shown) << c.count;
        EXPECT_EQ(badge->text(), c.text);
        if (c.shown) {
            EXPECT_EQ(badge->bodySize().height(), 15);
            EXPECT_GE(badge->bodySize().width(), 15);
            EXPECT_EQ(badge->horizontalInset(), c.inset);
        } else {
            EXPECT_TRUE(badge->sizeHint().isEmpty());
        }
    }
    std::unique_ptr<BarBadge> dot(BarBadge::dot(BarBadgeTone::online, window.window.get()));
    EXPECT_EQ(dot->bodySize(), QSizeF(10, 10));
    EXPECT_EQ(dot->background(), colors(dot.get()).success);
    // Without a bar naming its ground, the ring is the scheme's surface.
    EXPECT_EQ(dot->ringColor(), colorScheme(dot.get()).surface);
}

TEST_F(KitTest, ABarControlWithoutAnActionIsNoButtonButKeepsItsTooltip)
{
    KitWindow window;
    // The two controls differ in onTap. Without it the control must not be announced as a button
    // or take the focus, though its label still serves as the tooltip.
    auto* idle = window.add(new AppBarIconButton({.icon = BarGlyphs::bell(), .semanticLabel = "Bell"}));
    auto* live = window.add(new AppBarIconButton({.icon = BarGlyphs::bell(), .onTap = [] {}, .semanticLabel = "Ring"}));
    window.show();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(idle)->role(), QAccessible::Grouping);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(live)->role(), QAccessible::Button);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(live)->text(QAccessible::Name), "Ring");
    EXPECT_EQ(idle->toolTip(), "Bell");
    EXPECT_EQ(idle->focusPolicy(), Qt::NoFocus);
}

// ---- the bars ----

struct WidthCase {
    int width;
    bool wide;
    bool search;
    int height;
};

class AdaptiveWidths : public KitTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(AdaptiveWidths, SwitchesAt920AndTakesTheChosenBarsHeight)
{
    const WidthCase& c = GetParam();
    KitWindow window(false, false, {c.width, 600});
    auto* bar = window.add(AdaptiveAppBar::of(nullptr, {.title = "Orders", .showSearch = c.search}));
    window.show();
    EXPECT_EQ(bar->isWide(), c.wide);
    // One of the two bars exists at a time and the accessor of the other returns null, so a caller
    // has to test it before use.
    EXPECT_EQ(bool(bar->wideBar()), c.wide);
    EXPECT_EQ(bool(bar->compactBar()), !c.wide);
    EXPECT_EQ(bar->height(), c.height);
    if (!c.wide) {
        // The compact bar carries the page title; the wide one never does.
        auto* title = qobject_cast<QLabel*>(bar->compactBar()->titleLabel());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), "Orders");
    } else {
        for (QLabel* label : bar->wideBar()->findChildren<QLabel*>()) {
            EXPECT_NE(label->text(), "Orders");
        }
    }
}

// 919 and 920 fix the breakpoint. The compact bar is 120 high, the wide one 60, or 72 with its
// search field.
INSTANTIATE_TEST_SUITE_P(Breakpoint, AdaptiveWidths,
                         ::testing::Values(WidthCase{919, false, false, 120}, WidthCase{920, true, false, 60},
                                           WidthCase{920, true, true, 72}, WidthCase{1400, true, false, 60}),
                         [](const auto& info) {
                             // 920 stands in the table twice and test names must differ, so the
                             // search row gets a suffix.
                             return std::to_string(info.param.width) + (info.param.search ? "_search" : "");
                         });

TEST_F(KitTest, CrossingTheBreakpointRebuildsTheBarAndKeepsTheCallersWidgets)
{
    KitWindow window(false, false, {1000, 600});
    // Created without a parent and handed to the bar. It must outlive the compact bar it is placed
    // in: the last line of this test still uses the pointer after that bar has given way to a wide
    // one.
    auto* action = new QWidget;
    auto* bar = window.add(AdaptiveAppBar::of(nullptr, {.title = "Orders", .compactActions = {action}}));
    window.show();
    ASSERT_TRUE(bar->isWide());
    EXPECT_FALSE(action->isVisible()); // a compact-only slot never shows wide
    window.window->resize(700, 600);
    test::drainEvents();
    ASSERT_TRUE(bar->compactBar());
    EXPECT_TRUE(action->isVisible());
    EXPECT_TRUE(bar->compactBar()->isAncestorOf(action));
    window.window->resize(1000, 600);
    test::drainEvents();
    ASSERT_TRUE(bar->wideBar());
    EXPECT_FALSE(action->isVisible());
}

TEST_F(KitTest, TheWideBarsSearchIsTheKitSearchBarInItsTriggerForm)
{
    struct Case {
        bool arabic;
        bool hasColor;
        std::optional<QString> searchHint;
        QString label, hint;
    };
    // With no hint given, the accessible label and the placeholder are two different translated
    // texts; a hint from the caller is used for both.
    const Case cases[] = {
        {false, true, std::nullopt, "search", "Search…"},
        {true, false, std::nullopt, "بحث", "بحث…"},
        {false, false, "Find an order", "Find an order", "Find an order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        KitWindow window(c.arabic, false, {1300, 600});
        int opened = 0;
        auto* bar = window.add(new WideAppBar({.showSearch = true,
                                               .searchHint = c.searchHint,
                                               .onSearchTap = [&] { ++opened; },
                                               .hasColor = c.hasColor}));
        window.column->addStretch(1);
        window.show();
        auto* field = qobject_cast<AppSearchBar*>(bar->searchField());
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->isTrigger());
        EXPECT_EQ(field->height(), 40);
        EXPECT_EQ(field->placeholderText(), c.hint);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->role(), QAccessible::Button);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), c.label);
        EXPECT_EQ(field->options().shortcutHint, std::optional<QString>("Ctrl K"));

        // A click or Enter opens the search; nothing is typed into the bar.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, QStringLiteral("ab"));
        // One from the click and one from Return. The letters typed afterwards neither open the
        // search again nor reach the field's text.
        EXPECT_EQ(opened, 2);
        EXPECT_TRUE(field->text().isEmpty());

        // On a see-through bar the field takes the bar's ink; an opaque bar
        // leaves the field its own colours.
        const AppSearchBarOptions& o = field->options();
        if (c.hasColor) {
            EXPECT_FALSE(o.fillColor || o.textColor || o.iconColor || o.hintColor || o.borderColor
                         || o.focusedBorderColor);
        } else {
            const BarPaint paint = BarStyle::paintOf(bar);
            EXPECT_EQ(o.fillColor, std::optional(paint.fill()));
            EXPECT_EQ(o.textColor, std::optional(paint.title()));
            EXPECT_EQ(o.iconColor, std::optional(paint.foreground()));
            EXPECT_EQ(o.hintColor, std::optional(paint.secondary()));
            EXPECT_EQ(o.borderColor, std::optional(paint.outline()));
            EXPECT_EQ(o.focusedBorderColor, std::optional(paint.focusOutline()));
            // The hint colour is also expected in the palette, since that is where Qt's line edits
            // take their placeholder colour from.
            EXPECT_EQ(field->palette().color(QPalette::PlaceholderText), paint.secondary());
        }
    }
}

TEST(CompactTopPadding, StartsTwentyBelowTheInsetCappedAtHeightLess54)
{
    struct Case {
        double inset, height, top;
    };
    // The top is the smaller of inset + 20 and height - 54, but no less than the inset. 50 in 120
    // sets 70 against 66 and gives 66. 80 in 120 would also give 66, which lies inside the inset,
    // so it stays 80. 0 in 60 leaves 6.
    for (const Case& c : {Case{0, 120, 20}, Case{50, 120, 66}, Case{80, 120, 80}, Case{0, 60, 6}, Case{10, 90, 30}}) {
        EXPECT_EQ(CompactAppBar::topPaddingFor(c.inset, c.height), c.top) << c.inset << " " << c.height;
    }
}

TEST_F(KitTest, ACentredTitleSitsMidBarBetweenOneControlEachSide)
{
    KitWindow window(false, false, {480, 800});
    auto* action = new AppBarIconButton({.icon = BarGlyphs::bell(), .onTap = [] {}, .semanticLabel = "Bell"});
    auto* bar = window.add(new CompactAppBar({.title = "Stock", .onBack = [] {}, .actions = {action}}));
    window.column->addStretch(1);
    window.show();
    QWidget* title = bar->titleLabel();
    ASSERT_NE(title, nullptr);
    const QPoint centre = title->mapTo(bar, title->rect().center());
    EXPECT_NEAR(centre.x(), bar->width() / 2.0, 1.0);
    EXPECT_NEAR(bar->contentRect().top(), 20, 0.01);
    EXPECT_EQ(bar->height(), 120);
}

TEST_F(KitTest, ACentredTitlesSideBoxesHoldTheActionsAtTheBarsOwnDensity)
{
    // Touch tap boxes are wider than the default ones the actions report
    // outside the bar: the side boxes must be measured with the actions in it.
    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "arabic" : "english");
        KitWindow window(arabic, false, {480, 800});
        DensityScope::install(window.window.get(), AppDensity::of(WindowSize::compact, InputKind::touch));
        QList<QWidget*> actions;
        for (const char* name : {"Bell", "Print", "Share"}) {
            actions.append(new AppBarIconButton({.icon = BarGlyphs::bell(), .onTap = [] {}, .semanticLabel = name}));
        }
        auto* bar = window.add(new CompactAppBar({.title = "Stock", .onBack = [] {}, .actions = actions}));
        window.column->addStretch(1);
        window.show();
        // tapBox() is a double and widget widths are whole, so the expected width is rounded. It
        // is read from the bar because the density in force there is the one that counts.
        const int tap = int(std::lround(BarControl::tapBox(bar)));
        for (QWidget* action : actions) {
            EXPECT_TRUE(action->isVisible());
            EXPECT_EQ(action->width(), tap) << action->accessibleName().toStdString();
            const QRect inBar(action->mapTo(bar, QPoint(0, 0)), action->size());
            EXPECT_TRUE(bar->rect().contains(inBar)) << action->accessibleName().toStdString();
        }
        QWidget* title = bar->titleLabel();
        ASSERT_NE(title, nullptr);
        // Three actions stand against a single back button, so a title centred merely in the space
        // left between them would miss the middle of the bar.
        EXPECT_NEAR(title->mapTo(bar, title->rect().center()).x(), bar->width() / 2.0, 1.0);
    }
}

TEST_F(KitTest, UnderTouchTheWideBarsPillsSitEightApartWithTouchingHitBoxes)
{
    KitWindow window(false, false, {1300, 600});
    DensityScope::install(window.window.get(), AppDensity::of(WindowSize::large, InputKind::touch));
    auto* bar = window.add(new WideAppBar(
        {.showNotification = true, .showSearch = true, .showLanguage = true, .showDarkMode = true}));
    window.column->addStretch(1);
    window.show();
    const QList<QWidget*> controls{bar->languageButton(), bar->darkModeButton(), bar->bell(), bar->settingsButton()};
    for (int i = 0; i + 1 < controls.size(); ++i) {
        ASSERT_NE(controls[i], nullptr);
        const QRect a = controls[i]->geometry();
        const QRect b = controls[i + 1]->geometry();
        EXPECT_EQ(a.width(), 46);
        // right() is the last pixel inside the box, so two boxes that touch give 0 after the extra
        // 1.
        EXPECT_EQ(b.left() - a.right() - 1, 0) << i; // hit boxes touch
        auto* pa = static_cast<AppBarIconButton*>(controls[i]);
        auto* pb = static_cast<AppBarIconButton*>(controls[i + 1]);
        // The pill is smaller than its 46 px box, and the spare 4 px on the two facing sides add
        // up to the 8. pillRect() is relative to its own button, so it is moved by the button's
        // position before the two are compared.
        const double gap = pb->pillRect().translated(b.topLeft()).left() - pa->pillRect().translated(a.topLeft()).right();
        EXPECT_NEAR(gap, 8, 0.51) << i;
    }
}

TEST_F(KitTest, AnArabicWideBarRunsRightToLeftInsideALeftToRightSubtree)
{
    KitWindow window(false, false, {1300, 600});
    auto* host = window.add(new QWidget);
    auto* column = new QVBoxLayout(host);
    LocaleScope::install(host, QLocale(QLocale::Arabic));
    // The host is forced left to right, so a bar that merely inherited its direction would fail;
    // it has to take it from the Arabic locale scope.
    host->setLayoutDirection(Qt::LeftToRight);
    auto* bar = new WideAppBar({.onBack = [] {}});
    column->addWidget(bar);
    window.column->addStretch(1);
    window.show();
    EXPECT_EQ(bar->layoutDirection(), Qt::RightToLeft);
    // The back button leads at the right, the settings button ends at the left.
    EXPECT_GT(bar->backButton()->x(), bar->width() / 2);
    EXPECT_LT(bar->settingsButton()->x(), bar->width() / 2);
    EXPECT_EQ(bar->settingsButton()->accessibleName(), QStringLiteral("المزيد"));
    EXPECT_EQ(bar->companyName(), QStringLiteral("غير معرف"));
}

TEST_F(KitTest, BelowTheBreakpointTheSettingsButtonMayTakeTheMenuForm)
{
    // The flag is set in both runs and both build a WideAppBar, so the width alone decides between
    // the two labels.
    for (const auto& [width, label] : {std::pair{919, "Menu"}, std::pair{920, "More"}}) {
        KitWindow window(false, false, {width, 600});
        auto* bar = window.add(new WideAppBar({.showMenuIconForSettings = true}));
        window.show();
        EXPECT_EQ(bar->settingsButton()->accessibleName(), label) << width;
    }
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

using namespace std::chrono_literals;

class LiveDotTest : public test::KitTest {};

TEST_F(LiveDotTest, ANewUnreadCountCrossFadesTheBellAloneOverTwoHundredMilliseconds)
{
    // Set before the bar is built, so the first bell already shows 3 and the later change to 4 is
    // what starts the fade.
    AppBarServices::instance().setUnreadCount(3);
    test::KitWindow window(false, false, {1300, 600});
    auto* bar = window.add(new WideAppBar({.showNotification = true, .showLanguage = true}));
    window.column->addStretch(1);
    window.show();
    QWidget* language = bar->languageButton();
    NotificationTab* before = bar->bell();
    ASSERT_NE(before, nullptr);
    // Copied now, as the old bell is about to be replaced and the new one must take exactly its
    // place.
    const QRect place = before->geometry();
    AppBarServices::instance().setUnreadCount(4);
    test::drainEvents();
    EXPECT_EQ(bar->languageButton(), language) << "the rest of the bar is not rebuilt";
    ASSERT_NE(bar->bell(), nullptr);
    EXPECT_EQ(bar->bell()->count(), 4);
    EXPECT_EQ(bar->bell()->geometry(), place);
    auto* fade = bar->findChild<QWidget*>(QStringLiteral("bellFade"));
    ASSERT_NE(fade, nullptr) << "the old bell fades out over the new one";
    // Half of the 200 ms. The wide band from 0.2 to 0.8 proves that the fade is under way without
    // fixing its curve.
    clock.advance(100ms);
    auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(bar->bell()->graphicsEffect());
    ASSERT_NE(opacity, nullptr);
    EXPECT_GT(opacity->opacity(), 0.2);
    EXPECT_LT(opacity->opacity(), 0.8);
    // 220 ms in all, past the end of the fade. The effect has been taken off the bell by then, so
    // the opacity pointer from above must not be used any more.
    clock.advance(120ms);
    test::drainEvents();
    EXPECT_EQ(bar->bell()->graphicsEffect(), nullptr) << "done: the new bell alone";
    EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("bellFade")), nullptr);
    // The count is held by a shared instance and outlives this window, so it is put back for the
    // tests that follow.
    AppBarServices::instance().setUnreadCount(0);
}

TEST_F(LiveDotTest, TheLiveDotBreathesWhileShownAndNeedsABoundDevice)
{
    // Without a session above the bar there is no bound device: no dot.
    {
        test::KitWindow window(false, false, {1300, 600});
        auto* bar = window.add(new WideAppBar({}));
        window.show();
        for (AppLiveStatusDot* dot : bar->findChildren<AppLiveStatusDot*>()) {
            EXPECT_FALSE(dot->isVisible());
        }
    }
    test::KitWindow window;
    auto* dot = window.add(new AppLiveStatusDot);
    window.column->addStretch();
    window.show();
    EXPECT_DOUBLE_EQ(dot->haloDiameter(), 8);
    EXPECT_DOUBLE_EQ(dot->haloOpacity(), 0.18);
    // Halfway out: the halo grows from 8 to 12 in 1600 ms, so about 10 is expected, and the limits
    // leave room for easing.
    clock.advance(800ms);
    EXPECT_GT(dot->haloDiameter(), 9);
    EXPECT_LT(dot->haloDiameter(), 11);
    clock.advance(800ms);
    EXPECT_NEAR(dot->haloDiameter(), 12, 0.1) << "full after 1600 ms";
    EXPECT_NEAR(dot->haloOpacity(), 0, 0.01);
    clock.advance(1600ms);
    EXPECT_NEAR(dot->haloDiameter(), 8, 0.1) << "and back";
    window.window->hide();
    // A running animation would leave a timer waiting here, so hiding the window has to stop the
    // animation itself and not just its painting.
    EXPECT_EQ(clock.pendingTimers(), 0) << "no frames while hidden";
}

} // namespace
} // namespace zarvo
