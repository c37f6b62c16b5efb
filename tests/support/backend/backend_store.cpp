/*
 * Keeps the development back-end's tenants, tokens, canned route answers, media and key/value data
 * in one SQLite database. Opening it creates missing tables and adds the starting rows when there
 * is no tenant yet. After that each read or write prepares its own short-lived statement, binds
 * the parameters, steps it and copies the columns out before the statement is finalized. Writes to
 * keyed tables replace the row under the same key, while list values are appended.
 */
#include "backend_store.h"

#include <QRandomGenerator>

#include <sqlite3.h>
#include <stdexcept>

namespace zarvo::devbackend {

namespace {
// Owns one prepared statement for the length of a scope. Parameter indexes start at 1 and column
// indexes at 0, as SQLite counts them. Bind every parameter before the first step, and read
// columns only after a step that returned true.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        // Only the first SQL command in the string is compiled, so give each command its own
        // Statement. On failure SQLite leaves the handle null, so throwing here leaves nothing to
        // finalize.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("dev back-end SQL: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement& bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; utf8 is gone when this method returns,
        // before the statement is stepped.
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, const QByteArray& bytes)
    {
        sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, qint64 value)
    {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    // True only while a row is ready. A write yields no row, so false is its normal result and the
    // write methods ignore it.
    bool step() { return sqlite3_step(m_stmt) == SQLITE_ROW; }
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)));
    }
    QByteArray blob(int column) const
    {
        // Copies the bytes, because SQLite's pointer is good only until the next step or the
        // finalize. A zero-length blob comes back as an empty array.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace

BackendStore::BackendStore(const QString& file)
{
    if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK) {
        throw std::runtime_error("dev back-end: cannot open its database");
    }
    exec("PRAGMA journal_mode=WAL");
    // A commit survives this process being killed without waiting for the
    // disk; only a crash of the machine could lose the last ones, which a
    // development back-end can afford and the till's own database cannot.
    exec("PRAGMA synchronous=NORMAL");
    exec("CREATE TABLE IF NOT EXISTS tenants (id TEXT PRIMARY KEY, name_en TEXT, name_ar TEXT)");
    exec("CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, user_id INTEGER, kind TEXT)");
    exec("CREATE TABLE IF NOT EXISTS routes (host_kind TEXT, method TEXT, path TEXT, status INTEGER, body BLOB, "
         "requires_auth INTEGER, PRIMARY KEY (host_kind, method, path))");
    exec("CREATE TABLE IF NOT EXISTS media (name TEXT PRIMARY KEY, content_type TEXT, bytes BLOB)");
    exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value BLOB)");
    exec("CREATE TABLE IF NOT EXISTS kv_lists (seq INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL, value BLOB)");
    exec("CREATE INDEX IF NOT EXISTS kv_lists_by_key ON kv_lists (key, seq)");
    // A database file that already holds a tenant is left as it is, so a change to seed() shows
    // only in a new or emptied one.
    Statement count(m_db, "SELECT COUNT(*) FROM tenants");
    count.step();
    if (count.integer(0) == 0) {
        seed();
    }
}

// sqlite3_close refuses while statements are still open; every Statement here is local to a
// method, so none outlives its call.
BackendStore::~BackendStore() { sqlite3_close(m_db); }

void BackendStore::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed and then thrown.
        const std::string text = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("dev back-end SQL: " + text);
    }
}

void BackendStore::seed()
{
    addTenant(QStringLiteral("demo"), QStringLiteral("Demo Store"), QStringLiteral("متجر تجريبي"));
    setRoute(QStringLiteral("*"), QStringLiteral("GET"), QStringLiteral("/api/health"), 200,
             R"({"status":"ok"})", false);
    setRoute(QStringLiteral("*"), QStringLiteral("POST"), QStringLiteral("/api/app/version"), 200,
             R"({"message":{"en":"Version recorded","ar":"تم تسجيل الإصدار"}})");
}

std::optional<BackendStore::RouteAnswer> BackendStore::route(const QString& hostKind, const QString& method,
                                                             const QString& path) const
{
    Statement select(m_db, "SELECT status, body, requires_auth FROM routes WHERE host_kind = ? AND method = ? AND "
                           "path = ?");
    // The match is exact on all three columns. The "*" that seed() stores is plain text here, not
    // a pattern: asking for another host kind does not find those rows, so a caller wanting them
    // must ask for "*".
    select.bind(1, hostKind).bind(2, method).bind(3, path);
    if (!select.step()) {
        return std::nullopt;
    }
    return RouteAnswer{int(select.integer(0)), select.blob(1), select.integer(2) != 0};
}

void BackendStore::setRoute(const QString& hostKind, const QString& method, const QString& path, int status,
                            const QByteArray& body, bool requiresAuth)
{
    // Values go in by position, so their order must follow the columns of CREATE TABLE. A second
    // call with the same host kind, method and path replaces the earlier answer.
    Statement insert(m_db, "INSERT OR REPLACE INTO routes VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, hostKind).bind(2, method).bind(3, path).bind(4, qint64(status)).bind(5, body).bind(
        6, qint64(requiresAuth ? 1 : 0));
    insert.step();
}

bool BackendStore::tenantExists(const QString& tenant) const
{
    Statement select(m_db, "SELECT 1 FROM tenants WHERE id = ?");
    select.bind(1, tenant);
    return select.step();
}

void BackendStore::addTenant(const QString& id, const QString& nameEn, const QString& nameAr)
{
    Statement insert(m_db, "INSERT OR REPLACE INTO tenants VALUES (?, ?, ?)");
    insert.bind(1, id).bind(2, nameEn).bind(3, nameAr);
    insert.step();
}

QString BackendStore::issueToken(qint64 userId, const QString& kind)
{
    QByteArray random(32, Qt::Uninitialized);
    // fillRange counts 32-bit words, not bytes: 32 / 4 = 8 words fill the whole array, and hex
    // turns the 32 bytes into a 64-character token.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    const QString token = QString::fromLatin1(random.toHex());
    addToken(token, userId, kind);
    return token;
}

void BackendStore::addToken(const QString& token, qint64 userId, const QString& kind)
{
    Statement insert(m_db, "INSERT OR REPLACE INTO tokens VALUES (?, ?, ?)");
    insert.bind(1, token).bind(2, userId).bind(3, kind);
    insert.step();
}

// Accepts a token of any kind; a caller that cares about the kind or the user needs tokenOwner().
bool BackendStore::tokenValid(const QString& token) const
{
    Statement select(m_db, "SELECT 1 FROM tokens WHERE token = ?");
    select.bind(1, token);
    return select.step();
}

std::optional<std::pair<qint64, QString>> BackendStore::tokenOwner(const QString& token) const
{
    Statement select(m_db, "SELECT user_id, kind FROM tokens WHERE token = ?");
    select.bind(1, token);
    if (!select.step()) {
        return std::nullopt;
    }
    return std::pair<qint64, QString>{select.integer(0), select.text(1)};
}

void BackendStore::revokeTokensOf(qint64 userId, const QString& kind)
{
    // Both columns must match: revoking the "user" tokens of user 1 keeps that user's tokens of
    // other kinds.
    Statement remove(m_db, "DELETE FROM tokens WHERE user_id = ? AND kind = ?");
    remove.bind(1, userId).bind(2, kind);
    remove.step();
}

void BackendStore::revokeToken(const QString& token)
{
    Statement remove(m_db, "DELETE FROM tokens WHERE token = ?");
    remove.bind(1, token);
    remove.step();
}

std::optional<std::pair<QString, QByteArray>> BackendStore::media(const QString& name) const
{
    Statement select(m_db, "SELECT content_type, bytes FROM media WHERE name = ?");
    select.bind(1, name);
    if (!select.step()) {
        return std::nullopt;
    }
    return std::make_pair(select.text(0), select.blob(1));
}

void BackendStore::setMedia(const QString& name, const QString& contentType, const QByteArray& bytes)
{
    Statement insert(m_db, "INSERT OR REPLACE INTO media VALUES (?, ?, ?)");
    insert.bind(1, name).bind(2, contentType).bind(3, bytes);
    insert.step();
}

// A stored empty value is still a value: it gives an empty array, while an unknown key gives
// nullopt.
std::optional<QByteArray> BackendStore::value(const QString& key) const
{
    Statement select(m_db, "SELECT value FROM kv WHERE key = ?");
    select.bind(1, key);
    if (!select.step()) {
        return std::nullopt;
    }
    return select.blob(0);
}

void BackendStore::setValue(const QString& key, const QByteArray& value)
{
    Statement insert(m_db, "INSERT OR REPLACE INTO kv VALUES (?, ?)");
    insert.bind(1, key).bind(2, value);
    insert.step();
}

void BackendStore::removeValue(const QString& key)
{
    // Touches only the single value; a list appended under the same key lives in kv_lists and
    // stays.
    Statement remove(m_db, "DELETE FROM kv WHERE key = ?");
    remove.bind(1, key);
    remove.step();
}

void BackendStore::appendValue(const QString& key, const QByteArray& value)
{
    // A plain insert, so repeats are kept: appending a, b, a under one key makes values() return
    // all three in that order.
    Statement insert(m_db, "INSERT INTO kv_lists (key, value) VALUES (?, ?)");
    insert.bind(1, key).bind(2, value);
    insert.step();
}

std::vector<QByteArray> BackendStore::values(const QString& key) const
{
    // seq grows with each append, so this is the order of appending. The index on (key, seq)
    // serves both the filter and the sort. An unknown key gives an empty vector.
    Statement select(m_db, "SELECT value FROM kv_lists WHERE key = ? ORDER BY seq");
    select.bind(1, key);
    std::vector<QByteArray> values;
    while (select.step()) {
        values.push_back(select.blob(0));
    }
    return values;
}

} // namespace zarvo::devbackend
