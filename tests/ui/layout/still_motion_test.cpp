// The gallery's stills part of the way through a motion: when the page is
// shown each run stands at the age the page gave it, every run at its own,
// and stays there while the page is drawn; the program's clock is the one
// before once the page is gone.

#include "still_motion.h"

#include "core/helpers/clock.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_animation.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using gallery::StillMotionPage;

TEST(StillMotionTest, EachRunStandsAtTheAgeItsPageGaveItUntilThePageIsGone)
{
    // Gallery pages are built with motion off; the page turns it on only
    // to start its runs.
    AppMotion::setAnimationsDisabled(true);
    Clock* before = &clock();
    {
        StillMotionPage page;
        auto* owner = new QWidget(&page);
        auto* linear = new KitAnimation(owner, 300ms);
        auto* easing = new KitAnimation(owner, 250ms, AppMotion::decelerate());
        auto* late = new KitAnimation(owner, 300ms);
        page.startAt(150ms, [linear] { linear->forward(); });
        page.startAt(StillMotionPage::timeToReach(AppMotion::decelerate(), 250ms, 0.5), [easing] { easing->forward(); });
        page.startAt(30ms, [late] { late->forward(); });
        EXPECT_EQ(linear->rawValue(), 0) << "started before the page was shown";

        page.show();
        EXPECT_DOUBLE_EQ(linear->rawValue(), 0.5);
        EXPECT_NEAR(easing->value(), 0.5, 1e-4);
        EXPECT_DOUBLE_EQ(late->rawValue(), 0.1);
        EXPECT_TRUE(AppMotion::animationsDisabled());
        // However long the drawing takes, and a second showing, move nothing:
        // the program's time stands still while the page lives.
        const qint64 shownAt = clock().monotonicMicros();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(clock().monotonicMicros(), shownAt);
        page.hide();
        page.show();
        EXPECT_DOUBLE_EQ(linear->rawValue(), 0.5);
        EXPECT_TRUE(linear->isRunning());
    }
    EXPECT_EQ(&clock(), before);
    AppMotion::setAnimationsDisabled(false);
}

} // namespace
} // namespace zarvo
