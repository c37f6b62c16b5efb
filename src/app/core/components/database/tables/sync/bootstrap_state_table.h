#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// Whether the first full download has run: a single row, key 1; none reads as "not_started".
#define ZARVO_BOOTSTRAP_STATE_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .defaultsTo(1)) \
    C(phase, "phase", Text, NotNull, .defaultsTo("not_started")) \
    C(startedAt, "started_at", DateTime, Nullable) \
    C(completedAt, "completed_at", DateTime, Nullable)

struct BootstrapStateData;

struct BootstrapStateCompanion {
    ZARVO_DB_COMPANION(BootstrapStateCompanion, BootstrapStateData, ZARVO_BOOTSTRAP_STATE_COLUMNS)
};

struct BootstrapStateData {
    ZARVO_DB_ROW(BootstrapStateData, BootstrapStateCompanion, ZARVO_BOOTSTRAP_STATE_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(BootstrapStateData)

using BootstrapStateTable = db::Table<BootstrapStateData>;

} // namespace zarvo
