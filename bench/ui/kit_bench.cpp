// The screen kit's speed goals: 200 mixed cards, chips and price rows laid
// out and first painted in a 1400 × 900 window; one 256 × 256 animation at
// 60 frames a second as a share of one core; the memory of ten players; the
// glow under a floating scanner orb at 60 frames a second.

#include "app_setup/material_context.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/scanner/scanner_motion.h"
#include "ui/widgets/scanner/scanner_painters.h"
#include "virtual_clock.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <memory>

#include <benchmark/benchmark.h>
#include <ctime>

namespace zarvo {
namespace {

std::unique_ptr<QWidget> kitThemedWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    const QLocale locale(QLocale::English);
    LocaleScope::install(window.get(), locale);
    ThemeScope::install(window.get(), MaterialContext::buildDynamicTheme(window.get(), locale, false, std::nullopt, false));
    window->resize(size);
    return window;
}

QWidget* mixedRow(int i)
{
    switch (i % 3) {
    case 0:
        return AppSectionCard::titled({.title = QStringLiteral("Section %1").arg(i),
                                       .body = new AppLabeledValue({.label = QStringLiteral("Customer"),
                                                                    .value = QStringLiteral("Sara Al-Qahtani")}),
                                       .count = i});
    case 1: {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->addWidget(new AppStatusChip({.label = QStringLiteral("Paid"), .color = QColor(0x15, 0x80, 0x3D)}));
        layout->addWidget(new AppQuantityChip(i));
        layout->addWidget(new AppFilterChip({.label = QStringLiteral("Delivered"), .selected = i % 2 == 0, .onTap = [] {}}));
        layout->addWidget(AppPill::tone({.label = QStringLiteral("Out for delivery"), .tone = AppPillTone::info}));
        layout->addStretch(1);
        return row;
    }
    default:
        return new AppPriceRow(QStringLiteral("Line %1").arg(i), QStringLiteral("%1.50").arg(i * 3), i % 5 == 0);
    }
}

void BM_KitScreenLayoutAndFirstPaint(benchmark::State& state)
{
    AppMotion::setAnimationsDisabled(true);
    // One frame for every run: allocating and freeing 5 MB (and malloc
    // consolidating the last window's frees with it) is not the kit's time.
    QImage frame(1400, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = kitThemedWindow(QSize(1400, 900));
        auto* column = new QVBoxLayout(window.get());
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* list = new QVBoxLayout(content);
        for (int i = 0; i < 200; ++i) {
            list->addWidget(mixedRow(i));
        }
        scroll->setWidget(content);
        column->addWidget(scroll);
        frame.fill(Qt::transparent);
        state.ResumeTiming();
        window->show();
        column->activate();
        content->layout()->activate();
        window->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KitScreenLayoutAndFirstPaint)->Unit(benchmark::kMillisecond);

// One second of a looping 256 × 256 animation at 60 frames a second: the CPU
// time it takes is the share of one core the player needs.
void BM_LottieOneSecondAt60Fps(benchmark::State& state)
{
    AppMotion::setAnimationsDisabled(false);
    test::VirtualClock clock;
    auto window = kitThemedWindow(QSize(300, 300));
    auto* player = new AppLottie(AppLottie::Args{.asset = QStringLiteral("assets/icons/motif/check_circle.json"),
                                                 .size = 256,
                                                 .play = LottiePlay::loop},
                                 window.get());
    window->show();
    QImage frame(256, 256, QImage::Format_ARGB32_Premultiplied);
    double cpuSeconds = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        for (int i = 0; i < 60; ++i) {
            clock.advance(std::chrono::microseconds(16667));
            player->render(&frame);
        }
        cpuSeconds += double(std::clock() - start) / CLOCKS_PER_SEC;
    }
    state.counters["core_percent"] = 100.0 * cpuSeconds / double(state.iterations());
    state.counters["renders"] = player->renderCount();
}
BENCHMARK(BM_LottieOneSecondAt60Fps)->Unit(benchmark::kMillisecond);

// One second of the hardware scanner's orb floating (8 px up and down over
// 3.6 s) with its blurred shadow under it, at 60 frames a second: the share
// of one core its glow takes. Every frame the shadow lies somewhere new.
void BM_FloatingGlowOneSecondAt60Fps(benchmark::State& state)
{
    QImage frame(260, 300, QImage::Format_ARGB32_Premultiplied);
    double cpuSeconds = 0;
    int step = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        for (int i = 0; i < 60; ++i, ++step) {
            const double v = double(step % 216) / 108; // ping-pong over 216 frames
            const double lift = 8 * easeInOut(v <= 1 ? v : 2 - v);
            frame.fill(Qt::white);
            QPainter painter(&frame);
            QPainterPath shadow;
            shadow.addEllipse(QRectF(80, 80 - lift + 18, 100, 100));
            paintBlurredPath(painter, shadow, QColor(0, 120, 200, 77), 20);
        }
        cpuSeconds += double(std::clock() - start) / CLOCKS_PER_SEC;
    }
    state.counters["core_percent"] = 100.0 * cpuSeconds / double(state.iterations());
}
BENCHMARK(BM_FloatingGlowOneSecondAt60Fps)->Unit(benchmark::kMillisecond);

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

void BM_TenPlayersMemory(benchmark::State& state)
{
    AppMotion::setAnimationsDisabled(false);
    test::VirtualClock clock;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        auto window = kitThemedWindow(QSize(1400, 400));
        auto* row = new QHBoxLayout(window.get());
        QList<AppLottie*> players;
        for (int i = 0; i < 10; ++i) {
            players << new AppLottie(AppLottie::Args{.asset = QStringLiteral("assets/icons/motif/check_circle.json"),
                                                     .size = 128,
                                                     .play = LottiePlay::loop});
            row->addWidget(players.last());
        }
        window->show();
        QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < 60; ++i) {
            clock.advance(std::chrono::microseconds(16667));
            window->render(&frame);
        }
        qint64 cache = 0;
        for (AppLottie* p : players) {
            cache += p->cacheBytes();
        }
        state.counters["frame_cache_KiB"] = double(cache) / 1024;
        state.counters["resident_growth_KiB"] = double(residentBytes() - before) / 1024;
    }
}
BENCHMARK(BM_TenPlayersMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo
