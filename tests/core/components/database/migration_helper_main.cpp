// A second process for the interruption test: it opens a store file with
// the given keyring service and preferences, and when the upgrade is inside
// the step given (its changes made, not yet committed) it says so on
// standard output and waits for standard input, so the test can kill it
// there.
//
//   database_migration_helper <db path> <preferences path> <keyring service> <step>

#include "core/app_session/domain/app_session_entries.h"
#include "core/cache/cache_manager.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/column_cipher.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include <QCoreApplication>
#include <cstdio>

using namespace zarvo;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <db> <preferences> <service> <step>\n", argv[0]);
        return 2;
    }
    const QString dbPath = QString::fromLocal8Bit(argv[1]);
    const QString preferencesPath = QString::fromLocal8Bit(argv[2]);
    const QString service = QString::fromLocal8Bit(argv[3]);
    const int stopAt = QByteArray(argv[4]).toInt();

    int exitCode = 1;
    auto run = [&]() -> QCoro::Task<void> {
        auto keyring = std::make_shared<host::QtKeychainSecureStorage>(service);
        auto secureStore = std::make_shared<CacheManager>(keyring);
        std::shared_ptr<PreferencesStore> preferences = co_await PreferencesStore::open(preferencesPath);
        MigrationServices services;
        services.secureStore = secureStore;
        services.sessionEntries = std::make_shared<StoredAppSessionEntries>(preferences, secureStore);
        services.insideStep = [stopAt](int version) -> QCoro::Task<void> {
            if (version == stopAt) {
                std::printf("inside step %d\n", version);
                std::fflush(stdout);
                // Blocks the whole program, worker idle with the step's
                // transaction open, until the test kills it.
                (void)std::getchar();
            }
            co_return;
        };
        AppDatabase db(createExecutor(dbPath), services);
        db.setColumnCipher(std::make_shared<ColumnCipher>(CacheManager(keyring)));
        try {
            co_await db.ensureOpen();
            exitCode = 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "opening failed: %s\n", error.what());
        }
        co_await db.closeForExit();
        QCoreApplication::quit();
    };
    QCoro::Task<void> task = run();
    if (!task.isReady()) {
        app.exec();
    }
    return exitCode;
}
