#include "core/components/database/typed/migrator.h"

#include "core/components/database/typed/database.h"

namespace zarvo {

Migrator::Migrator(Database& database, int depth) : ConnectionScope(database, depth, database.m_openingToken) {}

QCoro::Task<void> Migrator::createAll()
{
    // A named list, not a temporary: GCC ends a range-for temporary's life
    // too early when the loop body suspends.
    const std::vector<db::SchemaEntity> entities = database().allSchemaEntities();
    for (const db::SchemaEntity& entity : entities) {
        co_await create(entity);
    }
}

QCoro::Task<void> Migrator::create(db::SchemaEntity entity)
{
    co_await execute(db::Statement(entity.createStatement()));
}

QCoro::Task<int> Migrator::userVersion()
{
    const db::QueryResult result = co_await select(db::Statement(QStringLiteral("PRAGMA user_version")));
    co_return result.isEmpty() ? 0 : int(db::readInteger(result.at(0, 0), QStringLiteral("user_version")));
}

QCoro::Task<void> Migrator::setUserVersion(int version)
{
    // PRAGMA takes no bound values; the version is a number we made.
    co_await execute(db::Statement(QStringLiteral("PRAGMA user_version = ") + QString::number(version)));
}

} // namespace zarvo
