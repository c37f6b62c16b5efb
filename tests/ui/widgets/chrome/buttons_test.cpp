// The button family: the four style factories in each state, the action
// button that fires once per press however it is pressed, keyboard reach in
// both languages, and the round action that fires while greyed.

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/buttons/app_button_styles.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "../kit_fixture.h"
#include "painted_text.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

// Drives the button widgets inside a KitWindow and compares what they report or paint with
// expected values. The StyleCase table runs through StyleStates, where styleFor turns a Factory
// value into the style given to a new button and the expected colours are worked out from that
// button's own scheme. The PressCase table runs through OncePerPress, where a row supplies a
// sequence of input events and a shared counter tells how often the action ran. The remaining
// tests build their own windows and cover the pill border, Tab order, reading direction, the focus
// ring, the round action, the toolbar button and the segmented toggle.
enum class Factory { primary, secondary, secondaryOutlined, pill, pillOutlined, glassy, primaryError };

// One row of the style table. Rows are filled by position, so the field order is part of the
// table: four bools stand side by side, and swapping two of them would still compile while
// changing what the rows mean.
struct StyleCase {
    const char* name;
    Factory factory;
    bool loading, success, enabled;
    // Expected result, not an input. In the table it is true exactly where loading and success are
    // false and enabled is true.
    bool tappable;
    // Expected, as functions of the scheme.
    std::function<QColor(const ColorScheme&)> background;
    std::function<QColor(const ColorScheme&)> foreground;
    // Compared with the size hint for exact equality, which holds because the rows use whole
    // pixels.
    double height;
};

// Maps a table value to the style argument of the button. The two pill values give back an empty
// style, so the button uses its own look and the `primary` flag set in the test is what tells them
// apart.
ButtonStyleOf styleFor(Factory f)
{
    switch (f) {
    case Factory::primary:
        return AppButtonStyles::primaryOf();
    case Factory::secondary:
        return AppButtonStyles::secondaryOf();
    case Factory::secondaryOutlined:
        return AppButtonStyles::secondaryOf({.outlined = true});
    case Factory::glassy:
        // Wrapped in a lambda so the colours are taken from the widget passed in at call time, not
        // from one that must exist already when the style is chosen.
        return [](const QWidget* w) { return AppButtonStyles::glassy(w); };
    case Factory::primaryError:
        // Replaces the fill alone. The ink is left to the factory, which is why the destructive
        // row still expects onPrimary on an error background.
        return [](const QWidget* w) { return AppButtonStyles::primary(w, {.color = colorScheme(w).error}); };
    case Factory::pill:
    case Factory::pillOutlined:
        return {};
    }
    // Each enumerator returns inside the switch. Leaving out a default label lets compiler
    // warnings point at a newly added value, and this return covers the path after the switch.
    return {};
}

// WithParamInterface adds the parameter to a fixture that already is a gtest Test; TestWithParam
// would bring in a second Test base.
class StyleStates : public KitTest, public ::testing::WithParamInterface<StyleCase> {};

// Checks one row from colours to click. The disabled, loading and success rows expect muted
// colours as well as no tap, so look and behaviour are tied together here.
TEST_P(StyleStates, WearsTheFactorysColoursAndOnlyDisabledChangesThem)
{
    const StyleCase& c = GetParam();
    KitWindow window;
    int taps = 0;
    // `primary` is false for the outlined pill alone. The secondary, outlined and glassy rows pass
    // true as well, yet expect their own colours, so a given style has to win over the flag.
    auto* button = window.add(new AppActionButton({.label = "Pay",
                                                   .onTap = [&] { ++taps; },
                                                   .primary = c.factory != Factory::pillOutlined,
                                                   .style = styleFor(c.factory),
                                                   .loading = c.loading,
                                                   .success = c.success,
                                                   .enabled = c.enabled}));
    window.show();
    // Read from the button once it sits in the shown window, so expected and actual colours come
    // from the same scheme.
    const ColorScheme scheme = colorScheme(button);
    EXPECT_EQ(button->isTappable(), c.tappable);
    // rgba() packs the channels into 8 bits each, so the comparison ignores the finer precision in
    // which QColor stores its components.
    EXPECT_EQ(button->currentBackground().rgba(), c.background(scheme).rgba());
    EXPECT_EQ(button->currentForeground().rgba(), c.foreground(scheme).rgba());
    EXPECT_EQ(button->sizeHint().height(), c.height);
    EXPECT_EQ(button->showsTick(), c.success);
    // The tick wins when both flags are set: for primary_tick_beats_spinner, loading and success
    // are true, so showsTick() must be true and this expectation becomes true && !true, which is
    // false.
    EXPECT_EQ(button->showsSpinner(), c.loading && !c.success);
    QTest::mouseClick(button, Qt::LeftButton);
    // No events are drained after the click, so the action must have run during the click itself.
    EXPECT_EQ(taps, c.tappable ? 1 : 0);
}

// Muted pair shared by the primary, destructive and pill rows that cannot be tapped. The disabled
// secondary row takes the same ink but a fainter fill of 0.04.
QColor disabledFill(const ColorScheme& s) { return withAlpha(s.onSurface, 0.12); }
QColor disabledInk(const ColorScheme& s) { return withAlpha(s.onSurface, 0.38); }

// The row's name becomes the test name suffix, so it must be unique and hold only letters, digits
// and underscores. Heights follow the family: 56 for primary, destructive, secondary and outlined,
// 58 for both pills, 40 for glassy.
INSTANTIATE_TEST_SUITE_P(
    Factories, StyleStates,
    ::testing::Values(
        StyleCase{"primary", Factory::primary, false, false, true, true, [](auto& s) { return s.primary; },
                  [](auto& s) { return s.onPrimary; }, 56},
        StyleCase{"primary_loading", Factory::primary, true, false, true, false, disabledFill, disabledInk, 56},
        StyleCase{"primary_success", Factory::primary, false, true, true, false, disabledFill, disabledInk, 56},
        StyleCase{"primary_tick_beats_spinner", Factory::primary, true, true, true, false, disabledFill, disabledInk, 56},
        StyleCase{"primary_disabled", Factory::primary, false, false, false, false, disabledFill, disabledInk, 56},
        StyleCase{"destructive", Factory::primaryError, false, false, true, true, [](auto& s) { return s.error; },
                  [](auto& s) { return s.onPrimary; }, 56},
        StyleCase{"destructive_disabled", Factory::primaryError, false, false, false, false, disabledFill, disabledInk,
                  56},
        StyleCase{"secondary", Factory::secondary, false, false, true, true,
                  [](auto& s) { return withAlpha(s.primary, 0.02); }, [](auto& s) { return s.outline; }, 56},
        StyleCase{"secondary_disabled", Factory::secondary, false, false, false, false,
                  [](auto& s) { return withAlpha(s.onSurface, 0.04); }, disabledInk, 56},
        StyleCase{"outlined", Factory::secondaryOutlined, false, false, true, true,
                  [](auto&) { return QColor(Qt::transparent); }, [](auto& s) { return s.onSurface; }, 56},
        StyleCase{"pill", Factory::pill, false, false, true, true, [](auto& s) { return s.primary; },
                  [](auto& s) { return s.onPrimary; }, 58},
        StyleCase{"pill_outlined_loading", Factory::pillOutlined, true, false, true, false, disabledFill, disabledInk,
                  58},
        StyleCase{"glassy", Factory::glassy, false, false, true, true, [](auto&) { return withAlpha(Qt::white, 0.12); },
                  [](auto&) { return QColor(Qt::white); }, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the pill factory directly, with the window serving just as the widget from which the
// scheme is read.
TEST_F(KitTest, APillGetsABorderExactlyWhenItsFillIsNotTheDefaultPrimary)
{
    KitWindow window;
    const QWidget* w = window.window.get();
    EXPECT_FALSE(AppButtonStyles::pill(w, {.primary = true}).border);
    // `primary` stays true here, so the explicit fill alone brings the border.
    EXPECT_TRUE(AppButtonStyles::pill(w, {.primary = true, .background = QColor(Qt::red)}).border);
    EXPECT_EQ(AppButtonStyles::pill(w, {.primary = false}).border->rgba(),
              withAlpha(colorScheme(w).outlineVariant, 0.5).rgba());
}

// A named input sequence. `press` must leave the count one higher and the button ready to be
// tapped again, because the test follows it with a plain click that has to count.
struct PressCase {
    const char* name;
    std::function<void(AppActionButton*)> press;
};

class OncePerPress : public KitTest, public ::testing::WithParamInterface<PressCase> {};

// Runs the row's sequence, expects a count of 1, then lets pending events finish and expects an
// ordinary click to raise it to 2. The second half guards against a button that blocks repeats by
// staying blocked.
TEST_P(OncePerPress, FiresOnceBeforeTheCallersBusyStateArrives)
{
    KitWindow window;
    int taps = 0;
    AppActionButton* button = nullptr;
    button = window.add(new AppActionButton({.label = "Charge", .onTap = [&] { ++taps; }}));
    window.show();
    button->setFocus(Qt::TabFocusReason);
    GetParam().press(button);
    EXPECT_EQ(taps, 1);
    // Ends the current turn of the event loop. The two_enters_in_one_turn row shows why this
    // matters: presses inside one turn count as one, so the separate click below needs a new turn.
    test::drainEvents();
    // A later, separate press fires again.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(taps, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, OncePerPress,
    ::testing::Values(
        PressCase{"double_click",
                  [](AppActionButton* b) {
                      QTest::mouseClick(b, Qt::LeftButton);
                      // The click before this has already counted; the double-click event and its
                      // release must add nothing.
                      QTest::mouseDClick(b, Qt::LeftButton);
                      QTest::mouseRelease(b, Qt::LeftButton);
                  }},
        PressCase{"held_space",
                  [](AppActionButton* b) {
                      QTest::keyPress(b, Qt::Key_Space);
                      for (int i = 0; i < 5; ++i) {
                          // The final true marks the event as auto-repeat, which QTest::keyPress
                          // does not do, so it is built by hand. One real press, five repeats and
                          // one release must add up to a single tap.
                          QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
                          QApplication::sendEvent(b, &repeat);
                      }
                      QTest::keyRelease(b, Qt::Key_Space);
                  }},
        PressCase{"two_enters_in_one_turn",
                  [](AppActionButton* b) {
                      QTest::keyClick(b, Qt::Key_Enter);
                      // Key_Enter is the keypad key and Key_Return the main one. They are
                      // different codes, so a guard that merely compares with the last key would
                      // let the second through.
                      QTest::keyClick(b, Qt::Key_Return);
                  }},
        PressCase{"loading_set_by_the_action",
                  [](AppActionButton* b) {
                      // The caller turns loading on in its action; presses
                      // while it lasts are nothing.
                      auto original = b->args().onTap;
                      // The replacement holds its own copy of the first action and calls it before
                      // turning loading on, so the tap is still counted.
                      b->setOnTap([b, original] {
                          original();
                          b->setLoading(true);
                      });
                      QTest::keyClick(b, Qt::Key_Enter);
                      // Draining first rules out the once-per-turn limit as the reason the next
                      // two presses do nothing: loading alone must hold them back.
                      test::drainEvents();
                      QTest::keyClick(b, Qt::Key_Enter);
                      QTest::mouseClick(b, Qt::LeftButton);
                      b->setLoading(false);
                      // Puts back the plain action, so the closing click of the test counts
                      // without turning loading on again.
                      b->setOnTap(original);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds the same row in an English and an Arabic window. Tab must follow the order of insertion
// in both, while the positions on screen are mirrored.
TEST_F(KitTest, TabFollowsTheReadingOrderInBothLanguagesAndSkipsInertButtons)
{
    for (const bool arabic : {false, true}) {
        KitWindow window(arabic);
        auto* row = window.add(new QWidget);
        auto* layout = new QHBoxLayout(row);
        QList<AppActionButton*> buttons;
        for (const char* label : {"One", "Two", "Busy", "Three"}) {
            // The button labelled "Busy" is the one created loading. It has an action like the
            // others, so loading is the sole reason for Tab to pass it by.
            auto* b = new AppActionButton({.label = label, .onTap = [] {}, .loading = QString(label) == "Busy"});
            layout->addWidget(b);
            buttons << b;
        }
        window.show();
        // QApplication::focusWidget() reports a widget in the active window, so the window is
        // activated before focus is set and read.
        window.window->activateWindow();
        buttons[0]->setFocus(Qt::TabFocusReason);
        QStringList order{QApplication::focusWidget()->accessibleName()};
        // Two key presses are enough for three names: the list starts with "One", the first Tab
        // gives "Two", and the second skips "Busy" and gives "Three".
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->accessibleName();
        }
        EXPECT_EQ(order, (QStringList{"One", "Two", "Three"})) << arabic;
        // Reading order on screen: left to right in English, right to left in Arabic.
        EXPECT_EQ(buttons[0]->x() < buttons[1]->x(), !arabic);
    }
}

// The label runs in the window's reading direction, whatever the
// application's (the button's painter starts out in the application's): in
// Arabic the icon stands at the right and a Latin word that ends the label
// at the left; in English the reverse.
TEST_F(KitTest, AnActionButtonsLabelAndIconReadInTheWindowsDirection)
{
    // The Arabic pass proves something only while the application runs left to right, since then
    // window and application disagree.
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        KitWindow window(arabic);
        auto* button = window.addCentred(new AppActionButton(
            {.label = arabic ? "طباعة PDF" : "Print PDF", .icon = AppGlyphs::check(), .onTap = [] {}}));
        window.show();
        // Records text runs and shapes with their positions, so order is checked without comparing
        // pixels.
        test::PaintedTextDevice device(button->size());
        {
            // The inner block ends the painter before the recording is read.
            QPainter painter(&device);
            painter.setLayoutDirection(QGuiApplication::layoutDirection());
            button->render(&painter);
        }
        QStringList runs;
        QRectF text;
        for (const test::PaintedRun& run : device.lineLeftToRight(0, button->height())) {
            if (!run.text.trimmed().isEmpty()) {
                runs << run.text.trimmed();
                // `text` starts as a null rectangle, and uniting that with a box gives the box, so
                // the first run needs no special case.
                text |= run.box;
            }
        }
        EXPECT_EQ(runs, (arabic ? QStringList{"PDF", "طباعة"} : QStringList{"Print PDF"}));
        // The icon: the shape of its size beside the label.
        const auto icon = std::find_if(device.shapes().begin(), device.shapes().end(),
                                       [](const QRectF& shape) { return shape.width() <= 16 && shape.height() <= 16; });
        // Stops the test here when nothing matched, because the iterator is dereferenced below.
        ASSERT_NE(icon, device.shapes().end()) << "the icon is not painted";
        if (arabic) {
            EXPECT_GE(icon->left(), text.right()) << "the icon is not at the start of the Arabic label";
        } else {
            EXPECT_LE(icon->right(), text.left()) << "the icon is not at the start of the English label";
        }
    }
}

TEST_F(KitTest, TheFocusRingFollowsTabNotAClick)
{
    KitWindow window;
    auto* button = window.add(new AppActionButton({.label = "Go", .onTap = [] {}}));
    window.show();
    // Showing a window may hand focus to its button, so the unfocused picture needs focus removed
    // explicitly.
    button->clearFocus();
    ASSERT_FALSE(button->hasFocus());
    // The ring is a 2-pixel stroke in the primary colour along the edge, out
    // to the outermost row of pixels, which the face covers only in part; a
    // focused button also tints its face, so that row is what tells.
    const QColor primary = colorScheme(button).primary;
    // Samples the middle of the top row, away from the corners.
    const auto edge = [](const QImage& image) { return image.pixelColor(image.width() / 2, 0).rgb(); };
    const QImage unfocused = button->grab().toImage();
    ASSERT_NE(edge(unfocused), primary.rgb());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->hasFocus()) << "a click focuses the button";
    const QImage clicked = button->grab().toImage();
    EXPECT_NE(edge(clicked), primary.rgb()) << "a click draws no focus ring";
    // Setting focus on a widget that already has it sends no new focus event, so the Tab reason
    // would go unnoticed without this.
    button->clearFocus();
    button->setFocus(Qt::TabFocusReason);
    const QImage tabbed = button->grab().toImage();
    EXPECT_EQ(edge(tabbed), primary.rgb()) << "focus reached by Tab draws the ring";
    EXPECT_NE(tabbed, clicked);
}

TEST_F(KitTest, ARoundActionFiresWhileGreyedAndReadsUnavailable)
{
    KitWindow window;
    int taps = 0;
    auto* action = window.add(
        new AppCircleAction({.icon = BarGlyphs::print(), .label = "Print", .onTap = [&] { ++taps; }, .enabled = false}));
    window.show();
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(action)->state().disabled);
    // Passing the expected value through withAlpha gives it the same rounding as the stored alpha,
    // which a bare 0.4 would not have.
    EXPECT_EQ(action->tint().alphaF(), withAlpha(action->tint(), 0.4).alphaF());
}

// Two buttons differ in having an action or not: the one without shows a faded icon and takes no
// focus. The other shows its badge of 150 as "99+", and its tap box goes from 36 to 48 once touch
// density is installed on the window already shown.
TEST_F(KitTest, TheToolbarButtonIsInertWithoutAnActionAndGrowsItsHitBoxUnderTouch)
{
    KitWindow window;
    const QColor ink(Qt::blue);
    auto* idle = window.add(new AppToolbarIconButton({.icon = BarGlyphs::sliders(), .tooltip = "Filter", .color = ink}));
    auto* counted = window.add(new AppToolbarIconButton(
        {.icon = BarGlyphs::sliders(), .tooltip = "Filter", .color = ink, .onTap = [] {}, .badge = 150}));
    window.show();
    EXPECT_EQ(idle->iconColor().rgba(), withAlpha(ink, 0.35).rgba());
    EXPECT_EQ(idle->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(counted->badge()->text(), "99+");
    EXPECT_EQ(counted->tapBoxSide(), 36);
    DensityScope::install(window.window.get(), AppDensity::of(WindowSize::compact, InputKind::touch));
    EXPECT_EQ(counted->tapBoxSide(), 48);
}

TEST_F(KitTest, TheSegmentedToggleReportsOtherSegmentsOnly)
{
    KitWindow window;
    QStringList changes;
    auto* toggle = window.add(new AppSegmentedToggle<QString>(
        "cards", {{"cards", {.label = QString("Cards")}}, {"table", {.label = QString("Table"), .count = 12}}},
        [&](const QString& v) { changes << v; }));
    window.show();
    // "cards" is selected from the start, so this click must report nothing. The order matters:
    // after a click on "table", this one would be a real change.
    QTest::mouseClick(toggle->segments()[0], Qt::LeftButton);
    QTest::mouseClick(toggle->segments()[1], Qt::LeftButton);
    EXPECT_EQ(changes, QStringList{"table"});
}

} // namespace
} // namespace zarvo
