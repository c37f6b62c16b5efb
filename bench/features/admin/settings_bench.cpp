// The settings list's speed goals: 50 rows in five sections, each with its
// trailing button, built and first painted at 1400 and at 480 wide (under
// 30 ms each); the language switched (texts and direction) and the window
// resized across 640 and 920 (under 16 ms each, to the next painted frame).

#include "app_setup/material_context.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/settings/setting_row.h"
#include "support/bench_percentiles.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QScrollArea>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

using SettingsClock = std::chrono::steady_clock;

StrokeIcon glyph()
{
    StrokeIcon icon;
    icon.name = QStringLiteral("pencil");
    icon.pathData << QStringLiteral("M4 20h4L19 9l-4-4L4 16z") << QStringLiteral("M13.5 6.5l4 4");
    return icon;
}

// The window of the settings page: its theme and language, a scrolling
// column of five sections of ten rows.
struct SettingsList {
    // Owns the whole widget tree: the layouts, the scroll area and, through it, the content become
    // its descendants. The raw pointer below is therefore good only while this one holds the
    // window.
    std::unique_ptr<QWidget> window;
    QWidget* content = nullptr;

    SettingsList(QSize size, const QLocale& locale)
    {
        window = std::make_unique<QWidget>();
        // show() then runs the usual polish, layout and show events without a window appearing on
        // the desktop; the pixels come from render() in paint().
        window->setAttribute(Qt::WA_DontShowOnScreen);
        LocaleScope::install(window.get(), locale);
        // The theme is the running program's, built once at its start.
        static const ThemePtr theme = MaterialContext::buildDynamicTheme(nullptr, locale, false, std::nullopt, false);
        // The static theme is built with the locale of the first list constructed, and every later
        // list shares it. That first construction also pays for building it.
        ThemeScope::install(window.get(), theme);
        window->resize(size);
        auto* column = new QVBoxLayout(window.get());
        auto* scroll = new QScrollArea;
        // Ties the content's width to the viewport's, which is how a new window width reaches the
        // rows.
        scroll->setWidgetResizable(true);
        content = new QWidget;
        auto* list = new QVBoxLayout(content);
        list->setSpacing(16);
        // The row texts are picked once, from the constructor's locale; installing another locale
        // later does not pass through here.
        const bool arabic = locale.language() == QLocale::Arabic;
        for (int s = 0; s < 5; ++s) {
            QList<QWidget*> rows;
            for (int r = 0; r < 10; ++r) {
                rows << new SettingRow(
                    {.icon = glyph(),
                     .title = arabic ? QStringLiteral("إعادة تسمية الجهاز %1").arg(r) : QStringLiteral("Rename Device %1").arg(r),
                     .subtitle = arabic ? QStringLiteral("حدّث اسم جهازك") : QStringLiteral("Update your device name"),
                     .style = SettingRowStyle::section,
                     .titleMaxLines = 1,
                     .trailing = new AppActionButton({.label = arabic ? QStringLiteral("إعادة تسمية") : QStringLiteral("Rename"),
                                                      .primary = false})});
            }
            list->addWidget(new SettingsSection({.title = QStringLiteral("Section %1").arg(s),
                                                 .dividers = true,
                                                 .spacing = 26,
                                                 .framed = true,
                                                 .children = rows}));
        }
        // Takes up any spare height, so the sections are not stretched when the viewport is taller
        // than the list.
        list->addStretch(1);
        scroll->setWidget(content);
        // The content and its rows are built without the window above them; from this line on the
        // window is their ancestor, and its scopes can be reached through their parents.
        column->addWidget(scroll);
    }
    void paint(QImage& frame)
    {
        // Posted events go first, then the layouts from the outside in: the window's layout sizes
        // the scroll area, which sets the width the content's layout divides. Rendering before
        // that could draw stale geometry.
        QCoreApplication::processEvents();
        window->layout()->activate();
        content->layout()->activate();
        window->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
};

void BM_FiftySettingRowsBuildAndFirstPaint(benchmark::State& state)
{
    // Set on the class, not on a window, and not put back afterwards, so each benchmark here sets
    // it for itself.
    AppMotion::setAnimationsDisabled(true);
    const QSize size(int(state.range(0)), 900);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    {
        // Pays for the theme and other first-use costs before timing starts; the block destroys
        // this list before the first sample.
        SettingsList warm(size, QLocale(QLocale::English));
        warm.window->show();
        warm.paint(frame);
    }
    // Local to the call: the library may call the function again with more iterations to reach
    // MinTime, and each call reports only its own samples.
    std::vector<double> millis;
    for (auto _ : state) {
        const SettingsClock::time_point start = SettingsClock::now();
        SettingsList list(size, QLocale(QLocale::English));
        list.window->show();
        list.paint(frame);
        millis.push_back(std::chrono::duration<double, std::milli>(SettingsClock::now() - start).count());
        state.PauseTiming();
        // Destroys the fifty rows after the sample is taken and with the library's timer paused,
        // so teardown counts in neither figure.
        list.window.reset();
        state.ResumeTiming();
    }
    bench::reportPercentiles(state, millis);
}
BENCHMARK(BM_FiftySettingRowsBuildAndFirstPaint)->Arg(1400)->Arg(480)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// English ⇄ Arabic on the shown list: the direction flips and every row lays
// itself out again.
void BM_FiftySettingRowsLanguageSwitch(benchmark::State& state)
{
    AppMotion::setAnimationsDisabled(true);
    SettingsList list(QSize(1400, 900), QLocale(QLocale::English));
    list.window->show();
    QImage frame(QSize(1400, 900), QImage::Format_ARGB32_Premultiplied);
    // Build and first paint happen here, leaving only the switch for the first sample.
    list.paint(frame);
    bool arabic = false;
    std::vector<double> millis;
    for (auto _ : state) {
        // The list starts in English, so the first pass goes to Arabic, the second back, and so
        // on. Both directions share one set of percentiles.
        arabic = !arabic;
        const SettingsClock::time_point start = SettingsClock::now();
        LocaleScope::install(list.window.get(), arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        list.paint(frame);
        millis.push_back(std::chrono::duration<double, std::milli>(SettingsClock::now() - start).count());
    }
    bench::reportPercentiles(state, millis);
}
BENCHMARK(BM_FiftySettingRowsLanguageSwitch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 1000 → 600 → 1000: each step crosses 920 and 640, where the rows' trailing
// buttons move below their texts and back.
void BM_FiftySettingRowsResizeAcross640And920(benchmark::State& state)
{
    AppMotion::setAnimationsDisabled(true);
    SettingsList list(QSize(1000, 900), QLocale(QLocale::English));
    list.window->show();
    // Sized for the wider step; at 600 the render covers only the left 600 columns, so one image
    // serves both widths and no allocation is timed.
    QImage frame(QSize(1000, 900), QImage::Format_ARGB32_Premultiplied);
    list.paint(frame);
    bool narrow = false;
    std::vector<double> millis;
    for (auto _ : state) {
        // Flipped before use: the window starts at 1000, so the first pass goes to 600 and every
        // pass is a real change of width.
        narrow = !narrow;
        const SettingsClock::time_point start = SettingsClock::now();
        list.window->resize(narrow ? 600 : 1000, 900);
        list.paint(frame);
        millis.push_back(std::chrono::duration<double, std::milli>(SettingsClock::now() - start).count());
    }
    bench::reportPercentiles(state, millis);
}
BENCHMARK(BM_FiftySettingRowsResizeAcross640And920)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace zarvo
