// The sign-in banner's card loop costs frames only while a card moves: the
// stretches of the loop where the cards stand still (all in, or all faded
// out) draw nothing again, and a frame repaints the card that moved, never
// the rest of the stage or the tagline below it. The panel and the cards are
// drawn once and copied, and follow the banner's size and language.

#include "features/authenticate/view/login_banner.h"
#include "support/virtual_clock.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/kit_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPaintEvent>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

class PaintWatch : public QObject {
public:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    [[nodiscard]] int paints(const QObject* widget) const { return m_paints.value(widget); }
    [[nodiscard]] QRegion region(const QObject* widget) const { return m_regions.value(widget); }
    void clear()
    {
        m_paints.clear();
        m_regions.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++m_paints[watched];
            m_regions[watched] += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QHash<const QObject*, int> m_paints;
    QHash<const QObject*, QRegion> m_regions;
};

class LoginBannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banner.resize(700, 900);
        banner.show();
        QCoreApplication::processEvents();
        title = banner.findChild<QWidget*>(QStringLiteral("bannerTitle"));
        ASSERT_NE(title, nullptr);
        watch.watch(&banner);
        watch.watch(title);
    }

    // Runs the loop frame by frame, as the event loop would between ticks.
    void play(std::chrono::milliseconds span)
    {
        for (auto done = 0ms; done < span; done += 16ms) {
            clock.advance(16ms);
            QCoreApplication::processEvents();
        }
    }

    // Plays up to loop position `t` of the current loop.
    void playTo(double t)
    {
        const auto target = std::chrono::milliseconds(qint64(t * LoginBanner::kLoopMs));
        const auto now = std::chrono::milliseconds(qint64(banner.loopPosition() * LoginBanner::kLoopMs));
        play(target - now);
    }

    test::VirtualClock clock;
    LoginBanner banner;
    QWidget* title = nullptr;
    PaintWatch watch;
};

TEST_F(LoginBannerTest, AFrameWhileACardRisesRepaintsThatCardAloneAboveTheTagline)
{
    ASSERT_TRUE(banner.isAnimating());
    watch.clear();
    play(300ms); // the first card rises; the second starts at 0.13 of the loop
    EXPECT_GT(watch.paints(&banner), 5);
    EXPECT_EQ(watch.paints(title), 0) << "the tagline does not move";
    const QRect rising = banner.cardRect(0, 0).united(banner.cardRect(0, banner.loopPosition()));
    const QRect painted = watch.region(&banner).boundingRect();
    EXPECT_TRUE(rising.contains(painted)) << "painted " << painted.width() << " x " << painted.height() << " at "
                                          << painted.x() << "," << painted.y() << "; the card spans " << rising.width()
                                          << " x " << rising.height() << " at " << rising.x() << "," << rising.y();
    EXPECT_TRUE(banner.stageRect().contains(rising));
    EXPECT_LT(rising.height(), banner.stageRect().height() / 2);
    EXPECT_LE(banner.stageRect().bottom(), title->mapTo(&banner, QPoint(0, 0)).y());
}

TEST_F(LoginBannerTest, NoFrameWhileTheCardsStandStill)
{
    // All three cards are in from 0.44 of the loop until their exit at 0.82,
    // and all are gone from 0.96 to the loop's end.
    struct Still {
        double from;
        double to;
    };
    for (const Still still : {Still{0.46, 0.80}, Still{0.965, 0.995}}) {
        playTo(still.from);
        watch.clear();
        playTo(still.to);
        EXPECT_EQ(watch.paints(&banner), 0) << still.from << "–" << still.to;
    }
}

TEST_F(LoginBannerTest, TheCardsFadingOutTogetherRepaintAllThreeAndNoMore)
{
    playTo(0.85);
    watch.clear();
    playTo(0.90);
    EXPECT_GT(watch.paints(&banner), 5);
    EXPECT_EQ(watch.paints(title), 0) << "the tagline does not move";
    QRect cards;
    for (int i = 0; i < 3; ++i) {
        cards |= banner.cardRect(i, 0.85);
    }
    const QRect painted = watch.region(&banner).boundingRect();
    EXPECT_TRUE(cards.contains(painted)) << "painted " << painted.width() << " x " << painted.height();
}

TEST(LoginBannerPictures, AreDrawnAgainForANewLanguageOrSize)
{
    // The panel, its watermark and the cards are drawn once and copied; after
    // a language switch or a resize the banner must show what a banner made
    // in that language at that size shows, at the same loop position.
    test::VirtualClock clock;
    const auto to = [&](std::chrono::milliseconds span) {
        for (auto done = 0ms; done < span; done += 250ms) {
            clock.advance(250ms);
            QCoreApplication::processEvents();
        }
    };
    const auto half = std::chrono::milliseconds(LoginBanner::kLoopMs / 2);
    test::KitWindow switched(false, false, QSize(700, 900));
    auto* banner = new LoginBanner(switched.window.get());
    banner->resize(700, 900);
    switched.show();
    to(half);
    ASSERT_NEAR(banner->loopPosition(), 0.5, 0.01);
    (void)banner->grab(); // the panel and all three cards drawn in English at 700 × 900
    to(half);
    struct Case {
        bool arabic;
        QSize size;
    };
    for (const Case c : {Case{true, {700, 900}}, Case{true, {640, 860}}, Case{false, {640, 860}}}) {
        // Both at the loop's start: the new banner starts its loop when shown.
        LocaleScope::on(switched.window.get())->setLocale(QLocale(c.arabic ? QLocale::Arabic : QLocale::English));
        banner->resize(c.size);
        test::KitWindow fresh(c.arabic, false, c.size);
        auto* expected = new LoginBanner(fresh.window.get());
        expected->resize(c.size);
        fresh.show();
        for (double t : {0.0, 0.5}) {
            // (Within a few milliseconds, either side of the loop's end: no card moves there.)
            const double apart = std::abs(banner->loopPosition() - expected->loopPosition());
            ASSERT_LT(std::min(apart, 1 - apart), 0.002) << banner->loopPosition() << " and " << expected->loopPosition();
            const QRect stage = expected->stageRect();
            ASSERT_EQ(banner->stageRect(), stage);
            EXPECT_TRUE(banner->grab(stage).toImage() == expected->grab(stage).toImage())
                << (c.arabic ? "Arabic" : "English") << " at " << c.size.width() << " x " << c.size.height() << ", loop at " << t;
            to(half);
        }
    }
}

} // namespace
} // namespace zarvo
