/*
 * Defines the id_map table, allowing one row per entity type and local id.
 */
#include "core/components/database/tables/sync/id_map_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(IdMapData, IdMapCompanion, "id_map", ZARVO_ID_MAP_COLUMNS, .withUnique({QStringLiteral("entity_type"), QStringLiteral("local_id")}))

} // namespace zarvo
