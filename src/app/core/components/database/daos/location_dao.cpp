/*
 * Reads, watches and writes the location table, which is meant to hold a single row. The one-off
 * read and the watch pass through the same check, so an empty table gives no value and a second
 * row makes either fail.
 */
#include "core/components/database/daos/location_dao.h"

#include "core/components/database/app_database.h"

#include <stdexcept>

namespace zarvo {

namespace {

// There is no LIMIT here, because singleOrNone has to see a second row to report it.
const QString kSelectAll = QStringLiteral("SELECT * FROM location");

std::optional<LocationData> singleOrNone(const db::QueryResult& result)
{
    const std::vector<LocationData> rows = db::mapRows<LocationData>(result);
    if (rows.size() > 1) {
        throw db::MappingException(QStringLiteral("The location table holds more than one row"));
    }
    return rows.empty() ? std::nullopt : std::optional<LocationData>(rows.front());
}

} // namespace

QCoro::Task<std::optional<LocationData>> LocationDao::get()
{
    const db::QueryResult result = co_await executor().select(db::Statement(kSelectAll));
    co_return singleOrNone(result);
}

Watch<std::optional<LocationData>> LocationDao::watch()
{
    return database().watch<std::optional<LocationData>>(db::Statement(kSelectAll), &singleOrNone,
                                                         {QStringLiteral("location")});
}

QCoro::Task<qint64> LocationDao::upsert(LocationCompanion location)
{
    co_await executor().insertOnConflictUpdate(location);
    // The single row's key, whether inserted or updated.
    const db::QueryResult result =
        co_await executor().select(db::Statement(QStringLiteral("SELECT id FROM location LIMIT 1")));
    // The result is 0 only if the table is empty when it is read back.
    co_return result.isEmpty() ? 0 : result.at(0, 0).integer();
}

QCoro::Task<qint64> LocationDao::clear()
{
    // With no condition given, the delete covers the whole table.
    co_return co_await executor().deleteWhere<LocationData>();
}

} // namespace zarvo
