// Decoding without a camera: frames made in the test go through a video sink
// into the camera component's pipeline, as the camera's would.

#include "frames.h"
#include "test_dirs.h"
#include "wait_for.h"

#include "core/scanner/camera/frame_decode_pipeline.h"
#include "core/scanner/camera/qt_camera_scan_controller.h"

#include <QVideoSink>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::FrameLayout;
using test::Placement;

// One picture and the text that must be read from it.
struct DecodeCase {
    const char* name;
    // A function rather than an image, so the symbol is drawn when its test runs and not while
    // globals are initialised.
    std::function<QImage()> symbol;
    Placement placement;
    FrameLayout layout;
    const char* expected; // empty: nothing may be read
};

// Places a symbol in a 1280 by 720 frame at the given number of pixels per module. The defaults
// give an upright, sharp, full-contrast picture.
Placement at(double module, double rotation = 0, double shear = 0, bool blur = false, bool lowContrast = false)
{
    return {module, rotation, shear, blur, lowContrast, {1280, 720}};
}

// The lambda copies the pointers, not the characters, so the arguments must outlive it, as string
// literals do.
std::function<QImage()> zx(const char* format, const char* text)
{
    return [=] { return test::zxingSymbol(QString::fromLatin1(format), QString::fromLatin1(text)); };
}
// Reads the text as UTF-8, which the Arabic case needs; Latin-1 would turn each of its bytes into
// a separate character.
std::function<QImage()> qr(const char* text)
{
    return [=] { return test::qrSymbol(QString::fromUtf8(text)); };
}
std::function<QImage()> ean(const char* digits)
{
    return [=] { return test::ean13Symbol(QString::fromLatin1(digits)); };
}

// The wrong-check-digit cases use ean() because it draws the digits as given: 5901234123457 is
// valid, and the case ends in 8. The UPC-A one has a leading 0, since a UPC-A symbol is an EAN-13
// symbol whose first digit is 0. Names must be unique, as they become test names and file names.
const std::vector<DecodeCase> kDecodeCases = {
    {"ean13_nv12", zx("EAN13", "5901234123457"), at(4), FrameLayout::nv12, "5901234123457"},
    {"ean13_drawn_bars_rgb", ean("4006381333931"), at(4), FrameLayout::bgra, "4006381333931"},
    {"upca_reads_as_twelve_digits", zx("UPCA", "036000291452"), at(4), FrameLayout::nv12, "036000291452"},
    {"code128", zx("Code128", "ZARVO-128-ok"), at(3), FrameLayout::nv12, "ZARVO-128-ok"},
    {"qr_from_libqrencode", qr("https://example.test/pass/7781"), at(6), FrameLayout::bgra,
     "https://example.test/pass/7781"},
    {"qr_arabic_text", qr("قسيمة ٧٧"), at(6), FrameLayout::nv12, "قسيمة ٧٧"},
    {"ean13_rotated_90", zx("EAN13", "5901234123457"), at(4, 90), FrameLayout::nv12, "5901234123457"},
    {"ean13_rotated_180", zx("EAN13", "5901234123457"), at(4, 180), FrameLayout::nv12, "5901234123457"},
    {"qr_rotated_90", qr("ROT-90"), at(8, 90), FrameLayout::nv12, "ROT-90"},
    {"qr_tilted", qr("TILT-12"), at(8, 12), FrameLayout::nv12, "TILT-12"},
    {"ean13_tilted", zx("EAN13", "5901234123457"), at(4, 6, 0.08), FrameLayout::nv12, "5901234123457"},
    {"ean13_blurred", zx("EAN13", "5901234123457"), at(4, 0, 0, true), FrameLayout::nv12, "5901234123457"},
    {"qr_blurred", qr("BLUR-1"), at(6, 0, 0, true), FrameLayout::nv12, "BLUR-1"},
    {"ean13_low_contrast", zx("EAN13", "5901234123457"), at(4, 0, 0, false, true), FrameLayout::nv12,
     "5901234123457"},
    {"qr_low_contrast", qr("LOW-CONTRAST"), at(6, 0, 0, false, true), FrameLayout::bgra, "LOW-CONTRAST"},
    {"ean13_small_in_720p", zx("EAN13", "5901234123457"), at(2), FrameLayout::nv12, "5901234123457"},
    {"qr_small_in_720p", qr("SMALL"), at(3), FrameLayout::nv12, "SMALL"},
    {"ean13_wrong_check_digit", ean("5901234123458"), at(4), FrameLayout::nv12, ""},
    {"upca_wrong_check_digit", ean("0036000291453"), at(4), FrameLayout::nv12, ""},
    {"blank_frame", [] { return QImage(); }, at(4), FrameLayout::nv12, ""},
    {"noise_frame", [] { return QImage(); }, at(4), FrameLayout::bgra, ""},
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, ReadsWhatIsPrintedAndNothingElse)
{
    const DecodeCase& c = GetParam();
    QtCameraScanController controller;
    QList<BarcodeCapture> captures;
    // The captures are collected through the controller's signal, so the test covers the path from
    // the video sink to the delivered result.
    QObject::connect(&controller, &CameraScanController::detected, &controller,
                     [&](const BarcodeCapture& capture) { captures << capture; });

    QImage grey;
    const QImage symbol = c.symbol();
    if (!symbol.isNull()) {
        grey = test::placeInFrame(symbol, c.placement);
    } else if (std::string(c.name) == "noise_frame") {
        // The fixed seed gives the same noise on each run, so a false reading can be repeated.
        grey = test::noiseFrame({1280, 720}, 7);
    } else {
        // The small image serves only to get a frame of the right size; its pixels are never set,
        // and the fill then overwrites the whole frame with an even light grey.
        grey = test::placeInFrame(QImage(1, 1, QImage::Format_Grayscale8), c.placement);
        grey.fill(230);
    }
    // Written before decoding, so the picture is there to look at when a check below fails.
    grey.save(test::outputDir(QStringLiteral("scanner/frames")) + u'/' + QString::fromLatin1(c.name) + ".png");
    controller.videoSink()->setVideoFrame(test::toVideoFrame(grey, c.layout));

    // Until the frame has been decoded and its result delivered.
    ASSERT_TRUE(test::waitUntil([&] { return controller.pipeline().counters().decoded == 1; }));
    // The counter can reach 1 before the signal has arrived. Without this step the cases that
    // expect no reading could pass merely because a result was still queued.
    test::drainEvents();

    const QString expected = QString::fromUtf8(c.expected);
    if (expected.isEmpty()) {
        EXPECT_TRUE(captures.isEmpty()) << c.name << ": read "
                                        << captures.value(0).barcodes.value(0).rawValue.value_or(QString()).toStdString();
    } else {
        // Exactly one capture is expected for one frame, and the assertions stop the test before
        // an empty list is indexed.
        ASSERT_EQ(captures.size(), 1) << c.name;
        ASSERT_FALSE(captures[0].barcodes.isEmpty());
        EXPECT_EQ(captures[0].barcodes[0].rawValue.value_or(QString()), expected) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, Decoding, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The test holds a mutex that the decoder needs, which freezes decoding at a known point. Of 11
// frames, one is in the decoder, one waits and 9 are dropped.
TEST(DecodePipeline, ABlockedDecoderKeepsOneFrameWaitingAndDropsTheRest)
{
    std::mutex gate;
    std::unique_lock hold(gate);
    // Atomic because the decoder increments it on another thread while the test reads it. Like the
    // mutex, it is declared before the pipeline and so outlives it.
    std::atomic<int> started = 0;
    FrameDecodePipeline pipeline([&](const QImage&) {
        ++started;
        const std::lock_guard wait(gate);
        return BarcodeCapture{};
    });
    const QVideoFrame frame = test::toVideoFrame(test::noiseFrame({64, 48}, 1), FrameLayout::nv12);

    pipeline.submit(frame);
    // The first frame must be inside the decoder before more are sent; otherwise it could still be
    // the waiting one and the counts would depend on timing.
    ASSERT_TRUE(test::waitUntil([&] { return started == 1; }));
    for (int i = 0; i < 10; ++i) {
        pipeline.submit(frame);
    }
    const auto counters = pipeline.counters();
    EXPECT_TRUE(counters.busy);
    EXPECT_TRUE(counters.pending);
    EXPECT_EQ(counters.dropped, 9u);
    EXPECT_EQ(counters.submitted, 11u);

    // Releasing the mutex lets the blocked frame finish and then the waiting one, so decoded ends
    // at 2.
    hold.unlock();
    ASSERT_TRUE(test::waitUntil([&] { return pipeline.counters().decoded == 2; }));
    EXPECT_EQ(started, 2) << "the waiting frame, then nothing";
    EXPECT_FALSE(pipeline.counters().pending);
}

// The decoder finishes its frame while the pipeline still exists, but the test thread runs no
// events until the pipeline is destroyed at the end of the block.
TEST(DecodePipeline, AResultForAPipelineThatIsGoneIsDropped)
{
    std::mutex gate;
    std::unique_lock hold(gate);
    std::atomic<int> decodedCount = 0;
    int delivered = 0;
    {
        auto pipeline = std::make_unique<FrameDecodePipeline>([&](const QImage&) {
            const std::lock_guard wait(gate);
            ++decodedCount;
            return BarcodeCapture{{DetectedBarcode{QStringLiteral("LATE"), QStringLiteral("QRCode")}}};
        });
        QObject::connect(pipeline.get(), &FrameDecodePipeline::decoded, pipeline.get(), [&] { ++delivered; });
        pipeline->submit(test::toVideoFrame(test::noiseFrame({64, 48}, 2), FrameLayout::nv12));
        hold.unlock();
        // The result is queued, not yet delivered, when the screen goes.
        while (decodedCount == 0) {
            // Yields instead of processing events, because processing them here could deliver the
            // result while the pipeline is still alive.
            std::this_thread::yield();
        }
    }
    // Gives a result that was wrongly kept the chance to arrive, so the zero below means
    // something.
    test::drainEvents();
    EXPECT_EQ(delivered, 0);
}

} // namespace
} // namespace zarvo
