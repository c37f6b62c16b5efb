#pragma once

#include "core/components/database/executor/sql_value.h"
#include "core/helpers/worker_pools.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zarvo::db {

// The one SQLite connection of the store. Lives on the database worker and is
// touched by nothing else.
//
// Besides running statements it keeps the set of tables that committed
// writes touched: rows reported by SQLite's update hook, plus the tables a
// statement writes according to the authoriser (which also sees writes the
// update hook misses, such as the truncating `DELETE FROM t` or a change to a
// WITHOUT ROWID table), plus tables a caller names. A rollback forgets what
// the transaction touched, and a rollback to a savepoint what was touched
// since the savepoint began.
class SqliteConnection {
public:
    // Cached prepared statements beyond this are finalised, least recently used first.
    static constexpr int kStatementCacheSize = 128;

    explicit SqliteConnection(QString path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens or creates the file (owner-only, as are its log files), then
    // switches on write-ahead logging and the busy timeout before anything
    // else runs. Throws SqlException.
    void open();
    void close();

    QueryResult select(const Statement& statement);
    ExecuteResult execute(const Statement& statement);
    // All statements or none: a savepoint wraps them, so a batch outside a
    // transaction is its own transaction and one inside is undone alone.
    void batch(const std::vector<Statement>& statements);

    [[nodiscard]] sqlite3* handle() const { return m_db; }

    // The tables changed by writes that are now committed; empty while a
    // transaction is still open.
    QSet<QString> takeCommittedTables();
    // For those tables, the rowids their committed writes inserted, updated
    // or deleted, where at most kRowsTold of a table's were; a table with
    // more is left out (its rows are unknown). Rows SQLite removes without
    // telling (a conflict's REPLACE, a DELETE without WHERE) are not among
    // them. Taken right after takeCommittedTables.
    static constexpr qsizetype kRowsTold = 10000;
    QHash<QString, QSet<qint64>> takeCommittedRows();

private:
    struct Prepared;
    void makeFilesPrivate() const;
    Prepared& prepare(const QString& sql);
    void bind(Prepared& prepared, const Statement& statement);
    // Steps to the end, handing each row to `onRow` (when given); resets the statement.
    template <class OnRow>
    void run(Prepared& prepared, const Statement& statement, OnRow&& onRow);
    void runPlain(const char* sql);
    [[noreturn]] void fail(int code, const QString& sql);
    void notePending(const QSet<QString>& tables);
    void onSavepoint(const Prepared& prepared);
    void forgetSince(size_t frame);

    static int authorizer(void* self, int action, const char* a1, const char* a2, const char* a3, const char* a4);
    static void updateHook(void* self, int op, const char* database, const char* table, long long rowid);
    static void rollbackHook(void* self);
    // Every this many virtual-machine steps of a statement.
    static constexpr int kProgressSteps = 1000;
    static int progress(void* self);

    QString m_path;
    sqlite3* m_db = nullptr;
    std::unordered_map<QString, std::unique_ptr<Prepared>> m_cache;
    quint64 m_tick = 0;
    Prepared* m_last = nullptr;
    QString m_lastSql;
    Prepared* m_collecting = nullptr;  // statement being prepared, for the authoriser
    QSet<QString> m_pending;
    // Open savepoints, innermost last, each with the tables pending when it began.
    struct SavepointFrame {
        QString name;
        QSet<QString> pendingBefore;
    };
    std::vector<SavepointFrame> m_savepoints;
    WorkerSlices m_slices;
    const char* m_lastHookTable = nullptr;
    // Rowids written per table since the last commit; m_lastHookRows is the
    // last hooked table's set (none once it holds too many).
    QHash<QString, QSet<qint64>> m_pendingRows;
    QSet<QString> m_rowsUntold;
    QSet<qint64>* m_lastHookRows = nullptr;
    QString m_lastHookName;
    QHash<QString, QSet<qint64>> m_committedRows;
    std::vector<QByteArray> m_boundText;
};

} // namespace zarvo::db
