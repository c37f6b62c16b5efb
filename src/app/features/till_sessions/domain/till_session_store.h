#pragma once

// The till session as this device keeps it: the one open session row, the
// figures the device recorded under it, and the live counts that hold its
// close. The gate alone writes the row; the close sheet reads the rest.

#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"
#include "core/zatca/domain/signed_sale_records.h"
#include "features/till_sessions/domain/entities/close_session_data.h"
#include "features/till_sessions/domain/session_streams.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The open session as the device stored it when it opened.
struct StoredTillSession {
    qint64 id = 0;
    // The session's own token for the back-end; never kept elsewhere.
    std::optional<QString> accessToken;
    Halalas openingCash;
    QDateTime openedAt;
    CashierIdentity cashier;
};

// A session the back-end opened, as it was stored.
struct OpenedTillSession {
    qint64 id = 0;
    std::optional<QString> environment;
};

class TillSessionStore {
public:
    virtual ~TillSessionStore() = default;

    // The open session; none without one. A read failure reaches the caller.
    virtual QCoro::Task<std::optional<StoredTillSession>> activeSession() = 0;
    // Stores the session an open answer describes in place of any stored
    // one, in one transaction. The answer is decoded first: one that does
    // not decode throws and leaves the stored session as it was.
    virtual QCoro::Task<OpenedTillSession> storeOpened(Json answer) = 0;
    // Removes every stored session.
    virtual QCoro::Task<void> clearSessions() = 0;

    // The sales not completed yet that hold a charged tender or one whose
    // terminal answer is still out.
    virtual QCoro::Task<int> salesBeingPaid() = 0;

    // What this device recorded under `session`: its orders, tenders and
    // returns, with the session's own float, opening and cashier.
    virtual QCoro::Task<CloseSessionLocalFigures> deviceFigures(StoredTillSession session) = 0;

    // The queued orders holding the close of the session (its own, or signed
    // sales from any session), read once.
    virtual QCoro::Task<qint64> blockingCountNow(qint64 sessionId) = 0;
    // The same count, live; a failed read is logged.
    [[nodiscard]] virtual ValueStream<qint64> blockingCount(qint64 sessionId) const = 0;
    // The same count for a screen that shows its failure: every subscription
    // runs its own query, so subscribing again runs it again.
    [[nodiscard]] virtual FallibleStream<qint64> watchBlockingCount(qint64 sessionId) const = 0;
    // The sales still being paid for, live, in the same way.
    [[nodiscard]] virtual FallibleStream<qint64> heldSaleCount() const = 0;
    // The signed sales the back-end refused, live; a failed read is logged.
    [[nodiscard]] virtual ValueStream<std::vector<RefusedSignedSale>> refusedSales() const = 0;
};

} // namespace zarvo
