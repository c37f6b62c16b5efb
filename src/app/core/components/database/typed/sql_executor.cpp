/*
 * Runs the typed writes through shared coroutines that build the statement inside the coroutine,
 * so a build that throws fails the returned task like a failed statement.
 */
#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

QCoro::Task<qint64> SqlExecutor::runBuilt(Outcome outcome, Build build)
{
    if (!build) {
        co_return 0;
    }
    db::Statement statement = build();
    const db::ExecuteResult result = co_await execute(std::move(statement));
    co_return outcome == Outcome::lastInsertRowId ? result.lastInsertRowId : result.changes;
}

QCoro::Task<std::optional<qint64>> SqlExecutor::runBuiltIfAdmitted(Build build)
{
    db::Statement statement = build();
    const db::ExecuteResult result = co_await execute(std::move(statement));
    // With no changes, lastInsertRowId could still be the id of an earlier insert.
    co_return result.changes > 0 ? std::optional<qint64>(result.lastInsertRowId) : std::nullopt;
}

QCoro::Task<void> SqlExecutor::runBuiltOnly(Build build)
{
    db::Statement statement = build();
    co_await execute(std::move(statement));
}

} // namespace zarvo
