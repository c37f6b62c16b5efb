#pragma once

#include "features/till_sessions/domain/till_session_store.h"

#include <memory>

namespace zarvo {

class AppDatabase;

// The till session over this device's database: the pos_sessions row, the
// orders, tenders and returns recorded under it, and the sync queue's
// counts.
class TillSessionStoreImpl final : public TillSessionStore {
public:
    explicit TillSessionStoreImpl(std::shared_ptr<AppDatabase> database);

    QCoro::Task<std::optional<StoredTillSession>> activeSession() override;
    QCoro::Task<OpenedTillSession> storeOpened(Json answer) override;
    QCoro::Task<void> clearSessions() override;
    QCoro::Task<int> salesBeingPaid() override;
    QCoro::Task<CloseSessionLocalFigures> deviceFigures(StoredTillSession session) override;
    QCoro::Task<qint64> blockingCountNow(qint64 sessionId) override;
    [[nodiscard]] ValueStream<qint64> blockingCount(qint64 sessionId) const override;
    [[nodiscard]] FallibleStream<qint64> watchBlockingCount(qint64 sessionId) const override;
    [[nodiscard]] FallibleStream<qint64> heldSaleCount() const override;
    [[nodiscard]] ValueStream<std::vector<RefusedSignedSale>> refusedSales() const override;

private:
    std::shared_ptr<AppDatabase> m_database;
};

} // namespace zarvo
