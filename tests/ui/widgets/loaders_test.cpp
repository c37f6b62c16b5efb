// Loaders and the scroll-more pill: the ring's fraction, colours, text and
// spoken form in both languages; still frames under reduced motion; paused
// while hidden; the pill's visibility, tap, wheel and 400 ms return.

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_scroll_more_indicator.h"
#include "kit_fixture.h"

#include <QAccessible>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Adds nothing to its base and only gives these tests a suite name. The virtual clock they advance
// is a member inherited from KitTest.
class LoadersTest : public test::KitTest {};

// Builds a new window and ring for each case in each language, so nothing carries over from the
// ring before.
TEST_F(LoadersTest, TheRingShowsCountsWithWesternDigitsAndSpeaksThemInEachLanguage)
{
    const QColor green(0x15, 0x80, 0x3D);
    // An empty label makes the centre text value/total. An empty semantics string makes the spoken
    // name the label if there is one, else the counts in words.
    struct Case {
        int value;
        int total;
        QString label;
        QString semantics;
        double fraction;
        QString text;
        bool green;
        QString spokenEn;
        QString spokenAr;
    };
    // The fraction stops at 1 while the text keeps the real counts: 5 of 3 draws a full ring but
    // reads "5/3". A total of 0 gives fraction 0 and does not count as complete, so that ring
    // keeps the primary colour.
    const Case cases[] = {
        {0, 0, {}, {}, 0.0, "0/0", false, "0 of 0", "0 من 0"},
        {2, 3, {}, {}, 2.0 / 3, "2/3", false, "2 of 3", "2 من 3"},
        {3, 3, {}, {}, 1.0, "3/3", true, "3 of 3", "3 من 3"},
        {5, 3, {}, {}, 1.0, "5/3", true, "5 of 3", "5 من 3"},
        {7, 10, "70%", {}, 0.7, "70%", false, "70%", "70%"},
        {7, 10, "70%", "Seven done", 0.7, "70%", false, "Seven done", "Seven done"},
    };
    for (const Case& c : cases) {
        for (bool arabic : {false, true}) {
            test::KitWindow w(arabic);
            auto* ring = new AppProgressRing(AppProgressRing::Args{.value = c.value, .total = c.total,
                                                                   .completeColor = green, .label = c.label,
                                                                   .semanticsLabel = c.semantics},
                                             w.window.get());
            EXPECT_DOUBLE_EQ(ring->fraction(), c.fraction) << c.value << "/" << c.total;
            EXPECT_EQ(ring->centreText(), c.text);
            EXPECT_EQ(ring->ringColor(), c.green ? green : colorScheme(ring).primary) << c.value << "/" << c.total;
            EXPECT_EQ(ring->accessibleName(), arabic ? c.spokenAr : c.spokenEn);
            (void)ring->grab(); // paints without a division error
        }
    }
}

// The drawn fraction may lag behind the progress last set: 1 of 4 stands at 0.25 as soon as the
// ring is shown, while the move to 3 of 4 needs time on the clock, 300 ms at most.
TEST_F(LoadersTest, TheRingDrawsItsFirstFractionAtOnceAndMovesToLaterOnes)
{
    test::KitWindow w;
    auto* ring = new AppProgressRing(AppProgressRing::Args{.value = 1, .total = 4}, w.window.get());
    w.show();
    EXPECT_DOUBLE_EQ(ring->drawnFraction(), 0.25);
    ring->setProgress(3, 4);
    EXPECT_DOUBLE_EQ(ring->drawnFraction(), 0.25);
    clock.advance(150ms);
    // Midway only the bounds are checked, so the test does not depend on the easing curve.
    EXPECT_GT(ring->drawnFraction(), 0.25);
    EXPECT_LT(ring->drawnFraction(), 0.75);
    clock.advance(150ms);
    EXPECT_DOUBLE_EQ(ring->drawnFraction(), 0.75);
    AppMotion::setAnimationsDisabled(true);
    // No clock advance follows, so without animation the new fraction has to be in place when
    // setProgress returns.
    ring->setProgress(4, 4);
    EXPECT_DOUBLE_EQ(ring->drawnFraction(), 1.0);
}

TEST_F(LoadersTest, DotsLightInTurnAndStandStillFullyLitUnderReducedMotion)
{
    struct Case {
        double phase;
        double brightness;
    };
    // Brightness is a triangle over one cycle: up from 0 to 1 by phase 0.4, down to 0 at 0.8, then
    // dark until 1. Phase 0.2 is halfway up, hence 0.5.
    for (const Case& c : {Case{0, 0}, Case{0.2, 0.5}, Case{0.4, 1}, Case{0.6, 0.5}, Case{0.8, 0}, Case{1, 0}}) {
        EXPECT_NEAR(AppDotLoader::brightness(c.phase), c.brightness, 1e-9) << c.phase;
    }
    test::KitWindow w;
    auto* dots = new AppDotLoader({}, w.window.get());
    w.show();
    // 480 ms is 0.4 of a 1200 ms cycle.
    clock.advance(480ms); // t = 0.4: the first dot is at its brightest, the third rises
    EXPECT_NEAR(dots->dotOpacity(0), 1.0, 0.02);
    EXPECT_NEAR(dots->dotOpacity(2), 0.3, 0.02);

    // Set before the second loader is made, so this covers a loader that never starts, not one
    // stopped midway.
    AppMotion::setAnimationsDisabled(true);
    test::KitWindow still;
    auto* stillDots = new AppDotLoader({}, still.window.get());
    still.show();
    clock.advance(500ms);
    EXPECT_FALSE(stillDots->isCycling());
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(stillDots->dotOpacity(i), 1.0);
    }
}

TEST_F(LoadersTest, PulseAndOrbKeepStillUnderReducedMotionAndMoveOtherwise)
{
    {
        // The block ends before reduced motion is switched on, so the second half works on new
        // widgets only.
        test::KitWindow w;
        auto* pulse = new AppPulse(new QWidget, AppPulseStyle::fade, true, w.window.get());
        auto* orb = new AppListeningOrb(AppListeningOrb::Args{.icon = AppGlyphs::mic(), .accent = Qt::blue, .size = 72,
                                                              .look = AppListeningOrbLook::full},
                                        w.window.get());
        w.show();
        clock.advance(750ms);
        EXPECT_TRUE(pulse->isPulsing());
        EXPECT_LT(pulse->opacity(), 1.0);
        EXPECT_GE(pulse->opacity(), 0.5);
        EXPECT_TRUE(orb->isMoving());
        EXPECT_GT(orb->floatOffset(), 0);
        // The clock does not move between this call and the checks: going idle stops the orb and
        // returns it to offset 0 at once.
        orb->setLive(false);
        EXPECT_FALSE(orb->isMoving());
        EXPECT_DOUBLE_EQ(orb->floatOffset(), 0);
    }
    AppMotion::setAnimationsDisabled(true);
    test::KitWindow w;
    auto* pulse = new AppPulse(new QWidget, AppPulseStyle::breathe, true, w.window.get());
    auto* orb = new AppListeningOrb(AppListeningOrb::Args{.icon = AppGlyphs::mic(), .accent = Qt::blue, .size = 30},
                                    w.window.get());
    w.show();
    clock.advance(1s);
    EXPECT_FALSE(pulse->isPulsing());
    EXPECT_DOUBLE_EQ(pulse->scale(), 1.0);
    EXPECT_DOUBLE_EQ(pulse->opacity(), 1.0);
    EXPECT_FALSE(orb->isMoving());
    EXPECT_DOUBLE_EQ(orb->ringPhase(), 0.45) << "a live orb under reduced motion shows a frozen halo";
}

TEST_F(LoadersTest, AHiddenSpinnerPausesAndResumesWhenShown)
{
    test::KitWindow w;
    auto* spinner = new AppSpinner({}, w.window.get());
    w.show();
    EXPECT_TRUE(spinner->isSpinning());
    spinner->hide();
    EXPECT_FALSE(spinner->isSpinning());
    // Taken after the hide and compared with itself, not with zero, so timers that others keep on
    // this clock do not disturb the check.
    const int timers = clock.pendingTimers();
    clock.advance(2s);
    EXPECT_EQ(clock.pendingTimers(), timers);
    spinner->show();
    EXPECT_TRUE(spinner->isSpinning());
}

TEST_F(LoadersTest, ScrollMoreCountsTheLinesStillBelowTheVisibleBottom)
{
    QList<double> tops;
    for (int i = 0; i < 12; ++i) {
        // Tops run 0, 32, 64 and so on up to 352.
        tops << 32.0 * i;
    }
    // A line counts when its top is at or below the bottom edge: 160 to 352 in steps of 32 makes
    // 7. At 160.4 the line at 160 still counts, so a fraction of a pixel is tolerated.
    EXPECT_EQ(scrollMoreCount(tops, 160), 7);
    EXPECT_EQ(scrollMoreCount(tops, 160.4), 7);
    EXPECT_EQ(scrollMoreCount(tops, 400), 0);
    EXPECT_EQ(scrollMoreCount({}, 10), 0);
}

// A list 200 high with an indicator attached; the line count decides whether it overflows. Two
// lines fit, forty do not.
struct ScrollFixture {
    explicit ScrollFixture(int lines)
    {
        list = window.add(new QListWidget);
        list->setFixedHeight(200);
        // Per-pixel scrolling makes the bar's values pixels, which the tap test compares with the
        // viewport's height.
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        for (int i = 0; i < lines; ++i) {
            list->addItem(QStringLiteral("Line %1").arg(i));
        }
        window.column->addStretch(1);
        more = new AppScrollMoreIndicator(list, [](const ScrollMetrics&) { return QStringLiteral("More"); });
        // Shown last, once the list is filled and the indicator attached.
        window.show();
    }
    test::KitWindow window;
    QListWidget* list;
    AppScrollMoreIndicator* more;
};

TEST_F(LoadersTest, ThePillIsAbsentWithoutOverflowAndAtTheEnd)
{
    ScrollFixture shortList(2);
    EXPECT_FALSE(shortList.more->hasMoreBelow());
    EXPECT_FALSE(shortList.more->pill()->isVisible());

    ScrollFixture longList(40);
    EXPECT_TRUE(longList.more->isShown());
    EXPECT_TRUE(longList.more->pill()->isVisible());
    QScrollBar* bar = longList.list->verticalScrollBar();
    // Reaching the end hides the pill at once, with no wait on the clock.
    bar->setValue(bar->maximum());
    EXPECT_FALSE(longList.more->hasMoreBelow());
    EXPECT_FALSE(longList.more->pill()->isVisible());
}

// The second scroll comes at 300 ms and restarts the wait, so the pill is still hidden at 699 ms
// and returns at 700 ms.
TEST_F(LoadersTest, ScrollingHidesThePillUntil400msAfterTheLastMove)
{
    ScrollFixture f(40);
    QScrollBar* bar = f.list->verticalScrollBar();
    bar->setValue(20);
    EXPECT_FALSE(f.more->isShown());
    clock.advance(300ms);
    bar->setValue(40);
    clock.advance(399ms);
    EXPECT_FALSE(f.more->isShown()) << "another scroll within 400 ms keeps it hidden";
    clock.advance(1ms);
    EXPECT_TRUE(f.more->isShown());
}

TEST_F(LoadersTest, ATapScrollsMostOfAViewportAndNeverPastTheEnd)
{
    for (bool reduced : {false, true}) {
        AppMotion::setAnimationsDisabled(reduced);
        ScrollFixture f(40);
        QScrollBar* bar = f.list->verticalScrollBar();
        // Read from the viewport, since the list's frame may take some of the 200. A viewport of
        // 198 would give a step of 168.
        const double viewport = f.list->viewport()->height();
        f.more->pill()->activate();
        if (!reduced) {
            EXPECT_EQ(bar->value(), 0) << "it animates";
            clock.advance(300ms);
        }
        EXPECT_EQ(bar->value(), int(std::lround(0.85 * viewport)));
        clock.advance(400ms);
        // Only 20 pixels remain, less than one step, so the tap has to stop at the maximum. The
        // 400 ms waits around this line let the pill return before it is used.
        bar->setValue(bar->maximum() - 20);
        clock.advance(400ms);
        f.more->pill()->activate();
        clock.advance(300ms);
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_FALSE(f.more->hasMoreBelow());
    }
}

TEST_F(LoadersTest, TheWheelOnThePillScrollsTheViewOnce)
{
    ScrollFixture f(40);
    QScrollBar* bar = f.list->verticalScrollBar();
    // An angle delta of -120 is one notch down, which Qt turns into three single steps by default.
    // If the pill passed the event on and also let it propagate, the bar would move six.
    QWheelEvent wheel(QPointF(5, 5), f.more->pill()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(f.more->pill(), &wheel);
    EXPECT_EQ(bar->value(), bar->singleStep() * 3);
}

} // namespace
} // namespace zarvo
