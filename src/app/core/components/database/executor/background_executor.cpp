#include "core/components/database/executor/background_executor.h"

#include "core/components/database/executor/database_errors.h"
#include "core/components/database/executor/database_worker.h"
#include "core/components/database/executor/running_body.h"
#include "core/components/database/executor/sqlite_connection.h"
#include "core/helpers/os_specification_helper.h"
#include "core/logging/logger.h"

#include <QDir>
#include <QFileInfo>
#include <qcoro/coroutine.h>
#include <algorithm>
#include <optional>

namespace zarvo {

namespace db {
// What the UI thread alone reads and writes of a call in flight.
struct PendingCallState {
    bool delivered = false;
    // Failed by endWaits(): whatever the worker still writes is ignored.
    bool abandoned = false;
    std::coroutine_handle<> waiter;
};
} // namespace db

namespace {
constexpr auto kWorkerLabel = "zarvo-db ";
// How long teardown waits for a worker that is still busy before leaving it.
constexpr unsigned long kTeardownWaitMs = 10000;

// One request's answer. The worker fills `value`/`error` before it posts the
// delivery, and the UI thread reads them only in that delivery, so the event
// queue orders the two.
template <class T>
struct PendingCall : db::PendingCallState {
    std::optional<T> value;
    std::exception_ptr error;
};

template <class T>
struct PendingAwaiter {
    std::shared_ptr<PendingCall<T>> call;
    bool await_ready() const noexcept { return call->delivered || call->abandoned; }
    void await_suspend(std::coroutine_handle<> handle) { call->waiter = handle; }
    T await_resume()
    {
        // An abandoned call's answer may still be written by the worker:
        // it is not read.
        if (call->abandoned) {
            throw db::DatabaseClosedException();
        }
        if (call->error) {
            std::rethrow_exception(call->error);
        }
        return std::move(*call->value);
    }
};

struct Nothing {};
} // namespace

BackgroundExecutor::BackgroundExecutor(std::function<QString()> databasePath, QObject* parent)
    : QObject(parent), m_pathProvider(std::move(databasePath)), m_mailbox(std::make_shared<db::Mailbox>(this))
{
}

BackgroundExecutor::~BackgroundExecutor()
{
    const bool closedBefore = m_closed;
    m_closed = true;
    m_mailbox->detach();
    stopWorker(closedBefore);
    // No answer can arrive any more: whoever still waits for one is told the
    // database closed, so its coroutine ends instead of waiting for ever.
    endWaits();
}

void BackgroundExecutor::endWaits()
{
    m_ending = true;
    std::vector<std::shared_ptr<db::PendingCallState>> waiting;
    for (const std::weak_ptr<db::PendingCallState>& entry : std::exchange(m_calls, {})) {
        if (auto call = entry.lock(); call && !call->delivered && !call->abandoned) {
            call->abandoned = true;
            waiting.push_back(std::move(call));
        }
    }
    if (!m_opened.isDone()) {
        if (!m_openError) {
            m_openError = std::make_exception_ptr(db::DatabaseClosedException());
        }
        m_opened.fire();
    }
    m_stopped.fire();
    // The waiters are other tasks, whoever ends the waits.
    db::ResumeUnmarked unmarked;
    for (const auto& call : waiting) {
        if (auto waiter = std::exchange(call->waiter, {})) {
            waiter.resume();
        }
    }
}

void BackgroundExecutor::stopWorker(bool closedBefore)
{
    if (!m_worker) {
        return;
    }
    m_worker->requestStop();
    if (m_worker->isFinished()) {
        return;
    }
    if (closedBefore && !m_stopReported) {
        // Whoever closed the executor has already waited as long as it meant
        // to (closing for exit: 3 s); waiting again here would hold the exit
        // up a second time. The worker finishes its queue on its own and
        // deletes itself, or ends with the process. (A worker that reported
        // its stop is past its last job and is waited for below.)
        abandonWorker();
        return;
    }
    if (!m_worker->wait(kTeardownWaitMs)) {
        // Destroying a running QThread aborts the process; a worker stuck
        // in a statement at teardown is left to the process exit instead.
        logger().warning(QStringLiteral("Database worker still busy at teardown; leaving it running"));
        abandonWorker();
    }
}

void BackgroundExecutor::abandonWorker()
{
    db::DatabaseWorker* worker = m_worker.release();
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    if (worker->isFinished()) {
        // It ended before the connection was made; deleting it now also
        // drops a deletion that the signal may have queued.
        delete worker;
    }
}

void BackgroundExecutor::start()
{
    m_started = true;
    ++m_workersStarted;
    try {
        m_path = QFileInfo(m_pathProvider()).absoluteFilePath();
    } catch (...) {
        m_openError = std::current_exception();
        m_opened.fire();
        return;
    }
    auto mailbox = m_mailbox;
    db::DatabaseWorker::Callbacks callbacks;
    callbacks.opened = [this, mailbox](std::exception_ptr error) { mailbox->post([this, error] { onOpened(error); }); };
    callbacks.stopped = [this, mailbox] {
        mailbox->post([this] {
            m_stopReported = true;
            m_stopped.fire();
        });
    };
    callbacks.failed = [mailbox](std::exception_ptr error) {
        const QString message = QStringLiteral("A database job failed on the worker");
        if (!mailbox->post([message, error] { logger().error(message, LoggedError::of(error)); })) {
            // Nobody is left on the application side to receive it.
            logger().error(message, LoggedError::of(error));
        }
    };
    m_worker = std::make_unique<db::DatabaseWorker>(m_path, std::move(callbacks));
    m_worker->setObjectName(QString::fromLatin1(kWorkerLabel) + m_path);
    m_worker->start();
}

void BackgroundExecutor::onOpened(std::exception_ptr error)
{
    if (error && !m_openError) {
        m_openError = error;
    }
    m_opened.fire();
}

QCoro::Task<void> BackgroundExecutor::open()
{
    if (!m_started) {
        if (m_closed) {
            throw db::DatabaseClosedException();
        }
        start();
    }
    co_await m_opened.wait();
    if (m_openError) {
        std::rethrow_exception(m_openError);
    }
    if (m_ending) {
        throw db::DatabaseClosedException();
    }
}

template <class T>
QCoro::Task<T> BackgroundExecutor::submit(std::function<T(db::SqliteConnection&)> work)
{
    if (m_closed || m_ending) {
        throw db::DatabaseClosedException();
    }
    if (!m_started) {
        co_await open();
    }
    if (m_openError) {
        std::rethrow_exception(m_openError);
    }
    if (m_closed || m_ending || !m_worker) {
        throw db::DatabaseClosedException();
    }
    auto call = std::make_shared<PendingCall<T>>();
    track(call);
    auto mailbox = m_mailbox;
    m_worker->enqueue([this, call, mailbox, work = std::move(work)](db::SqliteConnection* connection,
                                                                     std::exception_ptr openError) {
        QSet<QString> committed;
        QHash<QString, QSet<qint64>> rows;
        if (openError) {
            call->error = openError;
        } else {
            try {
                call->value.emplace(work(*connection));
            } catch (...) {
                call->error = std::current_exception();
            }
            try {
                committed = connection->takeCommittedTables();
                rows = connection->takeCommittedRows();
            } catch (...) {
                // Out of memory for a set of names: the answer still goes back.
                if (!call->error) {
                    call->error = std::current_exception();
                }
            }
        }
        mailbox->post([this, call, committed, rows = std::move(rows)] {
            // An answer arrives from the event loop: whatever runs now is
            // the caller's continuation, in no transaction body until the
            // transaction layer says so.
            db::ResumeUnmarked unmarked;
            if (!committed.isEmpty()) {
                Q_EMIT rowsCommitted(committed, rows);
                Q_EMIT tablesCommitted(committed);
            }
            call->delivered = true;
            if (call->abandoned) {
                return;
            }
            if (auto waiter = std::exchange(call->waiter, {})) {
                waiter.resume();
            }
        });
    });
    // Named, not a braced temporary: GCC 12 destroys a brace-initialised
    // awaiter inside co_await twice.
    PendingAwaiter<T> answer{call};
    co_return co_await answer;
}

// The jobs are named before they are awaited: GCC 12 destroys a lambda with
// captures twice when it is created inside a co_await expression.

QCoro::Task<db::QueryResult> BackgroundExecutor::select(db::Statement statement)
{
    std::function<db::QueryResult(db::SqliteConnection&)> work =
        [statement = std::move(statement)](db::SqliteConnection& connection) { return connection.select(statement); };
    co_return co_await submit<db::QueryResult>(std::move(work));
}

QCoro::Task<db::ExecuteResult> BackgroundExecutor::execute(db::Statement statement)
{
    std::function<db::ExecuteResult(db::SqliteConnection&)> work =
        [statement = std::move(statement)](db::SqliteConnection& connection) { return connection.execute(statement); };
    co_return co_await submit<db::ExecuteResult>(std::move(work));
}

QCoro::Task<void> BackgroundExecutor::batch(std::vector<db::Statement> statements)
{
    auto shared = std::make_shared<std::vector<db::Statement>>(std::move(statements));
    std::function<Nothing(db::SqliteConnection&)> work = [shared](db::SqliteConnection& connection) {
        connection.batch(*shared);
        return Nothing{};
    };
    co_await submit<Nothing>(std::move(work));
}

QCoro::Task<void> BackgroundExecutor::runOnConnection(std::function<void(sqlite3*)> custom)
{
    std::function<Nothing(db::SqliteConnection&)> work = [custom = std::move(custom)](db::SqliteConnection& connection) {
        custom(connection.handle());
        return Nothing{};
    };
    co_await submit<Nothing>(std::move(work));
}

QCoro::Task<void> BackgroundExecutor::runWithFileClosed(std::function<void(const QString& path)> custom)
{
    std::function<Nothing(db::SqliteConnection&)> work = [custom = std::move(custom),
                                                          path = m_path](db::SqliteConnection& connection) {
        connection.close();
        std::exception_ptr failure;
        try {
            custom(path);
        } catch (...) {
            failure = std::current_exception();
        }
        connection.open();
        if (failure) {
            std::rethrow_exception(failure);
        }
        return Nothing{};
    };
    co_await submit<Nothing>(std::move(work));
}

bool BackgroundExecutor::hasCallsInFlight() const
{
    return std::any_of(m_calls.begin(), m_calls.end(), [](const std::weak_ptr<db::PendingCallState>& entry) {
        const auto live = entry.lock();
        return live && !live->delivered && !live->abandoned;
    });
}

void BackgroundExecutor::track(const std::shared_ptr<db::PendingCallState>& call)
{
    // Answered calls are dropped whenever the list has doubled since.
    if (m_calls.size() >= m_callsAfterSweep * 2) {
        std::erase_if(m_calls, [](const std::weak_ptr<db::PendingCallState>& entry) {
            const auto live = entry.lock();
            return !live || live->delivered;
        });
        m_callsAfterSweep = std::max<std::size_t>(m_calls.size(), 16);
    }
    m_calls.push_back(call);
}

void BackgroundExecutor::close()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    if (m_worker) {
        m_worker->requestStop();
    }
}

QCoro::Task<void> BackgroundExecutor::workerStopped()
{
    if (!m_worker) {
        co_return;
    }
    co_await m_stopped.wait();
}

std::unique_ptr<BackgroundExecutor> createExecutor()
{
    return std::make_unique<BackgroundExecutor>(
        [] { return QDir(OSSpecificationHelper::getApplicationDataPath()).filePath(QStringLiteral("db.sqlite")); });
}

std::unique_ptr<BackgroundExecutor> createExecutor(const QString& databasePath)
{
    return std::make_unique<BackgroundExecutor>([databasePath] { return databasePath; });
}

} // namespace zarvo
