/*
 * Defines the pos_return_refunds table from the column list in its header.
 */
#include "core/components/database/tables/pos/pos_return_refunds_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(PosReturnRefund, PosReturnRefundsCompanion, "pos_return_refunds", ZARVO_POS_RETURN_REFUNDS_COLUMNS)

} // namespace zarvo
