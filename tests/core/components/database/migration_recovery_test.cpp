// How an upgrade ends when it cannot finish: killed inside a step, failing at
// a step, a file too old to carry, a file from a newer program, and the
// table rebuilds with foreign-key enforcement on.

#include "migration_support.h"

#include "core/platform/platform_plugins.h"
#include "typical_rows.h"

#include "support/log_capture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace zarvo;
using namespace zarvo::test;

namespace {

using Rows = QList<QStringList>;

// A v7 file with enough rows that step 9's work spills into the WAL before
// its commit.
void buildV7(const QString& path)
{
    VersionedFile file(path, 7);
    seedTypicalRows(file);
    file.insertMany("items", 4000, [](int i) {
        return SeedRow{{"id", i + 2}, {"name", QString(QStringLiteral("item %1 ").arg(i) + QString(120, u'x'))}, {"price", 1.5}};
    });
    file.insertMany("item_quantities", 4000, [](int i) {
        return SeedRow{{"id", i + 2}, {"item_id", i + 2}, {"quantity", i % 17}, {"minimum_quantity", i % 3}};
    });
    file.insertMany("orders", 2000, [](int i) {
        return SeedRow{{"id", -(i + 2)}, {"status", "completed"}, {"total_price", 10.0 + i}};
    });
}

QString helperPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("database_migration_helper"));
}

// Random by design (step 12), and stamped with the time of the rebuild.
const QStringList kVaryingColumns{"orders.uuid", "customers.uuid", "tenant.updated_at", "user.updated_at",
                                  "location.updated_at"};

TEST(MigrationRecovery, AProcessKilledInsideAStepLeavesTheLastCompletedVersionAndResumes)
{
    Device device;
    buildV7(device.dbPath());
    const QString reference = device.folder() + QStringLiteral("/reference.sqlite");
    QFile::copy(device.dbPath(), reference);

    QProcess helper;
    helper.start(helperPath(), {device.dbPath(), device.preferencesPath(), device.keyringService(), QStringLiteral("9")});
    ASSERT_TRUE(helper.waitForStarted());
    ASSERT_TRUE(helper.waitForReadyRead(60000)) << helper.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(helper.readLine()).trimmed(), QStringLiteral("inside step 9"));
    ASSERT_GT(QFileInfo(device.dbPath() + QStringLiteral("-wal")).size(), 0) << "the step wrote nothing before the kill";
    helper.kill();  // SIGKILL
    ASSERT_TRUE(helper.waitForFinished());
    EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);

    {
        RawFile file(device.dbPath());
        EXPECT_EQ(file.value("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(file.value("PRAGMA user_version"), "8");
        // Step 9 left no trace: the interim table is there, the columns not.
        EXPECT_EQ(file.value("SELECT count(*) FROM item_quantities"), "4001");
        EXPECT_EQ(file.value("SELECT count(*) FROM pragma_table_info('items') WHERE name = 'quantity'"), "0");
    }

    device.openAndClose();
    device.openAndClose(reference);
    RawFile resumed(device.dbPath());
    EXPECT_EQ(resumed.value("PRAGMA user_version"), "44");
    EXPECT_EQ(resumed.value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(dumpData(device.dbPath(), kVaryingColumns), dumpData(reference, kVaryingColumns));
    EXPECT_EQ(resumed.value("SELECT count(DISTINCT uuid) FROM orders"), "2001");
}

TEST(MigrationRecovery, AFailureAtStep30IsReportedLeavesStep29AndResumesNextStart)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 25);
        seedTypicalRows(file);
    }
    device.insideStep = [](int version) -> QCoro::Task<void> {
        if (version == 30) {
            throw std::runtime_error("disk trouble at 30");
        }
        co_return;
    };
    EXPECT_THROW(device.openAndClose(), std::runtime_error);
    {
        RawFile file(device.dbPath());
        EXPECT_EQ(file.value("PRAGMA user_version"), "29");
        EXPECT_EQ(file.value("PRAGMA integrity_check"), "ok");
        // Step 29 is in, step 30 is not.
        EXPECT_EQ(file.value("SELECT count(*) FROM pragma_table_info('tenant') WHERE name = 'solutions_json'"), "1");
        EXPECT_EQ(file.value("SELECT count(*) FROM pragma_table_info('pos_sessions') WHERE name = 'environment'"), "0");
    }
    ASSERT_EQ(device.crash->breadcrumbs.size(), size_t(1));
    EXPECT_EQ(device.crash->breadcrumbs[0].message, QStringLiteral("DB migration starting: v25 \u2192 v44"));
    ASSERT_EQ(device.crash->reports.size(), size_t(1));
    const auto& [exception, context] = device.crash->reports[0];
    EXPECT_EQ(exception.value, QStringLiteral("disk trouble at 30"));
    EXPECT_TRUE(exception.stackTrace.has_value());
    EXPECT_EQ(context.name, QStringLiteral("migration"));
    EXPECT_EQ(context.values, (QVariantMap{{"from_version", 25}, {"to_version", 44}, {"failed_at_version", 30}}));

    device.insideStep = {};
    device.openAndClose();
    RawFile file(device.dbPath());
    EXPECT_EQ(file.value("PRAGMA user_version"), "44");
    EXPECT_EQ(device.crash->breadcrumbs.back().message, QStringLiteral("DB migration starting: v29 \u2192 v44"));
    EXPECT_EQ(device.crash->reports.size(), size_t(1));
}

// Without a crash-reporting client anywhere the upgrade still reports its
// start and its failure (to nobody) and fails the way it would with one.
TEST(MigrationRecovery, WithoutACrashReportingClientAFailureIsStillAFailure)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 25);
        seedTypicalRows(file);
    }
    device.crash = nullptr;
    const std::shared_ptr<CrashReportingClient> platformClient = PlatformPlugins::instance().crashReporting;
    PlatformPlugins::instance().crashReporting = nullptr;
    device.insideStep = [](int version) -> QCoro::Task<void> {
        if (version == 30) {
            throw std::runtime_error("disk trouble at 30");
        }
        co_return;
    };
    EXPECT_THROW(device.openAndClose(), std::runtime_error);
    PlatformPlugins::instance().crashReporting = platformClient;
    RawFile file(device.dbPath());
    EXPECT_EQ(file.value("PRAGMA user_version"), "29");
}

TEST(MigrationRecovery, AFailingStepKeepsNothingOfItsOwnChanges)
{
    // Step 19 drops and rebuilds the session tables before inserting the
    // kept tenant, which lacks a NOT NULL value here: the insert fails and
    // the drops go back with it.
    Device device;
    {
        VersionedFile file(device.dbPath(), 18);
        file.exec("ALTER TABLE tenant ADD COLUMN scratch TEXT");
        file.exec("INSERT INTO tenant (id, tenant_id, domain, company_name_ar, company_name_en, company_domain, "
                  "secondary_color, primary_color, gradient_start_color, gradient_end_color, logo_square_path) "
                  "VALUES (1, 't-1', 'd', 'a', 'e', 'c', 's', 'p', 'g', 'h', 'l')");
        // A NULL domain, as no current build would write it.
        file.exec("PRAGMA writable_schema = ON");
        file.exec("UPDATE sqlite_schema SET sql = replace(sql, '\"domain\" TEXT NOT NULL', '\"domain\" TEXT NULL') WHERE name = 'tenant'");
        file.exec("PRAGMA writable_schema = OFF");
    }
    RawFile(device.dbPath()).exec("UPDATE tenant SET domain = NULL");
    EXPECT_THROW(device.openAndClose(), std::exception);
    RawFile file(device.dbPath());
    EXPECT_EQ(file.value("PRAGMA user_version"), "18");
    EXPECT_EQ(file.value("SELECT count(*) FROM pragma_table_info('tenant') WHERE name = 'scratch'"), "1");
    EXPECT_EQ(file.value("SELECT tenant_id FROM tenant"), "t-1");
    ASSERT_EQ(device.crash->reports.size(), size_t(1));
    EXPECT_EQ(device.crash->reports[0].second.values.value("failed_at_version"), 19);
}

TEST(MigrationRecovery, AFileTooOldToCarryIsMovedAsideAndANewOneBegun)
{
    Device device;
    {
        RawFile file(device.dbPath());
        file.exec("CREATE TABLE tenant (id INTEGER PRIMARY KEY, domain TEXT); INSERT INTO tenant VALUES (1, 'old-acme');"
                  "CREATE TABLE permision (id INTEGER); PRAGMA user_version = 2;");
    }
    waitFor(device.entries->setText(QLatin1String(session_keys::kDeviceMode), QStringLiteral("store")));
    waitFor(device.secureStore->setString(QStringLiteral("device_uuid"), QStringLiteral("uuid-from-v2")));
    LogCapture logs;
    device.openAndClose();

    QDir folder(device.folder());
    const QStringList aside = folder.entryList({QStringLiteral("db.sqlite.v2-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << folder.entryList().join(u' ').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^db\\.sqlite\\.v2-\\d{8}-\\d{6}$")).match(aside[0]).hasMatch()) << aside[0].toStdString();
    const QString asidePath = folder.filePath(aside[0]);
    const QFileDevice::Permissions permissions = QFileInfo(asidePath).permissions();
    EXPECT_TRUE(permissions.testFlag(QFileDevice::ReadOwner) && permissions.testFlag(QFileDevice::WriteOwner));
    for (QFileDevice::Permission other : {QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ReadOther,
                                          QFileDevice::WriteOther, QFileDevice::ExeOwner}) {
        EXPECT_FALSE(permissions.testFlag(other)) << int(other);
    }
    {
        RawFile old(asidePath);
        EXPECT_EQ(old.value("PRAGMA user_version"), "2");
        EXPECT_EQ(old.value("SELECT domain FROM tenant"), "old-acme");
    }
    RawFile fresh(device.dbPath());
    EXPECT_EQ(fresh.value("PRAGMA user_version"), "44");
    EXPECT_EQ(fresh.value("SELECT count(*) FROM sqlite_schema WHERE type IN ('table', 'index') AND name NOT LIKE 'sqlite_%'"), "26");
    EXPECT_EQ(fresh.value("SELECT count(*) FROM tenant"), "0");
    // The session was cleared and carried over as the steps would have.
    EXPECT_EQ(waitFor(device.entries->readText(QLatin1String(session_keys::kDeviceMode))), std::nullopt);
    EXPECT_EQ(waitFor(device.entries->readText(QLatin1String(session_keys::kDeviceUuid))), QStringLiteral("uuid-from-v2"));
    EXPECT_EQ(logs.count(QStringLiteral("schema version 2, too old to carry forward")), 1);
    EXPECT_TRUE(device.crash->reports.empty());

    // The next start opens the new file as it is.
    device.openAndClose();
    EXPECT_EQ(folder.entryList({QStringLiteral("db.sqlite.v*")}, QDir::Files).size(), 1);
}

TEST(MigrationRecovery, AFileFromANewerProgramOpensUntouchedWithOneWarning)
{
    Device device;
    {
        RawFile file(device.dbPath());
        file.exec("CREATE TABLE tenant (tenant_id TEXT PRIMARY KEY, later_column TEXT); PRAGMA user_version = 45;");
    }
    LogCapture logs;
    std::unique_ptr<AppDatabase> db = device.database();
    EXPECT_EQ(run(db->select(db::Statement("SELECT count(*) FROM tenant"))).at(0, 0), db::SqlValue(0));
    run(db->closeForExit());

    RawFile file(device.dbPath());
    EXPECT_EQ(file.value("PRAGMA user_version"), "45");
    EXPECT_EQ(file.value("SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'"), "1");
    int warnings = 0;
    for (const LogMessage& record : logs.records()) {
        if (record.level == LoggerLevel::warning) {
            ++warnings;
            EXPECT_TRUE(record.message.contains(QStringLiteral("45")) && record.message.contains(QStringLiteral("44")))
                << record.message.toStdString();
        }
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(device.crash->breadcrumbs.empty());
}

TEST(MigrationRecovery, TableRebuildsSucceedWithForeignKeyEnforcementOnAndRestoreIt)
{
    Device device;
    {
        VersionedFile file(device.dbPath(), 34);
        seedTypicalRows(file);
    }
    // A connection that enforces foreign keys: dropping `items` with a
    // category row pointing at it would fail.
    std::unique_ptr<BackgroundExecutor> executor = createExecutor(device.dbPath());
    run(executor->execute(db::Statement("PRAGMA foreign_keys = ON")));
    AppDatabase db(std::move(executor), device.services());
    db.setColumnCipher(device.cipher);
    EXPECT_EQ(run(db.select(db::Statement("SELECT count(*) FROM category_items"))).at(0, 0), db::SqlValue(1));
    EXPECT_EQ(run(db.select(db::Statement("PRAGMA foreign_keys"))).at(0, 0), db::SqlValue(1));
    EXPECT_EQ(run(db.select(db::Statement("PRAGMA user_version"))).at(0, 0), db::SqlValue(44));
    run(db.closeForExit());
}

} // namespace
