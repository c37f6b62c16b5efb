#include "core/components/database/daos/orders_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_sql.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <tuple>

namespace zarvo {

namespace {

using db::QueryResult;
using db::SqlValue;
using db::Statement;

const QString kWhereId = QStringLiteral("id = ?");
const QString kWhereOrder = QStringLiteral("order_id = ?");

// Tenders and items of an order: new rows (the database gives the ids, in
// list order) that belong to `orderId`.
void addChildren(db::Batch& batch, qint64 orderId, const std::vector<OrderTendersCompanion>& tenders,
                 const std::vector<OrderItemsCompanion>& items)
{
    for (OrderTendersCompanion tender : tenders) {
        tender.id = db::Value<qint64>::absent();
        tender.orderId = orderId;
        batch.insert(tender);
    }
    for (OrderItemsCompanion item : items) {
        item.id = db::Value<qint64>::absent();
        item.orderId = orderId;
        batch.insert(item);
    }
}

qint64 integerOr0(const SqlValue& value) { return db::read<qint64>(value).value_or(0); }
Halalas halalasAt(const db::ResultRow& row, const char* column)
{
    return Halalas(integerOr0(row.value(QLatin1String(column))));
}

// The completed orders of one till session (exact, case-sensitive status).
const QString kSessionOrderIds =
    QStringLiteral("SELECT id FROM orders WHERE pos_session_id = ?1 AND status = 'completed'");

QString countedTendersSql()
{
    return QStringLiteral("SELECT t.method, t.card_scheme, ") + dao::halalasOf(QStringLiteral("t.amount"))
           + QStringLiteral(" AS amount FROM order_tenders t WHERE t.order_id IN (") + kSessionOrderIds
           + QStringLiteral(") AND t.status IN ('approved', 'idle') ORDER BY t.id");
}

QString orderWithCustomerSql(const QString& where)
{
    return QStringLiteral("SELECT ") + dao::aliasedColumns(Order::tableInfo(), QStringLiteral("o")) + QStringLiteral(", ")
           + dao::aliasedColumns(Customer::tableInfo(), QStringLiteral("c"))
           + QStringLiteral(" FROM orders o LEFT JOIN customers c ON c.id = o.customer_id") + where;
}

std::vector<OrderWithCustomer> ordersWithCustomers(const QueryResult& result)
{
    const std::vector<int> orderColumns = db::columnPositions<Order>(result, QStringLiteral("o"));
    const std::vector<int> customerColumns = db::columnPositions<Customer>(result, QStringLiteral("c"));
    const int customerId = result.columnIndex(QStringLiteral("c.id"));
    std::vector<OrderWithCustomer> out;
    out.reserve(size_t(result.size()));
    for (int i = 0; i < result.size(); ++i) {
        OrderWithCustomer row;
        row.order = db::mapRowAt<Order>(result, i, orderColumns);
        if (!result.at(i, customerId).isNull()) {
            row.customer = db::mapRowAt<Customer>(result, i, customerColumns);
        }
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace

QString toString(DraftCleanup cleanup)
{
    switch (cleanup) {
    case DraftCleanup::deleted:
        return QStringLiteral("DraftCleanup.deleted");
    case DraftCleanup::notADraft:
        return QStringLiteral("DraftCleanup.notADraft");
    case DraftCleanup::hasCharge:
        return QStringLiteral("DraftCleanup.hasCharge");
    }
    return {};
}

bool OrdersDao::isCharge(const QString& tenderStatus)
{
    const QString status = tenderStatus.toLower();
    return status == QLatin1String("approved") || status == QLatin1String("pending") || status == QLatin1String("atrisk")
           || status == QLatin1String("failed");
}

// ---- writes ----

QCoro::Task<qint64> OrdersDao::createDraftOrder(OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                                std::vector<OrderTendersCompanion> tenders)
{
    Statement insertOrder = db::insertStatementFor(order);
    co_return co_await executor().transaction([&](Transaction& tx) -> QCoro::Task<qint64> {
        const qint64 id = (co_await tx.execute(std::move(insertOrder))).lastInsertRowId;
        db::Batch children;
        addChildren(children, id, tenders, items);
        co_await tx.batch(std::move(children));
        co_return id;
    });
}

QCoro::Task<void> OrdersDao::refreshDraftOrder(qint64 draftId, OrdersCompanion order,
                                               std::vector<OrderItemsCompanion> items,
                                               std::vector<OrderTendersCompanion> tenders)
{
    // One batch: all of it or none.
    db::Batch batch;
    batch.update(order, kWhereId, {draftId});
    batch.deleteWhere<OrderTender>(kWhereOrder, {draftId});
    addChildren(batch, draftId, tenders, {});
    batch.deleteWhere<OrderItem>(kWhereOrder, {draftId});
    addChildren(batch, draftId, {}, items);
    co_await executor().batch(std::move(batch));
}

QCoro::Task<qint64> OrdersDao::createOrderWithStockUpdate(OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                                          std::vector<OrderTendersCompanion> tenders,
                                                          OutboxOpsCompanion outbox)
{
    Statement insertOrder = db::insertStatementFor(order);
    Statement insertOutbox = db::insertStatementFor(outbox);
    co_return co_await executor().transaction([&](Transaction& tx) -> QCoro::Task<qint64> {
        const qint64 id = (co_await tx.execute(std::move(insertOrder))).lastInsertRowId;
        db::Batch rest;
        addChildren(rest, id, tenders, items);
        rest.execute(std::move(insertOutbox));
        co_await tx.batch(std::move(rest));
        co_return id;
    });
}

QCoro::Task<void> OrdersDao::finalizeDraftOrder(qint64 draftId, OrdersCompanion order,
                                                std::vector<OrderTendersCompanion> tenders, OutboxOpsCompanion outbox)
{
    const std::optional<QString> key = outbox.idempotencyKey.get();
    if (!key) {
        throw OrderWriteException(QStringLiteral("A finalised sale needs the idempotency key of its outbox operation"));
    }
    Statement insertOutbox = db::insertStatementFor(outbox);
    co_await executor().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        const QueryResult done = co_await tx.select(Statement(
            QStringLiteral("SELECT 1 FROM orders WHERE uuid = ? AND status = 'completed' LIMIT 1"), {*key}));
        if (!done.isEmpty()) {
            co_return;
        }
        // Tenders and an outbox operation for an order that is not there
        // would report a sale as done that nothing records.
        const QueryResult draft =
            co_await tx.select(Statement(QStringLiteral("SELECT 1 FROM orders WHERE id = ?"), {draftId}));
        if (draft.isEmpty()) {
            throw OrderWriteException(QStringLiteral("No order has the draft id ") + QString::number(draftId)
                                      + QStringLiteral("; the sale was not finalised"));
        }
        db::Batch batch;
        batch.update(order, kWhereId, {draftId});
        if (!tenders.empty()) {
            batch.deleteWhere<OrderTender>(kWhereOrder, {draftId});
            addChildren(batch, draftId, tenders, {});
        }
        batch.execute(std::move(insertOutbox));
        co_await tx.batch(std::move(batch));
    });
}

QCoro::Task<DraftCleanup> OrdersDao::deleteDraftIfUntouched(qint64 draftId)
{
    co_return co_await executor().transaction([draftId](Transaction& tx) -> QCoro::Task<DraftCleanup> {
        const QueryResult draft = co_await tx.select(
            Statement(QStringLiteral("SELECT 1 FROM orders WHERE id = ? AND status = 'draft'"), {draftId}));
        if (draft.isEmpty()) {
            co_return DraftCleanup::notADraft;
        }
        const QueryResult statuses =
            co_await tx.select(Statement(QStringLiteral("SELECT status FROM order_tenders WHERE order_id = ?"), {draftId}));
        for (int i = 0; i < statuses.size(); ++i) {
            if (isCharge(db::readText(statuses.at(i, 0), QStringLiteral("status")))) {
                co_return DraftCleanup::hasCharge;
            }
        }
        db::Batch deletes;
        deletes.deleteWhere<OrderTender>(kWhereOrder, {draftId});
        deletes.deleteWhere<OrderItem>(kWhereOrder, {draftId});
        deletes.deleteWhere<Order>(kWhereId, {draftId});
        co_await tx.batch(std::move(deletes));
        co_return DraftCleanup::deleted;
    });
}

QCoro::Task<qint64> OrdersDao::upsertRemoteOrder(OrdersCompanion order)
{
    const std::optional<qint64> id = order.id.get();
    const db::ExecuteResult result = co_await executor().execute(db::upsertStatementFor(order));
    // An update leaves SQLite's last insert id alone; the key is the id given.
    co_return id ? *id : result.lastInsertRowId;
}

// ---- tender journal ----

QCoro::Task<qint64> OrdersDao::markTenderPending(QString intentUuid)
{
    co_return co_await recordTenderOutcome(std::move(intentUuid), QStringLiteral("pending"));
}

QCoro::Task<qint64> OrdersDao::recordTenderOutcome(QString intentUuid, QString status)
{
    OrderTendersCompanion changes;
    changes.status = std::move(status);
    co_return co_await executor().update(changes, QStringLiteral("intent_uuid = ?"), {std::move(intentUuid)});
}

QCoro::Task<std::optional<QString>> OrdersDao::tenderStatusFor(QString intentUuid)
{
    const QueryResult result = co_await executor().select(
        Statement(QStringLiteral("SELECT status FROM order_tenders WHERE intent_uuid = ? LIMIT 1"), {std::move(intentUuid)}));
    if (result.isEmpty()) {
        co_return std::nullopt;
    }
    co_return db::read<QString>(result.at(0, 0));
}

// ---- drafts left behind ----

QCoro::Task<std::optional<LoadedDraft>> OrdersDao::loadDraft(qint64 draftId)
{
    const std::optional<Order> order = co_await executor().selectFirst<Order>(
        Statement(QStringLiteral("SELECT * FROM orders WHERE id = ? AND status = 'draft'"), {draftId}));
    if (!order) {
        co_return std::nullopt;
    }
    LoadedDraft draft;
    draft.order = *order;
    draft.items = co_await executor().selectRows<OrderItem>(
        Statement(QStringLiteral("SELECT * FROM order_items WHERE order_id = ?"), {draftId}));
    draft.tenders = co_await executor().selectRows<OrderTender>(
        Statement(QStringLiteral("SELECT * FROM order_tenders WHERE order_id = ?"), {draftId}));
    co_return draft;
}

QCoro::Task<std::vector<DraftWithTenders>> OrdersDao::findDrafts()
{
    // Two reads whatever the number of drafts: one hop to the database
    // thread a draft made the close gate wait seconds on a busy till.
    const std::vector<Order> drafts =
        co_await executor().selectRows<Order>(Statement(QStringLiteral("SELECT * FROM orders WHERE status = 'draft'")));
    std::vector<DraftWithTenders> out;
    if (drafts.empty()) {
        co_return out;
    }
    const std::vector<OrderTender> tenders = co_await executor().selectRows<OrderTender>(Statement(QStringLiteral(
        "SELECT t.* FROM order_tenders t JOIN orders o ON o.id = t.order_id WHERE o.status = 'draft' ORDER BY t.id")));
    QHash<qint64, std::vector<OrderTender>> byOrder;
    for (const OrderTender& tender : tenders) {
        byOrder[tender.orderId].push_back(tender);
    }
    out.reserve(drafts.size());
    for (const Order& order : drafts) {
        DraftWithTenders draft;
        draft.order = order;
        draft.tenders = byOrder.value(order.id);
        out.push_back(std::move(draft));
    }
    co_return out;
}

Watch<qint64> OrdersDao::watchHeldSaleCount()
{
    return database().watch<qint64>(
        Statement(QStringLiteral("SELECT COUNT(DISTINCT o.id) FROM orders o JOIN order_tenders t ON t.order_id = o.id "
                                 "WHERE o.status = 'draft' "
                                 "AND lower(t.status) IN ('approved', 'pending', 'atrisk', 'failed')")),
        [](const QueryResult& result) { return result.isEmpty() ? 0 : integerOr0(result.at(0, 0)); },
        {QStringLiteral("orders"), QStringLiteral("order_tenders")});
}

// ---- streams of the order screens ----

Watch<std::vector<OrderWithCustomer>> OrdersDao::watchAllOrders()
{
    return database().watch<std::vector<OrderWithCustomer>>(
        Statement(orderWithCustomerSql(QStringLiteral(" ORDER BY o.created_at IS NULL, o.created_at DESC"))),
        &ordersWithCustomers, {QStringLiteral("orders"), QStringLiteral("customers")});
}

Watch<std::optional<OrderWithCustomer>> OrdersDao::watchOrderWithCustomer(qint64 orderId)
{
    return database().watch<std::optional<OrderWithCustomer>>(
        Statement(orderWithCustomerSql(QStringLiteral(" WHERE o.id = ?")), {orderId}),
        [](const QueryResult& result) -> std::optional<OrderWithCustomer> {
            std::vector<OrderWithCustomer> rows = ordersWithCustomers(result);
            if (rows.empty()) {
                return std::nullopt;
            }
            return std::move(rows.front());
        },
        {QStringLiteral("orders"), QStringLiteral("customers")});
}

Watch<std::vector<OrderLine>> OrdersDao::watchOrderItems(qint64 orderId)
{
    return database().watch<std::vector<OrderLine>>(
        Statement(QStringLiteral("SELECT ") + dao::aliasedColumns(OrderItem::tableInfo(), QStringLiteral("l"))
                      + QStringLiteral(", it.name AS catalog_name FROM order_items l "
                                       "LEFT JOIN items it ON it.id = l.item_id WHERE l.order_id = ? ORDER BY l.id"),
                  {orderId}),
        [](const QueryResult& result) {
            const std::vector<int> columns = db::columnPositions<OrderItem>(result, QStringLiteral("l"));
            const int name = result.columnIndex(QStringLiteral("catalog_name"));
            std::vector<OrderLine> lines;
            lines.reserve(size_t(result.size()));
            for (int i = 0; i < result.size(); ++i) {
                OrderLine line;
                line.orderItem = db::mapRowAt<OrderItem>(result, i, columns);
                line.catalogName = db::read<QString>(result.at(i, name));
                lines.push_back(std::move(line));
            }
            return lines;
        },
        {QStringLiteral("order_items"), QStringLiteral("items")});
}

Watch<std::vector<OrderTender>> OrdersDao::watchOrderTenders(qint64 orderId)
{
    return database().watchRows<OrderTender>(
        Statement(QStringLiteral("SELECT * FROM order_tenders WHERE order_id = ? ORDER BY id"), {orderId}),
        {QStringLiteral("order_tenders")});
}

// ---- till-session figures ----

QCoro::Task<TenderTotals> OrdersDao::getTenderTotalsByMethod(qint64 posSessionId)
{
    const QueryResult result = co_await executor().select(Statement(countedTendersSql(), {posSessionId}));
    TenderTotals totals;
    QHash<QString, size_t> index;
    for (int i = 0; i < result.size(); ++i) {
        const db::ResultRow row = result.row(i);
        const QString method = db::readText(row.value(QStringLiteral("method")), QStringLiteral("method"));
        const auto found = index.constFind(method);
        if (found == index.constEnd()) {
            index.insert(method, totals.size());
            totals.emplace_back(method, Halalas());
        }
        totals[index.value(method)].second += halalasAt(row, "amount");
    }
    co_return totals;
}

QCoro::Task<std::vector<TenderLine>> OrdersDao::getDetailedTenderBreakdown(qint64 posSessionId)
{
    const QueryResult result = co_await executor().select(Statement(countedTendersSql(), {posSessionId}));
    std::vector<TenderLine> lines;
    QHash<QString, size_t> index;
    for (int i = 0; i < result.size(); ++i) {
        const db::ResultRow row = result.row(i);
        const QString method = db::readText(row.value(QStringLiteral("method")), QStringLiteral("method"));
        const std::optional<QString> scheme = db::read<QString>(row.value(QStringLiteral("card_scheme")));
        const bool named = scheme && !scheme->isEmpty() && scheme->toUpper() != QLatin1String("N/A");
        const QString key = named ? method + QStringLiteral(" (") + *scheme + u')' : method;
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            found = index.insert(key, lines.size());
            TenderLine line;
            line.method = key;
            lines.push_back(std::move(line));
        }
        TenderLine& line = lines[*found];
        line.total += halalasAt(row, "amount");
        // The last row of a key names its scheme.
        line.cardScheme = scheme;
    }
    co_return lines;
}

QCoro::Task<SessionOrderTotals> OrdersDao::getSessionOrderTotals(qint64 posSessionId)
{
    const QString sql = QStringLiteral("SELECT COALESCE(SUM(%1), 0) AS subtotal, COALESCE(SUM(%2), 0) AS discount, "
                                       "COALESCE(SUM(%3), 0) AS vat, COALESCE(SUM(%4), 0) AS total "
                                       "FROM orders WHERE pos_session_id = ? AND status = 'completed'")
                            .arg(dao::halalasOf(QStringLiteral("subtotal")), dao::halalasOf(QStringLiteral("discount_amount")),
                                 dao::halalasOf(QStringLiteral("tax_amount")), dao::halalasOf(QStringLiteral("total_price")));
    const QueryResult result = co_await executor().select(Statement(sql, {posSessionId}));
    SessionOrderTotals totals;
    if (!result.isEmpty()) {
        const db::ResultRow row = result.row(0);
        totals.base = halalasAt(row, "subtotal") - halalasAt(row, "discount");
        totals.vat = halalasAt(row, "vat");
        totals.total = halalasAt(row, "total");
    }
    co_return totals;
}

QCoro::Task<std::vector<SessionTaxBucket>> OrdersDao::getSessionTaxBuckets(qint64 posSessionId)
{
    // Grouped here rather than by SQL: without an index on the lines' order
    // id SQLite sorts every line of the session to group them, which costs a
    // month-long session most of a second; one pass over the lines does not.
    const QString sql = QStringLiteral("SELECT i.order_id, i.tax_percent, %1, %2 FROM order_items i WHERE i.order_id IN (")
                            .arg(dao::halalasOf(QStringLiteral("i.taxable_amount")),
                                 dao::halalasOf(QStringLiteral("i.tax_amount")))
                        + kSessionOrderIds + u')';
    const QueryResult result = co_await executor().select(Statement(sql, {posSessionId}));
    // Lines without a rate are a group of their own (reported at rate 0).
    using Group = std::tuple<qint64, bool, double>;
    std::map<Group, SessionTaxBucket> groups;
    for (int i = 0; i < result.size(); ++i) {
        const qint64 orderId = integerOr0(result.at(i, 0));
        const std::optional<double> rate = db::read<double>(result.at(i, 1));
        SessionTaxBucket& bucket = groups[Group{orderId, rate.has_value(), rate.value_or(0.0)}];
        bucket.orderId = orderId;
        bucket.rate = rate.value_or(0.0);
        bucket.net += Halalas(integerOr0(result.at(i, 2)));
        bucket.vat += Halalas(integerOr0(result.at(i, 3)));
    }
    std::vector<SessionTaxBucket> buckets;
    buckets.reserve(groups.size());
    for (const auto& [group, bucket] : groups) {
        buckets.push_back(bucket);
    }
    // Highest rate first; within a rate by order (stable after the map's order).
    std::stable_sort(buckets.begin(), buckets.end(),
                     [](const SessionTaxBucket& a, const SessionTaxBucket& b) { return a.rate > b.rate; });
    co_return buckets;
}

QCoro::Task<SessionDiscountSummary> OrdersDao::getSessionDiscountSummary(qint64 posSessionId)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) AS count, COALESCE(SUM(")
                        + dao::halalasOf(QStringLiteral("i.discount_amount"))
                        + QStringLiteral("), 0) AS total FROM order_items i WHERE i.order_id IN (") + kSessionOrderIds
                        + QStringLiteral(") AND i.discount_amount > 0");
    const QueryResult result = co_await executor().select(Statement(sql, {posSessionId}));
    SessionDiscountSummary summary;
    if (!result.isEmpty()) {
        summary.count = integerOr0(result.row(0).value(QStringLiteral("count")));
        summary.total = halalasAt(result.row(0), "total");
    }
    co_return summary;
}

QCoro::Task<std::vector<SoldItem>> OrdersDao::getSessionItemsWithCategories(qint64 posSessionId)
{
    const QueryResult orderRows = co_await executor().select(Statement(kSessionOrderIds, {posSessionId}));
    if (orderRows.isEmpty()) {
        co_return std::vector<SoldItem>{};
    }
    std::vector<qint64> orderIds;
    orderIds.reserve(size_t(orderRows.size()));
    for (int i = 0; i < orderRows.size(); ++i) {
        orderIds.push_back(orderRows.at(i, 0).integer());
    }

    // The same lines in the same order as a whole-row read: only the
    // column list differs.
    const QString lineColumns =
        QStringLiteral("SELECT id, order_id, item_id, name, quantity, %1, %2, %3, %4, standard_code FROM order_items ")
            .arg(dao::halalasOf(QStringLiteral("subtotal")), dao::halalasOf(QStringLiteral("discount_amount")),
                 dao::halalasOf(QStringLiteral("row_total")), dao::halalasOf(QStringLiteral("row_total_incl_tax")));
    const auto halalasAt = [](const SqlValue& value) -> std::optional<Halalas> {
        const std::optional<qint64> count = db::read<qint64>(value);
        return count ? std::optional<Halalas>(Halalas(*count)) : std::nullopt;
    };
    std::vector<SoldLine> lines;
    for (std::span<const qint64> chunk : dao::chunked(orderIds)) {
        const QueryResult part = co_await executor().select(Statement(
            lineColumns + QStringLiteral("WHERE order_id IN (") + dao::placeholders(qsizetype(chunk.size())) + u')',
            dao::argsOf(chunk)));
        lines.reserve(lines.size() + size_t(part.size()));
        for (int i = 0; i < part.size(); ++i) {
            SoldLine line;
            line.id = part.at(i, 0).integer();
            line.orderId = db::read<qint64>(part.at(i, 1));
            line.itemId = db::read<qint64>(part.at(i, 2));
            line.name = db::read<QString>(part.at(i, 3));
            line.quantity = db::readInteger(part.at(i, 4), QStringLiteral("quantity"));
            line.subtotal = halalasAt(part.at(i, 5));
            line.discountAmount = halalasAt(part.at(i, 6));
            line.rowTotal = halalasAt(part.at(i, 7));
            line.rowTotalInclTax = halalasAt(part.at(i, 8));
            line.standardCode = db::read<QString>(part.at(i, 9));
            lines.push_back(std::move(line));
        }
    }

    std::vector<qint64> itemIds;
    {
        QSet<qint64> seen;
        for (const SoldLine& line : lines) {
            if (line.itemId && *line.itemId > 0 && !seen.contains(*line.itemId)) {
                seen.insert(*line.itemId);
                itemIds.push_back(*line.itemId);
            }
        }
    }
    QHash<qint64, QString> names;
    QHash<qint64, QString> skus;
    QHash<qint64, QStringList> categories;
    for (std::span<const qint64> chunk : dao::chunked(itemIds)) {
        const QString ids = dao::placeholders(qsizetype(chunk.size()));
        const QueryResult items = co_await executor().select(
            Statement(QStringLiteral("SELECT id, name, sku FROM items WHERE id IN (") + ids + u')', dao::argsOf(chunk)));
        for (int i = 0; i < items.size(); ++i) {
            const qint64 id = items.at(i, 0).integer();
            names.insert(id, db::readText(items.at(i, 1), QStringLiteral("name")));
            if (const std::optional<QString> sku = db::read<QString>(items.at(i, 2))) {
                skus.insert(id, *sku);
            }
        }
        const QueryResult links = co_await executor().select(Statement(
            QStringLiteral("SELECT ci.item_id, c.name FROM category_items ci JOIN categories c ON c.id = ci.category_id "
                           "WHERE ci.item_id IN (")
                + ids + u')',
            dao::argsOf(chunk)));
        for (int i = 0; i < links.size(); ++i) {
            categories[links.at(i, 0).integer()].append(db::readText(links.at(i, 1), QStringLiteral("name")));
        }
    }

    std::vector<SoldItem> sold;
    sold.reserve(lines.size());
    for (SoldLine& line : lines) {
        SoldItem item;
        if (line.itemId && *line.itemId > 0) {
            const qint64 id = *line.itemId;
            if (const auto name = names.constFind(id); name != names.constEnd()) {
                item.catalogName = *name;
            }
            if (const auto sku = skus.constFind(id); sku != skus.constEnd()) {
                item.sku = *sku;
            }
            item.categoryNames = categories.value(id);
        }
        item.item = std::move(line);
        sold.push_back(std::move(item));
    }
    co_return sold;
}

} // namespace zarvo
