/*
 * Builds the strategy that creates a new store, carries an older file forward, or sets aside one
 * too old for that. An upgrade walks the step table in ascending version order and hands each step
 * to runStep, which commits the step's changes together with its version. C++ forbids co_await
 * inside a catch handler, so failures are kept in an exception_ptr and dealt with after it. A
 * failed upgrade is reported first and then rethrown to the caller.
 */
#include "core/components/database/migrations/migration_manager.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/unsent_signed_sales.h"
#include "core/components/database/migrations/migration_services.h"
#include "core/components/database/migrations/migration_step.h"
#include "core/components/database/migrations/pos_session_credentials.h"
#include "core/components/database/migrations/schema_changer.h"
#include "core/components/database/typed/migrator.h"

#include "core/helpers/clock.h"
#include "core/helpers/file_system_error.h"
#include "core/logging/logger.h"
#include "core/platform/crash_reporting_client.h"
#include "core/platform/platform_plugins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace zarvo {

namespace migration {

// The table is built on the first call and lives until the program ends. References to its steps
// therefore stay valid across co_await, and iterating the map gives the versions in ascending
// order.
const std::map<int, MigrationStep>& steps()
{
    static const std::map<int, MigrationStep> table = [] {
        std::map<int, MigrationStep> out;
        // Elements of an initializer list are const, so `part` is a copy, and the steps can be
        // moved out of it.
        for (std::vector<MigrationStep> part : {stepsTo19(), stepsFrom20()}) {
            for (MigrationStep& step : part) {
                const int version = step.version;
                // emplace keeps the entry that is already there: if both parts had a step for one
                // version, the one from stepsTo19 would stand and the other would be dropped
                // silently.
                out.emplace(version, std::move(step));
            }
        }
        return out;
    }();
    return table;
}

} // namespace migration

namespace {

using migration::MigrationStep;
using migration::StepContext;

// The client set in the services wins over the platform's. The callers use the reference at once
// and don't store it.
CrashReportingClient& crashReportingOf(const MigrationServices& services)
{
    if (services.crashReporting) {
        return *services.crashReporting;
    }
    if (const auto& client = PlatformPlugins::instance().crashReporting) {
        return *client;
    }
    // No client on this platform (or not yet): the report goes nowhere
    // rather than through a null reference.
    static NoopCrashReportingClient noClient;
    return noClient;
}

// Takes an exception_ptr so that it can run after the handler has ended; rethrowing is left to the
// caller. The versions `from` and `to` span the whole upgrade: one from 10 to 44 that breaks in
// step 17 reports 10, 44 and 17.
void reportFailure(const MigrationServices& services, std::exception_ptr failure, int from, int to, int failedAt)
{
    const LoggedError error = LoggedError::of(failure);
    CrashException exception;
    exception.type = error.typeName;
    exception.value = error.text;
    exception.stackTrace = currentStackTrace();
    CrashContext context;
    context.name = QStringLiteral("migration");
    context.values.insert(QStringLiteral("from_version"), from);
    context.values.insert(QStringLiteral("to_version"), to);
    context.values.insert(QStringLiteral("failed_at_version"), failedAt);
    crashReportingOf(services).captureExceptionWithContext(exception, context);
}

QCoro::Task<bool> foreignKeysOn(SqlExecutor& scope)
{
    const db::QueryResult state = co_await scope.select(db::Statement("PRAGMA foreign_keys"));
    co_return !state.isEmpty() && state.at(0, 0) == db::SqlValue(1);
}

// One step: its store work, then its changes and its version in one
// transaction, then what follows the commit.
QCoro::Task<void> runStep(AppDatabase& database, Migrator& root, const MigrationStep& step)
{
    MigrationServices& services = database.migrationServices();
    StepContext outside{root, database, services};
    // Nothing done here is rolled back when the transaction below fails; the next start runs it
    // again.
    if (step.prepare) {
        co_await step.prepare(outside);
    }
    // SQLite ignores the switch inside a transaction.
    const bool restoreForeignKeys = step.rebuildsTables && co_await foreignKeysOn(root);
    // Dropping a table with enforcement on first deletes its rows implicitly, which could cascade
    // into child tables during a rebuild. A connection that had enforcement off is left that way.
    if (restoreForeignKeys) {
        co_await root.execute(db::Statement("PRAGMA foreign_keys = OFF"));
    }
    // Held back so that enforcement can be switched on again before the exception leaves this
    // function.
    std::exception_ptr failure;
    try {
        co_await root.transaction([&](Transaction&) -> QCoro::Task<void> {
            Migrator inTransaction(database, 1);
            StepContext inside{inTransaction, database, services};
            // A step with its own `apply` doesn't get its layout applied on top; the list then
            // only describes what the step changes.
            if (step.apply) {
                co_await step.apply(inside);
            } else {
                co_await migration::applyLayout(inTransaction, step.layout);
            }
            // The user version is part of the database file and rolls back with the transaction,
            // so a failure in step 17 leaves the file at 16.
            co_await inTransaction.setUserVersion(step.version);
            if (services.insideStep) {
                co_await services.insideStep(step.version);
            }
        });
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success and failure alike, and outside the transaction, where the switch takes
    // effect.
    if (restoreForeignKeys) {
        co_await root.execute(db::Statement("PRAGMA foreign_keys = ON"));
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // By now the file rests at this version, so a `finish` that throws fails the opening but is
    // not run again at the next start.
    if (step.finish) {
        co_await step.finish(outside);
    }
}

// "db.sqlite.v2-20250114-093012", numbered on when taken.
QString asideName(const QString& path, int version)
{
    // The suffix is added to the full path, which keeps the file in its own directory.
    const QString stem = path + QStringLiteral(".v") + QString::number(version) + u'-'
        + clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stem;
    // The log names are tested too, since SQLite would take a stray -wal beside the chosen name as
    // belonging to the moved file. The tries are the stem, then stem-2, stem-3 and so on.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo::exists(candidate + QStringLiteral("-wal"))
                    || QFileInfo::exists(candidate + QStringLiteral("-shm"));
         ++n) {
        candidate = stem + u'-' + QString::number(n);
    }
    return candidate;
}

// Runs on the worker with the connection closed.
void moveAside(const QString& path, const QString& aside)
{
    // The -wal can hold committed pages that are not yet in the main file, so it has to move along
    // and keep the matching name.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString source = path + QLatin1String(suffix);
        const QString target = aside + QLatin1String(suffix);
        // SQLite normally removes the log files on a clean close, so their absence is no error.
        // The main file has the empty suffix and is never skipped: if it is missing, the rename
        // fails and throws.
        if (*suffix && !QFileInfo::exists(source)) {
            continue;
        }
        if (!QFile::rename(source, target)) {
            throw FileSystemException(
                FileSystemError::fromErrno(QStringLiteral("Cannot move the old database file aside"), source, errno));
        }
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// A file too old to carry forward: the session in the stores is cleared and
// carried over as the steps would have done (harmless to repeat, so they run
// first: cut short, the next start finds the old file again), then the file
// is moved aside and a new one built.
QCoro::Task<void> setAside(AppDatabase& database, Migrator& root, int from, int to)
{
    MigrationServices& services = database.migrationServices();
    StepContext context{root, database, services};
    for (const auto& [version, step] : migration::steps()) {
        // For a file at version 2 this considers steps 3 and up. Only `prepare` runs, because the
        // tables that `apply` and `finish` work on are not carried over.
        if (version > from && step.touchesStores && step.prepare) {
            co_await step.prepare(context);
        }
    }
    const QString path = database.executor().databasePath();
    const QString aside = asideName(path, from);
    // The function owns a copy of the name, as it runs on the worker.
    std::function<void(const QString&)> move = [aside](const QString& current) { moveAside(current, aside); };
    co_await database.executor().runWithFileClosed(std::move(move));
    // Tables and version commit together, so an interruption can't leave a new file with tables
    // but without their version.
    co_await root.transaction([&](Transaction&) -> QCoro::Task<void> {
        Migrator inTransaction(database, 1);
        co_await inTransaction.createAll();
        co_await inTransaction.setUserVersion(to);
    });
    logger().warning(QStringLiteral("The database file was at schema version ") + QString::number(from)
                     + QStringLiteral(", too old to carry forward; it was moved aside to ") + QFileInfo(aside).fileName()
                     + QStringLiteral(" and a new one begun"));
}

QCoro::Task<void> upgrade(AppDatabase& database, Migrator& root, int from, int to)
{
    MigrationServices& services = database.migrationServices();
    CrashBreadcrumb breadcrumb;
    breadcrumb.category = QString::fromLatin1(MigrationManager::kBreadcrumbCategory);
    breadcrumb.message = QStringLiteral("DB migration starting: v") + QString::number(from) + QStringLiteral(" \u2192 v")
        + QString::number(to);
    // Left before any work, so that a later report shows an upgrade was under way.
    crashReportingOf(services).addBreadcrumb(breadcrumb);

    // With the limit at 4, a file at 3 is set aside, while one at 4 is carried forward starting
    // with step 5.
    if (from < MigrationManager::kFirstCarriedVersion) {
        std::exception_ptr failure;
        try {
            co_await setAside(database, root, from, to);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // No single step failed here, so the first carried version stands in as the failing
            // one.
            reportFailure(services, failure, from, to, MigrationManager::kFirstCarriedVersion);
            std::rethrow_exception(failure);
        }
        co_return;
    }
    for (int version = from + 1; version <= to; ++version) {
        const auto found = migration::steps().find(version);
        // A version without a step is passed over, and the recorded version moves on with the next
        // step found.
        if (found == migration::steps().end()) {
            continue;
        }
        std::exception_ptr failure;
        try {
            co_await runStep(database, root, found->second);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            reportFailure(services, failure, from, to, version);
            // Ends the loop, since later steps expect the layout this one should have left. The
            // steps before it stay committed.
            std::rethrow_exception(failure);
        }
    }
}

} // namespace

// The lambdas hold `database` by reference, so it must outlive the strategy. They are also
// coroutines whose captures live in the lambda object, so the strategy must stay alive until their
// tasks finish.
MigrationStrategy MigrationManager::getMigrationStrategy(AppDatabase& database)
{
    MigrationStrategy strategy;
    strategy.onCreate = [](Migrator& migrator) -> QCoro::Task<void> { co_await migrator.createAll(); };
    strategy.onUpgrade = [&database](Migrator& root, int from, int to) -> QCoro::Task<void> {
        co_await upgrade(database, root, from, to);
    };
    // Goes by what the rows contain and not by a version, so it also covers a file that needs no
    // step.
    strategy.beforeOpen = [&database](Migrator& root) -> QCoro::Task<void> {
        StepContext context{root, database, database.migrationServices()};
        co_await migration::sealCredentialsLeftInClear(context);
    };
    strategy.onConnection = [](Migrator& root) -> QCoro::Task<void> {
        // All of it or none: on a file whose tables are not this build's (a
        // newer build's) the set cannot be built, and the file still opens.
        std::exception_ptr failure;
        try {
            // Only SQL errors are tolerated; any other exception still leaves the callback.
            co_await root.transaction([](Transaction& tx) -> QCoro::Task<void> { co_await unsent_signed_sales::keep(tx); });
        } catch (const db::SqlException&) {
            failure = std::current_exception();
        }
        if (failure) {
            logger().info(QStringLiteral("The set of unsent signed sales is not kept on this file: ") +
                          LoggedError::of(failure).text);
        }
    };
    return strategy;
}

} // namespace zarvo
