// The sign-in page's speed goals: the page built and first painted with its
// caches warm (fonts, pictures, the theme) in a 1400 × 900 window (p50 under
// 40 ms) and a 480 wide one (p50 under 25 ms); one frame of the banner's
// card motion (p99 under 8 ms). And the share of a core the banner takes over
// its whole loop, drawing only what moved, as it does on screen.

#include "app_setup/material_context.h"
#include "features/authenticate/view/login_banner.h"
#include "features/authenticate/view/login_screen.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "virtual_clock.h"
#include "support/bench_percentiles.h"

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QRegion>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

using SignInClock = std::chrono::steady_clock;

std::unique_ptr<QWidget> signInThemedWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    const QLocale locale(QLocale::English);
    LocaleScope::install(window.get(), locale);
    // The theme is the running program's, built once at its start.
    static const ThemePtr theme = MaterialContext::buildDynamicTheme(nullptr, locale, false, std::nullopt, false);
    ThemeScope::install(window.get(), theme);
    window->resize(size);
    return window;
}

// The page inside a window of the given width, shown, laid out and painted.
void buildAndPaint(QSize size, QImage& frame)
{
    auto window = signInThemedWindow(size);
    auto* screen = new LoginScreen(LoginScreen::Deps{}, window.get());
    screen->resize(size);
    window->show();
    screen->layout()->activate();
    window->render(&frame);
    benchmark::DoNotOptimize(frame.bits());
}

void BM_LoginScreenFirstPaintWarm(benchmark::State& state)
{
    AppMotion::setAnimationsDisabled(true);
    const QSize size(int(state.range(0)), 900);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    // Warm: the first page loads the fonts, pictures and theme.
    buildAndPaint(size, frame);
    std::vector<double> millis;
    for (auto _ : state) {
        const SignInClock::time_point start = SignInClock::now();
        buildAndPaint(size, frame);
        millis.push_back(std::chrono::duration<double, std::milli>(SignInClock::now() - start).count());
    }
    bench::reportPercentiles(state, millis);
}
BENCHMARK(BM_LoginScreenFirstPaintWarm)->Arg(1400)->Arg(480)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The banner alone in a 760 × 860 window, its loop on a clock the benchmark
// moves, drawn once.
struct ShownBanner {
    ShownBanner()
    {
        AppMotion::setAnimationsDisabled(false);
        banner->resize(760, 860);
        window->show();
        banner->render(&frame);
    }
    test::VirtualClock clock;
    std::unique_ptr<QWidget> window = signInThemedWindow(QSize(760, 860));
    LoginBanner* banner = new LoginBanner(window.get());
    QImage frame{QSize(760, 860), QImage::Format_ARGB32_Premultiplied};
};

// One frame of the dashboard cards: the clock moves a frame on and the
// banner is painted again.
void BM_LoginBannerFrame(benchmark::State& state)
{
    ShownBanner shown;
    auto& [clock, window, banner, frame] = shown;
    std::vector<double> millis;
    for (auto _ : state) {
        const SignInClock::time_point start = SignInClock::now();
        clock.advance(std::chrono::microseconds(16667));
        banner->render(&frame);
        millis.push_back(std::chrono::duration<double, std::milli>(SignInClock::now() - start).count());
        benchmark::DoNotOptimize(frame.bits());
    }
    bench::reportPercentiles(state, millis);
}
BENCHMARK(BM_LoginBannerFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The banner's whole 6.5 s loop at 60 frames a second, each frame drawing the
// part of the banner its timer marks for drawing again (the cards that moved,
// where they stood and where they stand, with the orbit over them): the share
// of one core the sign-in page takes while nobody touches it. The CPU time is
// the process's, Qt's painting threads included.
void BM_LoginBannerLoopAt60Fps(benchmark::State& state)
{
    ShownBanner shown;
    auto& [clock, window, banner, frame] = shown;
    constexpr int kFrames = LoginBanner::kLoopMs * 60 / 1000;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        for (int f = 0; f < kFrames; ++f) {
            const double before = banner->loopPosition();
            clock.advance(std::chrono::microseconds(16667));
            const double now = banner->loopPosition();
            QRegion moved;
            for (int i = 0; i < 3; ++i) {
                const LoginBanner::CardPose a = LoginBanner::poseAt(i, before);
                const LoginBanner::CardPose b = LoginBanner::poseAt(i, now);
                const bool drawnAtNeither = a.opacity <= 0 && b.opacity <= 0;
                if (!drawnAtNeither && (a.opacity != b.opacity || a.shift != b.shift || a.scale != b.scale)) {
                    moved += banner->cardRect(i, before).united(banner->cardRect(i, now));
                }
            }
            if (!moved.isEmpty()) {
                banner->render(&frame, QPoint(), moved);
            }
        }
        cpuSeconds += double(std::clock() - start) / CLOCKS_PER_SEC;
        benchmark::DoNotOptimize(frame.bits());
    }
    state.counters["core_percent"] = 100.0 * cpuSeconds / (double(state.iterations()) * LoginBanner::kLoopMs / 1000);
}
BENCHMARK(BM_LoginBannerLoopAt60Fps)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo
