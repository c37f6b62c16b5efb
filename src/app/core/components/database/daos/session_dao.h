#pragma once

#include "core/components/database/daos/dao.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/components/database/typed/watched_query.h"
#include "core/helpers/money/halalas.h"

#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class ColumnCipher;

// The count and total of a till session's completed sales.
struct SessionSummary {
    qint64 orderCount = 0;
    Halalas totalSales;

    friend bool operator==(const SessionSummary&, const SessionSummary&) = default;
};

// The till session rows and the one open session.
//
// The session's two bearer credentials (personal_access_token, nearpay_jwt)
// are sealed by the database's ColumnCipher on the way in and opened on the
// way out: rows and companions carry plain text, the file never does. A
// value that does not open (another key, altered) reads as null; a value
// left in clear by an older version reads as it is until
// sealLegacyCredentials() rewrites it. The card terminal's token is not kept
// in clear inside payment_config either: its "jwt" is written "" and the
// token goes to nearpay_jwt, which the checkout falls back to.
//
// The cipher's key must be loaded before credentials are written: outside a
// transaction a write loads it first; inside one it fails instead (the secure
// store is never awaited while the database is held). Without a secure store
// every write of a credential fails — nothing is stored in clear.
class SessionDao : public Dao {
public:
    explicit SessionDao(AppDatabase& database) : Dao(database) {}
    [[nodiscard]] SessionDao on(SqlExecutor& executor) const { return SessionDao(database(), executor); }

    // The first session whose status is "open".
    QCoro::Task<std::optional<PosSession>> getActiveSession();
    [[nodiscard]] Watch<std::optional<PosSession>> watchActiveSession();
    // Inserts, or updates the row with the same id with the given columns; the row id.
    QCoro::Task<qint64> upsertRemoteSession(PosSessionsCompanion session);
    QCoro::Task<qint64> deleteAllSessions();
    // Completed sales of the session; a count of 0 and a total of 0 without any.
    [[nodiscard]] Watch<std::optional<SessionSummary>> watchSessionSummary(qint64 posSessionId);

    // Seals credentials found in clear (and the clear "jwt" of
    // payment_config) in every row; the rows rewritten. Outside a
    // transaction the write-ahead log is then emptied into the file, so no
    // older frame keeps the clear values.
    QCoro::Task<qint64> sealLegacyCredentials();

    // The companion as it is stored: credentials sealed, payment_config's
    // "jwt" moved to nearpayJwt. Throws ColumnCipherException when the
    // cipher's key is not loaded and there is a credential to seal.
    [[nodiscard]] static PosSessionsCompanion sealedForStorage(PosSessionsCompanion session, const ColumnCipher& cipher);
    // The row as read: credentials opened.
    [[nodiscard]] static PosSession openedFromStorage(PosSession session, const ColumnCipher& cipher);

private:
    SessionDao(AppDatabase& database, SqlExecutor& executor) : Dao(database, executor) {}
    // Loads the cipher's key when it may (outside a transaction).
    QCoro::Task<void> readyCipher();
};

} // namespace zarvo
