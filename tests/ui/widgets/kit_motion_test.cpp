// Size and colour changes on the virtual clock: a folding banner grows and
// shrinks from its top over 200 ms, a chip eases its colours over 180 ms,
// and both land at once under reduced motion.

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/zarvo_banner.h"
#include "kit_fixture.h"

namespace zarvo {
namespace {

using namespace std::chrono_literals;

class KitMotionTest : public test::KitTest {};

TEST_F(KitMotionTest, AFoldingBannerChangesItsHeightOverTwoHundredMilliseconds)
{
    for (bool reduced : {false, true}) {
        AppMotion::setAnimationsDisabled(reduced);
        test::KitWindow w(false, false, QSize(320, 600));
        auto* banner = w.add(new ZarvoBanner(
            {.message = QStringLiteral("The printer is offline. Receipts are kept and printed when it comes back, "
                                       "in the order they were taken."),
             .tone = ZarvoBannerTone::warning,
             .collapsible = true}));
        w.column->addStretch(1);
        w.show();
        const int folded = banner->height();
        banner->activate();
        test::drainEvents();
        if (reduced) {
            EXPECT_GT(banner->height(), folded) << "lands at once";
            continue;
        }
        EXPECT_EQ(banner->height(), folded) << "starts where it stood";
        clock.advance(96ms);
        test::drainEvents();
        const int midway = banner->height();
        EXPECT_GT(midway, folded);
        clock.advance(200ms);
        test::drainEvents();
        const int open = banner->height();
        EXPECT_GT(open, midway);
        EXPECT_EQ(banner->minimumHeight(), 0) << "the layout has its say again";
        banner->activate();
        clock.advance(300ms);
        test::drainEvents();
        EXPECT_EQ(banner->height(), folded);
    }
}

TEST_F(KitMotionTest, AChipEasesItsColoursOnceShown)
{
    test::KitWindow w;
    auto* chip = w.add(new AppFilterChip({.label = QStringLiteral("Delivered"), .onTap = [] {}}));
    EXPECT_EQ(chip->paintedFill(), chip->fill()) << "no easing before it is shown";
    w.show();
    const QColor resting = chip->paintedFill();
    chip->setSelected(true);
    const QColor selected = withAlpha(colorScheme(chip).primary, 0.08);
    EXPECT_EQ(chip->fill(), selected);
    EXPECT_EQ(chip->paintedFill(), resting);
    clock.advance(80ms);
    EXPECT_NE(chip->paintedFill(), resting);
    EXPECT_NE(chip->paintedFill(), selected);
    clock.advance(120ms);
    EXPECT_EQ(chip->paintedFill(), selected);
    AppMotion::setAnimationsDisabled(true);
    chip->setSelected(false);
    EXPECT_EQ(chip->paintedFill(), resting);
}

} // namespace
} // namespace zarvo
