#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// Catalogue categories as the back-end sends them; `name` is the JSON text of
// the names by language ("{}" when none came), `parentId` null for a root.
#define ZARVO_CATEGORIES_COLUMNS(C) \
    C(id, "id", Integer, NotNull) \
    C(name, "name", Text, NotNull) \
    C(description, "description", Text, Nullable) \
    C(image, "image", Text, Nullable) \
    C(isActive, "is_active", Bool, NotNull, .defaultsTo(true)) \
    C(parentId, "parent_id", Integer, Nullable) \
    C(createdAt, "created_at", DateTime, Nullable) \
    C(updatedAt, "updated_at", DateTime, Nullable)

struct Category;

struct CategoriesCompanion {
    ZARVO_DB_COMPANION(CategoriesCompanion, Category, ZARVO_CATEGORIES_COLUMNS)

    // The required columns as plain values; every other member absent.
    static CategoriesCompanion insert(QString name);
};

struct Category {
    ZARVO_DB_ROW(Category, CategoriesCompanion, ZARVO_CATEGORIES_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(Category)

using CategoriesTable = db::Table<Category>;

inline CategoriesCompanion CategoriesCompanion::insert(QString name)
{
    CategoriesCompanion companion;
    companion.name = std::move(name);
    return companion;
}

} // namespace zarvo
