// A realtime change folded into 5,000 loaded orders (reducer and the
// state comparison an emission makes; and the whole way through the orders
// holder: event, reducer, equality, emission), and a 100-order page read
// from its bytes into entities.

#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/application/orders_reducer.h"
#include "features/orders_management/data/orders_wire.h"
#include "fixed_orders.h"


#include <benchmark/benchmark.h>

namespace zarvo {
using bench::FixedOrders;
using bench::orderOf;
namespace {

// Times the reducer by itself. The state is built once before the loop and each pass applies its
// change to that same state, so the work stays alike however many iterations run.
void BM_RealtimeChangeInto5000Orders(benchmark::State& bench)
{
    std::vector<OrderRef> all;
    std::vector<OrderRef> pending;
    std::vector<OrderRef> processing;
    // Ids run from 5000 down to 1, even ones pending, so each status tab gets 2,500 orders. Order
    // 2500, the one changed below, starts out pending.
    for (qint64 id = 5000; id > 0; --id) {
        const bool isPending = id % 2 == 0;
        OrderRef order = orderOf(id, isPending ? "pending" : "processing", 100);
        // The full list and the status list share one order object through its pointer; the order
        // isn't built twice.
        all.push_back(order);
        (isPending ? pending : processing).push_back(order);
    }
    auto meta = std::make_shared<OrderPaginationEntity>();
    meta->ordersTotal = 5000;
    DatasetScope scope;
    scope.tabLists.set(QStringLiteral("pending"), OrderPage::loaded(pending, meta));
    scope.tabLists.set(QStringLiteral("processing"), OrderPage::loaded(processing, meta));
    scope.tabLists.set(QStringLiteral("all"), OrderPage::loaded(all, meta));
    OrdersState state;
    state.orders = scope;
    state.all = scope;
    // The loaded orders all carry update time 100, so counting up from 200 makes each incoming
    // copy newer than the one in the state.
    qint64 clock = 200;
    for (auto _ : bench) {
        // Built inside the timed loop, so making this one-line order (2500 % 4 is 0) is part of
        // the figure.
        const OrderRef moved = orderOf(2500, "processing", ++clock);
        OrdersState next = orders_reducer::applyOrderChange(state, QStringLiteral("pending"), moved, std::nullopt,
                                                            QStringLiteral("flutter-order-updated"));
        // The comparison is timed as well, and handing its result to DoNotOptimize keeps the
        // compiler from dropping it as unused.
        benchmark::DoNotOptimize(next == state);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_RealtimeChangeInto5000Orders)->Unit(benchmark::kMicrosecond);

// Sends the change through the holder, which keeps its state between passes. Each event therefore
// starts from what the last one left, and the order has to switch status every time.
void BM_RealtimeFrameThroughTheHolderInto5000Orders(benchmark::State& bench)
{
    // No page size is set, so a list request gets all 5,000 orders back in one answer, whichever
    // tab it names.
    auto orders = std::make_shared<FixedOrders>(5000);
    OrdersUseCases useCases;
    useCases.fetchOrders = std::make_shared<FetchOrdersUseCase>(orders);
    auto holder = makeHolder<OrdersBloc>(std::move(useCases), OrdersOptionFetchers{}, nullptr);
    // Six loads, three tabs in each of two datasets, are added before the timed loop so that their
    // cost stays out of the figure.
    for (const OrderDataset dataset : {OrderDataset::orders, OrderDataset::all}) {
        for (const char* tab : {"all", "pending", "processing"}) {
            OrdersEvents::LoadTab load;
            load.dataset = dataset;
            load.tab = QString::fromLatin1(tab);
            load.perPage = 5000;
            holder->add(load);
        }
    }
    qint64 clock = 200;
    // Tells which status order 2500 has before the next event; it is true at first because even
    // ids are made pending.
    bool pending = true;
    for (auto _ : bench) {
        // Back and forth between the two tabs, always newer than the copy held.
        OrderRef moved = orderOf(2500, pending ? "processing" : "pending", ++clock);
        // The event carries the order with its new status but names the tab of the old one. First
        // pass: status processing, tab pending, time 201; second pass: status pending, tab
        // processing, time 202.
        holder->add(OrdersEvents::RealtimeChanges{QStringLiteral("flutter-order-updated"), std::move(moved), 2500,
                                                  QString::fromLatin1(pending ? "pending" : "processing"), std::nullopt});
        pending = !pending;
    }
    const OrderPage* listedAll = holder->state().all.tabLists.find(QStringLiteral("all"));
    // Reported so a reader can check that the run worked on a filled list; 0 means the tab was
    // missing or not loaded.
    bench.counters["listed"] = double(listedAll && listedAll->asLoaded() ? listedAll->asLoaded()->items->size() : 0);
    holder->close();
}
BENCHMARK(BM_RealtimeFrameThroughTheHolderInto5000Orders)->Unit(benchmark::kMicrosecond);

void BM_PageOf100OrdersFromBytes(benchmark::State& bench)
{
    // The page is put together and turned into text once, ahead of the loop, so only reading it is
    // timed.
    Json orders = Json::array();
    for (int id = 1; id <= 100; ++id) {
        Json items = Json::array();
        for (int line = 0; line < 5; ++line) {
            items.push_back(Json{{"id", line},
                                 {"line_id", id * 10 + line},
                                 {"name", {{"en", "Arabic coffee"}, {"ar", "قهوة عربية"}}},
                                 {"quantity", 2},
                                 {"available_quantity", 2},
                                 {"price", "10.00"},
                                 {"price_incl_tax", "11.50"},
                                 {"tax_percent", 15},
                                 {"row_total_incl_tax", "23.00"}});
        }
        orders.push_back(Json{{"order_id", id},
                              {"status", "pending"},
                              {"localized_status", {{"en", "Pending"}, {"ar", "قيد الانتظار"}}},
                              {"created_at", "2026-01-01T10:00:00Z"},
                              {"updated_at", "2026-01-01T10:00:00Z"},
                              {"items", items},
                              {"customer", {{"id", 1}, {"full_name", "سارة"}, {"phone_number", "+966500000001"}}},
                              {"responsible_location", {{"id", 7}, {"name", {{"en", "Olaya"}, {"ar", "العليا"}}}}},
                              {"pickup_location", {{"id", 7}, {"name", {{"en", "Olaya"}, {"ar", "العليا"}}}}},
                              {"localized_payment_method", {{"en", "Cash"}, {"ar", "نقدًا"}}},
                              {"localized_shipping_method", {{"en", "Pickup"}, {"ar", "استلام"}}},
                              {"send_to_pos", false},
                              {"delivery_time_slot", Json::object()},
                              {"sub_orders", Json::array()},
                              {"order_type", "order"}});
    }
    const std::string bytes =
        Json{{"status", "success"},
             {"order_info", {{"orders", orders}, {"pagination", {{"orders_cursor", {{"next", "x"}, {"total", 5000}}}}}}}}
            .dump();
    // Argument 1 parses only: the share of the JSON parser in the whole.
    const bool parseOnly = bench.range(0) == 1;
    // Both variants parse the same bytes on each pass, so the gap between their figures is the
    // cost of mapping the parsed JSON into entities.
    for (auto _ : bench) {
        if (parseOnly) {
            benchmark::DoNotOptimize(Json::parse(bytes));
            continue;
        }
        const OrderResponseEntity page = orders_wire::orderResponseFromMap(Json::parse(bytes));
        benchmark::DoNotOptimize(page.orders.size());
    }
    bench.counters["bytes"] = double(bytes.size());
}

// Registers two runs: argument 0 parses and maps, argument 1 stops after parsing.
BENCHMARK(BM_PageOf100OrdersFromBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo
