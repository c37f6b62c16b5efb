/*
 * Hands out negative ids by counting a process-wide cursor down from zero. Seeding pulls the
 * cursor to the lowest negative id in the database and taking an id steps one below it, so seeding
 * has to come first. The collision test looks through nested exceptions to tell a key clash from
 * other failures.
 */
#include "core/sync/engine/local_id_generator.h"

#include "core/components/database/executor/database_errors.h"
#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

namespace {

qint64 g_cursor = 0;

// The cast makes the id_map comparison numeric: as text, "-20" would sort before "-300" and the
// floor would be too high.
const QString kFloorQuery = QStringLiteral(
    "SELECT MIN(min_id) AS floor_id FROM (  SELECT MIN(id) AS min_id FROM orders WHERE id < 0  UNION ALL  SELECT "
    "MIN(id) AS min_id FROM customers WHERE id < 0  UNION ALL  SELECT MIN(CAST(local_id AS INTEGER)) AS min_id FROM "
    "id_map   WHERE CAST(local_id AS INTEGER) < 0)");

bool collides(const std::exception& error)
{
    if (const auto* sql = dynamic_cast<const db::SqlException*>(&error)) {
        if (sql->extendedCode() == LocalIdGenerator::kPrimaryKeyViolation) {
            return true;
        }
    }
    // The store wraps SQLite's error in its own; the clash is the innermost.
    if (const auto* nested = dynamic_cast<const std::nested_exception*>(&error); nested && nested->nested_ptr()) {
        return LocalIdGenerator::isPrimaryKeyCollision(nested->nested_ptr());
    }
    return false;
}

} // namespace

QCoro::Task<void> LocalIdGenerator::seedFromDatabase(SqlExecutor& database)
{
    const db::QueryResult result = co_await database.select(db::Statement(kFloorQuery));
    if (result.isEmpty()) {
        co_return;
    }
    const std::optional<qint64> floor = db::read<qint64>(result.row(0).value(QStringLiteral("floor_id")));
    // With no negative ids stored, MIN gives NULL and the cursor stays. From -3, a floor of -7
    // makes the next id -8, while a floor of -2 changes nothing.
    if (floor && *floor < g_cursor) {
        g_cursor = *floor;
    }
}

bool LocalIdGenerator::isPrimaryKeyCollision(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return collides(error);
    } catch (...) {
        // Not an error of the store's: no clash, and the caller still holds it.
        return false;
    }
}

qint64 LocalIdGenerator::takeNext() { return --g_cursor; }
qint64 LocalIdGenerator::cursor() { return g_cursor; }
void LocalIdGenerator::resetForTests() { g_cursor = 0; }

} // namespace zarvo
