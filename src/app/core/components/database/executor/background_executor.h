#pragma once

#include "core/components/database/executor/completion.h"
#include "core/components/database/executor/sql_value.h"

#include <QObject>
#include <QHash>
#include <QSet>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

struct sqlite3;

namespace zarvo {

namespace db {
class DatabaseWorker;
class Mailbox;
struct PendingCallState;
class SqliteConnection;
} // namespace db

// The query executor of the store: the application side of the database
// worker. It starts the worker (and with it opens the file) at the first
// statement, hands statements to it and resumes the caller on the UI thread
// with the answer, and reports which tables each committed write touched.
//
// It does no locking and knows no schema; AppDatabase adds both on top.
class BackgroundExecutor : public QObject {
    Q_OBJECT
public:
    // `databasePath` is asked once, when the worker starts; what it throws
    // fails the opening.
    explicit BackgroundExecutor(std::function<QString()> databasePath, QObject* parent = nullptr);
    ~BackgroundExecutor() override;

    // Starts the worker unless started, and waits for it to have opened the
    // file. Concurrent calls share one opening; a failed opening is kept, and
    // every later call and statement fails with the same error.
    QCoro::Task<void> open();

    QCoro::Task<db::QueryResult> select(db::Statement statement);
    QCoro::Task<db::ExecuteResult> execute(db::Statement statement);
    QCoro::Task<void> batch(std::vector<db::Statement> statements);
    // Runs `work` on the worker with the raw connection, for what SQL text
    // cannot express (backups, custom functions). It must not keep the pointer.
    QCoro::Task<void> runOnConnection(std::function<void(sqlite3*)> work);
    // Closes the connection, runs `work` on the worker with the file's path
    // (to move the file away, say), then opens the path again with the usual
    // setup. The connection is reopened even when `work` throws.
    QCoro::Task<void> runWithFileClosed(std::function<void(const QString& path)> work);

    // Lets the worker finish what is queued, then stop. Later statements fail
    // with DatabaseClosedException. Once closed, destroying the executor
    // does not wait for a worker that is still busy: the one who closed it
    // decides how long to wait (workerStopped()).
    void close();
    // Completes when the worker has stopped; at once when it never started.
    QCoro::Task<void> workerStopped();
    // Ends every wait on this executor now, for an owner that is going away:
    // statements in flight and an opening under way fail with
    // DatabaseClosedException (a write the worker already has may still be
    // done), waits for the worker's stop end, and later statements fail the
    // same way. Destroying the executor does it too, once its worker stopped
    // or was left.
    void endWaits();

    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] bool isClosed() const { return m_closed; }
    [[nodiscard]] bool hasWorkerStopped() const { return !m_worker || m_stopReported; }
    // Whether a statement handed to the worker has not been answered yet.
    [[nodiscard]] bool hasCallsInFlight() const;
    // How many workers this executor started (0 or 1).
    [[nodiscard]] int workersStarted() const { return m_workersStarted; }
    // The file the worker opened; empty before it starts.
    [[nodiscard]] const QString& databasePath() const { return m_path; }

Q_SIGNALS:
    // Tables touched by writes that have just been committed, once per
    // answer that completed a commit.
    void tablesCommitted(const QSet<QString>& tables);
    // Just before tablesCommitted, the same tables with the rowids written
    // in those whose rows the connection could tell
    // (SqliteConnection::takeCommittedRows); a table without rows here
    // changed in ways unknown.
    void rowsCommitted(const QSet<QString>& tables, const QHash<QString, QSet<qint64>>& rows);

private:
    template <class T>
    QCoro::Task<T> submit(std::function<T(db::SqliteConnection&)> work);
    void start();
    void onOpened(std::exception_ptr error);
    // Leaves a worker that is still running to delete itself when it ends.
    void abandonWorker();
    void stopWorker(bool closedBefore);
    void track(const std::shared_ptr<db::PendingCallState>& call);

    std::function<QString()> m_pathProvider;
    QString m_path;
    bool m_started = false;
    bool m_closed = false;
    bool m_ending = false;
    bool m_stopReported = false;
    int m_workersStarted = 0;
    std::exception_ptr m_openError;
    db::Completion m_opened;
    db::Completion m_stopped;
    std::shared_ptr<db::Mailbox> m_mailbox;
    std::unique_ptr<db::DatabaseWorker> m_worker;
    // Calls whose answer has not arrived (and answered ones not swept yet).
    std::vector<std::weak_ptr<db::PendingCallState>> m_calls;
    std::size_t m_callsAfterSweep = 16;
};

// The store's executor: a BackgroundExecutor over `db.sqlite` in the
// application-data folder. Nothing starts until the first statement.
std::unique_ptr<BackgroundExecutor> createExecutor();
// The same over another file (tests, tools).
std::unique_ptr<BackgroundExecutor> createExecutor(const QString& databasePath);

} // namespace zarvo
