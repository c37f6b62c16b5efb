/*
 * Runs a select again when a table it reads has changed, and hands the outcome out by signal and
 * to waiting coroutines. start() and onTablesChanged() both lead to run(), which keeps m_running
 * set while its loop is under way, so queries do not overlap. Signal handlers and resumed
 * coroutines may end the object's life, so run() returns without touching a member once a guard
 * reports that.
 */
#include "core/components/database/typed/watched_query.h"

#include "core/components/database/typed/database.h"
#include "core/state/guarded_by.h"

namespace zarvo {

WatchedQuery::WatchedQuery(Database& database, db::Statement query, QSet<QString> tables)
    : m_database(&database), m_query(std::move(query)), m_tables(std::move(tables)), m_tablesGiven(!m_tables.isEmpty())
{
    connect(&database, &Database::tablesChanged, this, &WatchedQuery::onTablesChanged);
}

void WatchedQuery::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    run();
}

void WatchedQuery::onTablesChanged(const QSet<QString>& tables)
{
    if (!m_started || !m_tables.intersects(tables)) {
        return;
    }
    run();
}

void WatchedQuery::wakeWaiters()
{
    // Taken out first because a resumed coroutine may call nextRun() again and add itself to
    // m_waiters during the loop; it then waits for the run after this one.
    auto waiters = std::exchange(m_waiters, {});
    for (auto waiter : waiters) {
        waiter.resume();
    }
}

QCoro::Task<void> WatchedQuery::run()
{
    if (m_running) {
        // The run under way may have read the table before this change: one
        // more run follows it, however many changes come meanwhile.
        m_dirty = true;
        co_return;
    }
    m_running = true;
    do {
        m_dirty = false;
        std::optional<db::QueryResult> result;
        std::optional<LoggedError> error;
        std::exception_ptr failure;
        try {
            if (!m_database) {
                throw db::DatabaseClosedException();
            }
            auto selected = co_await guardedQuietly(this, m_database->select(m_query));
            if (!selected) {
                co_return;
            }
            result.emplace(std::move(*selected));
        } catch (...) {
            failure = std::current_exception();
            error = LoggedError::current();
        }
        // Raised after a failure too, and before anyone is told: nextRun() compares it around
        // start() to see whether a run finished without suspending.
        ++m_runs;
        if (result) {
            if (!m_tablesGiven) {
                m_tables = result->readTables();
            }
            m_lastError = nullptr;
            m_latest = std::move(result);
            ++m_generation;
            if (!livesThrough(this, [this] { Q_EMIT updated(*m_latest); })) {
                co_return;
            }
        } else {
            m_lastError = failure;
            if (!livesThrough(this, [this, &error] { Q_EMIT failed(*error); })) {
                co_return;
            }
        }
        if (!livesThrough(this, [this] { wakeWaiters(); })) {
            co_return;
        }
    } while (m_dirty);
    m_running = false;
}

} // namespace zarvo
