/*
 * Builds the stores a schema upgrade needs, runs the upgrade on a file, and turns the result into
 * plain values that tests can compare. A Device creates its stores once and hands the same ones to
 * each database it makes, so what one opening writes is there for the next. The inspection
 * functions take a path and read the file through their own RawFile, independent of any Device.
 * Schemas become sets of text lines, which lets an upgraded file be compared with the golden one
 * whatever order its columns are in.
 */
#include "migration_support.h"

#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include <QDir>
#include <QUuid>

namespace zarvo::test {

// The temporary folder isolates the files but not the keyring, so the service name gets a fresh
// UUID. Two devices, even in one test, therefore do not see each other's keys.
Device::Device()
    : m_service(QStringLiteral("Zarvo Desk migration tests ") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    auto keyring = std::make_shared<host::QtKeychainSecureStorage>(m_service);
    secureStore = std::make_shared<CacheManager>(keyring);
    // Opening is asynchronous, and the entries below are built on the opened preferences and the
    // secure store, so both must exist first.
    preferences = waitFor(PreferencesStore::open(preferencesPath()));
    entries = std::make_shared<StoredAppSessionEntries>(preferences, secureStore);
    // The cipher gets its own cache manager over the same keyring, and so works under this
    // device's service name.
    cipher = std::make_shared<ColumnCipher>(CacheManager(keyring));
    crash = std::make_shared<RecordingCrashClient>();
}

// Filled afresh on each call, so a hook assigned to insideStep takes effect at the next database()
// or openAndClose().
MigrationServices Device::services()
{
    MigrationServices services;
    services.sessionEntries = entries;
    services.secureStore = secureStore;
    services.crashReporting = crash;
    services.insideStep = insideStep;
    return services;
}

std::unique_ptr<AppDatabase> Device::database(const QString& path)
{
    auto db = std::make_unique<AppDatabase>(createExecutor(path.isEmpty() ? dbPath() : path), services());
    // Must be set before the caller opens the database, because opening is what runs the upgrade.
    db->setColumnCipher(cipher);
    return db;
}

void Device::openAndClose(const QString& path)
{
    std::unique_ptr<AppDatabase> db = database(path);
    // Holds a failed opening's exception until the store is closed. Rethrowing at once would skip
    // closeForExit(), and tests that expect a failure read the file right afterwards.
    std::exception_ptr failure;
    try {
        waitFor(db->ensureOpen());
    } catch (...) {
        failure = std::current_exception();
    }
    waitFor(db->closeForExit());
    if (failure) {
        std::rethrow_exception(failure);
    }
}

namespace {
QString quotedName(const QString& name) { return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Leaves out SQLite's own tables, such as sqlite_sequence, and sorts by name so that dumps of two
// files line up.
QStringList tablesOf(RawFile& file)
{
    QStringList tables;
    for (const QStringList& row :
         file.rows(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))) {
        tables << row.first();
    }
    return tables;
}
} // namespace

SchemaDescription describeSchema(const QString& path)
{
    RawFile file(path);
    SchemaDescription out;
    for (const QString& table : tablesOf(file)) {
        std::set<QString>& columns = out.columns[table];
        // Each column becomes one line, leaving out what does not apply. For example, the row 0,
        // id, INTEGER, 1, NULL, 1 gives "id INTEGER NOT NULL key#1".
        for (const QStringList& c : file.rows(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)))) {
            // cid, name, type, notnull, dflt_value, pk
            columns.insert(c[1] + u' ' + c[2] + (c[3] == QLatin1String("1") ? QStringLiteral(" NOT NULL") : QString())
                           + (c[4] == QLatin1String("NULL") ? QString() : QStringLiteral(" DEFAULT ") + c[4])
                           + (c[5] == QLatin1String("0") ? QString() : QStringLiteral(" key#") + c[5]));
        }
        std::set<QString>& indexes = out.indexes[table];
        for (const QStringList& index : file.rows(QStringLiteral("PRAGMA index_list(%1)").arg(quotedName(table)))) {
            // seq, name, unique, origin, partial
            QStringList keyColumns;
            // The columns stay in index order, since an index on (a, b) is not the same as one on
            // (b, a).
            for (const QStringList& column : file.rows(QStringLiteral("PRAGMA index_info(%1)").arg(quotedName(index[1])))) {
                keyColumns << column[2];
            }
            // Origin "c" means a CREATE INDEX statement, whose name is part of the schema. Indexes
            // SQLite makes for UNIQUE or PRIMARY KEY get generated names, so those are left out: a
            // UNIQUE constraint on uuid gives "UNIQUE (uuid) by u".
            const bool named = index[3] == QLatin1String("c");
            indexes.insert((named ? index[1] + u' ' : QString()) + (index[2] == QLatin1String("1") ? QStringLiteral("UNIQUE ") : QString())
                           + u'(' + keyColumns.join(QStringLiteral(", ")) + QStringLiteral(") by ") + index[3]);
        }
        std::set<QString>& keys = out.foreignKeys[table];
        // Each row is one pair of columns, for example "item_id -> items(id)", so a key over two
        // columns gives two entries.
        for (const QStringList& key : file.rows(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quotedName(table)))) {
            // id, seq, table, from, to, …
            keys.insert(key[3] + QStringLiteral(" -> ") + key[2] + u'(' + key[4] + u')');
        }
    }
    return out;
}

SchemaDescription goldenSchema()
{
    // Built on the first call and reused for the rest of the process. If the file cannot be read,
    // the test is marked failed and the empty description is kept too.
    static const SchemaDescription golden = [] {
        QFile source(sourceDir() + QStringLiteral("/tests/core/components/database/schema_v44.sql"));
        if (!source.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no golden schema";
            return SchemaDescription{};
        }
        QStringList statements;
        // Filtering is by line, so a statement that mentions sqlite_sequence has to stand on one
        // line of the file; otherwise its other lines would remain.
        for (const QString& line : QString::fromUtf8(source.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            // SQLite makes sqlite_sequence itself.
            if (!line.contains(QStringLiteral("sqlite_sequence"))) {
                statements << line;
            }
        }
        TempDir dir;
        const QString path = dir.filePath(QStringLiteral("golden.sqlite"));
        {
            RawFile file(path);
            file.exec(statements.join(u'\n'));
        }
        return describeSchema(path);
    }();
    return golden;
}

// An empty result means that no entry differs. A changed column shows up twice, once with "+" in
// its actual form and once with "-" in the expected form.
QString schemaDifferences(const SchemaDescription& actual, const SchemaDescription& expected)
{
    QString out;
    const auto compare = [&](const char* what, const std::map<QString, std::set<QString>>& a,
                             const std::map<QString, std::set<QString>>& e) {
        // Collects the names from both sides, so a table that exists on one side alone is still
        // visited and compared with an empty set.
        std::set<QString> tables;
        for (const auto& [table, _] : a) {
            tables.insert(table);
        }
        for (const auto& [table, _] : e) {
            tables.insert(table);
        }
        for (const QString& table : tables) {
            const std::set<QString> none;
            const auto& left = a.count(table) ? a.at(table) : none;
            const auto& right = e.count(table) ? e.at(table) : none;
            for (const QString& entry : left) {
                if (!right.count(entry)) {
                    out += QStringLiteral("+ %1 %2: %3\n").arg(QLatin1String(what), table, entry);
                }
            }
            for (const QString& entry : right) {
                if (!left.count(entry)) {
                    out += QStringLiteral("- %1 %2: %3\n").arg(QLatin1String(what), table, entry);
                }
            }
        }
    };
    compare("column", actual.columns, expected.columns);
    compare("index", actual.indexes, expected.indexes);
    compare("foreign key", actual.foreignKeys, expected.foreignKeys);
    return out;
}

QStringList dumpData(const QString& path, const QStringList& skip)
{
    RawFile file(path);
    QStringList out;
    for (const QString& table : tablesOf(file)) {
        QStringList columns;
        // Columns are named explicitly so that skipped ones can be left out. The skip list must
        // leave at least one column per table, or the SELECT below has nothing to select.
        for (const QStringList& c : file.rows(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)))) {
            if (!skip.contains(table + u'.' + c[1])) {
                columns << db::quoted(c[1]);
            }
        }
        out << QStringLiteral("== ") + table + QStringLiteral(": ") + columns.join(QStringLiteral(", "));
        for (const QStringList& row :
             file.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(QStringLiteral(", ")), db::quoted(table)))) {
            out << row.join(QStringLiteral(" | "));
        }
    }
    return out;
}

// In WAL mode, committed data may still be in the -wal file and not yet in the main one, so both
// are searched. A file that cannot be opened adds no bytes.
QByteArray fileAndWalBytes(const QString& path)
{
    QByteArray bytes;
    for (const QString& name : {path, QString(path + QStringLiteral("-wal"))}) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly)) {
            bytes += file.readAll();
        }
    }
    return bytes;
}

} // namespace zarvo::test
