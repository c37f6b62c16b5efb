/*
 * Defines the order_tenders table from the column list in its header.
 */
#include "core/components/database/tables/pos/order_tenders_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(OrderTender, OrderTendersCompanion, "order_tenders", ZARVO_ORDER_TENDERS_COLUMNS)

} // namespace zarvo
