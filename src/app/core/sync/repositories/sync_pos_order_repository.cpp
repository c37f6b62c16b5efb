/*
 * Stores the till's orders, drafts and customers under local ids and queues an outbox operation
 * for what the back-end must learn. Order writes bind their DAOs to the caller's executor, so they
 * join a transaction the caller has open, while customer writes use the executor of the member
 * DAO. New rows go through LocalIdGenerator::withFreshId, which hands an id to a write callback.
 * Sales, completed drafts and customers end in mapAndWake(); createDraft() does not, as a draft
 * stays local.
 */
#include "core/sync/repositories/sync_pos_order_repository.h"

#include "core/components/database/typed/sql_executor.h"
#include "core/components/database/typed/transaction.h"
#include "core/helpers/clock.h"
#include "core/helpers/json.h"
#include "core/helpers/phone_key.h"
#include "core/sync/engine/local_id_generator.h"
#include "core/sync/domain/push_waker.h"

#include <QUuid>

namespace zarvo {

namespace {

// The same text names the entity in the outbox operation, the id map and an operation's
// dependency. Rows already stored keep the old text if it is changed here.
const QString kOrder = QStringLiteral("order");
const QString kCustomer = QStringLiteral("customer");
const QString kCreate = QStringLiteral("create");
// Set on order operations only; a customer operation keeps the default priority.
constexpr qint64 kOrderPriority = 20;

QString randomUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// An order for a customer made at the till waits for that customer to reach
// the back-end first.
void addCustomerDependency(OutboxOpsCompanion& op, std::optional<qint64> customerId)
{
    // Local ids are negative: customer -7 makes the order depend on customer "-7", while customer
    // 52 or no customer leaves both dependency fields null.
    if (customerId && *customerId < 0) {
        op.dependsOnType = kCustomer;
        op.dependsOnLocalId = QString::number(*customerId);
    } else {
        op.dependsOnType = std::nullopt;
        op.dependsOnLocalId = std::nullopt;
    }
}

// Carries an empty JSON object and refers to the order by its local id, unlike the customer
// operation, whose payload holds the customer's fields.
OutboxOpsCompanion orderOperation(qint64 orderId, const QString& key, std::optional<qint64> customerId)
{
    OutboxOpsCompanion op = OutboxOpsCompanion::insert(kOrder, QString::number(orderId), QStringLiteral("{}"), key);
    op.operation = kCreate;
    op.priority = kOrderPriority;
    addCustomerDependency(op, customerId);
    return op;
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// An absent value becomes an explicit JSON null, so the member is still present in the payload.
Json jsonText(const std::optional<QString>& text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

} // namespace

SyncPosOrderRepository::SyncPosOrderRepository(const OrdersDao& ordersDao, const SyncDao& syncDao, PushWaker& pushWaker)
    : m_ordersDao(ordersDao), m_syncDao(syncDao), m_pushWaker(&pushWaker)
{
}

// The mapping is stored before the push is woken. The DAO is a parameter because orders pass one
// bound to the caller's executor and customers pass the member.
QCoro::Task<void> SyncPosOrderRepository::mapAndWake(SyncDao syncDao, QString entityType, qint64 localId)
{
    co_await syncDao.insertIdMapping(entityType, QString::number(localId));
    m_pushWaker->triggerPush();
}

QCoro::Task<qint64> SyncPosOrderRepository::createOrder(SqlExecutor& on, OrdersCompanion order,
                                                        std::vector<OrderItemsCompanion> items,
                                                        std::vector<OrderTendersCompanion> tenders)
{
    OrdersDao ordersDao = m_ordersDao.on(on);
    const std::optional<QString> reference = order.referenceNumber.get();
    // Chosen outside the callback, so the uuid and the operation's key stay the same should write
    // run again with another id.
    const QString uuid = reference ? *reference : randomUuid();
    const std::optional<qint64> customerId = order.customerId.get();
    std::function<QCoro::Task<qint64>(qint64)> write = [&](qint64 id) -> QCoro::Task<qint64> {
        // Works on a copy, and passes items and tenders on without moving them, so a further run
        // of write would still find its input whole.
        OrdersCompanion row = order;
        row.id = id;
        row.uuid = uuid;
        co_return co_await ordersDao.createOrderWithStockUpdate(row, items, tenders, orderOperation(id, uuid, customerId));
    };
    const qint64 id = co_await LocalIdGenerator::withFreshId<qint64>(on, write);
    co_await mapAndWake(m_syncDao.on(on), kOrder, id);
    co_return id;
}

QCoro::Task<qint64> SyncPosOrderRepository::createDraft(SqlExecutor& on, std::optional<qint64> draftId,
                                                        OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                                        std::vector<OrderTendersCompanion> tenders)
{
    OrdersDao ordersDao = m_ordersDao.on(on);
    // An existing draft keeps its id and is written by one direct call, so its lines can be moved
    // here, unlike in the callback below.
    if (draftId) {
        co_await ordersDao.refreshDraftOrder(*draftId, order, std::move(items), std::move(tenders));
        co_return *draftId;
    }
    std::function<QCoro::Task<qint64>(qint64)> write = [&](qint64 id) -> QCoro::Task<qint64> {
        OrdersCompanion row = order;
        row.id = id;
        // Only a placeholder: finalizeDraft() replaces it with the reference number.
        row.uuid = QStringLiteral("draft-") + randomUuid();
        row.status = QStringLiteral("draft");
        co_return co_await ordersDao.createDraftOrder(row, items, tenders);
    };
    co_return co_await LocalIdGenerator::withFreshId<qint64>(on, write);
}

QCoro::Task<void> SyncPosOrderRepository::finalizeDraft(SqlExecutor& on, std::optional<qint64> customerId,
                                                       qint64 draftId, QString referenceNumber,
                                                       std::vector<OrderTendersCompanion> tenders, OrdersCompanion order)
{
    // The reference takes over as uuid, reference number and operation key together. Draft -7
    // completed under "R-15" keeps the id -7, but its uuid and key are both "R-15".
    order.uuid = referenceNumber;
    order.referenceNumber = referenceNumber;
    order.status = QStringLiteral("completed");
    order.updatedAt = clock().now();
    co_await m_ordersDao.on(on).finalizeDraftOrder(draftId, std::move(order), std::move(tenders),
                                                   orderOperation(draftId, referenceNumber, customerId));
    co_await mapAndWake(m_syncDao.on(on), kOrder, draftId);
}

QCoro::Task<CustomerCreation> SyncPosOrderRepository::createOrFindCustomer(std::optional<QString> email,
                                                                        QString firstName, QString lastName,
                                                                        QString phoneNumber)
{
    const QString phone = phoneNumber.trimmed();
    const QString first = firstName.trimmed();
    const QString last = lastName.trimmed();
    const std::optional<QString> trimmedEmail = email ? std::optional<QString>(email->trimmed()) : std::nullopt;
    // Computed once from the trimmed number and compared with the key of each stored number, so
    // two spellings that normalise alike are the same customer.
    const QString phoneKey = normalizePhoneKey(phone);
    // Blank parts are left out before joining, so "Ana" with an empty last name gives "Ana"
    // without a trailing space.
    QStringList names;
    for (const QString& part : {first, last}) {
        if (!part.isEmpty()) {
            names << part;
        }
    }
    const QString fullName = names.join(u' ').trimmed();

    SqlExecutor& executor = m_ordersDao.executor();
    bool created = false;
    std::function<QCoro::Task<Customer>(qint64)> write = [&](qint64 id) -> QCoro::Task<Customer> {
        // Reset on each run, so that a run which finds an existing customer cannot report a true
        // left by an earlier one.
        created = false;
        // Lookup, customer row and outbox operation share one transaction: if the operation cannot
        // be queued, the customer is not kept either.
        co_return co_await executor.transaction([&](Transaction& tx) -> QCoro::Task<Customer> {
            // A number without digits matches nobody: an empty key would
            // merge every such customer into the first one.
            if (!phoneKey.isEmpty()) {
                // The key is computed in C++, so SQL cannot filter by it and the numbers of all
                // live customers are read. Only id and number are fetched here; the full row is
                // loaded for a match. The cost grows with the customer table.
                const db::QueryResult live = co_await tx.select(db::Statement(
                    QStringLiteral("SELECT id, phone_number FROM customers WHERE deleted_at IS NULL")));
                for (int i = 0; i < live.size(); ++i) {
                    if (normalizePhoneKey(db::read<QString>(live.at(i, 1)).value_or(QString())) == phoneKey) {
                        const std::optional<Customer> match = co_await tx.selectFirst<Customer>(db::Statement(
                            QStringLiteral("SELECT * FROM customers WHERE id = ?"), {live.at(i, 0).integer()}));
                        if (match) {
                            co_return *match;
                        }
                    }
                }
            }
            const QDateTime now = clock().now();
            // The global id joins the local id and the time in milliseconds: id -7 at 1000 gives
            // "local-pos--7-1000".
            CustomersCompanion row = CustomersCompanion::insert(
                randomUuid(),
                QStringLiteral("local-pos-") + QString::number(id) + u'-' + QString::number(now.toMSecsSinceEpoch()),
                fullName, phone);
            row.id = id;
            row.firstName = first;
            row.lastName = last;
            // An email that is empty after trimming is stored as NULL.
            row.email = trimmedEmail ? nonEmpty(*trimmedEmail) : std::nullopt;
            row.language = QStringLiteral("en");
            row.type = QStringLiteral("pos_local");
            row.createdAt = now;
            row.updatedAt = now;
            co_await tx.insert(row);

            Json payload = Json::object();
            // Taken from the row, so the back-end receives the very id stored here.
            payload["global_id"] = row.globalId.value().toStdString();
            payload["full_name"] = fullName.toStdString();
            payload["first_name"] = first.toStdString();
            payload["last_name"] = last.toStdString();
            payload["phone_number"] = phone.toStdString();
            payload["email"] = jsonText(trimmedEmail);
            payload["type"] = "pos_local";
            // A customer has no reference number to serve as key, so the operation gets a random
            // one, separate from the row's uuid.
            OutboxOpsCompanion op = OutboxOpsCompanion::insert(kCustomer, QString::number(id),
                                                               QString::fromStdString(payload.dump()), randomUuid());
            op.operation = kCreate;
            co_await tx.insert(op);
            // Read back inside the transaction so that the caller gets the row as the database
            // holds it, including columns not set above. The insert with this id has succeeded by
            // now, which is what the dereference below relies on.
            const std::optional<Customer> stored = co_await tx.selectFirst<Customer>(
                db::Statement(QStringLiteral("SELECT * FROM customers WHERE id = ?"), {id}));
            created = true;
            co_return *stored;
        });
    };
    // write captures this frame's locals by reference, so it must be awaited here and not outlive
    // the call.
    Customer customer = co_await LocalIdGenerator::withFreshId<Customer>(executor, write);
    co_await mapAndWake(m_syncDao, kCustomer, customer.id);
    co_return CustomerCreation{std::move(customer), created};
}

} // namespace zarvo
