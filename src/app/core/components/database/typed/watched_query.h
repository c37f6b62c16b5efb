#pragma once

#include "core/components/database/executor/sql_value.h"
#include "core/logging/logged_error.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <qcoro/coroutine.h>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class Database;

// A select that runs again after every committed change to a table it reads.
// It starts with its first listener (or start()), runs one query at a time,
// and folds changes that arrive while a run is under way into one more run.
class WatchedQuery : public QObject {
    Q_OBJECT
public:
    // With `tables` empty, the tables SQLite reports the query reads are used.
    WatchedQuery(Database& database, db::Statement query, QSet<QString> tables);

    void start();
    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] const std::optional<db::QueryResult>& latest() const { return m_latest; }
    // The error of the last run, when it failed.
    [[nodiscard]] std::exception_ptr lastError() const { return m_lastError; }
    // Grows with every result delivered.
    [[nodiscard]] quint64 generation() const { return m_generation; }
    [[nodiscard]] const QSet<QString>& tables() const { return m_tables; }

    // Resumes after the next run has delivered a result or failed (at once
    // when starting the query finished a run on the spot).
    auto nextRun()
    {
        struct Awaiter {
            WatchedQuery* query;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(std::coroutine_handle<> handle)
            {
                const quint64 before = query->m_runs;
                query->start();
                if (query->m_runs != before) {
                    return false;
                }
                query->m_waiters.push_back(handle);
                return true;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

Q_SIGNALS:
    void updated(const zarvo::db::QueryResult& result);
    void failed(const zarvo::LoggedError& error);

private:
    void onTablesChanged(const QSet<QString>& tables);
    QCoro::Task<void> run();
    void wakeWaiters();

    QPointer<Database> m_database;
    db::Statement m_query;
    QSet<QString> m_tables;
    bool m_tablesGiven;
    bool m_started = false;
    bool m_running = false;
    bool m_dirty = false;
    std::optional<db::QueryResult> m_latest;
    std::exception_ptr m_lastError;
    quint64 m_generation = 0;
    quint64 m_runs = 0;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// A watched query with its results turned into values.
template <class T>
class Watch {
public:
    Watch(std::shared_ptr<WatchedQuery> query, std::function<T(const db::QueryResult&)> map)
        : m_query(std::move(query)), m_map(std::move(map))
    {
    }

    // Calls `onValue` with every value from now on while `context` lives: the
    // latest one at once (on the next turn) when there is one, then one per
    // change. A failed run or a result that does not map goes to `onError`.
    void listen(QObject* context, std::function<void(const T&)> onValue,
                std::function<void(const LoggedError&)> onError = {}) const
    {
        auto deliver = [map = m_map, onValue, onError](const db::QueryResult& result) {
            std::optional<T> value;
            try {
                value.emplace(map(result));
            } catch (...) {
                if (onError) {
                    onError(LoggedError::current());
                }
                return;
            }
            onValue(*value);
        };
        QObject::connect(m_query.get(), &WatchedQuery::updated, context, deliver);
        QObject::connect(m_query.get(), &WatchedQuery::failed, context, [onError](const LoggedError& error) {
            if (onError) {
                onError(error);
            }
        });
        if (m_query->latest()) {
            // Delivered later so every listener sees values in the same order
            // as they are produced; skipped when a newer value got there first.
            const quint64 generation = m_query->generation();
            std::weak_ptr<WatchedQuery> weak = m_query;
            QMetaObject::invokeMethod(
                context,
                [weak, generation, deliver] {
                    if (auto query = weak.lock(); query && query->generation() == generation && query->latest()) {
                        deliver(*query->latest());
                    }
                },
                Qt::QueuedConnection);
        }
        m_query->start();
    }

    // The current value: the latest result, or the first one when the query
    // has not delivered yet.
    QCoro::Task<T> current() const
    {
        auto query = m_query;
        auto map = m_map;
        if (!query->latest()) {
            if (query->isStarted() && query->lastError()) {
                std::rethrow_exception(query->lastError());
            }
            co_await query->nextRun();
            if (!query->latest() && query->lastError()) {
                std::rethrow_exception(query->lastError());
            }
        }
        co_return map(*query->latest());
    }

    [[nodiscard]] const std::shared_ptr<WatchedQuery>& query() const { return m_query; }

    // The same query with its values turned by `f`.
    template <class F>
    [[nodiscard]] auto map(F f) const -> Watch<std::invoke_result_t<F, const T&>>
    {
        return Watch<std::invoke_result_t<F, const T&>>(
            m_query, [inner = m_map, f = std::move(f)](const db::QueryResult& result) { return f(inner(result)); });
    }

private:
    std::shared_ptr<WatchedQuery> m_query;
    std::function<T(const db::QueryResult&)> m_map;
};

} // namespace zarvo
