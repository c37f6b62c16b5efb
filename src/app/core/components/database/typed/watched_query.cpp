#include "core/components/database/typed/watched_query.h"

#include "core/components/database/typed/database.h"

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
    QPointer<WatchedQuery> self(this);
    do {
        m_dirty = false;
        std::optional<db::QueryResult> result;
        std::optional<LoggedError> error;
        std::exception_ptr failure;
        try {
            if (!m_database) {
                throw db::DatabaseClosedException();
            }
            result.emplace(co_await m_database->select(m_query));
        } catch (...) {
            failure = std::current_exception();
            error = LoggedError::current();
        }
        if (!self) {
            co_return;
        }
        ++m_runs;
        if (result) {
            if (!m_tablesGiven) {
                m_tables = result->readTables();
            }
            m_lastError = nullptr;
            m_latest = std::move(result);
            ++m_generation;
            Q_EMIT updated(*m_latest);
        } else {
            m_lastError = failure;
            Q_EMIT failed(*error);
        }
        if (!self) {
            co_return;
        }
        wakeWaiters();
        if (!self) {
            co_return;
        }
    } while (m_dirty);
    m_running = false;
}

} // namespace zarvo
