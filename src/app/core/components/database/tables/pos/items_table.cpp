#include "core/components/database/tables/pos/items_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(Item, ItemsCompanion, "items", ZARVO_ITEMS_COLUMNS, .withPrimaryKey({QStringLiteral("id")}))

} // namespace zarvo
