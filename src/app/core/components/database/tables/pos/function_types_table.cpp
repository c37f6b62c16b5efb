#include "core/components/database/tables/pos/function_types_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(FunctionType, FunctionTypesCompanion, "function_types", ZARVO_FUNCTION_TYPES_COLUMNS, .withPrimaryKey({QStringLiteral("id")}))

} // namespace zarvo
