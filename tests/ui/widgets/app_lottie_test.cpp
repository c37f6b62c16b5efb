// The animation player: which segment it plays, how long a pass takes, what
// it rests on, reduced motion, hover, pace changes, missing files, hidden
// players, the pixel ratio and the themed colours.

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_lottie.h"
#include "kit_fixture.h"
#include "lottie_fixture.h"

#include <QEnterEvent>
#include <QImage>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using test::LottieMarker;
using test::lottieFixture;

// Feeds the player small generated animations, or one real asset, and moves the fixture's clock to
// see which part is played, how long a pass takes and where it comes to rest. player() makes a 64
// px player as a child of the window, which owns it. A marker gives a start frame and a length in
// frames, and in a fixture of 100 frames these read as percent. The pace sets the time of one pass
// over the chosen segment, 1400 ms for normal and 800 ms for fast, except for segments shorter
// than one percent of the file.
class LottieTest : public test::KitTest {
protected:
    AppLottie* player(test::KitWindow& w, const QByteArray& data, LottiePlay play,
                      LottiePace pace = LottiePace::normal, std::function<void(const LottieResolved&)> resolved = {})
    {
        auto* p = new AppLottie(AppLottie::Args{.size = 64, .play = play, .pace = pace, .onResolved = resolved,
                                                .data = data},
                                w.window.get());
        p->show();
        return p;
    }
};

TEST_F(LottieTest, PicksTheSegmentByPlayModeAndMarkers)
{
    struct Case {
        const char* name;
        LottiePlay play;
        QList<LottieMarker> markers;
        std::optional<QString> marker;
        double start;
        double end;
    };
    // A marker {50, 40} covers frames 50 to 90 and so 0.5 to 0.9. A zero-length marker is still
    // reported by name, but the segment falls back to the whole file.
    const Case cases[] = {
        {"reveal for once", LottiePlay::once, {{"in-reveal", 10, 40}, {"loop-cycle", 50, 40}}, "in-reveal", 0.1, 0.5},
        {"loop-cycle for loop", LottiePlay::loop, {{"in-reveal", 10, 40}, {"loop-cycle", 50, 40}}, "loop-cycle", 0.5, 0.9},
        {"loop without loop-cycle takes hover", LottiePlay::loop, {{"in-reveal", 0, 20}, {"Card_Hover", 20, 30}},
         "Card_Hover", 0.2, 0.5},
        {"loop falls back to the reveal", LottiePlay::loop, {{"in-reveal", 0, 20}}, "in-reveal", 0.0, 0.2},
        {"default: prefix", LottiePlay::once, {{"default:in-reveal", 30, 30}}, "default:in-reveal", 0.3, 0.6},
        {"no markers: whole file", LottiePlay::once, {}, std::nullopt, 0.0, 1.0},
        {"zero-length marker: whole file", LottiePlay::once, {{"in-reveal", 30, 0}}, "in-reveal", 0.0, 1.0},
        {"unrelated marker ignored", LottiePlay::once, {{"outro", 30, 10}}, std::nullopt, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        test::KitWindow w;
        std::optional<LottieResolved> resolved;
        AppLottie* p = player(w, lottieFixture(c.markers), c.play, LottiePace::normal,
                              [&](const LottieResolved& r) { resolved = r; });
        ASSERT_TRUE(p->isLoaded()) << c.name;
        EXPECT_EQ(p->marker(), c.marker) << c.name;
        // Marker frames over the file's frame count.
        EXPECT_DOUBLE_EQ(p->segmentStart(), c.start * 100 / p->totalFrames()) << c.name;
        // c.end * 100 is the end frame, divided by the frame count the player itself reports. Were
        // that 99, the whole file's end would come to 1.01, hence the cap at 1.
        EXPECT_DOUBLE_EQ(p->segmentEnd(), std::min(1.0, c.end * 100 / p->totalFrames())) << c.name;
        ASSERT_TRUE(resolved) << c.name;
        EXPECT_EQ(resolved->marker, c.marker) << c.name;
        EXPECT_NEAR(resolved->fileDurationSeconds, 2.0, 0.03) << c.name; // 100 frames at 50 fps
        EXPECT_NEAR(resolved->segmentSeconds, resolved->fileDurationSeconds * (p->segmentEnd() - p->segmentStart()),
                    1e-9)
            << c.name;
        EXPECT_EQ(resolved->paceDuration, 1400ms) << c.name;
    }
}

TEST_F(LottieTest, OncePlaysTheSegmentInThePaceAndRestsOnItsEndFrame)
{
    test::KitWindow w;
    w.show();
    // The segment runs from 20 to 20 + 40 = 60, and 60 is where it must stay after the pass,
    // neither at the file's end nor back at the start.
    AppLottie* p = player(w, lottieFixture({{"in-reveal", 20, 40}}), LottiePlay::once);
    EXPECT_EQ(p->currentFrame(), 20);
    clock.advance(1399ms);
    EXPECT_TRUE(p->isAnimating());
    EXPECT_LT(p->progress(), p->segmentEnd());
    clock.advance(1ms);
    EXPECT_FALSE(p->isAnimating());
    EXPECT_EQ(p->currentFrame(), 60);
    clock.advance(5s);
    EXPECT_EQ(p->currentFrame(), 60);
}

TEST_F(LottieTest, AWholeFileAndATinyMarkerAreTimedByThePace)
{
    struct Case {
        const char* name;
        QList<LottieMarker> markers;
        std::chrono::milliseconds whole;
        std::chrono::milliseconds pass;
    };
    // The whole duration is the pass divided by the segment's share of the file: 1400 / 0.5 = 2800
    // for the half. The tiny marker is 1 frame of 200, 0.005, raised to 0.01, which gives 1400 /
    // 0.01 = 140000; its real pass is then 0.005 of that, 700 ms.
    const Case cases[] = {
        {"whole file", {}, 1400ms, 1400ms},
        {"half", {{"in-reveal", 0, 50}}, 2800ms, 1400ms},
        // Half a percent is timed as if it were one percent long.
        {"tiny", {{"in-reveal", 10, 1}}, 140000ms, 1400ms},
    };
    for (const Case& c : cases) {
        test::KitWindow w;
        w.show();
        // The name is compared as a std::string because == between two const char* would compare
        // addresses.
        AppLottie* p = player(w, lottieFixture(c.markers, c.name == std::string("tiny") ? 200 : 100), LottiePlay::once);
        EXPECT_EQ(p->wholeDuration(), c.whole) << c.name;
        if (c.name != std::string("tiny")) {
            clock.advance(c.pass - 1ms);
            EXPECT_TRUE(p->isAnimating()) << c.name;
            clock.advance(1ms);
            EXPECT_FALSE(p->isAnimating()) << c.name;
        } else {
            // 0.5 % of 140 s.
            clock.advance(699ms);
            EXPECT_TRUE(p->isAnimating()) << c.name;
            clock.advance(1ms);
            EXPECT_FALSE(p->isAnimating()) << c.name;
        }
    }
}

TEST_F(LottieTest, ReducedMotionRestsOnTheEndFrameInEveryModeAndHoverDoesNotReplay)
{
    AppMotion::setAnimationsDisabled(true);
    for (LottiePlay play : {LottiePlay::once, LottiePlay::loop, LottiePlay::hover, LottiePlay::still}) {
        test::KitWindow w;
        w.show();
        AppLottie* p = player(w, lottieFixture({{"in-reveal", 10, 30}, {"loop-cycle", 40, 20}}), play);
        EXPECT_FALSE(p->isAnimating()) << int(play);
        // The resting frame depends on the mode: for once it is the reveal's end, frame 40, and
        // for loop the cycle's end, frame 60.
        EXPECT_DOUBLE_EQ(p->progress(), p->segmentEnd()) << int(play);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(p, &enter);
        EXPECT_FALSE(p->isAnimating()) << int(play);
    }
}

TEST_F(LottieTest, HoverRestsOnTheEndAndReplaysOnEachEntry)
{
    test::KitWindow w;
    // The player is shown inside a window that is still hidden, so it can be moved away before the
    // window appears.
    AppLottie* p = player(w, lottieFixture({{"in-reveal", 0, 50}}), LottiePlay::hover);
    // Away from the pointer: shown under it, it would count as an entry.
    p->move(300, 300);
    w.show();
    EXPECT_FALSE(p->isAnimating());
    EXPECT_EQ(p->currentFrame(), 50);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent() delivers at once, so the replay must have rewound to the segment's start by the
    // time it returns, with no clock time passed.
    QCoreApplication::sendEvent(p, &enter);
    EXPECT_TRUE(p->isAnimating());
    EXPECT_EQ(p->currentFrame(), 0);
    clock.advance(1400ms);
    EXPECT_EQ(p->currentFrame(), 50);
}

TEST_F(LottieTest, APaceChangeWhileLoopingRestartsWithTheNewPass)
{
    test::KitWindow w;
    w.show();
    AppLottie* p = player(w, lottieFixture({{"loop-cycle", 0, 100}}), LottiePlay::loop);
    clock.advance(1000ms);
    EXPECT_TRUE(p->isAnimating());
    // 1000 of the 1400 ms are played here. The position is not carried over: the loop begins again
    // at frame 0, so 400 ms later it is halfway through an 800 ms pass.
    p->setPace(LottiePace::fast);
    EXPECT_EQ(p->currentFrame(), 0);
    clock.advance(400ms);
    EXPECT_NEAR(p->progress(), 0.5, 0.02);
    clock.advance(400ms);
    EXPECT_LT(p->progress(), 0.05) << "the next pass starts over after 0.8 s";
}

TEST_F(LottieTest, AMissingOrRefusedFileLeavesAnEmptyBoxOfTheSize)
{
    QByteArray deep;
    for (int i = 0; i < 100; ++i) {
        deep += "{\"a\":";
    }
    deep += "1";
    for (int i = 0; i < 100; ++i) {
        deep += "}";
    }
    QByteArray oversize = lottieFixture({});
    // The padding goes in right after the opening brace as one more key, which keeps the JSON well
    // formed. Its value alone is maxBytes long, so the whole exceeds the limit.
    oversize.insert(1, QByteArray("\"pad\":\"") + QByteArray(LottieLimits::maxBytes, 'x') + "\",");
    struct Case {
        const char* name;
        AppLottie::Args args;
    };
    const Case cases[] = {
        {"missing asset", {.asset = QStringLiteral("assets/icons/motif/no_such.json"), .size = 72}},
        {"not json", {.size = 72, .data = "not json"}},
        {"too deep", {.size = 72, .data = deep}},
        {"too large", {.size = 72, .data = oversize}},
    };
    for (const Case& c : cases) {
        test::KitWindow w;
        w.show();
        auto* p = new AppLottie(c.args, w.window.get());
        p->show();
        EXPECT_FALSE(p->isLoaded()) << c.name;
        EXPECT_EQ(p->size(), QSize(72, 72)) << c.name;
        // grab() forces a paint, so a render count of 0 means that the paint had no frame to draw,
        // not that no paint took place.
        const QImage shot = p->grab().toImage();
        EXPECT_EQ(p->renderCount(), 0) << c.name;
        EXPECT_FALSE(shot.isNull()) << c.name;
    }
    EXPECT_TRUE(isAcceptableLottie(lottieFixture({})));
}

TEST_F(LottieTest, AHiddenLoopRendersNothingAndResumesWhenShown)
{
    test::KitWindow w;
    w.show();
    AppLottie* p = player(w, lottieFixture({{"loop-cycle", 0, 100}}), LottiePlay::loop);
    (void)p->grab();
    p->hide();
    // Counted after the grab and the hide, so a later render shows up as a difference. The 3 s
    // that follow would cover two passes of 1.4 s if the loop kept running.
    const int renders = p->renderCount();
    const double at = p->progress();
    clock.advance(3s);
    test::drainEvents();
    EXPECT_EQ(p->renderCount(), renders);
    EXPECT_DOUBLE_EQ(p->progress(), at) << "paused where it stood";
    p->show();
    clock.advance(200ms);
    EXPECT_GT(p->progress(), at);
}

TEST_F(LottieTest, FramesAreRenderedAtThePaintersPixelRatioInThemeColours)
{
    test::KitWindow w;
    w.show();
    AppLottie* p = player(w, lottieFixture({{"in-reveal", 0, 100}}), LottiePlay::still);
    // Twice the pixels at a ratio of 2 is still 64 x 64 in logical units, so the frame must be
    // rendered at 128. The ratio has to be set before render() paints on the image.
    QImage doubled(p->size() * 2, QImage::Format_ARGB32_Premultiplied);
    doubled.setDevicePixelRatio(2);
    doubled.fill(Qt::transparent);
    p->render(&doubled);
    EXPECT_EQ(p->lastFrame().size(), QSize(128, 128));

    // Painting again at ratio 1 checks that the 128 px frame is not simply reused.
    QImage plain(p->size(), QImage::Format_ARGB32_Premultiplied);
    plain.fill(Qt::transparent);
    p->render(&plain);
    EXPECT_EQ(p->lastFrame().size(), QSize(64, 64));
    const QColor centre = plain.pixelColor(32, 32);
    const QColor primary = colorScheme(p).primary;
    EXPECT_NEAR(centre.red(), primary.red(), 2);
    EXPECT_NEAR(centre.green(), primary.green(), 2);
    EXPECT_NEAR(centre.blue(), primary.blue(), 2);
    EXPECT_EQ(centre.alpha(), 255);
}

TEST_F(LottieTest, TheSuccessTickAssetLoadsAndRevealsOnItsMarker)
{
    test::KitWindow w;
    w.show();
    auto* p = new AppLottie(AppLottie::Args{.asset = QStringLiteral("assets/icons/motif/check_circle.json"), .size = 84,
                                            .pace = LottiePace::fast},
                            w.window.get());
    ASSERT_TRUE(p->isLoaded());
    EXPECT_EQ(p->marker(), QStringLiteral("in-reveal"));
    clock.advance(800ms);
    EXPECT_FALSE(p->isAnimating());
    // Frames count from 0, so this marker reaches to the last frame of the file.
    EXPECT_EQ(p->currentFrame(), p->totalFrames() - 1);
}

} // namespace
} // namespace zarvo
