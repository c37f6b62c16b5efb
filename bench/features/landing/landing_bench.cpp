// The home's and the command palette's costs, on the real widgets at a
// 1920 × 1080 window, over real session holders (the gallery's demo sessions:
// an in-memory database, nothing on a network):
// - the home's first paint for each kind of device: built, laid out and
//   painted whole (goal: p50 under 50 ms);
// - Control+K to the palette's first paint: the window grabbed and blurred,
//   the dialog built and the window painted with it over the home (goal: p95
//   under 80 ms; the `p95_ms` counter);
// - one keystroke in the palette's filter over 100,000 commands (and 1,000
//   and 10,000), from the text changed to the list drawn again (goal: p95
//   under 20 ms at 100,000).

#include "demo_session.h"

#include "features/landing/application/global_search_bloc.h"
#include "features/landing/domain/search_command.h"
#include "features/landing/view/command_list_view.h"
#include "features/landing/view/global_search_modal.h"
#include "features/landing/view/landing_screen.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

constexpr QSize kWindow(1920, 1080);

void landingSettle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

double landingPercentile(std::vector<double> samples, double share)
{
    if (samples.empty()) {
        return 0;
    }
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(share * double(samples.size())))];
}

// The home's first paint, a fresh page each repetition over one session.
void BM_LandingFirstPaint(benchmark::State& state)
{
    const auto device = static_cast<gallery::DemoDevice>(state.range(0));
    const std::shared_ptr<AppSessionBloc> session = gallery::demoSession(device);
    QWidget window;
    window.resize(kWindow);
    window.show();
    landingSettle();
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto* home = new LandingScreen(LandingScreen::Deps{.session = session}, &window);
        home->setGeometry(QRect(QPoint(0, 0), kWindow));
        home->show();
        QCoreApplication::sendPostedEvents();
        window.repaint();
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        delete home;
        landingSettle();
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = landingPercentile(millis, 0.5);
    state.counters["p95_ms"] = landingPercentile(millis, 0.95);
}
BENCHMARK(BM_LandingFirstPaint)
    ->Arg(int(gallery::DemoDevice::store))
    ->Arg(int(gallery::DemoDevice::personalOneTenant))
    ->Arg(int(gallery::DemoDevice::personalAllFeeds))
    ->ArgName("device")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

std::vector<SearchCommand> manyCommands(int count)
{
    std::vector<SearchCommand> commands;
    commands.reserve(size_t(count));
    const QString groups[] = {QStringLiteral("ORDERS"), QStringLiteral("TASKS"), QStringLiteral("CUSTOMERS")};
    for (int i = 0; i < count; ++i) {
        SearchCommand command;
        command.id = QStringLiteral("command-%1").arg(i);
        command.groupKey = groups[i % 3];
        command.groupTitle = groups[i % 3];
        command.label = QStringLiteral("Go to record %1").arg(i);
        command.hint = QStringLiteral("Browse record %1").arg(i);
        command.placeholder = QStringLiteral("Enter a reference");
        commands.push_back(std::move(command));
    }
    return commands;
}

// Control+K over the store home, closed again between repetitions.
void BM_PaletteOpenFirstPaint(benchmark::State& state)
{
    const std::shared_ptr<AppSessionBloc> session = gallery::demoSession(gallery::DemoDevice::store);
    QWidget window;
    window.resize(kWindow);
    ModalHost* host = ModalHost::install(&window);
    auto* home = new LandingScreen(LandingScreen::Deps{.session = session}, &window);
    home->setGeometry(QRect(QPoint(0, 0), kWindow));
    window.show();
    landingSettle();
    auto bloc = makeHolder<GlobalSearchBloc>();
    const std::vector<SearchCommand> commands = manyCommands(12);
    const GlobalSearchDeps deps{.bloc = bloc, .commands = [&commands](const QString&) { return commands; }, .navigator = {}};
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        GlobalSearchModal::open(home, deps);
        QCoreApplication::sendPostedEvents();
        window.repaint();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        host->dismissAll();
        landingSettle();
        state.ResumeTiming();
    }
    state.counters["p95_ms"] = landingPercentile(samples, 0.95);
    bloc->close();
}
BENCHMARK(BM_PaletteOpenFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2);

// One keystroke in the filter: alternately narrowing and widening, so each
// leaves a different list.
void BM_PaletteKeystroke(benchmark::State& state)
{
    auto bloc = makeHolder<GlobalSearchBloc>();
    bloc->add(GlobalSearchReset{manyCommands(int(state.range(0)))});
    landingSettle();
    QWidget window;
    window.resize(kWindow);
    auto* list = new CommandListView(bloc, [](const SearchCommand&) {}, &window);
    list->setGeometry(0, 0, 600, 480);
    window.show();
    landingSettle();
    const QString filters[] = {QStringLiteral("record 9"), QStringLiteral("record 99")};
    std::vector<double> samples;
    int turn = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // What the field hands the holder as a person types.
        bloc->add(GlobalSearchFilterChanged{filters[turn++ % 2]});
        landingSettle();
        window.repaint();
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["p95_ms"] = landingPercentile(samples, 0.95);
    state.counters["rows"] = double(list->rows().size());
    bloc->close();
}
// The goal's 100,000 commands, and smaller lists to show how the cost grows
// (the filter reads every command; the list makes only the rows in view).
BENCHMARK(BM_PaletteKeystroke)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("commands")->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
} // namespace zarvo
