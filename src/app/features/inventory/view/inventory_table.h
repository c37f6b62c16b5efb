#pragma once

// The stock table's columns and rows, the stock level of a row and the
// pager's inputs, as the wide inventory screen hands them to the kit's
// table card.

#include "features/inventory/domain/inventory_entities.h"
#include "ui/widgets/table/app_data_column.h"
#include "ui/widgets/table/app_data_table_card.h"

#include <functional>
#include <vector>

class QWidget;

namespace zarvo {

enum class InventoryStockLevel { outOfStock, low, inStock };

// Below 1: out of stock; at most the minimum (5 when none is given, no
// threshold when it is below 1): low; otherwise in stock.
[[nodiscard]] InventoryStockLevel inventoryStockLevel(qint64 quantity, std::optional<qint64> minimumQuantity);
[[nodiscard]] BilingualText inventoryStockLevelText(InventoryStockLevel level);

// The label of a row's type: the loaded type whose value it is, by its name
// (or the type itself when that has none); the type itself when none
// matches; "—" for no type.
[[nodiscard]] QString inventoryTypeLabel(const std::optional<QString>& type, const std::vector<ItemTypeEntity>& types,
                                         const QString& languageCode);

// The columns in their order; `_id` first, hidden and never in the columns menu.
[[nodiscard]] QList<AppGridColumn> inventoryColumns(const QString& languageCode);
// One row per item, in the page's order.
[[nodiscard]] QList<AppGridRow> inventoryRows(const std::vector<InventoryItemEntity>& items,
                                              const std::vector<ItemTypeEntity>& types, const QString& languageCode);

// The pager's inputs of a page: a page count of 1 when the total or the page
// size is below 1, and the rows shown as the page size when the back-end
// gave none.
[[nodiscard]] AppTablePagination inventoryPagination(const PaginationEntity& meta, int rowsShown,
                                                     std::function<void(int)> onPage,
                                                     std::function<void(int)> onPageSize);

} // namespace zarvo
