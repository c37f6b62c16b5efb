/*
 * Reads, watches and replaces the stored user; get() and watch() share one query and one row
 * mapping, so they agree on what counts as nobody signed in.
 */
#include "core/components/database/daos/user_dao.h"

#include "core/components/database/app_database.h"

namespace zarvo {

namespace {

const QString kFirstUser = QStringLiteral("SELECT * FROM \"user\" LIMIT 1");

std::optional<UserData> firstOrNone(const db::QueryResult& result)
{
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return db::mapRow<UserData>(result.row(0));
}

} // namespace

QCoro::Task<std::optional<UserData>> UserDao::get()
{
    const db::QueryResult result = co_await executor().select(db::Statement(kFirstUser));
    co_return firstOrNone(result);
}

Watch<std::optional<UserData>> UserDao::watch()
{
    return database().watch<std::optional<UserData>>(db::Statement(kFirstUser), &firstOrNone, {QStringLiteral("user")});
}

QCoro::Task<void> UserDao::upsert(UserCompanion user)
{
    // Checked before the stored user is deleted.
    db::Statement insert = db::insertStatementFor(user);
    // The captured reference stays valid because this coroutine's frame holds the statement until
    // the awaited transaction ends.
    co_await executor().transaction([&insert](Transaction& tx) -> QCoro::Task<void> {
        // Goes through tx: a statement sent through executor() here would wait for the transaction
        // that waits for it.
        co_await tx.deleteWhere<UserData>();
        co_await tx.execute(std::move(insert));
    });
}

QCoro::Task<qint64> UserDao::clear()
{
    // No condition is given, so no row is spared.
    co_return co_await executor().deleteWhere<UserData>();
}

} // namespace zarvo
