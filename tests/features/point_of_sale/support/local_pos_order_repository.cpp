/*
 * Writes orders, drafts and customers to the local database, giving each new row a negative id
 * below all those in use. A completed order, made at once or from a draft, gets its rows, one
 * outbox operation and an id mapping in a single transaction, and the push is woken only
 * afterwards. A draft gets neither operation nor mapping and wakes nothing; both follow when it is
 * finalised under the id it already has.
 */
#include "local_pos_order_repository.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/clock.h"

#include <QUuid>

namespace zarvo::test {

namespace {

// The key is the order's uuid, so the operation and the row carry the same identity.
OutboxOpsCompanion orderOperation(qint64 entityId, const QString& key, std::optional<qint64> customerId)
{
    OutboxOpsCompanion op;
    op.type = QStringLiteral("order");
    op.entityId = QString::number(entityId);
    op.operation = QStringLiteral("create");
    op.payloadJson = QStringLiteral("{}");
    op.idempotencyKey = key;
    op.priority = qint64(20);
    // A negative id marks a customer created locally, so the order's operation names it as a
    // dependency: customer -3 gives "customer" and "-3". Customer 12, or none, leaves both fields
    // null.
    if (customerId && *customerId < 0) {
        op.dependsOnType = QStringLiteral("customer");
        op.dependsOnLocalId = QString::number(*customerId);
    } else {
        op.dependsOnType = std::nullopt;
        op.dependsOnLocalId = std::nullopt;
    }
    return op;
}

QString randomUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

} // namespace

// Counts every call, even when no callback was given.
void LocalPosOrderRepository::wake()
{
    ++pushWakeUps;
    if (m_wakePush) {
        m_wakePush();
    }
}

// Takes one less than the lowest id in the three tables, and never more than -1. Lowest ids of -4,
// -2 and -7 give -8; a lowest of 12, or empty tables, gives -1. The cast is needed because local
// ids are written as text, where "-2" sorts before "-9".
QCoro::Task<qint64> LocalPosOrderRepository::freshId(SqlExecutor& on)
{
    const db::QueryResult result = co_await on.select(db::Statement(QStringLiteral(
        "SELECT MIN(m) FROM (SELECT MIN(id) AS m FROM orders UNION ALL SELECT MIN(id) FROM customers "
        "UNION ALL SELECT MIN(CAST(local_id AS INTEGER)) FROM id_map)")));
    const qint64 lowest = result.isEmpty() ? 0 : db::read<qint64>(result.at(0, 0)).value_or(0);
    co_return std::min<qint64>(lowest, 0) - 1;
}

QCoro::Task<qint64> LocalPosOrderRepository::createOrder(SqlExecutor& on, OrdersCompanion order,
                                                         std::vector<OrderItemsCompanion> items,
                                                         std::vector<OrderTendersCompanion> tenders)
{
    // The reference number doubles as uuid and idempotency key; an order without one gets a random
    // uuid for both.
    const std::optional<QString> reference = order.referenceNumber.get();
    const QString uuid = reference ? *reference : randomUuid();
    const std::optional<qint64> customer = order.customerId.get();
    const qint64 id = co_await on.transaction([&](Transaction& tx) -> QCoro::Task<qint64> {
        const qint64 fresh = co_await freshId(tx);
        order.id = fresh;
        order.uuid = uuid;
        co_await m_database.ordersDao().on(tx).createOrderWithStockUpdate(order, items, tenders,
                                                                          orderOperation(fresh, uuid, customer));
        co_await m_database.syncDao().on(tx).insertIdMapping(QStringLiteral("order"), QString::number(fresh));
        co_return fresh;
    });
    // Waits for the transaction to end, as a push woken earlier could find no operation to send.
    wake();
    co_return id;
}

QCoro::Task<qint64> LocalPosOrderRepository::createDraft(SqlExecutor& on, std::optional<qint64> draftId,
                                                         OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                                         std::vector<OrderTendersCompanion> tenders)
{
    // An existing draft is rewritten in place and keeps its id, so callers can go on using the one
    // they hold.
    if (draftId) {
        co_await m_database.ordersDao().on(on).refreshDraftOrder(*draftId, order, items, tenders);
        co_return *draftId;
    }
    co_return co_await on.transaction([&](Transaction& tx) -> QCoro::Task<qint64> {
        const qint64 fresh = co_await freshId(tx);
        order.id = fresh;
        // A provisional uuid, which finalizeDraft replaces with the reference number.
        order.uuid = QStringLiteral("draft-") + randomUuid();
        order.status = QStringLiteral("draft");
        co_return co_await m_database.ordersDao().on(tx).createDraftOrder(order, items, tenders);
    });
}

QCoro::Task<void> LocalPosOrderRepository::finalizeDraft(SqlExecutor& on, std::optional<qint64> customerId,
                                                         qint64 draftId, QString referenceNumber,
                                                         std::vector<OrderTendersCompanion> tenders,
                                                         OrdersCompanion order)
{
    order.uuid = referenceNumber;
    order.referenceNumber = referenceNumber;
    order.status = QStringLiteral("completed");
    order.updatedAt = clock().now();
    co_await on.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await m_database.ordersDao().on(tx).finalizeDraftOrder(draftId, order, tenders,
                                                                  orderOperation(draftId, referenceNumber, customerId));
        // The draft was stored without a mapping, so it is added here, together with the completed
        // order.
        co_await m_database.syncDao().on(tx).insertIdMapping(QStringLiteral("order"), QString::number(draftId));
    });
    wake();
}

QCoro::Task<Customer> LocalPosOrderRepository::createCustomer(std::optional<QString> email, QString firstName,
                                                              QString lastName, QString phoneNumber)
{
    const qint64 id = co_await freshId(m_database);
    CustomersCompanion row;
    row.id = id;
    row.uuid = randomUuid();
    row.globalId = QStringLiteral("local-pos-") + QString::number(id);
    row.firstName = firstName.trimmed();
    row.lastName = lastName.trimmed();
    // The outer trim drops the joining space when one name is empty: "Sara" and "" give "Sara".
    row.fullName = QString(firstName.trimmed() + u' ' + lastName.trimmed()).trimmed();
    row.email = email;
    row.phoneNumber = phoneNumber.trimmed();
    co_await m_database.insert(row);
    wake();
    // Read back so that the caller gets the row as the database stored it.
    const std::optional<Customer> stored = co_await m_database.selectFirst<Customer>(
        db::Statement(QStringLiteral("SELECT * FROM customers WHERE id = ?"), {id}));
    co_return *stored;
}

} // namespace zarvo::test
