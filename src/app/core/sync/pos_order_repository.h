#pragma once

#include "core/components/database/tables/pos/customers_table.h"
#include "core/components/database/tables/pos/order_items_table.h"
#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/components/database/tables/pos/orders_table.h"

#include <QString>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class SqlExecutor;

// A customer the till asked for by phone: the one it made, or the live one
// that already had the number.
struct CustomerCreation {
    Customer customer;
    bool created = false;
};

// Where the till writes what the back-end must learn of: a completed sale,
// a draft, the completion of a draft, a local customer. Each write stores
// its rows and its outbox operation in one transaction and then wakes the
// push. The sale writes take what they run on — the database, or the
// finalisation's transaction, inside which theirs becomes a savepoint, so
// an order-write failure undoes the signature made beside it (and a draft's
// tender statuses can be read and rewritten without a card charge slipping
// in between).
class PosOrderRepository {
public:
    virtual ~PosOrderRepository() = default;

    // A fresh negative local id, uuid = the reference number (a random uuid
    // when the order has none), the outbox operation keyed by the uuid. The
    // new id.
    virtual QCoro::Task<qint64> createOrder(SqlExecutor& on, OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                            std::vector<OrderTendersCompanion> tenders) = 0;
    // Without an id a new draft ("draft-" uuid, status "draft", fresh
    // negative id); with one, the draft's row updated and its items and
    // tenders replaced. The draft's id.
    virtual QCoro::Task<qint64> createDraft(SqlExecutor& on, std::optional<qint64> draftId, OrdersCompanion order,
                                            std::vector<OrderItemsCompanion> items,
                                            std::vector<OrderTendersCompanion> tenders) = 0;
    // Completes the draft under the reference once (uuid = reference number
    // = the reference), with its outbox operation; a sale already completed
    // under that reference is left as it is.
    virtual QCoro::Task<void> finalizeDraft(SqlExecutor& on, std::optional<qint64> customerId, qint64 draftId,
                                            QString referenceNumber, std::vector<OrderTendersCompanion> tenders,
                                            OrdersCompanion order) = 0;
    // A customer made at the till, or the live one with the same phone, and
    // which of the two it is.
    virtual QCoro::Task<CustomerCreation> createOrFindCustomer(std::optional<QString> email, QString firstName,
                                                               QString lastName, QString phoneNumber) = 0;
    QCoro::Task<Customer> createCustomer(std::optional<QString> email, QString firstName, QString lastName,
                                         QString phoneNumber)
    {
        co_return (co_await createOrFindCustomer(std::move(email), std::move(firstName), std::move(lastName),
                                                 std::move(phoneNumber)))
            .customer;
    }
};

} // namespace zarvo
