// The till's order history over ten thousand orders, as cards (compact
// window, argument 0) and as the wide window's table (argument 1): the first paint,
// one keystroke of the search (the filter and the merge with the list on
// screen), one frame of scrolling, and a new sale arriving (one row
// inserted; the "resets" counter must stay 0).

#include "features/till/view/pos_order_history_page.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/table/app_data_grid.h"
#include "ui/widgets/table/app_data_grid_model.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

constexpr int kHistoryOrders = 10'000;

// Everything follows from the id, so runs are repeatable. Id 42 ends in 000042, is completed (42 %
// 17 = 8), totals 1192 halalas on a subtotal of 1042, and has a customer because it divides by 3.
// The tax is 150 halalas for every id.
PosOrderEntity order(qint64 id)
{
    PosOrderEntity o;
    o.id = id;
    o.status = id % 17 == 0 ? QStringLiteral("canceled") : QStringLiteral("completed");
    o.referenceNumber = QStringLiteral("20261219-RYD01D00000007-%1").arg(id, 6, 10, QLatin1Char('0'));
    o.uuid = *o.referenceNumber;
    o.totalPrice = Halalas(1150 + id % 9000);
    o.subtotal = Halalas(1000 + id % 9000);
    o.taxAmount = o.totalPrice - o.subtotal;
    o.createdAt = QDateTime(QDate(2026, 12, 19), QTime(23, 0), Qt::UTC).addSecs(-60 * id);
    if (id % 3 == 0) {
        o.customer = PosCustomerEntity{};
        o.customer->fullName = QStringLiteral("Customer %1").arg(id);
        o.customer->phoneNumber = QStringLiteral("05%1").arg(id % 100'000'000, 8, 10, QLatin1Char('0'));
    }
    return o;
}

// The orders watch as the page sees it, fed by the benchmark.
struct Orders {
    std::vector<PosOrderEntity> list;
    std::function<void(const std::vector<PosOrderEntity>&)> deliver;

    Orders()
    {
        // Room for 100,000 further sales, so that inserting at the front shifts the orders but
        // does not reallocate the list.
        list.reserve(kHistoryOrders + 100'000);
        for (qint64 id = kHistoryOrders; id >= 1; --id) {
            list.push_back(order(id));
        }
    }
    OrderHistoryServices services()
    {
        OrderHistoryServices s;
        // Keeps the page's callback and calls it at once with the full list, before the page's
        // call returns. Only the latest callback is kept, and the context object is ignored, so
        // call deliver only while the page that subscribed last is alive. The lambda holds this,
        // so the Orders object must stay in place and outlive its pages.
        s.orders.allOrders = [this](QObject*, std::function<void(const std::vector<PosOrderEntity>&)> onValue) {
            deliver = std::move(onValue);
            deliver(list);
        };
        return s;
    }
};

// Runs at least one pass, since a delivery or search may have left work in the queue that the
// table does not yet report as pending. It then goes on until the table has no row sync left; the
// table is asked in the card view too.
void historySettle(PosOrderHistoryPage& page)
{
    do {
        QCoreApplication::processEvents();
    } while (page.table()->hasPendingRowSync());
}

std::unique_ptr<PosOrderHistoryPage> openPage(Orders& orders, bool wide)
{
    auto page = std::make_unique<PosOrderHistoryPage>(orders.services());
    // The view is chosen before show(), so the page does not lay out the cards first when the
    // table is wanted.
    if (wide) {
        page->setView(PosOrderHistoryPage::kTableView);
    }
    page->resize(wide ? 1400 : 800, 900);
    page->show();
    historySettle(*page);
    return page;
}

void BM_HistoryFirstPaint(benchmark::State& state)
{
    const bool wide = state.range(0) != 0;
    Orders orders;
    for (auto _ : state) {
        // Repeats the steps of openPage inside the timed loop, so building the page, receiving the
        // orders and settling all count towards the first paint.
        auto page = std::make_unique<PosOrderHistoryPage>(orders.services());
        if (wide) {
            page->setView(PosOrderHistoryPage::kTableView);
        }
        page->resize(wide ? 1400 : 800, 900);
        page->show();
        historySettle(*page);
        const QPixmap frame = page->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        page.reset();
        // Events left behind by the destroyed page are handled while timing is paused, not in the
        // next iteration.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HistoryKeystrokeFilter(benchmark::State& state)
{
    const bool wide = state.range(0) != 0;
    Orders orders;
    auto page = openPage(orders, wide);
    // Typing "12", then one more key, then back: each a new query.
    const QStringList queries = {QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("1"), QStringLiteral("05")};
    int i = 0;
    for (auto _ : state) {
        // Neighbouring queries differ, also where the list wraps from "05" to "12", so no search
        // repeats the one before it.
        page->search(queries[i++ % queries.size()]);
        historySettle(*page);
    }
    // The row count of the last query run, not an average over the four.
    state.counters["rows"] = double(page->rows().size());
}
BENCHMARK(BM_HistoryKeystrokeFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HistoryScrollFrame(benchmark::State& state)
{
    const bool wide = state.range(0) != 0;
    Orders orders;
    auto page = openPage(orders, wide);
    QAbstractScrollArea* area = wide ? static_cast<QAbstractScrollArea*>(page->table()->view())
                                     : static_cast<QAbstractScrollArea*>(page->list());
    QScrollBar* bar = area->verticalScrollBar();
    const int step = wide ? 52 * 4 : 86 * 3;
    int value = 0;
    for (auto _ : state) {
        // Starts again at the top when the next step would pass the end: with a step of 258 and a
        // maximum of 1000 the values run 258, 516, 774, 0. The maximum is read each time, so a
        // changed scroll range is followed.
        value = value + step > bar->maximum() ? 0 : value + step;
        bar->setValue(value);
        const QPixmap frame = area->viewport()->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}
BENCHMARK(BM_HistoryScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HistoryNewOrderInserted(benchmark::State& state)
{
    const bool wide = state.range(0) != 0;
    Orders orders;
    auto page = openPage(orders, wide);
    int resets = 0;
    int inserted = 0;
    // The casts give both branches the same base type, which the conditional operator needs.
    QAbstractItemModel* model = wide ? static_cast<QAbstractItemModel*>(page->table()->model())
                                     : static_cast<QAbstractItemModel*>(page->list()->model());
    // Connected once the page is open and settled, so the first fill counts neither as a reset nor
    // as inserted rows.
    QObject::connect(model, &QAbstractItemModel::modelReset, page.get(), [&] { ++resets; });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, page.get(),
                     [&](const QModelIndex&, int from, int to) { inserted += to - from + 1; });
    qint64 next = kHistoryOrders + 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Shifting more than ten thousand orders is the benchmark's own cost and is kept out of
        // the timing.
        orders.list.insert(orders.list.begin(), order(next++));
        state.ResumeTiming();
        // The whole list is delivered again, not just the new sale, so finding the one added row
        // is part of what is measured.
        orders.deliver(orders.list);
        historySettle(*page);
    }
    state.counters["resets"] = resets;
    state.counters["inserted_per_sale"] = double(inserted) / double(state.iterations());
}
BENCHMARK(BM_HistoryNewOrderInserted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo
