// The stock screens' costs per page: a 100-row answer decoded into rows
// (goal: under 5 ms), the table's 100 rows of 12 cells built (the grid's
// rebuild starts from them; goal with the grid: under 30 ms), and a page
// appended to a list that already holds 10,000 rows, published as the
// holder publishes it (goal: under 2 ms); the grid those rows fill, rebuilt
// and painted (goal: under 30 ms) and one scrolled frame of it (goal: under
// 8 ms); and a scanned code's Enter to the stock screen's look-up, through
// the silent scanner listener (goal: under 5 ms).

#include "features/inventory/application/inventory_state.h"
#include "features/inventory/data/inventory_models.h"
#include "features/inventory/view/inventory_table.h"
#include "features/inventory/view/inventory_wedge_listener.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/table/app_data_grid.h"
#include "support/bench_data_grid.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

Json pageOf(int rows, int first)
{
    Json items = Json::array();
    for (int i = 0; i < rows; ++i) {
        const int n = first + i;
        Json row = {{n % 3 == 2 ? "id" : "item_id", 5000 + n},
                    {"name", {{"en", "Arabic coffee 250 g #" + std::to_string(n)}, {"ar", "قهوة عربية"}}},
                    {"sku", "SKU-" + std::to_string(n)},
                    {"barcode", "62810000" + std::to_string(1000 + n)},
                    {"price", 12.5 + n},
                    {"quantity", n % 240},
                    {"type", "product"},
                    {"brand", "Brimvale"},
                    {"category", {{"id", 1}, {"name", {{"en", "Beverages"}, {"ar", "مشروبات"}}}}},
                    {"is_active", true},
                    {"minimum_quantity", 5}};
        if (n % 3 == 0) {
            row["tax_percent"] = 0.15;
        } else if (n % 3 == 1) {
            row["tax_percent"] = 15;
        }
        items.push_back(std::move(row));
    }
    return Json{{"status", "success"},
                {"message", {{"en", "Stock list"}, {"ar", "قائمة المخزون"}}},
                {"data",
                 {{"stock_list", items},
                  {"pagination", {{"total", 10'000}, {"per_page", rows}, {"current_page", 1}, {"next_page_url", "https://demo.zarvodesk.sa/api/list/stock?page=2"}}}}}};
}

void BM_DecodeHundredRowPage(benchmark::State& state)
{
    const Json page = pageOf(100, 1);
    for (auto _ : state) {
        InventoryResponseEntity decoded = InventoryResponse::fromJson(page).toEntity();
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DecodeHundredRowPage)->Unit(benchmark::kMicrosecond);

void BM_TableRowsOfHundred(benchmark::State& state)
{
    const std::vector<InventoryItemEntity> items = InventoryResponse::fromJson(pageOf(100, 1)).toEntity().data.items;
    const std::vector<ItemTypeEntity> types{{1, InventoryText{QStringLiteral("Product"), QStringLiteral("منتج")}, QStringLiteral("product")}};
    for (auto _ : state) {
        QList<AppGridRow> rows = inventoryRows(items, types, QStringLiteral("en"));
        QList<AppGridColumn> columns = inventoryColumns(QStringLiteral("en"));
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(columns);
    }
}
BENCHMARK(BM_TableRowsOfHundred)->Unit(benchmark::kMicrosecond);

void BM_AppendPageAtTenThousandRows(benchmark::State& state)
{
    std::vector<InventoryItemEntity> held;
    for (int first = 0; first < 10'000; first += 100) {
        const auto page = InventoryResponse::fromJson(pageOf(100, first)).toEntity().data.items;
        held.insert(held.end(), page.begin(), page.end());
    }
    const InventoryListEntity next = InventoryResponse::fromJson(pageOf(15, 10'000)).toEntity().data;
    InventoryState current;
    current.stock = InventoryScopeState::loaded(held, QString(), false, true, next.pagination);
    for (auto _ : state) {
        // What the holder does with a further page: the rows held, then the
        // page's, published as a new state compared with the current one.
        std::vector<InventoryItemEntity> rows;
        rows.reserve(current.stock.items.size() + next.items.size());
        rows = current.stock.items.rows();
        rows.insert(rows.end(), next.items.begin(), next.items.end());
        const SharedRows<InventoryItemEntity> shared(std::move(rows));
        const SharedRows<InventoryItemEntity> baseline = shared;
        InventoryState published = current;
        published.stock = InventoryScopeState::loaded(shared, QString(), false, false, next.pagination);
        benchmark::DoNotOptimize(published == current);
    }
}
BENCHMARK(BM_AppendPageAtTenThousandRows)->Unit(benchmark::kMicrosecond);

// The stock table's grid in a window, painted into a surface that outlives
// each frame, as a window's backing store does.
struct StockGrid : bench::DataGridWindow {
    explicit StockGrid(const QString& language)
        : DataGridWindow(language == QStringLiteral("ar") ? QLocale::Arabic : QLocale::English, [&] {
              AppDataGridOptions options;
              options.columns = inventoryColumns(language);
              return options;
          }())
    {
    }
};

std::vector<ItemTypeEntity> stockTypes()
{
    return {{1, InventoryText{QStringLiteral("Product"), QStringLiteral("منتج")}, QStringLiteral("product")}};
}

// A page of 100 rows × 12 columns replacing the last, rows built, the grid
// reset and its first frame painted; arg 0 English, 1 Arabic.
void BM_StockGridPageRebuilt(benchmark::State& state)
{
    const QString language = state.range(0) == 1 ? QStringLiteral("ar") : QStringLiteral("en");
    StockGrid f(language);
    const std::vector<InventoryItemEntity> a = InventoryResponse::fromJson(pageOf(100, 1)).toEntity().data.items;
    const std::vector<InventoryItemEntity> b = InventoryResponse::fromJson(pageOf(100, 101)).toEntity().data.items;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        f.grid->model()->resetRows(inventoryRows(flip ? a : b, stockTypes(), language));
        f.paint();
    }
}
BENCHMARK(BM_StockGridPageRebuilt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StockGridScrollFrame(benchmark::State& state)
{
    StockGrid f(QStringLiteral("ar"));
    f.grid->model()->resetRows(
        inventoryRows(InventoryResponse::fromJson(pageOf(100, 1)).toEntity().data.items, stockTypes(), QStringLiteral("ar")));
    QScrollBar* bar = f.grid->view()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        bar->setValue(step * 37 % std::max(1, bar->maximum()));
        f.paint();
    }
}
BENCHMARK(BM_StockGridScrollFrame)->Unit(benchmark::kMillisecond);

// A code typed at a scanner's pace into the focused field, from its first
// key to its Enter reaching the listener's handler, where the stock screen
// starts its search.
void BM_StockScanEnterToLookUp(benchmark::State& state)
{
    QLineEdit field;
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    int heard = 0;
    const std::function<void()> stop = InventoryWedgeListener::listenSilently(&field, [&heard](QString code) -> QCoro::Task<void> {
        heard += code.isEmpty() ? 0 : 1;
        co_return;
    });
    qint64 serial = 6281000000000;
    for (auto _ : state) {
        const QString code = QString::number(serial++);
        for (const QChar c : code) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(&field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(&field, &release);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&field, &enter);
        QKeyEvent enterUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&field, &enterUp);
        QApplication::processEvents();
    }
    state.counters["heard"] = heard;
    stop();
}
BENCHMARK(BM_StockScanEnterToLookUp)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zarvo
