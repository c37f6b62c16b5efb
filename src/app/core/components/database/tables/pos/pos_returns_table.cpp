/*
 * Defines the pos_returns table from the column list in its header.
 */
#include "core/components/database/tables/pos/pos_returns_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(PosReturn, PosReturnsCompanion, "pos_returns", ZARVO_POS_RETURNS_COLUMNS)

} // namespace zarvo
