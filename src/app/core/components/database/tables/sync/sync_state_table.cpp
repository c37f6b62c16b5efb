/*
 * Defines the sync_state table, keyed by id, which defaults to 1.
 */
#include "core/components/database/tables/sync/sync_state_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(SyncStateData, SyncStateCompanion, "sync_state", ZARVO_SYNC_STATE_COLUMNS, .withPrimaryKey({QStringLiteral("id")}))

} // namespace zarvo
