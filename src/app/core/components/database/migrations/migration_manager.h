#pragma once

#include "core/components/database/typed/database.h"

namespace zarvo {

class AppDatabase;

// The store's migration strategy and its table of steps (versions 2 to 44).
//
// A new file gets every table and index of the current definitions in one
// transaction. An older one is carried forward one version at a time: each
// step commits in its own transaction together with its version, so a file
// always rests at the last step that completed, and the next start goes on
// from there. A failing step is reported to crash reporting (breadcrumb,
// then the error with a "migration" context) and fails the opening.
//
// A file at version 1 to 3 is not carried forward (its session tables would
// be emptied by step 6, and step 4 cannot run against the current
// definitions): it is moved aside under a dated, owner-only name, with its
// -wal and -shm, and a new file is begun. A file from a newer program is
// opened as it is and keeps its version.
class MigrationManager {
public:
    MigrationManager() = delete;

    static constexpr int kFirstCarriedVersion = 4;
    static constexpr auto kBreadcrumbCategory = "db.migration";

    [[nodiscard]] static MigrationStrategy getMigrationStrategy(AppDatabase& database);
};

} // namespace zarvo
