#include "core/components/database/tables/pos/categories_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(Category, CategoriesCompanion, "categories", ZARVO_CATEGORIES_COLUMNS, .withPrimaryKey({QStringLiteral("id")}))

} // namespace zarvo
