/*
 * Finds till sessions whose credentials stand in clear and rewrites them through
 * SessionDao::sealedForStorage. The work has to run in a fixed order: load the cipher key outside
 * any transaction, seal the rows inside one, then truncate the WAL after the commit. Three
 * functions offer these parts separately, to fit a migration step's phases, while
 * sealCredentialsLeftInClear runs the whole sequence itself. Whether to seal is decided from the
 * stored values, so repeating it on sealed rows changes nothing.
 */
#include "core/components/database/migrations/pos_session_credentials.h"

#include "core/components/database/app_database.h"
#include "core/components/database/column_cipher.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/migrations/migration_services.h"
#include "core/components/database/migrations/schema_changer.h"
#include "core/components/database/typed/migrator.h"

#include "core/helpers/json.h"
#include "core/helpers/json_reader.h"
#include "core/logging/logger.h"

#include <stdexcept>

namespace zarvo::migration {

namespace {

// The values stay as SQLite returned them, so NULL and non-text can still be told from text. A
// column the file doesn't have reads as NULL.
struct StoredSession {
    db::SqlValue id;
    db::SqlValue personalAccessToken;
    db::SqlValue nearpayJwt;
    db::SqlValue paymentConfig;
};

// Works on files of different versions by asking which columns exist before selecting them.
QCoro::Task<std::vector<StoredSession>> readSessions(SqlExecutor& scope)
{
    const QStringList columns = co_await columnNames(scope, quotedListing(QStringLiteral("pos_sessions")));
    std::vector<StoredSession> sessions;
    // Without an id no row could be addressed for the update, so the callers are told there is
    // nothing to seal.
    if (!columns.contains(QStringLiteral("id"))) {
        co_return sessions;
    }
    QString sql = QStringLiteral("SELECT id");
    for (const char* column : {"personal_access_token", "nearpay_jwt", "payment_config"}) {
        // A missing column is replaced by NULL to keep the positions 0 to 3 fixed. Without
        // payment_config the query becomes "SELECT id, personal_access_token, nearpay_jwt, NULL
        // FROM pos_sessions".
        sql += QStringLiteral(", ") + (columns.contains(QLatin1String(column)) ? QString::fromLatin1(column) : QStringLiteral("NULL"));
    }
    sql += QStringLiteral(" FROM pos_sessions");
    const db::QueryResult rows = co_await scope.select(db::Statement(std::move(sql)));
    for (int i = 0; i < rows.size(); ++i) {
        sessions.push_back(StoredSession{rows.at(i, 0), rows.at(i, 1), rows.at(i, 2), rows.at(i, 3)});
    }
    co_return sessions;
}

// A credential stored in clear.
bool inClear(const db::SqlValue& value) { return value.isText() && !ColumnCipher::isSealed(value.text()); }

// A number or blob is not empty text, whatever it holds.
bool isEmptyText(const db::SqlValue& value) { return value.isNull() || (value.isText() && value.text().isEmpty()); }

// The card terminal's token an earlier program wrote into the payment
// configuration, when there is one.
std::optional<QString> tokenInPaymentConfig(const db::SqlValue& config)
{
    if (!config.isText()) {
        return std::nullopt;
    }
    const Json parsed = json_reader::parse(config.text().toStdString());
    if (!parsed.is_object()) {
        return std::nullopt;
    }
    const auto jwt = parsed.find("jwt");
    // An empty "jwt" counts as no token. addPaymentConfig writes exactly that, so its own rows are
    // not taken for ones in clear.
    if (jwt == parsed.end() || !jwt->is_string() || jwt->get<std::string>().empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(jwt->get<std::string>());
}

// Gates both the key loading and the sealing, which must agree: a row that needs sealing in the
// transaction needs the key loaded before it. A payment configuration counts only for a token
// inside it.
bool needsSealing(const std::vector<StoredSession>& sessions)
{
    for (const StoredSession& session : sessions) {
        if (inClear(session.personalAccessToken) || inClear(session.nearpayJwt)
            || tokenInPaymentConfig(session.paymentConfig)) {
            return true;
        }
    }
    return false;
}

// Doesn't wait for the key, so loadKeyIfNeeded has to have run first.
ColumnCipher& cipherOf(StepContext& context) { return context.database.columnCipher(); }

QCoro::Task<void> loadKeyIfNeeded(StepContext& context)
{
    const std::vector<StoredSession> sessions = co_await readSessions(context.scope);
    // With nothing in clear, the key is not asked for and secure_delete is left as it was.
    if (!needsSealing(sessions)) {
        co_return;
    }
    // Awaited here, outside any transaction; the sealing itself is synchronous.
    co_await context.database.readyColumnCipher();
    // Freed cells are overwritten, so the rewritten pages keep nothing of the
    // clear text. Left on for the rest of the connection.
    co_await context.scope.execute(db::Statement("PRAGMA secure_delete = ON"));
}

// Must run inside the caller's transaction, with the key loaded. It reads the rows afresh, so what
// it tests is what it overwrites.
QCoro::Task<void> sealSessions(StepContext& context)
{
    SqlExecutor& scope = context.scope;
    const std::vector<StoredSession> sessions = co_await readSessions(scope);
    if (!needsSealing(sessions)) {
        co_return;
    }
    const ColumnCipher& cipher = cipherOf(context);
    for (const StoredSession& session : sessions) {
        // Tests the row on its own: with one of three sessions in clear, only that one is written.
        if (!needsSealing({session})) {
            continue;
        }
        // Stored exactly as the session's own writes store it.
        PosSessionsCompanion stored;
        stored.personalAccessToken = db::read<QString>(session.personalAccessToken);
        stored.nearpayJwt = db::read<QString>(session.nearpayJwt);
        stored.paymentConfig = db::read<QString>(session.paymentConfig);
        const PosSessionsCompanion sealed = SessionDao::sealedForStorage(stored, cipher);
        // The id is bound just as it was read, without converting its type.
        db::SqlArgs where{session.id};
        co_await scope.update(sealed, QStringLiteral("id = ?"), std::move(where));
    }
}

// Must run outside a transaction, because SQLite can't checkpoint while the connection holds one
// open.
QCoro::Task<void> truncateWal(SqlExecutor& scope)
{
    // A plain checkpoint copies the pages back but leaves the old frames in
    // the WAL file; truncating empties it.
    const db::QueryResult result = co_await scope.select(db::Statement("PRAGMA wal_checkpoint(TRUNCATE)"));
    // The first column of the result is 0 on success and 1 when another user of the file blocked
    // the checkpoint. That only earns a warning, since the sealed rows are already committed.
    if (!result.isEmpty() && result.at(0, 0) != db::SqlValue(0)) {
        logger().warning(QStringLiteral("The WAL could not be truncated after sealing the till session's credentials"));
    }
}

} // namespace

// Changes no rows, so it can run again when the step's transaction did not commit.
QCoro::Task<void> prepareCredentialSealing(StepContext& context) { co_await loadKeyIfNeeded(context); }

// Runs inside a transaction, after prepareCredentialSealing. Only rows whose payment_config is
// NULL get one built, so existing configurations are kept.
QCoro::Task<void> addPaymentConfig(StepContext& context)
{
    SqlExecutor& scope = context.scope;
    const AddColumn paymentConfig{QStringLiteral("pos_sessions"), QStringLiteral("payment_config")};
    co_await addColumn(scope, paymentConfig);
    const db::QueryResult rows = co_await scope.select(
        db::Statement("SELECT id, nearpay_jwt, environment FROM pos_sessions WHERE payment_config IS NULL"));
    for (int i = 0; i < rows.size(); ++i) {
        const db::SqlValue& jwt = rows.at(i, 1);
        const db::SqlValue& environment = rows.at(i, 2);
        // With both values NULL or empty the configuration stays NULL. A NULL token with the
        // environment "test" still gets a configuration, with that environment and an empty "jwt".
        if (isEmptyText(jwt) && isEmptyText(environment)) {
            continue;
        }
        // The token itself stays in nearpay_jwt, sealed below.
        Json config = Json::object();
        config["provider"] = "nearpay";
        config["jwt"] = "";
        config["environment"] = environment.isText() ? environment.text().toStdString() : std::string();
        db::Statement update(QStringLiteral("UPDATE pos_sessions SET payment_config = ? WHERE id = ?"),
                             {QString::fromStdString(config.dump()), rows.at(i, 0)});
        co_await scope.execute(std::move(update));
    }
    // The configurations built above hold no token, so they add nothing to seal that the key
    // loading could not have foreseen.
    co_await sealSessions(context);
}

// Belongs after the commit: until then the sealed pages can't be copied back and the log emptied.
QCoro::Task<void> finishCredentialSealing(StepContext& context) { co_await truncateWal(context.scope); }

QCoro::Task<void> sealCredentialsLeftInClear(StepContext& context)
{
    const std::vector<StoredSession> sessions = co_await readSessions(context.scope);
    if (!needsSealing(sessions)) {
        co_return;
    }
    // Comes before the transaction because it awaits the key, and because secure_delete must be on
    // before the clear text is overwritten.
    co_await loadKeyIfNeeded(context);
    Database& database = context.database;
    co_await context.scope.transaction([&](Transaction&) -> QCoro::Task<void> {
        Migrator inTransaction(database, 1);
        // Carries the executor made inside the transaction, so that sealSessions reads and writes
        // through it and not through the outer scope.
        StepContext inner{inTransaction, context.database, context.services};
        co_await sealSessions(inner);
    });
    co_await truncateWal(context.scope);
    logger().info(QStringLiteral("Sealed till-session credentials an earlier version had stored in clear"));
}

} // namespace zarvo::migration
