/*
 * Defines the orders table from the column list in its header.
 */
#include "core/components/database/tables/pos/orders_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(Order, OrdersCompanion, "orders", ZARVO_ORDERS_COLUMNS)

} // namespace zarvo
