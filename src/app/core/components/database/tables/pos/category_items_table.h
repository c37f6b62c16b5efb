#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// Links between categories and items, one row per pair.
#define ZARVO_CATEGORY_ITEMS_COLUMNS(C) \
    C(categoryId, "category_id", Integer, NotNull, .references(QStringLiteral("categories"), QStringLiteral("id"))) \
    C(itemId, "item_id", Integer, NotNull, .references(QStringLiteral("items"), QStringLiteral("id")))

struct CategoryItem;

struct CategoryItemsCompanion {
    ZARVO_DB_COMPANION_WITH_ROWID(CategoryItemsCompanion, CategoryItem, ZARVO_CATEGORY_ITEMS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static CategoryItemsCompanion insert(qint64 categoryId, qint64 itemId);
};

struct CategoryItem {
    ZARVO_DB_ROW(CategoryItem, CategoryItemsCompanion, ZARVO_CATEGORY_ITEMS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(CategoryItem)

using CategoryItemsTable = db::Table<CategoryItem>;

inline CategoryItemsCompanion CategoryItemsCompanion::insert(qint64 categoryId, qint64 itemId)
{
    CategoryItemsCompanion companion;
    companion.categoryId = std::move(categoryId);
    companion.itemId = std::move(itemId);
    return companion;
}

} // namespace zarvo
