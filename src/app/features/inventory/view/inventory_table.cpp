#include "features/inventory/view/inventory_table.h"

#include "features/inventory/view/inventory_texts.h"
#include "ui/common/text_helpers.h"

#include <cmath>

namespace zarvo {

namespace {
QString orNone(const std::optional<QString>& text, const QString& languageCode)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? InventoryTexts::none().of(languageCode) : trimmed;
}
} // namespace

InventoryStockLevel inventoryStockLevel(qint64 quantity, std::optional<qint64> minimumQuantity)
{
    const qint64 minimum = minimumQuantity.value_or(5);
    if (quantity < 1) {
        return InventoryStockLevel::outOfStock;
    }
    if (minimum >= 1 && quantity <= minimum) {
        return InventoryStockLevel::low;
    }
    return InventoryStockLevel::inStock;
}

BilingualText inventoryStockLevelText(InventoryStockLevel level)
{
    switch (level) {
    case InventoryStockLevel::outOfStock:
        return InventoryTexts::outOfStock();
    case InventoryStockLevel::low:
        return InventoryTexts::low();
    case InventoryStockLevel::inStock:
        break;
    }
    return InventoryTexts::inStock();
}

QString inventoryTypeLabel(const std::optional<QString>& type, const std::vector<ItemTypeEntity>& types,
                           const QString& languageCode)
{
    if (!type || type->isEmpty()) {
        return InventoryTexts::none().of(languageCode);
    }
    for (const ItemTypeEntity& known : types) {
        if (known.value == *type) {
            const QString name = known.name.valueFor(languageCode);
            return name.isEmpty() ? *type : name;
        }
    }
    return *type;
}

namespace {

// The riyals sort the column; the cell is read out as every amount in text
// is and painted as every price.
AppGridColumn priceColumn(const QString& title, bool arabic)
{
    AppGridColumn price = AppDataColumn::createNumberColumn(
        QStringLiteral("price"), title, {.enableSorting = true, .minWidth = 110, .numberFormat = QStringLiteral("0.00"), .width = 130});
    AppDataColumn::showAsMoney(price, arabic);
    return price;
}

} // namespace

QList<AppGridColumn> inventoryColumns(const QString& languageCode)
{
    const auto title = [&languageCode](const BilingualText& text) { return text.of(languageCode); };
    AppGridColumn id = AppDataColumn::createNumberColumn(QStringLiteral("_id"), QStringLiteral("_id"));
    id.hidden = true;
    QList<AppGridColumn> columns{
        id,
        AppDataColumn::createTextColumn(QStringLiteral("active"), title(InventoryTexts::itemStatus()),
                                        {.enableSorting = true, .minWidth = 80, .width = 100}),
        AppDataColumn::createTextColumn(QStringLiteral("category"), title(InventoryTexts::category()),
                                        {.enableSorting = true, .minWidth = 140, .width = 180}),
        AppDataColumn::createTextColumn(QStringLiteral("type"), title(InventoryTexts::type()),
                                        {.enableSorting = true, .minWidth = 100, .width = 130}),
        AppDataColumn::createTextColumn(QStringLiteral("name"), title(InventoryTexts::itemName()),
                                        {.minWidth = 200, .width = 260}),
        AppDataColumn::createNumberColumn(QStringLiteral("quantity"), title(InventoryTexts::quantity()),
                                          {.enableSorting = true, .minWidth = 90, .numberFormat = QStringLiteral("#,##0"), .width = 110}),
        AppDataColumn::createTextColumn(QStringLiteral("stock"), title(InventoryTexts::stock()),
                                        {.minWidth = 110, .width = 130}),
        AppDataColumn::createTextColumn(QStringLiteral("sku"), title(InventoryTexts::sku()),
                                        {.enableSorting = true, .minWidth = 90, .width = 120}),
        AppDataColumn::createTextColumn(QStringLiteral("barcode"), title(InventoryTexts::barcode()),
                                        {.enableSorting = true, .minWidth = 120, .width = 140}),
        priceColumn(title(InventoryTexts::price()), languageCode == QLatin1String("ar")),
        AppDataColumn::createNumberColumn(QStringLiteral("tax"), title(InventoryTexts::tax()),
                                          {.minWidth = 80, .numberFormat = QStringLiteral("#,##0"), .width = 100}),
    };
    return columns;
}

QList<AppGridRow> inventoryRows(const std::vector<InventoryItemEntity>& items, const std::vector<ItemTypeEntity>& types,
                                const QString& languageCode)
{
    QList<AppGridRow> rows;
    rows.reserve(qsizetype(items.size()));
    for (const InventoryItemEntity& item : items) {
        const qint64 quantity = item.quantity.value_or(0);
        AppGridRow row;
        row.set(QStringLiteral("_id"), item.itemId);
        row.set(QStringLiteral("active"),
                (item.isActive ? InventoryTexts::active() : InventoryTexts::inactive()).of(languageCode));
        row.set(QStringLiteral("category"),
                item.category ? item.category->name.valueFor(languageCode) : InventoryTexts::none().of(languageCode));
        row.set(QStringLiteral("type"), inventoryTypeLabel(item.type, types, languageCode));
        row.set(QStringLiteral("name"), item.name.valueFor(languageCode));
        row.set(QStringLiteral("quantity"), quantity);
        row.set(QStringLiteral("stock"),
                inventoryStockLevelText(inventoryStockLevel(quantity, item.minimumQuantity)).of(languageCode));
        row.set(QStringLiteral("sku"), orNone(item.sku, languageCode));
        row.set(QStringLiteral("barcode"), orNone(item.barcode, languageCode));
        row.set(QStringLiteral("price"), item.priceInclVat.toRiyals());
        // The rate as a percent, whichever way the row wrote it (0.15 or 15).
        row.set(QStringLiteral("tax"), item.vatPercent());
        rows.append(std::move(row));
    }
    return rows;
}

AppTablePagination inventoryPagination(const PaginationEntity& meta, int rowsShown, std::function<void(int)> onPage,
                                       std::function<void(int)> onPageSize)
{
    AppTablePagination pagination;
    pagination.currentPage = std::max(meta.current, 1);
    pagination.totalItems = meta.totalCount;
    pagination.totalPages = meta.totalCount < 1 || meta.perPage < 1
                                ? 1
                                : int(std::ceil(double(meta.totalCount) / double(meta.perPage)));
    pagination.pageSize = meta.perPage < 1 ? rowsShown : meta.perPage;
    pagination.pageSizeOptions = {10, 25, 50, 100};
    pagination.onPageChanged = std::move(onPage);
    pagination.onPageSizeChanged = std::move(onPageSize);
    return pagination;
}

} // namespace zarvo
