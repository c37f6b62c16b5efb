#include "core/components/database/typed/transaction.h"

#include "core/components/database/typed/database.h"
#include "core/logging/logger.h"

namespace zarvo {

void ConnectionScope::checkActive() const
{
    if (!m_active) {
        throw db::TransactionEndedException();
    }
}

QCoro::Task<db::QueryResult> ConnectionScope::select(db::Statement statement)
{
    checkActive();
    co_return co_await m_database.rawSelect(std::move(statement));
}

QCoro::Task<db::ExecuteResult> ConnectionScope::execute(db::Statement statement)
{
    checkActive();
    co_return co_await m_database.rawExecute(std::move(statement));
}

QCoro::Task<void> ConnectionScope::batch(db::Batch batch)
{
    checkActive();
    co_await m_database.rawBatch(batch.takeStatements());
}

QCoro::Task<void> ConnectionScope::runTransaction(std::function<QCoro::Task<void>(Transaction&)> body)
{
    checkActive();
    const bool nested = m_depth > 0;
    // Statement texts are named up front: GCC miscompiles a conditional
    // operator that yields a class temporary inside a co_await expression.
    const QString savepoint = QStringLiteral("s") + QString::number(m_depth);
    const QString begin = nested ? QString(QStringLiteral("SAVEPOINT ") + savepoint) : QStringLiteral("BEGIN IMMEDIATE");
    const QString finish = nested ? QString(QStringLiteral("RELEASE ") + savepoint) : QStringLiteral("COMMIT");
    co_await m_database.rawExecute(db::Statement(begin));
    Transaction inner(m_database, m_depth + 1);
    std::exception_ptr failure;
    try {
        co_await body(inner);
        inner.m_active = false;
        co_await m_database.rawExecute(db::Statement(finish));
    } catch (...) {
        failure = std::current_exception();
    }
    inner.m_active = false;
    if (!failure) {
        co_return;
    }
    try {
        if (nested) {
            co_await m_database.rawExecute(db::Statement(QString(QStringLiteral("ROLLBACK TO ") + savepoint)));
            co_await m_database.rawExecute(db::Statement(finish));
        } else {
            co_await m_database.rawExecute(db::Statement(QStringLiteral("ROLLBACK")));
        }
    } catch (const std::exception& rollbackError) {
        // SQLite ends the transaction itself after some errors (a full disk,
        // an I/O error); the original failure is what the caller must see.
        logger().debug(QStringLiteral("Rollback after a failed transaction: ") + QString::fromUtf8(rollbackError.what()));
    }
    std::rethrow_exception(failure);
}

} // namespace zarvo
