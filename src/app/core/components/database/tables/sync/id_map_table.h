#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The back-end id each locally created entity received; a mapping outlives its row.
#define ZARVO_ID_MAP_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(entityType, "entity_type", Text, NotNull) \
    C(localId, "local_id", Text, NotNull) \
    C(backendId, "backend_id", Text, Nullable) \
    C(createdAt, "created_at", DateTime, NotNull, .defaultsToNow())

struct IdMapData;

struct IdMapCompanion {
    ZARVO_DB_COMPANION(IdMapCompanion, IdMapData, ZARVO_ID_MAP_COLUMNS)

    // The required columns as plain values; every other member absent.
    static IdMapCompanion insert(QString entityType, QString localId);
};

struct IdMapData {
    ZARVO_DB_ROW(IdMapData, IdMapCompanion, ZARVO_ID_MAP_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(IdMapData)

using IdMapTable = db::Table<IdMapData>;

inline IdMapCompanion IdMapCompanion::insert(QString entityType, QString localId)
{
    IdMapCompanion companion;
    companion.entityType = std::move(entityType);
    companion.localId = std::move(localId);
    return companion;
}

} // namespace zarvo
