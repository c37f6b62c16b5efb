#pragma once

// What the schema-upgrade tests share: real stores in a temporary folder (a
// preferences file, the test keyring under a service of the test's own, the
// column cipher over it), a crash-reporting client that records what it is
// given (the one platform edge faked), and a description of a file's schema
// to compare with the reviewed golden one.

#include "database_fixture.h"
#include "versioned_file.h"

#include "core/app_session/domain/app_session_entries.h"
#include "core/cache/cache_manager.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/column_cipher.h"
#include "core/components/database/migrations/migration_services.h"
#include "core/platform/crash_reporting_client.h"

#include <map>
#include <set>

namespace zarvo::test {

class RecordingCrashClient final : public CrashReportingClient {
public:
    void init(const CrashClientOptions&) override {}
    void captureMessage(const QString& message) override { messages.push_back(message); }
    void captureException(const CrashException& exception) override { exceptions.push_back(exception); }
    void addBreadcrumb(const CrashBreadcrumb& breadcrumb) override { breadcrumbs.push_back(breadcrumb); }
    void captureExceptionWithContext(const CrashException& exception, const CrashContext& context) override
    {
        reports.emplace_back(exception, context);
    }

    std::vector<QString> messages;
    std::vector<CrashException> exceptions;
    std::vector<CrashBreadcrumb> breadcrumbs;
    std::vector<std::pair<CrashException, CrashContext>> reports;
};

// A device: its folder, preferences, keyring service and crash client.
class Device {
public:
    Device();

    [[nodiscard]] QString dbPath() const { return m_dir.filePath(QStringLiteral("db.sqlite")); }
    [[nodiscard]] QString folder() const { return m_dir.path(); }
    [[nodiscard]] const QString& keyringService() const { return m_service; }
    [[nodiscard]] QString preferencesPath() const { return m_dir.filePath(QStringLiteral("preferences.json")); }

    MigrationServices services();
    // The store on `path` (the device's db.sqlite when empty).
    std::unique_ptr<AppDatabase> database(const QString& path = {});
    // Opens it (runs whatever upgrade the file needs) and closes it again;
    // rethrows what the opening threw.
    void openAndClose(const QString& path = {});

    std::shared_ptr<CacheManager> secureStore;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<StoredAppSessionEntries> entries;
    std::shared_ptr<ColumnCipher> cipher;
    std::shared_ptr<RecordingCrashClient> crash;
    std::function<QCoro::Task<void>(int)> insideStep;

private:
    TempDir m_dir;
    QString m_service;
};

// Tables, columns (name, type, NOT NULL, default, key position), indexes
// and foreign keys of a file; column order ignored.
struct SchemaDescription {
    std::map<QString, std::set<QString>> columns;
    std::map<QString, std::set<QString>> indexes;
    std::map<QString, std::set<QString>> foreignKeys;

    friend bool operator==(const SchemaDescription&, const SchemaDescription&) = default;
};

SchemaDescription describeSchema(const QString& path);
// The reviewed schema of a new file.
SchemaDescription goldenSchema();
// "+ …" for what only `actual` has, "- …" for what only `expected` has.
QString schemaDifferences(const SchemaDescription& actual, const SchemaDescription& expected);

// Every row of every table as text, tables by name and rows in row-id
// order; `skip` names "table.column" entries to leave out.
QStringList dumpData(const QString& path, const QStringList& skip = {});

// The file's bytes and its WAL's, to look for text that must not be there.
QByteArray fileAndWalBytes(const QString& path);

} // namespace zarvo::test
