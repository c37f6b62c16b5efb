#pragma once

// What the close sheet is opened with: the open session's figures from the
// back-end's summary (or, when it does not answer, from this device), the
// live counts that hold the close, and the refresh that keeps asking the
// back-end while the sheet shows the device's own figures.

#include "core/zatca/domain/signed_sale_records.h"
#include "features/till_sessions/application/close_session_summary_refresh.h"
#include "features/till_sessions/domain/entities/close_session_data.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class PosSessionRemoteDataSource;
class PushWaker;
class TillSessionStore;

// The figures: from the summary when there is one (its optional refund
// figures falling back to the device's one by one), else the device's own,
// marked local-only. With a summary, the figures on which the two differ.
// Throws SessionSummaryException for a summary that lacks a figure.
[[nodiscard]] CloseSessionData closeSessionDataFrom(const std::optional<Json>& summary,
                                                    const CloseSessionLocalFigures& local);

struct CloseSessionOpening {
    CloseSessionLocalFigures local;
    CloseSessionData figures;
    // Whether the first summary came back (no refresh is needed).
    bool backendAnswered = false;
    // The first blocking count, or none when its watch failed.
    std::optional<qint64> firstBlockingCount;
};

class CloseSessionFlow {
public:
    CloseSessionFlow(std::shared_ptr<TillSessionStore> store, std::shared_ptr<PosSessionRemoteDataSource> remote,
                     std::shared_ptr<PushWaker> push);
    // Over the device's database, read through the till session's store.
    CloseSessionFlow(std::shared_ptr<AppDatabase> database, std::shared_ptr<PosSessionRemoteDataSource> remote,
                     std::shared_ptr<PushWaker> push);

    // Everything the sheet opens with; none without an open session. One
    // outbox push is started, not awaited. A database failure reaches the
    // caller.
    QCoro::Task<std::optional<CloseSessionOpening>> open();

    // The summary again, with the session's token read from the session row
    // at each call (it is never kept elsewhere).
    [[nodiscard]] CloseSessionSummaryRefresh::Fetch summaryFetch() const;

    // The live counts, for the session being closed.
    [[nodiscard]] ValueStream<qint64> blockingCount(qint64 sessionId) const;
    // The same count for a screen that shows its failure: every subscription
    // runs its own query, so subscribing again runs it again.
    [[nodiscard]] FallibleStream<qint64> watchBlockingCount(qint64 sessionId) const;
    [[nodiscard]] FallibleStream<qint64> heldSaleCount() const;
    [[nodiscard]] ValueStream<std::vector<RefusedSignedSale>> refusedSales() const;

private:
    std::shared_ptr<TillSessionStore> m_store;
    std::shared_ptr<PosSessionRemoteDataSource> m_remote;
    std::shared_ptr<PushWaker> m_push;
};

} // namespace zarvo
