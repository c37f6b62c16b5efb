// Building a theme for new inputs (target: under 5 ms) and for inputs seen
// before (a cache lookup), and reading it through the scopes of a deep tree.

#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/theme_builder.h"

#include <QWidget>

#include <benchmark/benchmark.h>

using namespace zarvo;

namespace {

ThemeInputs inputsFor(QRgb seed, bool arabic, WindowSize tier, DensityPreference density)
{
    const FontChoice font = FontChoice::forScript(arabic);
    SchemeColors colors = schemeLight();
    colors.primary = QColor::fromRgba(seed);
    return {colors, density, font.family, font.fallback, InputKind::pointer, arabic, tier};
}

// Every iteration a seed the cache has not seen.
void BM_ThemeForNewInputs(benchmark::State& state)
{
    const auto brightness = state.range(0) == 0 ? Brightness::light : Brightness::dark;
    quint32 seed = 0xFF000000u | 0x123456u;
    for (auto _ : state) {
        seed = 0xFF000000u | ((seed * 2654435761u) & 0x00FFFFFFu);
        benchmark::DoNotOptimize(
            buildTheme(inputsFor(seed, seed & 1, WindowSize((seed >> 1) % 5), DensityPreference((seed >> 4) % 3)),
                       brightness));
    }
}
BENCHMARK(BM_ThemeForNewInputs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ThemeForKnownInputs(benchmark::State& state)
{
    const ThemeInputs inputs = inputsFor(0xFF2A82D5, false, WindowSize::large, DensityPreference::comfortable);
    (void)buildTheme(inputs, Brightness::light);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildTheme(inputs, Brightness::light));
    }
}
BENCHMARK(BM_ThemeForKnownInputs)->Unit(benchmark::kNanosecond);

// The colour roles alone: the tonal palettes and their 49 tones.
void BM_ColorSchemeFromSeed(benchmark::State& state)
{
    quint32 seed = 0xFF2A82D5;
    for (auto _ : state) {
        seed = 0xFF000000u | ((seed * 2654435761u) & 0x00FFFFFFu);
        const QColor color = QColor::fromRgba(seed);
        benchmark::DoNotOptimize(schemeFromPalettes(palettesForSeed(color, Brightness::light), Brightness::light));
    }
}
BENCHMARK(BM_ColorSchemeFromSeed)->Unit(benchmark::kMicrosecond);

// colorScheme(widget) from a leaf twenty levels below its theme scope.
void BM_ThemeLookupFromDeepWidget(benchmark::State& state)
{
    QWidget root;
    ThemeScope::install(&root, buildTheme(inputsFor(0xFF2A82D5, false, WindowSize::large,
                                                    DensityPreference::comfortable),
                                          Brightness::light));
    QWidget* leaf = &root;
    for (int i = 0; i < 20; ++i) {
        leaf = new QWidget(leaf);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Scopes::themeOf(leaf));
    }
}
BENCHMARK(BM_ThemeLookupFromDeepWidget)->Unit(benchmark::kNanosecond);

} // namespace
