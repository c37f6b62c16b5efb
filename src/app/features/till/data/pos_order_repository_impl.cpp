/*
 * Writes the till's sales and drafts and hands out its live reads. Amounts arrive as Halalas and
 * are turned into riyals as the order rows are built; the writing of orders itself is left to
 * m_orders, except that finalizeDraft replaces the draft's lines directly. A sale either goes
 * straight through createOrder, or is saved by createDraft, perhaps many times, and closed by
 * finalizeDraft. Both draft paths run in a transaction and pass known tenders through
 * tenderRowsKeepingStored, so that a card status on disk survives the rewrite.
 */
#include "features/till/data/pos_order_repository_impl.h"

#include "core/components/database/app_database.h"
#include "core/sync/domain/customer_repository.h"
#include "core/sync/pos_order_repository.h"
#include "features/till/data/pos_order_local_data_source.h"
#include "features/till/data/pos_row_mappings.h"
#include "core/components/database/typed/watch_feed.h"
#include "features/till/domain/entities/pos_decode.h"

#include <QHash>

namespace zarvo {

namespace {

// All lines of one write share the same time.
std::vector<OrderItemsCompanion> itemRows(const std::vector<PosCartLineEntity>& lines, const QDateTime& now)
{
    std::vector<OrderItemsCompanion> rows;
    rows.reserve(lines.size());
    for (const PosCartLineEntity& line : lines) {
        rows.push_back(pos_rows::itemRow(line, now));
    }
    return rows;
}

// The total goes into three columns: with a subtotal of 100, tax of 15 and no discount,
// totalPrice, totalDue and subtotalInclTax are all 115. Status, reference number and session are
// not set here.
OrdersCompanion draftRow(const DraftParams& params, const QDateTime& now)
{
    OrdersCompanion row;
    row.source = QStringLiteral("pos");
    row.subtotal = params.subtotal.toRiyals();
    row.taxAmount = params.taxTotal.toRiyals();
    row.discountAmount = params.discountTotal.toRiyals();
    row.totalPrice = params.total.toRiyals();
    row.totalDue = params.total.toRiyals();
    row.subtotalInclTax = params.total.toRiyals();
    row.sendToPos = true;
    row.customerId = params.customerId;
    row.createdAt = now;
    row.updatedAt = now;
    return row;
}

} // namespace

// The clock is passed in and called once for each write, so it must not be empty. The database is
// held by reference and must outlive the repository.
PosOrderRepositoryImpl::PosOrderRepositoryImpl(AppDatabase& database, std::shared_ptr<PosOrderLocalDataSource> local,
                                               std::shared_ptr<PosOrderRepository> orders,
                                               std::shared_ptr<CustomerRepository> customers,
                                               std::function<QDateTime()> now)
    : m_database(database), m_local(std::move(local)), m_orders(std::move(orders)), m_customers(std::move(customers)),
      m_now(std::move(now))
{
}

// Builds the tender rows from memory, then lets the stored status win for each card tender whose
// id matches a stored intent_uuid. If the row on disk says "approved" and the tab still says
// "pending", the row comes out "approved". It must run on the same executor as the write that
// follows, so that no status can slip in between.
QCoro::Task<std::vector<OrderTendersCompanion>> PosOrderRepositoryImpl::tenderRowsKeepingStored(
    SqlExecutor& on, qint64 orderId, const std::vector<TenderEntity>& tenders, const QDateTime& now, bool completed)
{
    // The card journal writes a charge's status into the stored row; rows
    // rebuilt from memory must not put an earlier status back over it (a
    // "pending" turned back to "idle" would hide a charge).
    const db::QueryResult stored = co_await on.select(db::Statement(
        QStringLiteral("SELECT intent_uuid, status FROM order_tenders WHERE order_id = ? AND method = ?"),
        {orderId, QString::fromLatin1(kCardMethod)}));
    QHash<QString, QString> storedStatus;
    for (int i = 0; i < stored.size(); ++i) {
        // Either column may be null; such a row has nothing to match or nothing to keep.
        const std::optional<QString> intent = db::read<QString>(stored.at(i, 0));
        const std::optional<QString> status = db::read<QString>(stored.at(i, 1));
        if (intent && status) {
            storedStatus.insert(*intent, *status);
        }
    }
    std::vector<OrderTendersCompanion> rows;
    rows.reserve(tenders.size());
    for (const TenderEntity& tender : tenders) {
        OrderTendersCompanion row = pos_rows::tenderRow(tender, now, completed);
        // Only card rows were selected above, so other tenders keep the status built from memory,
        // as does a card tender not stored yet.
        if (tender.isCard()) {
            if (const auto found = storedStatus.constFind(tender.id); found != storedStatus.constEnd()) {
                row.status = *found;
            }
        }
        rows.push_back(std::move(row));
    }
    co_return rows;
}

// Runs on the caller's executor and opens no transaction of its own, so the order stands or falls
// with whatever else the caller writes there.
QCoro::Task<qint64> PosOrderRepositoryImpl::createOrder(SqlExecutor& on, CreateOrderParams params)
{
    const QDateTime now = m_now();
    OrdersCompanion order;
    order.status = QStringLiteral("completed");
    order.referenceNumber = params.referenceNumber;
    order.paymentMethod = params.paymentMethod;
    order.source = QStringLiteral("pos");
    order.subtotal = params.subtotal.toRiyals();
    order.taxAmount = params.taxAmount.toRiyals();
    order.discountAmount = params.discountAmount.toRiyals();
    order.totalPrice = params.totalPrice.toRiyals();
    order.totalDue = params.totalDue.toRiyals();
    order.subtotalInclTax = params.totalPrice.toRiyals();
    order.qrCodeData = params.qrData;
    order.sendToPos = true;
    order.customerId = params.customerId;
    order.posSessionId = params.sessionId;
    order.createdAt = now;
    order.updatedAt = now;
    // A caller that gives no completion time gets the time of writing.
    order.completedAt = params.completedAt.value_or(now);
    std::vector<OrderTendersCompanion> tenders;
    // This path is for a sale with no draft behind it, so there is no stored card status to keep.
    for (const TenderEntity& tender : params.tenders) {
        tenders.push_back(pos_rows::tenderRow(tender, now, true));
    }
    co_return co_await m_orders->createOrder(on, std::move(order), itemRows(params.cartLines, now), std::move(tenders));
}

QCoro::Task<qint64> PosOrderRepositoryImpl::createDraft(DraftParams params)
{
    const QDateTime now = m_now();
    OrdersCompanion order = draftRow(params, now);
    std::vector<OrderItemsCompanion> items = itemRows(params.cartLines, now);
    // The lambda borrows params, order and items by reference. That holds because the transaction
    // is awaited here, which keeps this coroutine's frame alive until it ends.
    co_return co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<qint64> {
        // The status is checked inside the transaction that writes, so the answer still holds when
        // the rows are replaced. There are three outcomes: no row means a new draft, "draft" means
        // a rewrite, and any other status throws and rolls the transaction back.
        if (params.draftOrderId) {
            const db::QueryResult row = co_await tx.select(
                db::Statement(QStringLiteral("SELECT status FROM orders WHERE id = ?"), {*params.draftOrderId}));
            if (row.isEmpty()) {
                // Its row is gone (closed elsewhere): tenders written under
                // that id would belong to no order, and a charge recorded
                // there would be found by nothing. A new draft takes them.
                params.draftOrderId.reset();
            } else if (db::read<QString>(row.at(0, 0)) != QLatin1String("draft")) {
                // A completed sale is never rewritten from a tab.
                throw OrderWriteException(QStringLiteral("Order ") + QString::number(*params.draftOrderId)
                                          + QStringLiteral(" is no longer a draft; it is not rewritten"));
            }
        }
        std::vector<OrderTendersCompanion> tenders;
        // Tested again because the check above may have cleared the id; a new draft has no stored
        // tenders to respect.
        if (params.draftOrderId) {
            tenders = co_await tenderRowsKeepingStored(tx, *params.draftOrderId, params.tenders, now, false);
        } else {
            for (const TenderEntity& tender : params.tenders) {
                tenders.push_back(pos_rows::tenderRow(tender, now, false));
            }
        }
        co_return co_await m_orders->createDraft(tx, params.draftOrderId, order, items, std::move(tenders));
    });
}

QCoro::Task<void> PosOrderRepositoryImpl::finalizeDraft(SqlExecutor& on, FinalizeDraftParams params)
{
    const QDateTime now = m_now();
    // Opened on the caller's executor, so the replaced lines, the tenders and the order row change
    // together or not at all.
    co_await on.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        // An attempt that already completed this sale is left as it is; the
        // repository's own check then writes nothing more.
        const db::QueryResult done = co_await tx.select(db::Statement(
            QStringLiteral("SELECT 1 FROM orders WHERE uuid = ? AND status = 'completed' LIMIT 1"),
            {params.referenceNumber}));
        // Has to come before m_orders->finalizeDraft, while the statuses written during payment
        // can still be read from the old rows.
        std::vector<OrderTendersCompanion> tenders =
            co_await tenderRowsKeepingStored(tx, params.draftOrderId, params.tenders, now, true);
        // An empty cart leaves the stored lines alone instead of wiping them. Otherwise the lines
        // are deleted and inserted anew, so a line removed since the last save does not linger:
        // three stored lines and two in the cart leave two.
        if (done.isEmpty() && !params.cartLines.empty()) {
            // The draft holds the lines of its last write; the sale is what
            // was finalised.
            co_await tx.execute(db::Statement(QStringLiteral("DELETE FROM order_items WHERE order_id = ?"),
                                              {params.draftOrderId}));
            db::Batch lines;
            for (OrderItemsCompanion item : itemRows(params.cartLines, now)) {
                // These rows go straight into the table, so each must be given the draft's id
                // here.
                item.orderId = params.draftOrderId;
                lines.insert(item);
            }
            co_await tx.batch(std::move(lines));
        }
        // Only the columns that finalising changes are filled. Source, createdAt and updatedAt,
        // which the draft's row was written with, are not set here, and completedAt is passed as
        // given, without createOrder's fallback to the present time.
        OrdersCompanion order;
        order.paymentMethod = params.paymentMethod;
        order.subtotal = params.subtotal.toRiyals();
        order.taxAmount = params.taxAmount.toRiyals();
        order.discountAmount = params.discountAmount.toRiyals();
        order.totalPrice = params.totalPrice.toRiyals();
        order.totalDue = params.totalDue.toRiyals();
        order.subtotalInclTax = params.totalPrice.toRiyals();
        order.qrCodeData = params.qrData;
        order.customerId = params.customerId;
        order.posSessionId = params.sessionId;
        order.completedAt = params.completedAt;
        co_await m_orders->finalizeDraft(tx, params.customerId, params.draftOrderId, params.referenceNumber,
                                         std::move(tenders), std::move(order));
    });
}

QCoro::Task<std::vector<PosCustomerEntity>> PosOrderRepositoryImpl::searchCustomersRemote(QString query)
{
    const std::vector<Json> hits = co_await m_customers->searchCustomersRemote(std::move(query));
    std::vector<PosCustomerEntity> customers;
    for (const Json& hit : hits) {
        // Entries that are not JSON objects are skipped, so the result can be shorter than the
        // list of hits.
        if (hit.is_object()) {
            customers.push_back(PosCustomerEntity::fromJson(hit));
        }
    }
    co_return customers;
}

QCoro::Task<PosCustomerCreation> PosOrderRepositoryImpl::createCustomer(std::optional<QString> email, QString firstName,
                                                                        QString lastName, QString phoneNumber)
{
    // The customer may be an existing one; the created flag is passed on so the caller can tell
    // which it was.
    const CustomerCreation made = co_await m_orders->createOrFindCustomer(std::move(email), std::move(firstName),
                                                                          std::move(lastName), std::move(phoneNumber));
    co_return PosCustomerCreation{pos_rows::customerToEntity(made.customer), made.created};
}

// This and the four methods below ask m_local for a new watch on each call and wrap it as a shared
// LiveFeed, so the domain side depends on the feed and not on the database's Watch type. The feed
// is handed to the caller and no copy is kept here.
std::shared_ptr<LiveFeed<std::vector<PosCustomerEntity>>> PosOrderRepositoryImpl::watchCustomers()
{
    return feedOf(m_local->watchCustomers());
}
std::shared_ptr<LiveFeed<std::vector<PosOrderEntity>>> PosOrderRepositoryImpl::watchAllOrders()
{
    return feedOf(m_local->watchAllOrders());
}
std::shared_ptr<LiveFeed<std::optional<PosOrderEntity>>> PosOrderRepositoryImpl::watchOrderById(qint64 id)
{
    return feedOf(m_local->watchOrderById(id));
}
std::shared_ptr<LiveFeed<std::vector<PosOrderDetailsEntity>>> PosOrderRepositoryImpl::watchOrderItems(qint64 orderId)
{
    return feedOf(m_local->watchOrderItems(orderId));
}
std::shared_ptr<LiveFeed<std::vector<TenderEntity>>> PosOrderRepositoryImpl::watchOrderTenders(qint64 orderId)
{
    return feedOf(m_local->watchOrderTenders(orderId));
}

} // namespace zarvo
