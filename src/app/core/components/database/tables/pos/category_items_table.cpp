#include "core/components/database/tables/pos/category_items_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(CategoryItem, CategoryItemsCompanion, "category_items", ZARVO_CATEGORY_ITEMS_COLUMNS, .withPrimaryKey({QStringLiteral("category_id"), QStringLiteral("item_id")}))

} // namespace zarvo
