// Scanner speed goals: decoding one 720p frame (p50 under 15 ms); a 30 fps
// 720p feed for 10 s over a slow decoder (UI-thread time per frame under
// 1 ms, no stall over 16 ms, drops reported); repainting the camera view at
// 1280 × 720 with glow, vignette and focus ring (p50 under 8 ms); and a
// 13-digit burst through Qt's key delivery to an accepted code (under 1 ms).

#include "frames.h"

#include "core/helpers/clock.h"
#include "core/scanner/adapters/camera_scanner_adapter.h"
#include "core/scanner/adapters/keyboard_wedge_adapter.h"
#include "core/scanner/camera/barcode_decoder.h"
#include "ui/widgets/scanner/camera_preview.h"
#include "core/scanner/camera/frame_decode_pipeline.h"
#include "core/scanner/scan_arbiter.h"
#include "ui/widgets/scanner/app_camera_scanner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QThread>
#include <QVideoSink>
#include <algorithm>

#include <benchmark/benchmark.h>

using namespace zarvo;

namespace {

double scannerMedian(const std::vector<double>& values)
{
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QImage frameFor(int kind)
{
    switch (kind) {
    case 0:
        return test::placeInFrame(test::zxingSymbol(QStringLiteral("EAN13"), QStringLiteral("5901234123457")),
                                  {4, 0, 0, false, false, {1280, 720}});
    case 1:
        return test::placeInFrame(test::qrSymbol(QStringLiteral("https://example.test/pass/7781")),
                                  {6, 0, 0, false, false, {1280, 720}});
    default:
        return test::placeInFrame(QImage(1, 1, QImage::Format_Grayscale8), {1, 0, 0, false, false, {1280, 720}});
    }
}

// arg: 0 EAN-13, 1 QR, 2 nothing
void BM_DecodeFrame720p(benchmark::State& state)
{
    const QImage grey = frameFor(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeLuminance(grey));
    }
}
BENCHMARK(BM_DecodeFrame720p)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("p50", scannerMedian)
    ->ReportAggregatesOnly(true);

// 300 frames at 30 fps into the camera component's sink, decoded by a
// decoder that takes 120 ms a frame.
void BM_LiveFeedSlowDecoder(benchmark::State& state)
{
    for (auto _ : state) {
        QVideoSink sink;
        FrameDecodePipeline pipeline([](const QImage&) {
            QThread::msleep(120);
            return BarcodeCapture{};
        });
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &pipeline,
                         [&](const QVideoFrame& frame) { pipeline.submit(frame); });
        // Two frames in turn: the sink reports only a changed frame.
        const QVideoFrame frames[2] = {test::toVideoFrame(frameFor(1), test::FrameLayout::nv12),
                                       test::toVideoFrame(frameFor(0), test::FrameLayout::nv12)};
        double worstMs = 0;
        double totalMs = 0;
        int stalls = 0;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 300; ++i) {
            QElapsedTimer ui;
            ui.start();
            sink.setVideoFrame(frames[i % 2]);
            QCoreApplication::processEvents();
            const double ms = double(ui.nsecsElapsed()) / 1e6;
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            stalls += ms > 16 ? 1 : 0;
            const qint64 next = qint64(i + 1) * 1000 / 30;
            const qint64 wait = next - clock.elapsed();
            if (wait > 0) {
                QThread::msleep(quint64(wait));
            }
        }
        const auto counters = pipeline.counters();
        state.counters["ui_ms_per_frame"] = totalMs / 300;
        state.counters["ui_ms_worst"] = worstMs;
        state.counters["stalls_over_16ms"] = stalls;
        state.counters["dropped"] = double(counters.dropped);
        state.counters["decoded"] = double(counters.decoded);
    }
}
BENCHMARK(BM_LiveFeedSlowDecoder)->Iterations(1)->Unit(benchmark::kSecond);

// A still picture that shows once started, as the gallery's does.
class StillCamera : public CameraScanController {
public:
    StillCamera() : CameraScanController(DetectionSpeed::normal, false) {}
    QCoro::Task<void> start() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> dispose() override { co_return; }
};

void BM_CameraViewRepaint720p(benchmark::State& state)
{
    auto adapter = std::make_shared<CameraScannerAdapter>(std::make_unique<StillCamera>());
    AppCameraScanner::Inputs in;
    in.camera = adapter.get();
    in.live = true;
    in.labels.pointHint = QStringLiteral("Point at a code");
    AppCameraScanner view(in);
    view.resize(1280, 720);
    QImage still(1280, 720, QImage::Format_RGB32);
    still.fill(QColor(40, 44, 52));
    view.preview()->setStillImage(still);
    QImage target(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        view.paintLayers(painter);
    }
}
BENCHMARK(BM_CameraViewRepaint720p)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("p50", scannerMedian)
    ->ReportAggregatesOnly(true);

// The system clock with its monotonic reading moved a second on per scan, so
// that each burst is past the previous one's cooldown.
class SteppedClock : public Clock {
public:
    qint64 nowMicros() const override { return m_system.nowMicros(); }
    qint64 monotonicMicros() const override { return m_system.monotonicMicros() + offset; }
    std::shared_ptr<TimerHandle> schedule(std::chrono::milliseconds delay, bool repeat, QObject* context,
                                          std::function<void()> callback) override
    {
        return m_system.schedule(delay, repeat, context, std::move(callback));
    }
    qint64 offset = 0;

private:
    SystemClock m_system;
};

void BM_WedgeBurstToAcceptedCode(benchmark::State& state)
{
    SteppedClock stepped;
    setClock(&stepped);
    QLineEdit field;
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    auto wedge = std::make_shared<KeyboardWedgeAdapter>();
    auto arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge});
    int accepted = 0;
    QObject::connect(arbiter.get(), &ScanArbiter::scanned, &field, [&] { ++accepted; });
    if (state.range(0) == 1) {
        (void)arbiter->start();
    }
    qint64 serial = 6281000000000;
    for (auto _ : state) {
        state.PauseTiming();
        stepped.offset += 1'000'000;
        field.clear();
        const QString code = QString::number(serial++);
        state.ResumeTiming();
        for (const QChar c : code) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(&field, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&field, &enter);
    }
    state.counters["accepted"] = accepted;
    (void)arbiter->dispose();
    setClock(nullptr);
}
// arg 0: the field alone, the cost of Qt's key delivery; arg 1: with the wedge.
BENCHMARK(BM_WedgeBurstToAcceptedCode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
