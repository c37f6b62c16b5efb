/*
 * Defines the pos_return_lines table from the column list in its header.
 */
#include "core/components/database/tables/pos/pos_return_lines_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(PosReturnLine, PosReturnLinesCompanion, "pos_return_lines", ZARVO_POS_RETURN_LINES_COLUMNS)

} // namespace zarvo
