#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// Where the delta pull stands in the change feed: a single row, key 1.
#define ZARVO_SYNC_STATE_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .defaultsTo(1)) \
    C(lastCursor, "last_cursor", Text, Nullable) \
    C(lastPullAt, "last_pull_at", DateTime, Nullable) \
    C(lastPushAt, "last_push_at", DateTime, Nullable)

struct SyncStateData;

struct SyncStateCompanion {
    ZARVO_DB_COMPANION(SyncStateCompanion, SyncStateData, ZARVO_SYNC_STATE_COLUMNS)
};

struct SyncStateData {
    ZARVO_DB_ROW(SyncStateData, SyncStateCompanion, ZARVO_SYNC_STATE_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(SyncStateData)

using SyncStateTable = db::Table<SyncStateData>;

} // namespace zarvo
