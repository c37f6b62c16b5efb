#pragma once

#include "core/components/database/daos/dao.h"
#include "core/components/database/tables/location_table.h"
#include "core/components/database/typed/watched_query.h"

#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The location this device is bound to: `location` holds one row (id 1)
// while the device is bound.
class LocationDao : public Dao {
public:
    explicit LocationDao(AppDatabase& database) : Dao(database) {}
    [[nodiscard]] LocationDao on(SqlExecutor& executor) const { return LocationDao(database(), executor); }

    // None when unbound. Fails if the table somehow holds more than one row.
    QCoro::Task<std::optional<LocationData>> get();
    [[nodiscard]] Watch<std::optional<LocationData>> watch();
    // Inserts row 1, or updates it in place with the companion's columns
    // (its first insert time stays). The row id.
    QCoro::Task<qint64> upsert(LocationCompanion location);
    QCoro::Task<qint64> clear();

private:
    LocationDao(AppDatabase& database, SqlExecutor& executor) : Dao(database, executor) {}
};

} // namespace zarvo
