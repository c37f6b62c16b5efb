// The motif animations the screens name: each is bundled, parses, opens
// blank, settles on a drawn last frame and takes the themed tints on every
// ink it draws, at the 72 px the smaller feedback states use.

#include "ui/widgets/app_lottie.h"
#include "kit_fixture.h"

#include <QImage>
#include <optional>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Far from any scheme colour and from the untinted grey of the files.
const QColor kPrimary(0xD8, 0x1B, 0x60);
const QColor kSecondary(0x1E, 0x88, 0xE5);
constexpr int kSide = 72;

struct Ink {
    bool primary = false;
    bool secondary = false;
    // An opaque pixel in the files' own grey: a layer the theme does not reach.
    std::optional<QPoint> stray;
    // An opaque pixel on the outermost ring of the box: art cut by the canvas edge.
    std::optional<QPoint> atEdge;
    bool any = false;
};

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0) {
                ink.any = true;
                if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1) {
                    ink.atEdge = QPoint(x, y);
                }
            }
            if (c.alpha() < 255) {
                continue; // edges and the halo blend with nothing
            }
            if (near(c, kPrimary)) {
                ink.primary = true;
            } else if (near(c, kSecondary)) {
                ink.secondary = true;
            } else if (near(c, QColor(128, 128, 128), 12)) {
                ink.stray = QPoint(x, y);
            }
        }
    }
    return ink;
}

QImage shot(AppLottie* player)
{
    QImage image(player->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    player->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class MotifAssetsTest : public test::KitTest {};

TEST_F(MotifAssetsTest, EveryNamedMotifDrawsOnAndRestsInTheThemedTints)
{
    struct Case {
        const char* asset;
        const char* usedFor;
    };
    const Case cases[] = {
        {"assets/icons/motif/check_circle.json", "success sheet"},
        {"assets/icons/motif/warning_circle.json", "edit modal first-page error"},
        {"assets/icons/motif/magnifier.json", "edit modal no results / type to search"},
        {"assets/icons/motif/box_open.json", "edit modal no items"},
        {"assets/icons/motif/warning_triangle.json", "paged list and file preview errors"},
        {"assets/icons/motif/clipboard_time.json", "paged list empty, preview unsupported"},
        {"assets/icons/motif/package.json", "landing order modules"},
        {"assets/icons/motif/warehouse.json", "landing inventory module"},
        {"assets/icons/motif/smartphone_qr_code.json", "landing code scanner module"},
        {"assets/icons/motif/to_do_list.json", "landing tasks module"},
        {"assets/icons/motif/doodle_sticky_notes.json", "landing tickets module"},
        {"assets/icons/motif/fingerprint_security.json", "landing attendance module"},
        {"assets/icons/motif/rocket_alt.json", "landing no modules"},
        {"assets/icons/motif/approved_checked.json", "approval states"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + " (" + c.usedFor + ")");
        test::KitWindow w;
        w.show();
        const AppLottie::Args args{.asset = QString::fromLatin1(c.asset), .size = kSide,
                                   .play = LottiePlay::once, .primary = kPrimary, .secondary = kSecondary};
        auto* opening = new AppLottie(args, w.window.get());
        ASSERT_TRUE(opening->isLoaded());
        ASSERT_GT(opening->totalFrames(), 1);
        EXPECT_EQ(opening->marker(), QStringLiteral("in-reveal"));
        EXPECT_EQ(opening->currentFrame(), 0);
        EXPECT_FALSE(inkOf(shot(opening)).any) << "the first frame is blank";

        // Nearly through the reveal: everything already drawn and still.
        clock.advance(lottiePaceDuration(LottiePace::normal) * 93 / 100);
        const int late = opening->currentFrame();
        ASSERT_LT(late, opening->totalFrames() - 1);
        ASSERT_GE(late, opening->totalFrames() - 6);
        const QImage nearlyDone = shot(opening);

        AppLottie::Args still = args;
        still.play = LottiePlay::still;
        auto* resting = new AppLottie(still, w.window.get());
        ASSERT_EQ(resting->currentFrame(), resting->totalFrames() - 1);
        const QImage last = shot(resting);
        ASSERT_EQ(last.size(), QSize(kSide, kSide));
        const Ink ink = inkOf(last);
        EXPECT_TRUE(ink.primary) << "primary ink on the resting frame";
        EXPECT_TRUE(ink.secondary) << "secondary ink on the resting frame";
        EXPECT_FALSE(ink.stray) << "untinted ink at " << ink.stray->x() << "," << ink.stray->y();
        EXPECT_FALSE(ink.atEdge) << "ink on the box's edge at " << ink.atEdge->x() << "," << ink.atEdge->y();
        EXPECT_TRUE(last == nearlyDone) << "the end of the reveal still moves";
    }
}

} // namespace
} // namespace zarvo
