// The stock screens' costs per page: a 100-row answer decoded into rows
// (goal: under 5 ms), the table's 100 rows of 12 cells built (the grid's
// rebuild starts from them; goal with the grid: under 30 ms), and a page
// appended to a list that already holds 10,000 rows, published as the
// holder publishes it (goal: under 2 ms).

#include "features/inventory/application/inventory_state.h"
#include "features/inventory/data/inventory_models.h"
#include "features/inventory/view/inventory_table.h"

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
        std::vector<InventoryItemEntity> rows = current.stock.items;
        rows.insert(rows.end(), next.items.begin(), next.items.end());
        InventoryState published = current;
        published.stock = InventoryScopeState::loaded(std::move(rows), QString(), false, false, next.pagination);
        benchmark::DoNotOptimize(published == current);
    }
}
BENCHMARK(BM_AppendPageAtTenThousandRows)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zarvo
