// A new file at schema version 44: every table and index in order, the
// reviewed schema text, and how files of other versions are treated.

#include "database_fixture.h"

#include "core/components/database/executor/database_errors.h"

#include <QDir>
#include <QFile>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Compared by position, both with the rows of a built file and with the entities the database
// describes, so a reordering fails as well as a missing name. The 23 tables come first and the
// three indexes last, at places 23 to 25.
const QStringList kEntities = {
    QStringLiteral("table tenant"),
    QStringLiteral("table location"),
    QStringLiteral("table user"),
    QStringLiteral("table categories"),
    QStringLiteral("table items"),
    QStringLiteral("table category_items"),
    QStringLiteral("table customers"),
    QStringLiteral("table function_types"),
    QStringLiteral("table pos_sessions"),
    QStringLiteral("table orders"),
    QStringLiteral("table order_tenders"),
    QStringLiteral("table order_items"),
    QStringLiteral("table pos_returns"),
    QStringLiteral("table pos_return_lines"),
    QStringLiteral("table pos_return_refunds"),
    QStringLiteral("table outbox_ops"),
    QStringLiteral("table sync_state"),
    QStringLiteral("table bootstrap_state"),
    QStringLiteral("table dataset_sync_progress"),
    QStringLiteral("table id_map"),
    QStringLiteral("table zatca_egs"),
    QStringLiteral("table zatca_documents"),
    QStringLiteral("table zatca_document_acks"),
    QStringLiteral("index pos_returns_order_uuid"),
    QStringLiteral("index pos_returns_pos_session_id"),
    QStringLiteral("index zatca_documents_order_uuid"),
};

QStringList entitiesIn(RawFile& file)
{
    QStringList out;
    // Names beginning with sqlite_ belong to SQLite, such as the automatic indexes behind unique
    // keys, and would upset the list. On a file where nothing was dropped, rowid follows creation
    // order. The row ("table", "tenant") becomes "table tenant", the form kEntities uses.
    for (const QStringList& row :
         file.rows(QStringLiteral("SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid"))) {
        out << row.join(u' ');
    }
    return out;
}

// Every statement the file keeps, in creation order (`.schema` in the sqlite3
// shell shows the same, with IF NOT EXISTS put back into each table).
QString schemaText(RawFile& file)
{
    QString out;
    // Automatic indexes have a null sql and no statement to show, so they are left out here by
    // that and not by name.
    for (const QStringList& row : file.rows(QStringLiteral("SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL ORDER BY rowid"))) {
        // The golden file must use the same ending: a semicolon and a newline after each
        // statement, the last one included.
        out += row.first() + QStringLiteral(";\n");
    }
    return out;
}

QString readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, so a missing golden file shows up as a
    // failed comparison and not as an error of its own.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class SchemaTest : public DatabaseTest {};

TEST(FreshFile, IsBuiltAtVersion44WithEveryEntityInOrder)
{
    // Kept for inspection under the build folder; rebuilt from nothing each run.
    const QString folder = outputDir(QStringLiteral("database"));
    const QString path = QDir(folder).filePath(QStringLiteral("fresh-v44.sqlite"));
    // The write-ahead log and its shared-memory file go together with the database, since a log
    // left from an earlier run does not belong to a new file. On a first run there is nothing to
    // remove, and the result is ignored.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(path + suffix);
    }
    {
        AppDatabase db(createExecutor(path));
        // The query can only answer once tenant exists, and 0 shows that building the schema adds
        // no tenant row.
        EXPECT_EQ(run(db.select(db::Statement("SELECT count(*) FROM tenant"))).at(0, 0), db::SqlValue(0));
        run(db.closeForExit());
    }

    RawFile file(path);
    EXPECT_EQ(entitiesIn(file), kEntities);
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("44"));
    // WAL mode is recorded in the file itself, so a separate connection opened after the close
    // still reports it.
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // None of these three names may appear in a file built from nothing.
    for (const char* migrationOnly : {"idx_orders_uuid", "idx_customers_uuid", "function_types_entity_key"}) {
        EXPECT_EQ(file.value(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = '%1'").arg(QLatin1String(migrationOnly))),
                  QStringLiteral("0"))
            << migrationOnly;
    }

    const QString schema = schemaText(file);
    // Written before the comparison, so after a failure the current text is there to set beside
    // the golden file.
    QFile dump(QDir(folder).filePath(QStringLiteral("fresh-v44.schema.sql")));
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dump.write(schema.toUtf8());
    const QString golden = readFile(sourceDir() + QStringLiteral("/tests/core/components/database/schema_v44.sql"));
    EXPECT_EQ(schema.toStdString(), golden.toStdString())
        << "the schema changed; compare " << dump.fileName().toStdString() << " with the reviewed golden file";
}

TEST_F(SchemaTest, EveryEntityIsCreatedFromItsDescription)
{
    const std::vector<db::SchemaEntity> entities = db().allSchemaEntities();
    // An assertion that stops the test, because the lines below index up to 25 and the loop reads
    // kEntities at the same places.
    ASSERT_EQ(entities.size(), size_t(26));
    EXPECT_EQ(db().schemaVersion(), 44);
    EXPECT_EQ(entities[23].createStatement(), QStringLiteral("CREATE INDEX pos_returns_order_uuid ON pos_returns (order_uuid)"));
    EXPECT_EQ(entities[24].createStatement(), QStringLiteral("CREATE INDEX pos_returns_pos_session_id ON pos_returns (pos_session_id)"));
    EXPECT_EQ(entities[25].createStatement(), QStringLiteral("CREATE INDEX zatca_documents_order_uuid ON zatca_documents (order_uuid)"));
    for (size_t i = 0; i < entities.size(); ++i) {
        EXPECT_EQ(QString((entities[i].isTable() ? QStringLiteral("table ") : QStringLiteral("index ")) + entities[i].name()), kEntities[int(i)]);
    }
}

TEST_F(SchemaTest, AnExistingFileAtVersion44OpensWithItsDataAndNothingRebuilt)
{
    run(db().insert(UserCompanion::insert(7, QStringLiteral("Noura"))));
    closeDatabase();
    {
        RawFile file(path());
        // A marker that no entity describes: a file dropped and built again would lose it, while
        // the user row shows that the data stayed.
        file.exec(QStringLiteral("CREATE TABLE kept_by_nobody (x)"));
    }

    EXPECT_EQ(run(db().selectAll<UserData>()).size(), size_t(1));
    closeDatabase();
    RawFile file(path());
    EXPECT_EQ(file.value(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'kept_by_nobody'")), QStringLiteral("1"));
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("44"));
}

TEST_F(SchemaTest, AFileFromANewerBuildKeepsItsVersion)
{
    {
        RawFile file(path());
        // Version 51 is above 44. Opening must neither fail nor write 44 over it, and the query
        // below also shows that the file's own table is still usable.
        file.exec(QStringLiteral("CREATE TABLE later_table (x); PRAGMA user_version = 51;"));
    }
    run(db().select(db::Statement("SELECT count(*) FROM later_table")));
    closeDatabase();
    RawFile file(path());
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("51"));
}

TEST_F(SchemaTest, AnOlderFileItsStepCannotCarryIsRefusedAndKeepsItsVersion)
{
    {
        // No pos_sessions table for step 31 to add its column to.
        RawFile file(path());
        file.exec(QStringLiteral("CREATE TABLE tenant (tenant_id TEXT PRIMARY KEY); PRAGMA user_version = 30;"));
    }
    EXPECT_THROW(run(db().select(db::Statement("SELECT count(*) FROM tenant"))), db::SqlException);
    closeDatabase();
    // The version must still be 30 after the refusal; a higher number would claim steps whose
    // changes are not in the file.
    RawFile file(path());
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("30"));
}

TEST_F(SchemaTest, ACreationThatFailsHalfWayLeavesNothingBehind)
{
    // A leftover index under one of the schema's names makes its CREATE INDEX
    // fail after every table has been created.
    {
        RawFile file(path());
        // user_version is left at 0, so the file is treated as new. The clashing index is the last
        // entry of kEntities, so 23 tables and two indexes come before the failure.
        file.exec(QStringLiteral("CREATE TABLE leftover (a); CREATE INDEX zatca_documents_order_uuid ON leftover (a);"));
    }
    EXPECT_THROW(run(db().select(db::Statement("SELECT 1"))), db::SqlException);
    closeDatabase();

    RawFile file(path());
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("0"));
    EXPECT_EQ(file.value(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'tenant'")),
              QStringLiteral("0"));
    // The pattern covers the pos_returns table and its two indexes, but not pos_return_lines,
    // which has no "s" at that place.
    EXPECT_EQ(file.value(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name LIKE 'pos_returns%'")), QStringLiteral("0"));
}
