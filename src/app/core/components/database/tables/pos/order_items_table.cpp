/*
 * Defines the order_items table from the column list in its header.
 */
#include "core/components/database/tables/pos/order_items_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(OrderItem, OrderItemsCompanion, "order_items", ZARVO_ORDER_ITEMS_COLUMNS)

} // namespace zarvo
