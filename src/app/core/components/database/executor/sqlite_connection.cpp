/*
 * Runs SQL on one SQLite connection and tracks which tables and rows its transactions change. A
 * statement goes through prepare(), bind() and run(): the authorizer records the tables it uses
 * while it is compiled, and the update hook notes rows while it runs. The notes gather in
 * m_pending and m_pendingRows; a savepoint rollback winds back the first, a full rollback clears
 * both. Once no transaction is open, takeCommittedTables() hands out the tables and fills what
 * takeCommittedRows() returns, so it has to be called first.
 */
#include "core/components/database/executor/sqlite_connection.h"

#include "core/components/database/executor/database_errors.h"
#include "core/platform/private_files.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>

namespace zarvo::db {

// A compiled statement, which it owns, with what the authorizer learnt during compilation. A cache
// hit does not collect again, so these fields must hold everything that later runs need.
struct SqliteConnection::Prepared {
    sqlite3_stmt* stmt = nullptr;
    QSet<QString> reads;
    // Tables whose rows the statement may change: reported when it changed any row.
    QSet<QString> writes;
    // Tables the statement alters or drops: reported whenever it succeeds.
    QSet<QString> schemaWrites;
    // SAVEPOINT, RELEASE or ROLLBACK TO: which, and of which savepoint.
    enum class SavepointOp : quint8 { none, begin, release, rollbackTo };
    SavepointOp savepoint = SavepointOp::none;
    QString savepointName;
    quint64 lastUsed = 0;

    ~Prepared()
    {
        if (stmt) {
            sqlite3_finalize(stmt);
        }
    }
};

namespace {
// A null name counts as internal, which keeps null away from tableName(). The prefix is compared
// without case: SQLITE_MASTER matches, a table named sqlites does not.
bool isInternalTable(const char* name) { return !name || qstrnicmp(name, "sqlite_", 7) == 0; }

// The connection's own temporary tables (kept by its triggers) are no change
// of the file: their writes are not reported.
bool isTemporary(const char* database) { return database && qstrcmp(database, "temp") == 0; }

// SQLite compares table names without case, so they are folded here: Orders and orders become one
// entry.
QString tableName(const char* name) { return QString::fromUtf8(name).toLower(); }

bool isBlank(const char* text)
{
    // Only whitespace passes, so prepare() accepts "SELECT 1;  " but refuses "SELECT 1; -- note".
    for (; text && *text; ++text) {
        if (!QChar::isSpace(uchar(*text))) {
            return false;
        }
    }
    return true;
}
} // namespace

SqliteConnection::SqliteConnection(QString path) : m_path(std::move(path)) {}

SqliteConnection::~SqliteConnection() { close(); }

void SqliteConnection::open()
{
    makeFilesPrivate();
    const QByteArray path = m_path.toUtf8();
    // NOMUTEX turns off SQLite's own lock on the connection, so two threads must never use it at
    // the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the detailed error and has to
        // be closed. Text and code are therefore read before the close; without a handle, rc is
        // all there is.
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int extended = m_db ? sqlite3_extended_errcode(m_db) : rc;
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqlException(rc & 0xff, extended, message + QStringLiteral(" (") + m_path + u')', QString());
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Write-ahead logging and the busy timeout come before any other statement.
    runPlain("PRAGMA journal_mode = WAL;");
    runPlain("PRAGMA busy_timeout = 20000;");
    // SQLite keeps `this` for the callbacks, so the object must not change its address while the
    // connection is open.
    sqlite3_set_authorizer(m_db, &SqliteConnection::authorizer, this);
    sqlite3_update_hook(m_db, &SqliteConnection::updateHook, this);
    sqlite3_rollback_hook(m_db, &SqliteConnection::rollbackHook, this);
    // A long statement (a scan, a batch's many writes) gives the core up
    // between its slices; see WorkerSlices.
    sqlite3_progress_handler(m_db, kProgressSteps, &SqliteConnection::progress, this);
}

// SQLite calls this in the middle of a running statement, so nothing here may use the connection.
int SqliteConnection::progress(void* self)
{
    static_cast<SqliteConnection*>(self)->m_slices.passNow();
    return 0; // never interrupts
}

void SqliteConnection::makeFilesPrivate() const
{
    if (m_path.isEmpty() || m_path == u":memory:" || m_path.startsWith(u"file:")) {
        return;
    }
    // SQLite gives the log and shared-memory files it creates the rights of
    // the store, so the store is made owner-only before it is opened. Log
    // files an older version left are narrowed too. When the store cannot be
    // made here, opening it reports why.
    (void)ensurePrivateFile(m_path);
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        QFile file(m_path + QLatin1String(companion));
        if (file.exists()) {
            (void)file.setPermissions(kPrivateFilePermissions);
        }
    }
}

void SqliteConnection::close()
{
    // m_last points into the cache and goes first. The cached statements are finalized before the
    // connection closes, since sqlite3_close_v2 keeps a connection alive while statements remain.
    // A second call, such as the destructor's after an explicit close, finds nothing left to do.
    m_last = nullptr;
    m_cache.clear();
    if (m_db) {
        // close_v2 rolls back a transaction left open (the application exits
        // mid-way): SQLite keeps what was committed and nothing else.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Runs SQL outside the statement cache. m_collecting is null meanwhile, so the authorizer records
// nothing, and a caller that opens a savepoint this way must keep m_savepoints in step itself.
void SqliteConnection::runPlain(const char* sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw SqlException(rc & 0xff, sqlite3_extended_errcode(m_db), message, QString::fromUtf8(sql));
    }
}

// Reads the connection's latest error, so no other SQLite call that could replace it may come
// between the failure and this. The low byte of the code is the primary one: 517 (busy snapshot)
// gives 5 (busy).
void SqliteConnection::fail(int code, const QString& sql)
{
    throw SqlException(code & 0xff, sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), sql);
}

// The reference points to a cache entry that a later prepare() may evict, so callers finish with
// it before preparing other SQL.
SqliteConnection::Prepared& SqliteConnection::prepare(const QString& sql)
{
    if (m_last && sql == m_lastSql) {
        m_last->lastUsed = ++m_tick;
        return *m_last;
    }
    if (auto found = m_cache.find(sql); found != m_cache.end()) {
        m_last = found->second.get();
        m_lastSql = sql;
        m_last->lastUsed = ++m_tick;
        return *m_last;
    }
    // Checked only after the lookups: close() empties the cache, so a hit implies an open
    // connection.
    if (!m_db) {
        throw DatabaseClosedException();
    }
    auto prepared = std::make_unique<Prepared>();
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // The authorizer fills this target during the compile. It is reset before any error is thrown,
    // because SQLite can call the authorizer again later, for instance when it recompiles a
    // statement after a schema change, and the pointer would then be stale.
    m_collecting = prepared.get();
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                      &prepared->stmt, &tail);
    m_collecting = nullptr;
    if (rc != SQLITE_OK) {
        fail(rc, sql);
    }
    // Blank text or a lone comment compiles without error but yields no statement.
    if (!prepared->stmt) {
        throw SqlException(SQLITE_MISUSE, SQLITE_MISUSE, QStringLiteral("The statement is empty"), sql);
    }
    // One statement per call: a second one hidden after a semicolon would
    // otherwise be dropped without a word.
    if (!isBlank(tail)) {
        throw SqlException(SQLITE_MISUSE, SQLITE_MISUSE,
                           QStringLiteral("Only one statement can be run at a time"), sql);
    }
    // The entry with the lowest tick goes: of 4, 9 and 7, the one with 4. Its destructor finalizes
    // the statement, and m_last is set anew below, so it cannot keep pointing at the erased entry.
    if (int(m_cache.size()) >= kStatementCacheSize) {
        auto oldest = std::min_element(m_cache.begin(), m_cache.end(), [](const auto& a, const auto& b) {
            return a.second->lastUsed < b.second->lastUsed;
        });
        m_cache.erase(oldest);
    }
    prepared->lastUsed = ++m_tick;
    Prepared* raw = prepared.get();
    m_cache.emplace(sql, std::move(prepared));
    m_last = raw;
    m_lastSql = sql;
    return *raw;
}

void SqliteConnection::bind(Prepared& prepared, const Statement& statement)
{
    sqlite3_stmt* stmt = prepared.stmt;
    const int expected = sqlite3_bind_parameter_count(stmt);
    // SQLite treats an unbound parameter as NULL, so a missing value would go unnoticed without
    // this check. The count is the highest parameter number: a :name used twice needs one value,
    // while ?5 alone needs five.
    if (expected != int(statement.args.size())) {
        throw SqlException(SQLITE_RANGE, SQLITE_RANGE,
                           QString::number(statement.args.size()) + QStringLiteral(" values given for ")
                               + QString::number(expected) + QStringLiteral(" parameters"),
                           statement.sql);
    }
    m_boundText.clear();
    for (int i = 0; i < expected; ++i) {
        const SqlValue& value = statement.args[size_t(i)];
        int rc = SQLITE_OK;
        if (value.isInteger()) {
            rc = sqlite3_bind_int64(stmt, i + 1, value.integer());
        } else if (value.isReal()) {
            rc = sqlite3_bind_double(stmt, i + 1, value.real());
        } else if (value.isText()) {
            // A null QString is still text: binding its null pointer would store NULL.
            m_boundText.push_back(value.text().toUtf8());
            // With SQLITE_STATIC, SQLite reads these bytes in place, so m_boundText must hold them
            // until run() has cleared the bindings. Blobs are bound with SQLITE_TRANSIENT and
            // copied instead.
            const QByteArray& utf8 = m_boundText.back();
            rc = sqlite3_bind_text(stmt, i + 1, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()),
                                   SQLITE_STATIC);
        } else if (value.isBlob()) {
            const QByteArray& blob = value.blob();
            // A null pointer would store NULL, so an empty blob is bound as "" with length 0.
            rc = sqlite3_bind_blob(stmt, i + 1, blob.isNull() ? "" : blob.constData(), int(blob.size()),
                                   SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(stmt, i + 1);
        }
        if (rc != SQLITE_OK) {
            fail(rc, statement.sql);
        }
    }
}

template <class OnRow>
void SqliteConnection::run(Prepared& prepared, const Statement& statement, OnRow&& onRow)
{
    bind(prepared, statement);
    sqlite3_stmt* stmt = prepared.stmt;
    // This total also counts rows changed by triggers and foreign key actions, and rows the update
    // hook does not report, such as those of WITHOUT ROWID tables. An UPDATE that matches no row
    // leaves it unchanged, and then `writes` is not noted.
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(m_db);
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            onRow(stmt);
            continue;
        }
        if (rc == SQLITE_DONE) {
            break;
        }
        // The failed statement stays cached and must be reset before it can be bound again. The
        // reset keeps the step's error on the connection, where fail() reads it.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        m_boundText.clear();
        fail(rc, statement.sql);
    }
    // The bindings are cleared before m_boundText, because until then they point at its bytes.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    m_boundText.clear();
    if (sqlite3_total_changes64(m_db) != changesBefore) {
        notePending(prepared.writes);
    }
    notePending(prepared.schemaWrites);
    if (prepared.savepoint != Prepared::SavepointOp::none) {
        onSavepoint(prepared);
    }
}

void SqliteConnection::onSavepoint(const Prepared& prepared)
{
    if (prepared.savepoint == Prepared::SavepointOp::begin) {
        // The copy of m_pending is the state that a later ROLLBACK TO this savepoint returns to.
        m_savepoints.push_back(SavepointFrame{prepared.savepointName, m_pending});
        return;
    }
    // Savepoint names compare without case, and the innermost of a name wins.
    size_t frame = m_savepoints.size();
    // With a, b, c open, a search for b stops at frame 2, which the decrement below turns into
    // index 1. ROLLBACK TO b then keeps a and b; RELEASE b keeps only a.
    while (frame > 0 && m_savepoints[frame - 1].name.compare(prepared.savepointName, Qt::CaseInsensitive) != 0) {
        --frame;
    }
    if (frame == 0) {
        return;
    }
    --frame;
    if (prepared.savepoint == Prepared::SavepointOp::rollbackTo) {
        // The savepoint stays open; what was touched inside it is undone.
        forgetSince(frame);
        m_savepoints.resize(frame + 1);
    } else {
        // Released changes pass to the enclosing savepoint or transaction, so m_pending stays as
        // it is.
        m_savepoints.resize(frame);
    }
}

void SqliteConnection::forgetSince(size_t frame)
{
    // The rows written since stay noted: telling a row that did not change
    // costs a reader a look, leaving one out would mislead it.
    m_pending = m_savepoints[frame].pendingBefore;
    // Makes the hook treat the next write as a new table. Otherwise a further write to the same
    // table would skip putting its name back into m_pending.
    m_lastHookTable = nullptr;
    m_lastHookRows = nullptr;
}

QueryResult SqliteConnection::select(const Statement& statement)
{
    Prepared& prepared = prepare(statement.sql);
    sqlite3_stmt* stmt = prepared.stmt;
    const int columnCount = sqlite3_column_count(stmt);
    QStringList columns;
    columns.reserve(columnCount);
    for (int i = 0; i < columnCount; ++i) {
        columns.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
    }
    // Cells lie flat, row after row, as QueryResult::at() expects: with 3 columns, row 2, column 1
    // is values[2 * 3 + 1] = values[7].
    std::vector<SqlValue> values;
    run(prepared, statement, [&](sqlite3_stmt* row) {
        for (int i = 0; i < columnCount; ++i) {
            // Asked for each cell, since SQLite types values and not columns: one column can hold
            // 3 in one row and text in the next.
            switch (sqlite3_column_type(row, i)) {
            case SQLITE_INTEGER:
                values.emplace_back(qint64(sqlite3_column_int64(row, i)));
                break;
            case SQLITE_FLOAT:
                values.emplace_back(sqlite3_column_double(row, i));
                break;
            case SQLITE_TEXT:
                values.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, i)),
                                                      sqlite3_column_bytes(row, i)));
                break;
            case SQLITE_BLOB:
                values.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(row, i)),
                                               sqlite3_column_bytes(row, i)));
                break;
            default:
                values.emplace_back();
                break;
            }
        }
    });
    return QueryResult(std::move(columns), std::move(values), prepared.reads);
}

ExecuteResult SqliteConnection::execute(const Statement& statement)
{
    Prepared& prepared = prepare(statement.sql);
    // Rows the statement returns, as from a RETURNING clause, are stepped through and dropped.
    run(prepared, statement, [](sqlite3_stmt*) {});
    // Tables named by the caller are noted even if no row changed, but not when run() throws. They
    // are folded to lower case to match the authorizer's names.
    QSet<QString> named;
    for (const QString& table : statement.tables) {
        named.insert(table.toLower());
    }
    notePending(named);
    return ExecuteResult{qint64(sqlite3_changes64(m_db)), qint64(sqlite3_last_insert_rowid(m_db))};
}

// Applies all the statements or none. Outside a transaction, releasing the savepoint commits;
// inside one, the changes wait for the outer commit.
void SqliteConnection::batch(const std::vector<Statement>& statements)
{
    if (statements.empty()) {
        return;
    }
    runPlain("SAVEPOINT zarvo_batch");
    const size_t frame = m_savepoints.size();
    // Pushed only after SAVEPOINT has succeeded, so a failure there leaves no frame behind.
    m_savepoints.push_back(SavepointFrame{QStringLiteral("zarvo_batch"), m_pending});
    try {
        for (const Statement& statement : statements) {
            execute(statement);
        }
        runPlain("RELEASE zarvo_batch");
    } catch (...) {
        // If SQLite rolled back the whole transaction, rollbackHook() has already emptied
        // m_savepoints and there is no frame to restore.
        if (m_savepoints.size() > frame) {
            forgetSince(frame);
            m_savepoints.resize(frame);
        }
        try {
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE has to
            // follow.
            runPlain("ROLLBACK TO zarvo_batch");
            runPlain("RELEASE zarvo_batch");
        } catch (...) {
            // SQLite may already have rolled the whole transaction back.
        }
        // The inner handler has ended by now, so this passes on the error that stopped the batch,
        // not one from the cleanup.
        throw;
    }
    // The minimum keeps resize() from adding empty frames when the vector is already shorter.
    m_savepoints.resize(std::min(m_savepoints.size(), frame));
}

void SqliteConnection::notePending(const QSet<QString>& tables)
{
    if (!tables.isEmpty()) {
        m_pending.unite(tables);
    }
}

QSet<QString> SqliteConnection::takeCommittedTables()
{
    // With autocommit off a transaction is still open: nothing is handed out and the notes stay
    // for a later call.
    if (!m_db || !sqlite3_get_autocommit(m_db)) {
        return {};
    }
    m_savepoints.clear();
    m_lastHookTable = nullptr;
    m_lastHookRows = nullptr;
    m_committedRows.clear();
    for (const QString& table : std::as_const(m_pending)) {
        // A table gets no row entry when the hook saw none of its rows or more than kRowsTold of
        // them, so a missing entry means "changed, rows unknown". Rows of a table that a savepoint
        // rollback took out of m_pending are dropped.
        if (auto rows = m_pendingRows.find(table); rows != m_pendingRows.end() && !m_rowsUntold.contains(table)) {
            m_committedRows.insert(table, std::move(*rows));
        }
    }
    m_pendingRows.clear();
    m_rowsUntold.clear();
    return std::exchange(m_pending, {});
}

QHash<QString, QSet<qint64>> SqliteConnection::takeCommittedRows() { return std::exchange(m_committedRows, {}); }

// Only observes: every path returns SQLITE_OK, so no statement is refused here.
int SqliteConnection::authorizer(void* self, int action, const char* a1, const char* a2, const char* database,
                                 const char*)
{
    auto* connection = static_cast<SqliteConnection*>(self);
    Prepared* target = connection->m_collecting;
    if (!target || isTemporary(database)) {
        return SQLITE_OK;
    }
    switch (action) {
    case SQLITE_READ:
        if (!isInternalTable(a1)) {
            target->reads.insert(tableName(a1));
        }
        break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (!isInternalTable(a1)) {
            target->writes.insert(tableName(a1));
        }
        break;
    case SQLITE_DROP_TABLE:
        if (!isInternalTable(a1)) {
            target->schemaWrites.insert(tableName(a1));
        }
        break;
    case SQLITE_ALTER_TABLE:
        // For ALTER TABLE the first argument is the database and the second the table, unlike in
        // the cases above.
        if (!isInternalTable(a2)) {
            target->schemaWrites.insert(tableName(a2));
        }
        break;
    case SQLITE_SAVEPOINT:
        // The first argument is the operation, the second the savepoint's name. ROLLBACK here
        // means ROLLBACK TO; a plain ROLLBACK has another action code and reaches rollbackHook().
        if (a1 && a2) {
            target->savepointName = QString::fromUtf8(a2);
            if (qstrcmp(a1, "BEGIN") == 0) {
                target->savepoint = Prepared::SavepointOp::begin;
            } else if (qstrcmp(a1, "RELEASE") == 0) {
                target->savepoint = Prepared::SavepointOp::release;
            } else if (qstrcmp(a1, "ROLLBACK") == 0) {
                target->savepoint = Prepared::SavepointOp::rollbackTo;
            }
        }
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

// Runs for every changed row while the statement is still being stepped, so it must not use the
// connection.
void SqliteConnection::updateHook(void* self, int, const char* database, const char* table, long long rowid)
{
    auto* connection = static_cast<SqliteConnection*>(self);
    if (isTemporary(database)) {
        return;
    }
    // The name points into SQLite's schema, so one pointer compare skips the
    // conversion for every further row of the same table.
    if (table != connection->m_lastHookTable) {
        connection->m_lastHookTable = table;
        // Cleared first, so that rows of an internal table, or of one in m_rowsUntold, end at the
        // null check below.
        connection->m_lastHookRows = nullptr;
        if (isInternalTable(table)) {
            return;
        }
        connection->m_lastHookName = tableName(table);
        connection->m_pending.insert(connection->m_lastHookName);
        if (!connection->m_rowsUntold.contains(connection->m_lastHookName)) {
            // Points into m_pendingRows, so code that removes entries from that hash must reset
            // this pointer too.
            connection->m_lastHookRows = &connection->m_pendingRows[connection->m_lastHookName];
        }
    }
    QSet<qint64>* rows = connection->m_lastHookRows;
    if (!rows) {
        return;
    }
    rows->insert(rowid);
    // Past the limit the ids are dropped to bound memory. The name in m_rowsUntold stops the hook
    // from starting a new, partial set when it comes back to this table in the same transaction.
    if (rows->size() > kRowsTold) {
        connection->m_rowsUntold.insert(connection->m_lastHookName);
        connection->m_pendingRows.remove(connection->m_lastHookName);
        connection->m_lastHookRows = nullptr;
    }
}

// Called when a whole transaction is rolled back, by a statement or by SQLite after an error.
// ROLLBACK TO does not come here; onSavepoint() handles it.
void SqliteConnection::rollbackHook(void* self)
{
    auto* connection = static_cast<SqliteConnection*>(self);
    connection->m_pending.clear();
    connection->m_savepoints.clear();
    connection->m_lastHookTable = nullptr;
    connection->m_lastHookRows = nullptr;
    connection->m_pendingRows.clear();
    connection->m_rowsUntold.clear();
}

} // namespace zarvo::db
