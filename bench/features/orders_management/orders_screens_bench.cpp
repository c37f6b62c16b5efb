// The orders screens under load: the kitchen board's sorting and placing,
// its first build over 500 orders, its 30 s tick, and one realtime frame
// into 500 live orders - read from the back-end's text by the realtime
// service, through the holder to the board, the card list and the table
// (each repainted), counting model resets; and 50 cards sliding to their new
// places, frame by frame. Then what staff wait for: an order of 50 lines
// shown in the detail, a page turned in the table of 10,000 orders, and the
// board laid out again after the live link came back.

#include "core/helpers/clock.h"
#include "features/orders_management/data/orders_realtime_service.h"
#include "features/orders_management/view/order_action_controls.h"
#include "features/orders_management/view/order_detail_view.h"
#include "features/orders_management/view/orders_kitchen_view.h"
#include "features/orders_management/view/orders_list_pane.h"
#include "features/orders_management/view/orders_table_view.h"
#include "fixed_orders.h"
#include "virtual_clock.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/footer/app_pages_footer.h"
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

// Settled, and what was let go (deleteLater) deleted: with no event loop
// running, nothing else deletes it, and the widgets a rebuild replaced would
// pile up, laid out and painted with every turn.
void settleAndCollect()
{
    screensSettle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The p99 and the slowest of `samples` (milliseconds), as counters.
void reportSlowest(benchmark::State& bench, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    bench.counters["p99_ms"] = samples.empty() ? 0 : samples[size_t(double(samples.size() - 1) * 0.99)];
    bench.counters["max_ms"] = samples.empty() ? 0 : samples.back();
}

// A pickup order of 50 priced lines, some with options and a note.
OrderRef orderOf50Lines()
{
    auto order = std::make_shared<OrderEntity>(*orderOf(4242, "processing", 100));
    order->items.clear();
    for (int line = 0; line < 50; ++line) {
        OrderItemEntity item;
        item.id = 100 + line;
        item.lineId = 5000 + line;
        item.quantity = 1 + line % 3;
        item.name = {QStringLiteral("Saffron latte %1").arg(line), QStringLiteral("لاتيه بالزعفران %1").arg(line)};
        item.sku = QStringLiteral("SKU-%1").arg(line, 4, 10, QLatin1Char('0'));
        item.price = QStringLiteral("10.43");
        item.priceInclTax = QStringLiteral("12.00");
        item.taxPercent = 15;
        item.subTotal = QString::number(10.43 * item.quantity, 'f', 2);
        item.rowTotalInclTax = item.total = QString::number(12.0 * item.quantity, 'f', 2);
        if (line % 4 == 0) {
            item.modifiers = {OrderLineModifier{QStringLiteral("add"),
                                                {OrderLineOption{7, {QStringLiteral("Extra shot"), QStringLiteral("جرعة إضافية")}}}}};
        }
        if (line % 7 == 0) {
            item.note = QStringLiteral("بدون ثلج");
        }
        order->items.push_back(std::move(item));
    }
    MainOrderDetails main = *order->main();
    main.referenceNumber = QStringLiteral("ZR-4242");
    main.paymentMethod = QStringLiteral("Cash");
    main.subTotal = QStringLiteral("1042.57");
    main.taxAmount = QStringLiteral("156.43");
    main.totalPrice = QStringLiteral("1199.00");
    order->details = main;
    return order;
}

// The wide detail given an order of 50 lines, laid out and painted: each
// turn opens another such order (built afresh), or a new copy of the one
// shown (a live change: its sections refill in place).
void BM_DetailOf50LinesShown(benchmark::State& bench)
{
    AppMotion::setAnimationsDisabled(true);
    auto bloc = screensHolderOver(std::make_shared<FixedOrders>(1));
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(700, 900);
    auto* detail = new OrderDetailView(contextOf(bloc), false, &window);
    detail->setGeometry(window.rect());
    window.show();
    settleAndCollect();
    const OrderRef lines = orderOf50Lines();
    const bool opens = bench.range(0) == 1;
    std::vector<double> shown;
    qint64 updated = 100;
    for (auto _ : bench) {
        auto copy = std::make_shared<OrderEntity>(*lines);
        ++updated;
        if (opens) {
            copy->id = lines->id + updated % 2;
        } else {
            copy->updatedAt = QDateTime::fromSecsSinceEpoch(updated, QTimeZone::utc());
        }
        QElapsedTimer timer;
        timer.start();
        detail->setOrder(copy);
        settleAndCollect();
        detail->repaint();
        shown.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    reportSlowest(bench, std::move(shown));
    bench.counters["builds"] = detail->builds();
}
// 1: another order each turn; 0: a new copy of the one shown.
BENCHMARK(BM_DetailOf50LinesShown)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(60);

// The table over 10,000 orders read 100 a page, turned to its last page
// once (each page fetched as the footer asks); then each turn goes to the
// next page, back to the first after the last, the grid filled and painted.
void BM_TablePageTurnIn10000Orders(benchmark::State& bench)
{
    AppMotion::setAnimationsDisabled(true);
    auto orders = std::make_shared<FixedOrders>(10000);
    orders->servePages(100);
    auto bloc = screensHolderOver(orders);
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1400, 900);
    OrdersEvents::LoadTab all;
    all.perPage = 100;
    bloc->add(all);
    auto* table = new OrdersTableView(contextOf(bloc), &window);
    table->setGeometry(window.rect());
    window.show();
    settleAndCollect();
    while (table->pageWindow().page() < 100) {
        const int before = table->pageWindow().page();
        table->nextPage();
        for (int round = 0; round < 20 && table->pageWindow().page() == before; ++round) {
            settleAndCollect();
        }
        if (table->pageWindow().page() == before) {
            bench.SkipWithError("the table did not turn to its next page");
            return;
        }
    }
    // What the last page's arrival left queued runs before the turns are
    // timed (one settle of about 385 ms here, the same without a turn).
    settleAndCollect();
    table->repaint(); // the last page as it stands
    const int fetched = orders->fetches();
    const int pages = table->pageWindow().pageCount();
    std::vector<double> turns;
    int page = table->pageWindow().page();
    for (auto _ : bench) {
        page = page >= pages ? 1 : page + 1;
        QElapsedTimer timer;
        timer.start();
        table->goToPage(page);
        settleAndCollect();
        table->repaint();
        turns.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (orders->fetches() != fetched) {
        bench.SkipWithError("a turn among the loaded pages fetched");
    }
    bench.counters["pages"] = pages;
    bench.counters["rows"] = table->grid()->shownRowCount();
    reportSlowest(bench, std::move(turns));
}
BENCHMARK(BM_TablePageTurnIn10000Orders)->Unit(benchmark::kMillisecond)->Iterations(100);

// The board over 500 orders when the live link comes back: both kitchen lists
// read again and every card laid out and painted anew.
void BM_KitchenBoardAfterReconnectWith500(benchmark::State& bench)
{
    LiveScreens screens;
    std::vector<double> relaid;
    for (auto _ : bench) {
        const int before = screens.orders->fetches();
        QElapsedTimer timer;
        timer.start();
        screens.realtime->resync();
        for (int round = 0; round < 50 && screens.orders->fetches() < before + 2; ++round) {
            settleAndCollect();
        }
        settleAndCollect();
        screens.board->repaint();
        relaid.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (screens.orders->fetches() < before + 2 || screens.board->cardCount() == 0) {
            bench.SkipWithError("the board was not read again");
            break;
        }
    }
    bench.counters["cards"] = screens.board->cardCount();
    reportSlowest(bench, std::move(relaid));
}
BENCHMARK(BM_KitchenBoardAfterReconnectWith500)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace zarvo
