#include "core/components/database/typed/transaction.h"

#include "core/components/database/executor/running_body.h"
#include "core/components/database/typed/database.h"
#include "core/logging/logger.h"

namespace zarvo {

// Counts a statement issued through the scope while its answer is out, and
// marks the body as running again when the answer resumes it: the code that
// follows is the body's own (or a data-access method it awaits).
class ConnectionScope::Running {
public:
    explicit Running(ConnectionScope& scope) : m_scope(scope) { ++m_scope.m_running; }
    ~Running()
    {
        --m_scope.m_running;
        db::setRunningBody(m_scope.m_token);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    ConnectionScope& m_scope;
};

void ConnectionScope::checkActive() const
{
    if (!m_active) {
        throw db::TransactionEndedException();
    }
}

QCoro::Task<db::QueryResult> ConnectionScope::select(db::Statement statement)
{
    checkActive();
    Running running(*this);
    co_return co_await m_database.rawSelect(std::move(statement));
}

QCoro::Task<db::ExecuteResult> ConnectionScope::execute(db::Statement statement)
{
    checkActive();
    Running running(*this);
    co_return co_await m_database.rawExecute(std::move(statement));
}

QCoro::Task<void> ConnectionScope::batch(db::Batch batch)
{
    checkActive();
    Running running(*this);
    co_await m_database.rawBatch(batch.takeStatements());
}

QCoro::Task<void> ConnectionScope::runTransaction(std::function<QCoro::Task<void>(Transaction&)> body,
                                                  std::source_location where)
{
    checkActive();
    const bool nested = m_depth > 0;
    const QString savepoint = QStringLiteral("s") + QString::number(m_depth);
    const QString begin = nested ? QString(QStringLiteral("SAVEPOINT ") + savepoint) : QStringLiteral("BEGIN IMMEDIATE");
    const QString finish = nested ? QString(QStringLiteral("RELEASE ") + savepoint) : QStringLiteral("COMMIT");
    {
        Running running(*this);
        co_await m_database.rawExecute(db::Statement(begin));
    }
    // On the heap: when the body lets a statement outlive it, the object is
    // kept (see below) so that the late statement finds it ended instead of
    // freed.
    std::unique_ptr<Transaction> inner(new Transaction(m_database, m_depth + 1, m_token));
    std::exception_ptr failure;
    try {
        db::setRunningBody(m_token);
        co_await body(*inner);
        inner->m_active = false;
        if (inner->m_running > 0) {
            throw db::TransactionMisuseException(
                Database::describe(where)
                + QStringLiteral(" ended while a statement it issued through its transaction was still running; "
                                 "await every statement of a transaction inside its body"));
        }
        Running running(*this);
        co_await m_database.rawExecute(db::Statement(finish));
    } catch (...) {
        failure = std::current_exception();
    }
    inner->m_active = false;
    if (inner->m_running > 0) {
        m_database.keepEnded(std::move(inner));
    }
    if (!failure) {
        co_return;
    }
    try {
        Running running(*this);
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
