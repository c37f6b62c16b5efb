// The in-app keyboard's control bar and key ink: resizing within its
// bounds, moving to the top, closing without taking part in the focus.

#include "ui/widgets/keyboard_window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

struct KeyboardControlsTest : test::KeyboardWindowTest {
    // Looks a button up by its place on the bar. The first test pins that order, and the second
    // relies on it: 2 is "Move to top", 3 is "Close".
    QAbstractButton* control(int i) { return keyboard->controls().at(i); }
};

TEST_F(KeyboardControlsTest, SmallerAndBiggerStepTheScaleWithinItsBounds)
{
    // Fatal on purpose: the clicks below index up to control(1), so a shorter bar must stop the
    // test here.
    ASSERT_EQ(keyboard->controls().size(), 4);
    QStringList tips;
    for (QAbstractButton* b : keyboard->controls()) {
        tips << b->toolTip();
    }
    EXPECT_EQ(tips, (QStringList{QStringLiteral("Smaller"), QStringLiteral("Bigger"), QStringLiteral("Move to top"),
                                 QStringLiteral("Close")}));
    EXPECT_TRUE(control(0)->isEnabled());
    EXPECT_FALSE(control(1)->isEnabled()); // at 1.0
    // Four clicks of 0.1 each take the scale from 1.0 to its lower bound, where Smaller turns
    // itself off.
    const double expected[] = {0.9, 0.8, 0.7, 0.6};
    for (double scale : expected) {
        QTest::mouseClick(control(0), Qt::LeftButton);
        EXPECT_DOUBLE_EQ(OnscreenKeyboardState::instance().scale(), scale);
        EXPECT_TRUE(input->hasFocus()); // the bar never takes the focus
    }
    EXPECT_FALSE(control(0)->isEnabled());
    EXPECT_TRUE(control(1)->isEnabled());
    EXPECT_EQ(keyboard->width(), 504); // 1000 capped at 840, times 0.6
    QTest::mouseClick(control(1), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(OnscreenKeyboardState::instance().scale(), 0.7);
}

TEST_F(KeyboardControlsTest, MoveToTopAndCloseDoWhatTheySay)
{
    ASSERT_TRUE(keyboard->isVisible());
    // QRect::bottom() is top + height - 1, so a keyboard flush with the bottom of a 700 px window
    // reports 699.
    EXPECT_EQ(keyboard->geometry().bottom(), window.height() - 1);
    // The inset is positive only while the keyboard sits at the bottom; moved to the top or
    // closed, it must read 0.
    EXPECT_GT(window.property("zarvoKeyboardInset").toDouble(), 0);
    QTest::mouseClick(control(2), Qt::LeftButton);
    EXPECT_EQ(keyboard->y(), 0);
    EXPECT_EQ(window.property("zarvoKeyboardInset").toDouble(), 0);
    EXPECT_TRUE(input->hasFocus());
    // The same button works as a toggle: a second click brings the keyboard back to the bottom.
    QTest::mouseClick(control(2), Qt::LeftButton);
    EXPECT_EQ(keyboard->geometry().bottom(), window.height() - 1);

    QTest::mouseClick(control(3), Qt::LeftButton);
    test::drainEvents();
    EXPECT_FALSE(keyboard->isVisible());
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(OnscreenKeyboardState::instance().visible());
    EXPECT_EQ(window.property("zarvoKeyboardInset").toDouble(), 0);
    // Closing is not lasting. It took the focus off the input, so focusing it again counts as a
    // new request and reopens the keyboard.
    input->setFocus();
    test::drainEvents();
    EXPECT_TRUE(keyboard->isVisible());
}

TEST_F(KeyboardControlsTest, AKeysInkShowsAtOnceAndFadesOutAfterTheRelease)
{
    // Alpha is opacity * (1 - progress) * 255, rounded: 0.16 at progress 0 gives 40.8, so 41; 0.24
    // at 0.5 gives 30.6, so 31.
    const struct {
        double opacity;
        double progress;
        int alpha;
    } cases[] = {{0.16, 0, 41}, {0.16, 1, 0}, {0.24, 0, 61}, {0.24, 0.5, 31}};
    for (const auto& c : cases) {
        EXPECT_EQ(OnscreenKeyboard::inkAlpha(c.opacity, c.progress), c.alpha) << c.opacity << " " << c.progress;
    }
    const QRect key = keyboard->keyRect(QStringLiteral("q"));
    QTest::mousePress(keyboard, Qt::LeftButton, {}, key.center());
    // Both grabs sample this same point, so a difference in lightness comes from the ink and not
    // from another part of the key.
    const QColor pressed = keyboard->grab().toImage().pixelColor(key.center() + QPoint(0, -key.height() / 3));
    QTest::mouseRelease(keyboard, Qt::LeftButton, {}, key.center());
    // Moves the virtual clock past the fade, so the test needs no real waiting.
    clock.advance(std::chrono::milliseconds(200));
    test::drainEvents();
    const QColor faded = keyboard->grab().toImage().pixelColor(key.center() + QPoint(0, -key.height() / 3));
    EXPECT_LT(pressed.lightness(), faded.lightness()); // the dark ink is gone
    EXPECT_EQ(input->text(), QStringLiteral("q"));
}

} // namespace
} // namespace zarvo
