// The setup wizard's costs at the sizes a large tenant reaches, measured on
// the real page over the real binding holder (locations held in memory, so
// only our own work is timed):
// - a page of 15 locations appended to the 990 shown, from the request to the
//   page drawn again with 1,005 cards (goal: under 16 ms, one frame);
// - one wheel step of the 1,005-card list, scrolled and repainted (goal: p99
//   under 8 ms; the `p99_ms` counter);
// - one keystroke in the device name beside 2,000 registered names: the
//   duplicate rule, the error under the field and the Next rule (goal: under
//   2 ms), and the duplicate rule alone.

#include "fixed_locations.h"

#include "features/location/application/location_binding_holder.h"
#include "features/location/view/setup_flow.h"
#include "features/location/view/setup_page.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/inputs/app_input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

void locationsSettle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The first-run page at the location step (or the device step) of a tenant
// with `locations` branches and `devices` registered at each.
struct Wizard {
    std::shared_ptr<LocationBindingHolder> holder;
    std::unique_ptr<SetupPage> page;

    Wizard(int locations, int devices)
    {
        auto repository = std::make_shared<test::FixedLocations>(locations, devices);
        holder = makeHolder<LocationBindingHolder>(LocationBindingHolder::Deps{
            .locationList = std::make_shared<GetLocationListUseCase>(repository),
            .devices = std::make_shared<GetDevicesUsecase>(repository),
            .setLocation = std::make_shared<SetLocationUseCase>(repository),
            .rename = std::make_shared<RenameDeviceUseCase>(repository),
            .checkName = std::make_shared<CheckDeviceNameUseCase>(repository),
            .deleteLocation = std::make_shared<DeleteDeviceLocationUseCase>(repository),
            .session = nullptr,
            .admin = nullptr,
            .saveLocationToken = [](std::optional<QString>) -> QCoro::Task<void> { co_return; },
            .saveEnrollNonce = [](std::optional<QString>) -> QCoro::Task<void> { co_return; },
            .signOutBinder = []() -> QCoro::Task<void> { co_return; },
            .unsentAfterDrain = []() -> QCoro::Task<qint64> { co_return 0; },
        });
        page = std::make_unique<SetupPage>(SetupPage::Deps{.binding = holder});
        page->resize(1400, 900);
        page->show();
        locationsSettle();
        TenantEntity tenant;
        tenant.id = QStringLiteral("demo");
        tenant.companyNameEn = QStringLiteral("Demo Store");
        holder->add(LocationSetupEvents::TenantSelected{tenant});
        holder->add(LocationSetupEvents::UserTypeSelected{false});
        locationsSettle();
        page->flow()->advance();
        page->flow()->advance();
        holder->add(LocationSetupEvents::LocationsRequested{true});
        locationsSettle();
    }
    [[nodiscard]] size_t locationsShown() const { return holder->state().locations.list.itemsOrEmpty().size(); }
    [[nodiscard]] size_t cards() const { return size_t(page->findChildren<AppIconChoiceCard*>().size()); }
    void loadLocationsTo(size_t count)
    {
        while (locationsShown() < count && holder->state().locations.list.canLoadMore()) {
            holder->add(LocationSetupEvents::LocationsRequested{false});
            locationsSettle();
        }
    }
    void toDeviceStep(size_t devices)
    {
        holder->add(LocationSetupEvents::LocationSelected{holder->state().locations.list.itemsOrEmpty().front()});
        locationsSettle();
        page->flow()->advance();
        holder->add(LocationSetupEvents::RegisteredDevicesRequested{true});
        locationsSettle();
        while (holder->state().devices.list.itemsOrEmpty().size() < devices
               && holder->state().devices.list.canLoadMore()) {
            holder->add(LocationSetupEvents::RegisteredDevicesRequested{false});
            locationsSettle();
        }
    }
};

void BM_AppendPageAt990Locations(benchmark::State& state)
{
    // One append a repetition: the list cannot be taken back to 990 without
    // the work it measures.
    Wizard wizard(1005, 0);
    wizard.loadLocationsTo(990);
    if (wizard.locationsShown() != 990) {
        state.SkipWithError("the list did not reach 990 locations");
        return;
    }
    for (auto _ : state) {
        wizard.holder->add(LocationSetupEvents::LocationsRequested{false});
        while (wizard.locationsShown() < 1005 || wizard.holder->state().locations.list.isLoadingMore()) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        // The page's own turn on the page: its queued update, then the layout
        // that update asked for.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        wizard.page->repaint();
        // Counting the cards walks every widget of the page: not the page's
        // cost, so not timed.
        state.PauseTiming();
        if (wizard.cards() != 1005) {
            state.SkipWithError("the page did not show the 1,005 locations");
        }
        state.ResumeTiming();
    }
    state.counters["cards"] = double(wizard.cards());
}
BENCHMARK(BM_AppendPageAt990Locations)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_ScrollStepAt1005Locations(benchmark::State& state)
{
    Wizard wizard(1005, 0);
    wizard.loadLocationsTo(1005);
    locationsSettle();
    auto* area = wizard.page->findChild<QScrollArea*>();
    if (!area || wizard.cards() != 1005) {
        state.SkipWithError("the 1,005 cards are not shown");
        return;
    }
    QScrollBar* bar = area->verticalScrollBar();
    const int step = std::max(1, bar->singleStep() * QApplication::wheelScrollLines());
    std::vector<double> steps;
    int direction = 1;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        int next = bar->value() + direction * step;
        if (next > bar->maximum() || next < bar->minimum()) {
            direction = -direction;
            next = bar->value() + direction * step;
        }
        bar->setValue(next);
        area->viewport()->repaint();
        QCoreApplication::sendPostedEvents();
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(steps.begin(), steps.end());
    state.counters["p99_ms"] = steps.empty() ? 0 : steps[std::min(steps.size() - 1, size_t(double(steps.size()) * 0.99))];
    state.counters["range_px"] = bar->maximum();
}
BENCHMARK(BM_ScrollStepAt1005Locations)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_KeystrokeBeside2000Names(benchmark::State& state)
{
    Wizard wizard(1, 2000);
    wizard.toDeviceStep(2000);
    QLineEdit* field = wizard.page->nameInput()->lineEdit();
    if (wizard.holder->state().devices.list.itemsOrEmpty().size() != 2000 || !field->isVisible()) {
        state.SkipWithError("the 2,000 names are not loaded");
        return;
    }
    field->setFocus();
    field->setText(QStringLiteral("Till 20"));
    bool grow = true;
    for (auto _ : state) {
        // A key typed, then taken back: the field's text changes each time.
        if (grow) {
            field->insert(QStringLiteral("9"));
        } else {
            field->backspace();
        }
        grow = !grow;
    }
    state.counters["names"] = 2000;
}
BENCHMARK(BM_KeystrokeBeside2000Names)->Unit(benchmark::kMicrosecond);

void BM_DuplicateRuleOver2000Names(benchmark::State& state)
{
    std::vector<Device> registered(2000);
    for (int i = 0; i < 2000; ++i) {
        registered[size_t(i)].deviceName = QStringLiteral("Till %1").arg(i);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(isDeviceNameDuplicate(QStringLiteral("till 1999 "), registered));
    }
}
BENCHMARK(BM_DuplicateRuleOver2000Names)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zarvo
