// The orders screens under load: the kitchen board's sorting and placing,
// its first build over 500 orders, its 30 s tick, and one realtime frame
// into 500 live orders - read from the back-end's text by the realtime
// service, through the holder to the board, the card list and the table
// (each repainted), counting model resets; and 50 cards sliding to their new
// places, frame by frame.

#include "core/helpers/clock.h"
#include "features/orders_management/data/orders_realtime_service.h"
#include "features/orders_management/view/order_action_controls.h"
#include "features/orders_management/view/orders_kitchen_view.h"
#include "features/orders_management/view/orders_list_pane.h"
#include "features/orders_management/view/orders_table_view.h"
#include "fixed_orders.h"
#include "virtual_clock.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/table/app_data_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

using bench::FixedOrders;
using bench::orderOf;

std::shared_ptr<OrdersBloc> screensHolderOver(const std::shared_ptr<FixedOrders>& orders,
                                       std::shared_ptr<OrdersRealtimeService> realtime = nullptr)
{
    OrdersUseCases useCases;
    useCases.fetchOrders = std::make_shared<FetchOrdersUseCase>(orders);
    return makeHolder<OrdersBloc>(std::move(useCases), OrdersOptionFetchers{}, std::move(realtime));
}

// The back-end's "flutter-order-updated" frame for order `id` now in
// `status`, with its lines and the location's counts, as the link hands it over.
Json orderUpdatedFrame(qint64 id, const char* status, const char* oldStatus, qint64 updated, int pending)
{
    Json items = Json::array();
    for (int line = 0; line < 1 + int(id % 4); ++line) {
        items.push_back(Json{{"id", line},
                             {"name", {{"en", "Arabic coffee"}, {"ar", "قهوة عربية"}}},
                             {"quantity", 1 + line},
                             {"available_quantity", 40}});
    }
    const QString at = QDateTime::fromSecsSinceEpoch(updated, QTimeZone::utc()).toString(Qt::ISODate);
    const QString created = QDateTime::fromSecsSinceEpoch(1767225600 + id * 60, QTimeZone::utc()).toString(Qt::ISODate);
    Json data{{"order_id", id},
              {"status", status},
              {"localized_status", {{"en", status}, {"ar", status}}},
              {"created_at", created.toStdString()},
              {"updated_at", at.toStdString()},
              {"items", items},
              {"customer", {{"id", 1}, {"full_name", "Sara Al-Qahtani"}}},
              {"responsible_location", {{"name", {{"en", "Olaya"}, {"ar", "العليا"}}}}},
              {"pickup_location", {{"name", {{"en", "Olaya"}, {"ar", "العليا"}}}}},
              {"localized_payment_method", {{"en", "Cash"}, {"ar", "نقدًا"}}},
              {"shipping_method", "Store Pickup"},
              {"localized_shipping_method", {{"en", "Store Pickup"}, {"ar", "استلام من المتجر"}}},
              {"send_to_pos", false},
              {"delivery_time_slot", Json::object()},
              {"sub_orders", Json::array()},
              {"order_type", "order"},
              {"feature_type", "order-management"},
              {"type", "flutter-order-updated"},
              {"old_status", oldStatus},
              {"order_statuses", {{"pending", pending}, {"processing", 500 - pending}}}};
    return Json{{"data", data.dump()}};
}

OrdersViewContext contextOf(const std::shared_ptr<OrdersBloc>& bloc)
{
    return {bloc, std::make_shared<const OrdersPageServices>()};
}

void screensSettle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

void BM_KitchenSections2x5000(benchmark::State& bench)
{
    std::vector<OrderRef> processing;
    std::vector<OrderRef> pending;
    for (qint64 id = 1; id <= 5000; ++id) {
        processing.push_back(orderOf(id, "processing", 100));
        pending.push_back(orderOf(id + 5000, "pending", 100));
    }
    for (auto _ : bench) {
        benchmark::DoNotOptimize(kitchenSections(processing, pending).all.size());
    }
}
BENCHMARK(BM_KitchenSections2x5000)->Unit(benchmark::kMillisecond);

void BM_KitchenMasonry10000(benchmark::State& bench)
{
    std::vector<double> heights;
    for (int i = 0; i < 10000; ++i) {
        heights.push_back(180 + (i * 37) % 140);
    }
    for (auto _ : bench) {
        benchmark::DoNotOptimize(kitchenMasonry(heights, 4).back().top);
    }
}
BENCHMARK(BM_KitchenMasonry10000)->Unit(benchmark::kMicrosecond);

void BM_FirstKitchenBoardOf500(benchmark::State& bench)
{
    AppMotion::setAnimationsDisabled(true);
    auto orders = std::make_shared<FixedOrders>(500);
    for (auto _ : bench) {
        auto bloc = screensHolderOver(orders);
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1400, 900);
        auto* board = new OrdersKitchenView({.view = contextOf(bloc), .twoSections = [] { return true; }}, &window);
        board->setGeometry(window.rect());
        window.show();
        screensSettle();
        if (board->showing() != QLatin1String("board")) {
            bench.SkipWithError("the board did not show");
            break;
        }
        benchmark::DoNotOptimize(board->grab().size());
        bench.counters["cards"] = board->cardCount();
        int builds = 0;
        for (KitchenCard* card : board->findChildren<KitchenCard*>()) {
            builds += card->builds();
        }
        bench.counters["builds"] = builds;
    }
}
BENCHMARK(BM_FirstKitchenBoardOf500)->Unit(benchmark::kMillisecond)->Iterations(3);

struct LiveScreens {
    std::shared_ptr<FixedOrders> orders = std::make_shared<FixedOrders>(500);
    std::shared_ptr<OrdersRealtimeService> realtime =
        std::make_shared<OrdersRealtimeService>(clock(), [] { return false; }, [] {});
    std::shared_ptr<OrdersBloc> bloc = screensHolderOver(orders, realtime);
    QWidget window;
    OrdersKitchenView* board = nullptr;
    OrdersListPane* list = nullptr;
    OrdersTableView* table = nullptr;

    // With `motion`, cards slide as they do on a terminal left at its
    // default; the tick's figure does not depend on it.
    explicit LiveScreens(bool motion = false)
    {
        AppMotion::setAnimationsDisabled(!motion);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1400, 2700);
        OrdersEvents::LoadTab all;
        all.perPage = 500;
        bloc->add(all);
        board = new OrdersKitchenView({.view = contextOf(bloc), .twoSections = [] { return true; }}, &window);
        board->setGeometry(0, 0, 1400, 900);
        list = new OrdersListPane({.view = contextOf(bloc)}, &window);
        list->setGeometry(0, 900, 600, 900);
        table = new OrdersTableView(contextOf(bloc), &window);
        table->setGeometry(0, 1800, 1400, 900);
        window.show();
        screensSettle();
    }
};

void BM_LiveFrameInto500Orders(benchmark::State& bench)
{
    LiveScreens screens(true);
    const int resets = screens.list->list()->listView()->pagedModel()->resets();
    std::vector<double> frames;
    qint64 clock = 200;
    bool toPreparing = true;
    for (auto _ : bench) {
        const Json frame = orderUpdatedFrame(250, toPreparing ? "processing" : "pending",
                                             toPreparing ? "pending" : "processing", ++clock, toPreparing ? 249 : 250);
        QElapsedTimer timer;
        timer.start();
        screens.realtime->ingestOrder(frame);
        screensSettle();
        screens.board->repaint();
        screens.list->repaint();
        screens.table->repaint();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        const KitchenCard* card = screens.board->cardOf(OrderType::order, 250);
        if (!card || card->order()->status != QLatin1String(toPreparing ? "processing" : "pending")) {
            bench.SkipWithError("the frame did not reach the board");
            break;
        }
        toPreparing = !toPreparing;
    }
    std::sort(frames.begin(), frames.end());
    bench.counters["p99_ms"] = frames.empty() ? 0 : frames[size_t(double(frames.size() - 1) * 0.99)];
    bench.counters["resets"] = screens.list->list()->listView()->pagedModel()->resets() - resets;
    AppMotion::setAnimationsDisabled(true);
}
BENCHMARK(BM_LiveFrameInto500Orders)->Unit(benchmark::kMillisecond)->Iterations(200);

// 50 orders in preparation: the oldest is made ready and leaves, and the 49
// behind it slide to their new places in the grid; then it comes back and
// they slide again. Each frame moves the clock 16.7 ms and paints the board;
// "fps" is frames a second of wall time while cards slide. Only cards in
// sight slide, so the board is tall enough to show the whole grid.
void BM_FiftyCardsSliding(benchmark::State& bench)
{
    AppMotion::setAnimationsDisabled(false);
    test::VirtualClock clock;
    auto orders = std::make_shared<FixedOrders>(100); // 50 pending in the row, 50 preparing in the grid
    auto bloc = screensHolderOver(orders);
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1400, 4000);
    OrdersEvents::LoadTab all;
    all.perPage = 500;
    bloc->add(all);
    auto* board = new OrdersKitchenView({.view = contextOf(bloc), .twoSections = [] { return true; }}, &window);
    board->setGeometry(window.rect());
    window.show();
    screensSettle();
    clock.advance(std::chrono::seconds(1)); // the first cards' entry ends
    screensSettle();
    qint64 updated = 200;
    bool leaving = true;
    int frames = 0;
    int sliding = 0;
    double slidingMs = 0;
    const auto slidingNow = [&] {
        int count = 0;
        for (KitchenCard* card : board->findChildren<KitchenCard*>()) {
            count += card->slide && card->slide->isRunning() ? 1 : 0;
        }
        return count;
    };
    for (auto _ : bench) {
        OrderRef moved = orderOf(1, leaving ? "ready for pickup" : "processing", ++updated);
        bloc->add(OrdersEvents::RealtimeChanges{QStringLiteral("flutter-order-updated"), std::move(moved), 1,
                                                QString::fromLatin1(leaving ? "processing" : "ready for pickup"),
                                                std::nullopt});
        leaving = !leaving;
        screensSettle();
        sliding = std::max(sliding, slidingNow());
        QElapsedTimer timer;
        timer.start();
        while (slidingNow() > 0) {
            clock.advance(std::chrono::microseconds(16667));
            QCoreApplication::processEvents();
            board->repaint();
            ++frames;
        }
        slidingMs += double(timer.nsecsElapsed()) / 1e6;
    }
    bench.counters["fps"] = slidingMs > 0 ? 1000.0 * frames / slidingMs : 0;
    bench.counters["sliding"] = sliding;
    bench.counters["frames"] = double(frames) / double(bench.iterations());
    AppMotion::setAnimationsDisabled(true);
}
BENCHMARK(BM_FiftyCardsSliding)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_KitchenTickOf500Cards(benchmark::State& bench)
{
    LiveScreens screens;
    // Each tick 30 s after the last, as the board's timer runs: every card's
    // minute moves on every other tick.
    QDateTime now = QDateTime::currentDateTime();
    for (auto _ : bench) {
        now = now.addSecs(30);
        screens.board->refreshWaits(now);
    }
}
BENCHMARK(BM_KitchenTickOf500Cards)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo
