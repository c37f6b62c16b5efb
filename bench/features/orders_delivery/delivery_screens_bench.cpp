// The delivery screens' figures, offscreen at phone width: the order list of
// 5,000 rows to its first paint, a scroll step's repaint, a realtime row
// move (the model moves the row, never resets) to its repaint, one tick of
// the time-left chips with 50 in view (alone, and with their areas painted),
// and a page turn of the wide wallet table over 10,000 loaded rows.

#include "delivery_bench_data.h"

#include "features/orders_delivery/view/delivery_wallet.h"
#include "features/orders_delivery/view/orders_list_view.h"
#include "ui/widgets/footer/cursor_page_window.h"

#include <QApplication>
#include <QBoxLayout>
#include <QListView>
#include <QImage>
#include <QScrollBar>

// A namespace of its own: the directives below stay out of the other
// benchmark files compiled in its unity batch.
namespace zarvo::bench_delivery_screens {
namespace {

using namespace delivery;
using namespace delivery_bench;

// 4,900 orders and 100 groups of 5: 5,000 rows.
constexpr int kDeliveryOrders = 4900;
constexpr int kGroups = 100;

struct Window {
    explicit Window(int width, int height)
    {
        host.resize(width, height);
        column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        host.show();
        QCoreApplication::processEvents();
    }
    // As the event loop would between two frames: layouts, posted events and
    // the deletion of replaced widgets.
    void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }
    QWidget host;
    QVBoxLayout* column = nullptr;
};

DeliveryScreenDeps depsOf(const Holder& holder)
{
    DeliveryScreenDeps deps;
    deps.bloc = holder.bloc;
    deps.mapsHost = QStringLiteral("maps.example.com");
    return deps;
}

// Orders with a slot: every card shows its time left. `ownEnds`: each slot
// ends a second after the one before, so no two chips read alike.
std::string slottedDashboard(int orders, int groups, bool ownEnds = false)
{
    Json body = Json::parse(dashboardBytes(orders, groups));
    int n = 0;
    for (Json& entry : body["all_orders_with_action"]) {
        if (entry.value("order_type", "") == "order") {
            const QString end = QDateTime(QDate(2030, 12, 18), QTime(10, 0)).addSecs(ownEnds ? n++ : 0).toString(Qt::ISODate).replace(u'T', u' ');
            entry["delivery_period"] = {{"start", "2026-12-18 09:00:00"}, {"end", end.toStdString()}, {"display", "9-10"}};
        }
    }
    return body.dump();
}

void BM_OrderList5000RowsFirstPaint(benchmark::State& state)
{
    Holder holder(dashboardBytes(kDeliveryOrders, kGroups), std::size_t(kDeliveryOrders + kGroups));
    if (!holder.loaded()) {
        state.SkipWithError("the dashboard did not load");
        return;
    }
    std::vector<double> millis;
    for (auto _ : state) {
        Window window(412, 860);
        const auto start = Wall::now();
        auto* list = new OrdersListView(depsOf(holder), false);
        window.column->addWidget(list);
        window.settle();
        list->listView()->viewport()->repaint();
        millis.push_back(millisSince(start));
        if (list->model()->rowCount() != kDeliveryOrders + kGroups) {
            state.SkipWithError("the list did not fill");
            return;
        }
        state.counters["rows"] = list->model()->rowCount();
    }
    percentiles(state, millis);
}
BENCHMARK(BM_OrderList5000RowsFirstPaint)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_OrderList5000RowsScrollRepaint(benchmark::State& state)
{
    Holder holder(dashboardBytes(kDeliveryOrders, kGroups), std::size_t(kDeliveryOrders + kGroups));
    Window window(412, 860);
    auto* list = new OrdersListView(depsOf(holder), false);
    window.column->addWidget(list);
    window.settle();
    QScrollBar* bar = list->listView()->verticalScrollBar();
    if (bar->maximum() <= 0) {
        state.SkipWithError("nothing to scroll");
        return;
    }
    QImage frame(list->listView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> millis;
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 120) % bar->maximum();
        const auto start = Wall::now();
        bar->setValue(offset);
        list->listView()->viewport()->render(&frame);
        millis.push_back(millisSince(start));
    }
    percentiles(state, millis);
}
BENCHMARK(BM_OrderList5000RowsScrollRepaint)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_OrderList5000RowsRealtimeMove(benchmark::State& state)
{
    Holder holder(dashboardBytes(kDeliveryOrders, kGroups), std::size_t(kDeliveryOrders + kGroups));
    Window window(412, 860);
    auto* list = new OrdersListView(depsOf(holder), false);
    window.column->addWidget(list);
    window.settle();
    int resets = 0;
    int moves = 0;
    QObject::connect(list->model(), &QAbstractItemModel::modelAboutToBeReset, [&resets] { ++resets; });
    QObject::connect(list->model(), &QAbstractItemModel::rowsMoved, [&moves] { ++moves; });
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, [&moves] { ++moves; });
    std::vector<double> millis;
    qint64 tick = 1'000'000;
    for (auto _ : state) {
        // A newer copy of an order in view, on its way: it moves in the list.
        ++tick;
        const int id = int(tick % 30) * 3 + 1;
        const char* status = tick % 2 == 0 ? "on the way" : "processing";
        const Json frame{{"data", Json{{"feature_type", "order-management"},
                                       {"type", "order-driver-updated"},
                                       {"order", orderJson(id, status, tick)}}
                                      .dump()}};
        const auto start = Wall::now();
        holder.realtime->ingestOrder(frame);
        QCoreApplication::processEvents();
        list->listView()->viewport()->repaint();
        millis.push_back(millisSince(start));
    }
    if (resets > 0) {
        state.SkipWithError("the model was reset");
        return;
    }
    percentiles(state, millis);
    state.counters["changes"] = moves;
}
BENCHMARK(BM_OrderList5000RowsRealtimeMove)->Iterations(300)->Unit(benchmark::kMicrosecond);

// 300 orders with a slot in a window 50 cards tall. `paint`: the chips'
// areas are painted too, as the platform would paint the tick's dirty
// region (the offscreen platform itself copies its whole window on each
// flush, a cost no real screen pays).
// `small`: into a frame only as large as the chips' area, which shows how
// much of a paint into the tall frame is the frame's own size.
void timeLeftTick(benchmark::State& state, bool paint, bool small = false, bool ownEnds = false)
{
    Holder holder(slottedDashboard(300, 0, ownEnds), std::size_t(300));
    if (!holder.loaded()) {
        state.SkipWithError("the dashboard did not load");
        return;
    }
    Window window(412, 50 * 176);
    auto* list = new OrdersListView(depsOf(holder), false);
    window.column->addWidget(list);
    // The list lays its rows out in batches, one per turn of the event loop.
    for (int i = 0; i < 100; ++i) {
        window.settle();
    }
    list->listView()->viewport()->repaint();
    QRegion chipsArea;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QRect chip = list->partRect(row, OrdersListView::Part::timeLeft);
        if (chip.isValid() && chip.intersects(list->listView()->viewport()->rect())) {
            chipsArea += chip.adjusted(-1, -1, 1, 1);
        }
    }
    const QRect bound = chipsArea.boundingRect();
    QImage frame(small ? bound.size() : list->listView()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> millis;
    int chips = 0;
    for (auto _ : state) {
        const auto start = Wall::now();
        chips = list->tickTimeLeft();
        if (paint) {
            list->listView()->viewport()->render(&frame, small ? -bound.topLeft() : QPoint(), chipsArea, QWidget::RenderFlags());
        }
        millis.push_back(millisSince(start));
    }
    if (chips < 50) {
        state.SkipWithError(("fewer than 50 chips in view: " + std::to_string(chips)).c_str());
        return;
    }
    percentiles(state, millis);
    state.counters["chips"] = chips;
}

void BM_TimeLeftTickWith50ChipsInView(benchmark::State& state) { timeLeftTick(state, false); }
BENCHMARK(BM_TimeLeftTickWith50ChipsInView)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_TimeLeftTickWith50ChipsPainted(benchmark::State& state) { timeLeftTick(state, true); }
BENCHMARK(BM_TimeLeftTickWith50ChipsPainted)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_TimeLeftTickWith50ChipsPaintedIntoTheirArea(benchmark::State& state) { timeLeftTick(state, true, true); }
BENCHMARK(BM_TimeLeftTickWith50ChipsPaintedIntoTheirArea)->Iterations(600)->Unit(benchmark::kMicrosecond);

// No two chips alike: each text is laid out on its own.
void BM_TimeLeftTickWith50OwnEndsPainted(benchmark::State& state) { timeLeftTick(state, true, false, true); }
BENCHMARK(BM_TimeLeftTickWith50OwnEndsPainted)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_WalletTablePageTurnOver10000Rows(benchmark::State& state)
{
    constexpr int kRows = 10'000;
    Holder holder(dashboardBytes(10, 0), std::size_t(10), kRows);
    Window window(1280, 900);
    auto* page = new WalletPage(depsOf(holder));
    window.column->addWidget(page);
    window.settle();
    // Every page fetched, as the driver would by turning them.
    for (int guard = 0; guard < kRows; ++guard) {
        const auto* loaded = holder.bloc->state().wallet.transactions.asLoaded();
        if (loaded && int(loaded->items->size()) >= kRows) {
            break;
        }
        page->nextPage();
        QCoreApplication::processEvents();
    }
    window.settle();
    const auto* loaded = holder.bloc->state().wallet.transactions.asLoaded();
    if (!page->isWide() || !loaded || int(loaded->items->size()) < kRows || page->pageWindow().pageCount() < 600) {
        state.SkipWithError("the wallet did not load its pages");
        return;
    }
    std::vector<double> millis;
    int turn = 0;
    for (auto _ : state) {
        turn = (turn + 37) % page->pageWindow().pageCount();
        const auto start = Wall::now();
        page->goToPage(turn + 1);
        window.settle();
        page->repaint();
        millis.push_back(millisSince(start));
        if (page->tableRows() != std::min(15, kRows - turn * 15)) {
            state.SkipWithError("a page did not hold 15 rows");
            return;
        }
    }
    percentiles(state, millis);
    state.counters["pages"] = page->pageWindow().pageCount();
}
BENCHMARK(BM_WalletTablePageTurnOver10000Rows)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo::bench_delivery_screens
