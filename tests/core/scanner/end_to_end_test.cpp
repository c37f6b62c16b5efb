// End to end: a scanner burst typed into the application and a QR code shown
// to the camera pipeline each reach a screen's listener through the arbiter,
// with feedback played as the preferences in a real file say.

#include "frames.h"
#include "scanner_fakes.h"
#include "test_dirs.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include "core/cache/preferences_store.h"
#include "core/platform/platform_plugins.h"
#include "core/scanner/adapters/camera_scanner_adapter.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "ui/widgets/scanner/camera_preview.h"
#include "core/scanner/camera/frame_decode_pipeline.h"
#include "core/scanner/camera/qt_camera_scan_controller.h"
#include "core/scanner/scan_arbiter.h"
#include "core/scanner/scan_feedback.h"
#include "core/scanner/scanner_prefs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVideoSink>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

TEST(ScanEndToEnd, AWedgeBurstAndACameraCodeReachTheScreenWithFeedback)
{
    auto haptics = std::make_shared<test::RecordingHaptics>();
    auto audio = std::make_shared<test::FakeAudioPlayerPlugin>();
    PlatformPlugins::instance().haptics = haptics;
    PlatformPlugins::instance().audioPlayer = audio;

    test::TempDir dir;
    auto dao = std::make_shared<PreferencesDao>(
        test::waitFor(PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")))));
    ScannerPrefs prefs(dao, QStringLiteral("pos_scanner"));
    ASSERT_TRUE(test::waitFor(prefs.sound().set(true)));
    ASSERT_TRUE(test::waitFor(prefs.haptics().set(false)));

    // The screen: a field with focus, an arbiter over a camera and a wedge.
    QLineEdit screen;
    screen.show();
    QApplication::setActiveWindow(&screen);
    screen.setFocus();
    auto camera = std::make_shared<CameraScannerAdapter>(std::make_unique<test::FedCamera>());
    auto wedge = std::make_shared<KeyboardWedgeAdapter>();
    auto arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{camera, wedge});
    CameraPreview preview(&camera->controller());
    preview.setOnDetect([camera](const BarcodeCapture& capture) { camera->handleCapture(capture); });
    QList<ScannerResult> accepted;
    QObject::connect(arbiter.get(), &ScanArbiter::scanned, &screen, [&](const ScannerResult& result) {
        accepted << result;
        ScanFeedback::success(prefs.haptics().read().value_or(true), prefs.sound().read().value_or(true));
    });
    test::waitFor(arbiter->start());
    test::waitFor(camera->start()); // the surface starts the camera itself

    // A wedge burst.
    {
        test::VirtualClock clock;
        for (const QChar c : QStringLiteral("6281000000")) {
            clock.advance(6ms);
            QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), Qt::Key(Qt::Key_0 + c.digitValue()),
                                QString(c), Qt::NoModifier);
        }
        clock.advance(6ms);
        QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), Qt::Key_Return, QStringLiteral("\r"),
                            Qt::NoModifier);
        clock.advance(1s);
    }
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(accepted[0].value, QStringLiteral("6281000000"));
    EXPECT_EQ(accepted[0].source, ScannerSource::keyboardEmulation);

    // A QR code in front of the camera, through the real decode pipeline.
    const QImage frame = test::placeInFrame(test::qrSymbol(QStringLiteral("PASS-7781")), {6, 0, 0, false, false, {1280, 720}});
    camera->controller().videoSink()->setVideoFrame(test::toVideoFrame(frame, test::FrameLayout::nv12));
    ASSERT_TRUE(test::waitUntil([&] { return accepted.size() == 2; }));
    EXPECT_EQ(accepted[1].value, QStringLiteral("PASS-7781"));
    EXPECT_EQ(accepted[1].source, ScannerSource::camera);
    ASSERT_TRUE(test::waitUntil([&] { return audio->events.size() >= 6; }));
    EXPECT_TRUE(haptics->impacts.isEmpty()) << "vibration is off in the preferences";
    EXPECT_EQ(audio->events.filter(QStringLiteral("play alerts/scan_beep.wav")).size(), 2);

    test::waitFor(arbiter->dispose());
    PlatformPlugins::instance().haptics.reset();
    PlatformPlugins::instance().audioPlayer.reset();
}

} // namespace
} // namespace zarvo
