#pragma once

#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/tables/pos/customers_table.h"
#include "core/components/database/tables/pos/order_items_table.h"
#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/components/database/tables/pos/orders_table.h"

#include <QString>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class PushWaker;
class SqlExecutor;

// The one way the till writes what the back-end must learn of: a completed
// sale, the completion of a draft, a customer made at the till. Each write
// stores its rows and one outbox operation in one transaction, records the
// local id in the id map and then wakes the push side without waiting.
// Drafts are local only. Local ids come from LocalIdGenerator.
//
// `on(tx)` gives the same repository inside a caller's transaction (signing
// a sale and storing it commit together); the wake-up then comes before the
// caller's commit, and the drain it starts waits for that commit.
class PosOrderRepository {
public:
    PosOrderRepository(const OrdersDao& ordersDao, const SyncDao& syncDao, PushWaker& pushWaker);
    [[nodiscard]] PosOrderRepository on(SqlExecutor& executor) const;

    // A completed sale with its lines and tenders; the new (local) order id.
    // The order's uuid and the operation's idempotency key are its reference
    // number, or a random UUID when it has none. Fails, writing nothing, when
    // an operation still queued carries the same key.
    QCoro::Task<qint64> createOrder(OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                    std::vector<OrderTendersCompanion> tenders);
    // A new draft (no id: fresh local id, "draft-" uuid, status "draft") or
    // a rewrite of an existing one; the draft's id. No outbox operation.
    QCoro::Task<qint64> createDraft(std::optional<qint64> draftId, OrdersCompanion order,
                                    std::vector<OrderItemsCompanion> items, std::vector<OrderTendersCompanion> tenders);
    // Completes a draft under its reference number with the final figures;
    // a draft already completed under that reference is left as it is. An
    // empty tender list keeps the stored tenders.
    QCoro::Task<void> finalizeDraft(std::optional<qint64> customerId, qint64 draftId, QString referenceNumber,
                                    std::vector<OrderTendersCompanion> tenders, OrdersCompanion order);
    // A customer made at the till, or the live customer whose phone number
    // has the same key (nothing written then).
    QCoro::Task<Customer> createCustomer(std::optional<QString> email, QString firstName, QString lastName,
                                         QString phoneNumber);

    // The comparison key of a phone number: its digits without a leading
    // "00", then "966", then one "0". Empty when no digit is left.
    [[nodiscard]] static QString phoneKeyForMatch(const QString& phoneNumber);

private:
    QCoro::Task<void> mapAndWake(QString entityType, qint64 localId);

    OrdersDao m_ordersDao;
    SyncDao m_syncDao;
    PushWaker* m_pushWaker;
};

} // namespace zarvo
