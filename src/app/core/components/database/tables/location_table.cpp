#include "core/components/database/tables/location_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(LocationData, LocationCompanion, "location", ZARVO_LOCATION_COLUMNS, .withPrimaryKey({QStringLiteral("id")}))

} // namespace zarvo
