// The driver's delivery state holder with 2,000 entries (1,500 orders and
// 100 groups of 5 sub-orders) and the app's state observer on: a "-driver-"
// frame, as the JSON text the link hands over, decoded and merged to the
// emitted state (p50 and p99 per frame); and a whole dashboard read from its
// bytes into the state.

#include "delivery_bench_data.h"

// A namespace of its own: the directives below stay out of the other
// benchmark files compiled in its unity batch.
namespace zarvo::bench_delivery {
namespace {

using namespace delivery;
using namespace delivery_bench;

void BM_DriverFrameInto2000Entries(benchmark::State& state)
{
    const ObserverOn observer;
    {
        Holder holder;
        if (!holder.loaded()) {
            state.SkipWithError("the dashboard did not load");
            return;
        }
        std::vector<double> millis;
        qint64 tick = 0;
        int changed = 0;
        for (auto _ : state) {
            // Each frame a newer copy of one order, its status alternating
            // between two with-action statuses (the tab is re-applied).
            ++tick;
            const int id = int(tick % 1500) + 1;
            const int orderId = id % 3 == 0 ? id + 1 : id;
            const char* status = (tick / 1500) % 2 == 0 ? "on the way" : "processing";
            const Json frame{{"data", Json{{"feature_type", "order-management"},
                                           {"type", "order-driver-updated"},
                                           {"order", orderJson(orderId, status, tick)}}
                                          .dump()}};
            const OrdersDeliveryState* before = &holder.bloc->state();
            const EntryListPtr listBefore = before->ordersWithAction;
            const auto start = Wall::now();
            holder.realtime->ingestOrder(frame);
            millis.push_back(millisSince(start));
            changed += holder.bloc->state().ordersWithAction != listBefore;
        }
        // A figure of frames that merged nothing would time the stale-drop path.
        if (changed < int(millis.size())) {
            state.SkipWithError("a frame did not reach the lists");
            return;
        }
        percentiles(state, millis);
        state.counters["merged"] = double(changed) / double(millis.size());
    }
}
BENCHMARK(BM_DriverFrameInto2000Entries)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_Dashboard2000EntriesToState(benchmark::State& state)
{
    BlocRuntime::setObserver(std::make_shared<AppBlocObserver>());
    {
        Holder holder;
        std::vector<double> millis;
        for (auto _ : state) {
            const auto start = Wall::now();
            holder.bloc->add(DeliveryEvents::ListActiveOrders{});
            millis.push_back(millisSince(start));
            if (!holder.loaded()) {
                state.SkipWithError("the dashboard did not load");
                break;
            }
        }
        if (!millis.empty()) {
            percentiles(state, millis);
        }
    }
    BlocRuntime::setObserver(nullptr);
}
BENCHMARK(BM_Dashboard2000EntriesToState)->Iterations(30)->Unit(benchmark::kMillisecond);

// The two steps before the state holder, for the split of the figure above.
void BM_Dashboard2000EntriesParseOnly(benchmark::State& state)
{
    const std::string bytes = dashboardBytes();
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(json_reader::parse(bytes));
    }
}
BENCHMARK(BM_Dashboard2000EntriesParseOnly)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_Dashboard2000EntriesDecodeOnly(benchmark::State& state)
{
    const Json body = Json::parse(dashboardBytes());
    for (auto _ : state) {
        DecodedDashboard decoded = decodeDashboard(body);
        benchmark::DoNotOptimize(decoded);
        state.PauseTiming(); // its entities are let go outside the figure
        decoded = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Dashboard2000EntriesDecodeOnly)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo::bench_delivery
