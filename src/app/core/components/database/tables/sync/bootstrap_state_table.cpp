/*
 * Defines the bootstrap_state table, keyed by id, which defaults to 1.
 */
#include "core/components/database/tables/sync/bootstrap_state_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(BootstrapStateData, BootstrapStateCompanion, "bootstrap_state", ZARVO_BOOTSTRAP_STATE_COLUMNS, .withPrimaryKey({QStringLiteral("id")}))

} // namespace zarvo
