/*
 * Defines the pos_sessions table from the column list in its header.
 */
#include "core/components/database/tables/pos/pos_sessions_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(PosSession, PosSessionsCompanion, "pos_sessions", ZARVO_POS_SESSIONS_COLUMNS)

} // namespace zarvo
