#pragma once

#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/sync/pos_order_repository.h"

namespace zarvo {

class PushWaker;

// The sync engine's order repository: every write stores its rows and one
// outbox operation in one transaction, records the local id in the id map
// and then wakes the push side without waiting. Drafts are local only.
// Local ids come from LocalIdGenerator.
//
// Given a transaction, a write is a savepoint of it (a sale's signature and
// its order commit together); the wake-up then comes before the caller's
// commit, and the drain it starts waits for that commit.
class SyncPosOrderRepository final : public PosOrderRepository {
public:
    SyncPosOrderRepository(const OrdersDao& ordersDao, const SyncDao& syncDao, PushWaker& pushWaker);

    // Fails, writing nothing, when an operation still queued carries the
    // order's key.
    QCoro::Task<qint64> createOrder(SqlExecutor& on, OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                    std::vector<OrderTendersCompanion> tenders) override;
    // No outbox operation: a draft never leaves the till.
    QCoro::Task<qint64> createDraft(SqlExecutor& on, std::optional<qint64> draftId, OrdersCompanion order,
                                    std::vector<OrderItemsCompanion> items,
                                    std::vector<OrderTendersCompanion> tenders) override;
    // An empty tender list keeps the stored tenders.
    QCoro::Task<void> finalizeDraft(SqlExecutor& on, std::optional<qint64> customerId, qint64 draftId,
                                    QString referenceNumber, std::vector<OrderTendersCompanion> tenders,
                                    OrdersCompanion order) override;
    // Nothing is written when a live customer's phone number has the same
    // key (normalizePhoneKey); a number without digits matches nobody.
    QCoro::Task<CustomerCreation> createOrFindCustomer(std::optional<QString> email, QString firstName,
                                                       QString lastName, QString phoneNumber) override;

private:
    QCoro::Task<void> mapAndWake(SyncDao syncDao, QString entityType, qint64 localId);

    OrdersDao m_ordersDao;
    SyncDao m_syncDao;
    PushWaker* m_pushWaker;
};

} // namespace zarvo
