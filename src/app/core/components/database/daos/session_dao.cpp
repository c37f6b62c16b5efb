#include "core/components/database/daos/session_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/column_cipher.h"
#include "core/components/database/daos/dao_sql.h"
#include "core/components/database/executor/database_errors.h"
#include "core/helpers/json_reader.h"
#include "core/logging/logger.h"

namespace zarvo {

namespace {

using db::QueryResult;
using db::Statement;

// Shared by getActiveSession() and watchActiveSession(), so both agree on which row counts as the
// open session.
const QString kActiveSession = QStringLiteral("SELECT * FROM pos_sessions WHERE status = 'open' LIMIT 1");

// Freed pages are zeroed, so a credential overwritten or deleted does not
// linger in the file's free space.
const QString kSecureDelete = QStringLiteral("PRAGMA secure_delete = ON");

// Null has nothing to seal, and a sealed value is not sealed again. A companion can therefore pass
// through sealedForStorage() twice without harm to its values.
bool needsSealing(const std::optional<QString>& value)
{
    return value && !ColumnCipher::isSealed(*value);
}

// A sealed value that fails to decrypt becomes null with a warning instead of an exception, so the
// rest of the session stays readable. The warning does not contain the value.
std::optional<QString> opened(const std::optional<QString>& stored, const ColumnCipher& cipher)
{
    if (!stored || !ColumnCipher::isSealed(*stored)) {
        // Null, or left in clear by an older version.
        return stored;
    }
    std::optional<QString> plain = cipher.open(*stored);
    if (!plain) {
        logger().warning(QStringLiteral("A stored till-session credential could not be decrypted; it reads as none"));
    }
    return plain;
}

// The "jwt" of a payment_config object when it holds one in clear.
std::optional<QString> clearJwtOf(const std::optional<QString>& paymentConfig)
{
    if (!paymentConfig) {
        return std::nullopt;
    }
    const Json config = json_reader::parse(paymentConfig->toStdString());
    if (config.is_discarded()) {
        // Its text is not logged: it may hold the payment key.
        logger().info(QStringLiteral("A stored payment configuration is not JSON; no payment key is read from it"));
        return std::nullopt;
    }
    // An empty "jwt" counts as none. That is what withoutJwt() leaves behind, so a configuration
    // already rewritten is not taken for one that still holds a token: {"jwt":"abc"} gives abc,
    // {"jwt":""} gives none.
    if (const Json* jwt = json_reader::find(config, "jwt"); jwt && jwt->is_string() && !jwt->get_ref<const std::string&>().empty()) {
        return QString::fromStdString(jwt->get<std::string>());
    }
    return std::nullopt;
}

QString withoutJwt(const QString& paymentConfig)
{
    // Called only for a configuration that held a key in clear: an object.
    Json config = json_reader::parse(paymentConfig.toStdString());
    config["jwt"] = "";
    return QString::fromStdString(config.dump());
}

} // namespace

// The token is moved out of payment_config before anything is sealed. In the reverse order a token
// moved into nearpayJwt would miss its sealing and be stored in clear.
PosSessionsCompanion SessionDao::sealedForStorage(PosSessionsCompanion session, const ColumnCipher& cipher)
{
    if (session.paymentConfig.isPresent()) {
        if (const std::optional<QString> jwt = clearJwtOf(session.paymentConfig.get())) {
            const std::optional<QString>& nearpay = session.nearpayJwt.get();
            // A nearpayJwt given with the session wins. With "A" there and "B" in the
            // configuration, A is kept and B is dropped; with nearpayJwt absent, null or empty, B
            // takes its place.
            if (!nearpay || nearpay->isEmpty()) {
                session.nearpayJwt = *jwt;
            }
            // The configuration is blanked in both cases, also when its token was not taken over.
            session.paymentConfig = withoutJwt(*session.paymentConfig.get());
        }
    }
    // An absent credential is left absent, so an update does not touch its column.
    if (needsSealing(session.personalAccessToken.get())) {
        session.personalAccessToken = cipher.seal(*session.personalAccessToken.get());
    }
    if (needsSealing(session.nearpayJwt.get())) {
        session.nearpayJwt = cipher.seal(*session.nearpayJwt.get());
    }
    return session;
}

// Only the two credential columns change. The payment configuration is handed back as stored, with
// the blank "jwt" of a rewritten row.
PosSession SessionDao::openedFromStorage(PosSession session, const ColumnCipher& cipher)
{
    session.personalAccessToken = opened(session.personalAccessToken, cipher);
    session.nearpayJwt = opened(session.nearpayJwt, cipher);
    return session;
}

// Inside a transaction this returns without loading anything, so a caller there needs the key
// loaded beforehand if it has a credential to seal.
QCoro::Task<void> SessionDao::readyCipher()
{
    if (!database().columnCipher().isLoaded() && !inTransaction()) {
        co_await database().readyColumnCipher();
    }
}

QCoro::Task<std::optional<PosSession>> SessionDao::getActiveSession()
{
    if (!inTransaction() && !database().columnCipher().isLoaded()) {
        try {
            co_await readyCipher();
        } catch (const db::DatabaseClosedException&) {
            throw;
        } catch (const std::exception& error) {
            // The session still reads; its sealed credentials read as none.
            logger().warning(QStringLiteral("The column key could not be loaded: ") + QString::fromUtf8(error.what()));
        }
    }
    const std::optional<PosSession> stored = co_await executor().selectFirst<PosSession>(Statement(kActiveSession));
    if (!stored) {
        co_return std::nullopt;
    }
    co_return openedFromStorage(*stored, database().columnCipher());
}

Watch<std::optional<PosSession>> SessionDao::watchActiveSession()
{
    // The mapping function runs later, for results that arrive after this call, so it captures the
    // database and not this DAO, which may be a short-lived object from on(). It asks for the
    // cipher at each result, so a key loaded in the meantime is used from the next result on.
    AppDatabase* appDb = &database();
    return appDb->watch<std::optional<PosSession>>(
        Statement(kActiveSession),
        [appDb](const QueryResult& result) -> std::optional<PosSession> {
            if (result.isEmpty()) {
                return std::nullopt;
            }
            return openedFromStorage(db::mapRow<PosSession>(result.row(0)), appDb->columnCipher());
        },
        {QStringLiteral("pos_sessions")});
}

QCoro::Task<qint64> SessionDao::upsertRemoteSession(PosSessionsCompanion session)
{
    // Checked before the key is requested, so a session without credentials can be written even
    // where the key cannot be loaded.
    const bool hasCredential = needsSealing(session.personalAccessToken.get()) || needsSealing(session.nearpayJwt.get())
                               || clearJwtOf(session.paymentConfig.get()).has_value();
    if (hasCredential) {
        co_await readyCipher();
    }
    // Taken now because the companion is moved away on the next statement.
    const std::optional<qint64> id = session.id.get();
    // Sealed before any statement: a missing key fails the write whole.
    const PosSessionsCompanion stored = sealedForStorage(std::move(session), database().columnCipher());
    co_await executor().execute(Statement(kSecureDelete));
    const db::ExecuteResult result = co_await executor().execute(db::upsertStatementFor(stored));
    // An update leaves SQLite's last insert id alone; the key is the id given.
    co_return id ? *id : result.lastInsertRowId;
}

QCoro::Task<qint64> SessionDao::deleteAllSessions()
{
    // Set before the delete, so the pages the rows occupied are zeroed as they are freed.
    co_await executor().execute(Statement(kSecureDelete));
    co_return co_await executor().deleteWhere<PosSession>();
}

Watch<std::optional<SessionSummary>> SessionDao::watchSessionSummary(qint64 posSessionId)
{
    // COUNT yields a row even for a session without orders, so the usual empty case is a summary
    // of zeros. None comes back only when there is no row or the count is null.
    return database().watch<std::optional<SessionSummary>>(
        Statement(QStringLiteral("SELECT COUNT(id) AS order_count, COALESCE(SUM(") + dao::halalasOf(QStringLiteral("total_price"))
                      + QStringLiteral("), 0) AS total_sales FROM orders WHERE pos_session_id = ? AND status = 'completed'"),
                  {posSessionId}),
        [](const QueryResult& result) -> std::optional<SessionSummary> {
            if (result.isEmpty()) {
                return std::nullopt;
            }
            const std::optional<qint64> count = db::read<qint64>(result.row(0).value(QStringLiteral("order_count")));
            if (!count) {
                return std::nullopt;
            }
            SessionSummary summary;
            summary.orderCount = *count;
            summary.totalSales = Halalas(db::read<qint64>(result.row(0).value(QStringLiteral("total_sales"))).value_or(0));
            return summary;
        },
        {QStringLiteral("orders")});
}

QCoro::Task<qint64> SessionDao::sealLegacyCredentials()
{
    // Comes before the transaction opens, since readyCipher() does nothing once inside one.
    co_await readyCipher();
    const ColumnCipher& cipher = database().columnCipher();
    const qint64 rewritten = co_await executor().transaction([&cipher](Transaction& tx) -> QCoro::Task<qint64> {
        // The query can only narrow the rows down to those with some value. Whether a value is
        // sealed, or a configuration holds a token, is decided per row below.
        const QueryResult rows = co_await tx.select(Statement(QStringLiteral(
            "SELECT id, personal_access_token, nearpay_jwt, payment_config FROM pos_sessions "
            "WHERE personal_access_token IS NOT NULL OR nearpay_jwt IS NOT NULL OR payment_config IS NOT NULL")));
        db::Batch rewrites;
        for (int i = 0; i < rows.size(); ++i) {
            // Only the three credential columns are set, so the update leaves the session's other
            // columns as they are.
            PosSessionsCompanion row;
            row.personalAccessToken = db::read<QString>(rows.at(i, 1));
            row.nearpayJwt = db::read<QString>(rows.at(i, 2));
            row.paymentConfig = db::read<QString>(rows.at(i, 3));
            const bool inClear = needsSealing(row.personalAccessToken.get()) || needsSealing(row.nearpayJwt.get())
                                 || clearJwtOf(row.paymentConfig.get()).has_value();
            if (inClear) {
                rewrites.update(sealedForStorage(row, cipher), QStringLiteral("id = ?"), {rows.at(i, 0)});
            }
        }
        // With nothing in clear no write happens, and the returned 0 also skips the checkpoint
        // below. Running this again on sealed rows therefore costs one read.
        if (rewrites.isEmpty()) {
            co_return qint64(0);
        }
        // Counted before the batch is moved into the call below.
        const qint64 count = qint64(rewrites.size());
        co_await tx.execute(Statement(kSecureDelete));
        co_await tx.batch(std::move(rewrites));
        co_return count;
    });
    // Left out inside an outer transaction, because SQLite cannot checkpoint while the same
    // connection has a write transaction open.
    if (rewritten > 0 && !inTransaction()) {
        // The clear values still sit in the log's older frames until it is
        // folded into the file and emptied.
        co_await executor().execute(Statement(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    }
    co_return rewritten;
}

} // namespace zarvo
