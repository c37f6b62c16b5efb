// The delivery screens' own motifs (the attendance notice's truck, the
// wallet, the empty wallet history's receipt, the missing order's archive):
// each is bundled and opens on its reveal, blank at first, and rests on a
// drawn frame in both themed inks, inside its box.

#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include "ui/widgets/app_lottie.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

struct Inks {
    int primary = 0;
    int secondary = 0;
    int grey = 0;   // opaque pixels the theme did not tint
    int border = 0; // drawn pixels on the box's outer ring
    int drawn = 0;
};

Inks inksOf(AppLottie* player, const QColor& primary, const QColor& secondary)
{
    QImage image(player->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    player->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto close = [](const QColor& a, const QColor& b, int by) {
        return std::abs(a.red() - b.red()) <= by && std::abs(a.green() - b.green()) <= by && std::abs(a.blue() - b.blue()) <= by;
    };
    Inks out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 0) {
                continue;
            }
            ++out.drawn;
            out.border += x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
            if (c.alpha() == 255) {
                out.primary += close(c, primary, 3);
                out.secondary += close(c, secondary, 3);
                out.grey += close(c, QColor(128, 128, 128), 12);
            }
        }
    }
    return out;
}

TEST(DeliveryScreensMotifs, EachRevealsFromBlankAndRestsInTheThemedInks)
{
    test::VirtualClock clock;
    const QColor primary(0xD8, 0x1B, 0x60);
    const QColor secondary(0x1E, 0x88, 0xE5);
    for (const char* asset : {"assets/icons/motif/truck_delivery.json", "assets/icons/motif/wallet_full.json",
                              "assets/icons/motif/receipt_dollar.json", "assets/icons/motif/archive.json"}) {
        SCOPED_TRACE(asset);
        QWidget window;
        window.resize(300, 300);
        window.show();
        AppLottie::Args args{.asset = QString::fromLatin1(asset), .size = 72, .play = LottiePlay::once,
                             .primary = primary, .secondary = secondary};
        auto* opening = new AppLottie(args, &window);
        ASSERT_TRUE(opening->isLoaded());
        EXPECT_EQ(opening->marker(), QStringLiteral("in-reveal"));
        EXPECT_EQ(inksOf(opening, primary, secondary).drawn, 0);

        args.play = LottiePlay::still;
        auto* resting = new AppLottie(args, &window);
        ASSERT_EQ(resting->currentFrame(), resting->totalFrames() - 1);
        const Inks rest = inksOf(resting, primary, secondary);
        EXPECT_GT(rest.primary, 0);
        EXPECT_GT(rest.secondary, 0);
        EXPECT_EQ(rest.grey, 0);
        EXPECT_EQ(rest.border, 0);
    }
}

} // namespace
} // namespace zarvo
