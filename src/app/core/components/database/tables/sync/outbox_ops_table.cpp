/*
 * Defines the outbox_ops table from the column list in its header.
 */
#include "core/components/database/tables/sync/outbox_ops_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(OutboxOp, OutboxOpsCompanion, "outbox_ops", ZARVO_OUTBOX_OPS_COLUMNS)

} // namespace zarvo
