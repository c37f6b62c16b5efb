#pragma once

// The order repository's writes as the sync side makes them (rows and
// outbox operation in one transaction, id mapping, push wake-up), over the
// real data-access objects, for the sale tests until the sync engine's own
// repository is on this branch.

#include "core/sync/pos_order_repository.h"

#include <functional>

namespace zarvo {
class AppDatabase;
}

namespace zarvo::test {

class LocalPosOrderRepository final : public PosOrderRepository {
public:
    explicit LocalPosOrderRepository(AppDatabase& database, std::function<void()> wakePush = {})
        : m_database(database), m_wakePush(std::move(wakePush))
    {
    }

    QCoro::Task<qint64> createOrder(SqlExecutor& on, OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                    std::vector<OrderTendersCompanion> tenders) override;
    QCoro::Task<qint64> createDraft(SqlExecutor& on, std::optional<qint64> draftId, OrdersCompanion order,
                                    std::vector<OrderItemsCompanion> items,
                                    std::vector<OrderTendersCompanion> tenders) override;
    QCoro::Task<void> finalizeDraft(SqlExecutor& on, std::optional<qint64> customerId, qint64 draftId,
                                    QString referenceNumber, std::vector<OrderTendersCompanion> tenders,
                                    OrdersCompanion order) override;
    QCoro::Task<Customer> createCustomer(std::optional<QString> email, QString firstName, QString lastName,
                                         QString phoneNumber) override;

    int pushWakeUps = 0;

private:
    QCoro::Task<qint64> freshId(SqlExecutor& on);
    void wake();

    AppDatabase& m_database;
    std::function<void()> m_wakePush;
};

} // namespace zarvo::test
