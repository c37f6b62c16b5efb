#pragma once

// The catalogue's database rows as till values.

#include "core/components/database/tables/pos/categories_table.h"
#include "core/components/database/tables/pos/items_table.h"
#include "features/till/domain/entities/catalog_entities.h"

namespace zarvo::pos_rows {

[[nodiscard]] PosItemEntity itemToEntity(const Item& row);
[[nodiscard]] PosCategoryEntity categoryToEntity(const Category& row);

} // namespace zarvo::pos_rows
