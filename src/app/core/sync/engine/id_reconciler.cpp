/*
 * Moves a record the till created under its own id to the id the back-end gave it. Both reconcile
 * methods read that id with extractId() and then, in one transaction, rewrite the rows, record the
 * pair of ids and mark the outbox operation as acked, so a failure leaves the local rows and the
 * open operation as they were. An order whose uuid has a row in zatca_documents counts as signed:
 * its amounts, lines and tenders stay the device's, and disagreements are only logged. For other
 * records the answer wins and local values fill its gaps.
 */
#include "core/sync/engine/id_reconciler.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/tables/pos/customers_table.h"
#include "core/components/database/tables/pos/order_items_table.h"
#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/components/database/tables/pos/orders_table.h"
#include "core/helpers/clock.h"
#include "core/helpers/json_reader.h"
#include "core/helpers/money/money.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/sync/dtos/wire_decoding.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zarvo {

using namespace wire;

namespace {

const DevChannelLog& syncLog()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("sync"));
    return channel;
}

// More lenient than a plain integer read: the id may also come as text. A null pointer, as from a
// missing key, gives nullopt.
std::optional<qint64> idIn(const Json* value)
{
    return value ? json_reader::integerOrText(*value) : std::nullopt;
}

// The answer's value under `key` when it says something (present, not null).
const Json* said(const Json& answer, const char* key)
{
    const Json* value = find(answer, key);
    // A JSON null is treated like a missing key, so an answer that lists a field as null does not
    // wipe the value the till holds.
    return value && !value->is_null() ? value : nullptr;
}

// Writes the column only when the answer has a value. It can replace a stored value but never
// clear one.
template <class T>
void override(db::Value<T>& column, const std::optional<T>& fromAnswer)
{
    if (fromAnswer) {
        column = *fromAnswer;
    }
}

// Money compared in whole halalas, the way the device signed it.
std::optional<qint64> cents(std::optional<double> value)
{
    // Infinity and NaN have no amount in halalas and give nullopt before the conversion is tried.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    // The decimal the amount stands for (1.005 is 101 halalas, as signed),
    // not its binary value times 100 (100.49999… rounds to 100).
    try {
        return halalasOf(*value).count();
    } catch (const std::domain_error&) {
        return std::nullopt;
    }
}

// payment_tenders is preferred; payments is read only when the former is missing or null. An empty
// payment_tenders list is present and therefore wins.
const Json* tenderList(const Json& answer)
{
    const Json* tenders = said(answer, "payment_tenders");
    return tenders ? tenders : said(answer, "payments");
}

// A missing list reads as empty, which callers take as "keep the local rows". A value of another
// type throws instead, because taking it for empty would hide a malformed answer.
Json listOrEmpty(const Json* value, const char* what)
{
    if (!value) {
        return Json::array();
    }
    if (!value->is_array()) {
        throw WireDecodeException(QStringLiteral("\"%1\" of the answer is not a list").arg(QLatin1String(what)));
    }
    return *value;
}

// Compares the answer with what the device signed and returns one text for each disagreement. It
// changes nothing: reconcileOrder() logs the list and keeps the device's values either way. What
// the answer leaves out is not a difference.
QStringList signedDifferences(const Json& answer, const Order& order, const std::vector<OrderItem>& lines,
                              const std::vector<OrderTender>& tenders)
{
    QStringList out;
    const auto compareText = [&](const char* key, const std::optional<QString>& local) {
        const std::optional<QString> server = toText(find(answer, key));
        // A text the server sends and the device lacks counts as a difference, while the opposite
        // does not. Only the key is reported, not the two values.
        if (server && server != local) {
            out << QLatin1String(key) + QStringLiteral(" differs");
        }
    };
    const auto compareMoney = [&](const QString& label, const Json* server, std::optional<double> local) {
        const std::optional<double> theirs = toDouble(server);
        // Amounts are compared only when both sides have one, unlike the texts above.
        if (!theirs || !local) {
            return;
        }
        // Compared after conversion, so noise below a halala is ignored: 100.004 and 100.00 are
        // both 10000, whereas 100.01 is 10001 and gets reported.
        if (cents(theirs) != cents(local)) {
            out << label + QStringLiteral(" device=") + shortestText(*local) + QStringLiteral(" server=") +
                       shortestText(*theirs);
        }
    };
    compareText("uuid", order.uuid);
    compareText("reference_number", order.referenceNumber);
    compareMoney(QStringLiteral("subtotal"), find(answer, "subtotal"), order.subtotal);
    compareMoney(QStringLiteral("tax_amount"), find(answer, "tax_amount"), order.taxAmount);
    compareMoney(QStringLiteral("discount_amount"), find(answer, "discount_amount"), order.discountAmount);
    compareMoney(QStringLiteral("total_price"), find(answer, "total_price"), order.totalPrice);
    compareMoney(QStringLiteral("total_due"), find(answer, "total_due"), order.totalDue);
    compareText("pos_order_qr_code", order.qrCodeData);

    const Json* serverLines = find(answer, "order_items");
    if (serverLines && serverLines->is_array() && !serverLines->empty()) {
        // With different counts only the two numbers are reported; the lines are compared one by
        // one only when the counts agree.
        if (serverLines->size() != lines.size()) {
            out << QStringLiteral("order_items device=%1 server=%2").arg(lines.size()).arg(serverLines->size());
        } else {
            // Lines are matched by item id, not by position, so the server may return them in
            // another order. Local lines without an item id are not in the map.
            std::map<qint64, const OrderItem*> byItem;
            for (const OrderItem& line : lines) {
                if (line.itemId) {
                    byItem[*line.itemId] = &line;
                }
            }
            for (const Json& serverLine : *serverLines) {
                const std::optional<qint64> itemId = toInt(find(serverLine, "item_id"));
                // A server line without an item_id finds no partner and is reported as item null.
                const auto local = itemId ? byItem.find(*itemId) : byItem.end();
                const QString id = itemId ? QString::number(*itemId) : QStringLiteral("null");
                if (local == byItem.end()) {
                    out << QStringLiteral("order_items: server has item ") + id + QStringLiteral(", device does not");
                    continue;
                }
                const QString prefix = QStringLiteral("item ") + id + u' ';
                // The quantity goes through the money comparison as well, so 3 pieces are compared
                // as 300 on both sides.
                compareMoney(prefix + QStringLiteral("quantity"), find(serverLine, "quantity"),
                             double(local->second->quantity));
                compareMoney(prefix + QStringLiteral("price"), find(serverLine, "price"), local->second->price);
                compareMoney(prefix + QStringLiteral("tax_amount"), find(serverLine, "tax_amount"),
                             local->second->taxAmount);
                compareMoney(prefix + QStringLiteral("row_total"), find(serverLine, "row_total"),
                             local->second->rowTotal);
            }
        }
    }

    const Json* serverTenders = tenderList(answer);
    if (serverTenders && serverTenders->is_array() && !serverTenders->empty()) {
        QStringList theirs;
        for (const Json& tender : *serverTenders) {
            const Json* method = said(tender, "method") ? said(tender, "method") : find(tender, "payment_method");
            const QString methodText = toText(method).value_or(QStringLiteral("null"));
            const double amount = toDouble(find(tender, "amount")).value_or(0);
            // Each tender becomes a text of method and halalas: 25.50 by a method "card" gives
            // "card:2550". A missing amount counts as 0.
            theirs << methodText + u':' + QString::number(cents(amount).value_or(0));
        }
        QStringList ours;
        for (const OrderTender& tender : tenders) {
            ours << tender.method + u':' + QString::number(cents(tender.amount).value_or(0));
        }
        // Both lists are sorted, so the same tenders in another order are no difference, while two
        // equal tenders against one still are.
        theirs.sort();
        ours.sort();
        if (theirs != ours) {
            out << QStringLiteral("tenders device=[") + ours.join(u',') + QStringLiteral("] server=[") +
                       theirs.join(u',') + u']';
        }
    }
    return out;
}

// Builds the row of an order that was not signed. Each field comes from the answer if it says
// something, else from the local row, else from a default. It also works without a local row, when
// the order is known only from the answer.
OrdersCompanion unsignedOrderRow(const Json& answer, qint64 backendId, const std::optional<Order>& local)
{
    OrdersCompanion row = local ? local->toCompanion() : OrdersCompanion();
    row.id = backendId;
    row.uuid = toText(said(answer, "uuid")).value_or(local ? local->uuid : QString());
    row.status = toText(said(answer, "status")).value_or(local ? local->status : QStringLiteral("completed"));
    // Without a local row the companion starts empty, so columns get an explicit null or default
    // here before the answer is applied; createdAt is the current time until the answer gives one.
    if (!local) {
        row.referenceNumber = std::nullopt;
        row.sendToPos = false;
        row.createdAt = clock().now();
        row.completedAt = std::nullopt;
    }
    override(row.referenceNumber, toText(said(answer, "reference_number")));
    // Each entry pairs a key of the answer with the column it fills, through a pointer to member.
    // A further text column needs only another entry; amounts and ids have their own lists below,
    // because the column type differs.
    for (const auto& [key, column] : std::initializer_list<std::pair<const char*, db::Value<QString> OrdersCompanion::*>>{
             {"online_reference_number", &OrdersCompanion::onlineReferenceNumber},
             {"magento_reference_number", &OrdersCompanion::magentoReferenceNumber},
             {"payment_method", &OrdersCompanion::paymentMethod},
             {"source", &OrdersCompanion::source},
             {"placed_by", &OrdersCompanion::placedBy},
             {"type", &OrdersCompanion::type},
             {"note", &OrdersCompanion::note},
             {"member_reference_number", &OrdersCompanion::memberReferenceNumber},
             {"invoice_file_name", &OrdersCompanion::invoiceFileName},
             {"qrcode_file_name", &OrdersCompanion::qrcodeFileName},
             {"pos_order_qr_code", &OrdersCompanion::qrCodeData},
             {"payment_id", &OrdersCompanion::paymentId}}) {
        // Sets the column to null instead of leaving it absent. It must come before the override,
        // which would otherwise be undone.
        if (!local) {
            row.*column = std::nullopt;
        }
        override(row.*column, toText(said(answer, key)));
    }
    for (const auto& [key, column] : std::initializer_list<std::pair<const char*, db::Value<double> OrdersCompanion::*>>{
             {"shipping_cost", &OrdersCompanion::shippingCost},
             {"deductible_amount", &OrdersCompanion::deductibleAmount},
             {"subtotal", &OrdersCompanion::subtotal},
             {"taxable_amount", &OrdersCompanion::taxableAmount},
             {"total_price", &OrdersCompanion::totalPrice},
             {"total_due", &OrdersCompanion::totalDue},
             {"subtotal_incl_tax", &OrdersCompanion::subtotalInclTax},
             {"tax_amount", &OrdersCompanion::taxAmount},
             {"discount_amount", &OrdersCompanion::discountAmount}}) {
        if (!local) {
            row.*column = std::nullopt;
        }
        override(row.*column, toDouble(said(answer, key)));
    }
    for (const auto& [key, column] : std::initializer_list<std::pair<const char*, db::Value<qint64> OrdersCompanion::*>>{
             {"request_type_id", &OrdersCompanion::requestTypeId},
             {"customer_id", &OrdersCompanion::customerId},
             {"pos_session_id", &OrdersCompanion::posSessionId}}) {
        if (!local) {
            row.*column = std::nullopt;
        }
        override(row.*column, toInt(said(answer, key)));
    }
    // Asked for separately because toBool() is to be used only on a value that is there; without
    // one the local flag, or the false set above, stays.
    if (said(answer, "send_to_pos")) {
        row.sendToPos = toBool(said(answer, "send_to_pos"));
    }
    override(row.createdAt, toDate(said(answer, "created_at")));
    if (!local) {
        row.updatedAt = std::nullopt;
    }
    override(row.updatedAt, toDate(said(answer, "updated_at")));
    return row;
}

} // namespace

// Starts from a full copy of the local row and names just the fields the answer may replace:
// references, file names, links to other records and the like. Amounts, uuid, reference number, QR
// data, status and creation time are not among them, so they stay as the device signed and stored
// them. Adding a key here gives the server power over that column of a signed sale.
OrdersCompanion signedOrderUpdate(const Json& answer, qint64 backendId, const Order& local)
{
    OrdersCompanion row = local.toCompanion();
    // The copy still carries the local id, which has to be replaced before the row is inserted
    // under its new one.
    row.id = backendId;
    for (const auto& [key, column] : std::initializer_list<std::pair<const char*, db::Value<QString> OrdersCompanion::*>>{
             {"online_reference_number", &OrdersCompanion::onlineReferenceNumber},
             {"magento_reference_number", &OrdersCompanion::magentoReferenceNumber},
             {"invoice_file_name", &OrdersCompanion::invoiceFileName},
             {"qrcode_file_name", &OrdersCompanion::qrcodeFileName},
             {"member_reference_number", &OrdersCompanion::memberReferenceNumber},
             {"type", &OrdersCompanion::type},
             {"placed_by", &OrdersCompanion::placedBy},
             {"payment_id", &OrdersCompanion::paymentId}}) {
        override(row.*column, toText(said(answer, key)));
    }
    override(row.requestTypeId, toInt(said(answer, "request_type_id")));
    override(row.customerId, toInt(said(answer, "customer_id")));
    if (said(answer, "send_to_pos")) {
        row.sendToPos = toBool(said(answer, "send_to_pos"));
    }
    override(row.updatedAt, toDate(said(answer, "updated_at")));
    return row;
}

namespace {

// Builds a line from the answer alone, without falling back on a local line. A missing quantity
// becomes 1, a missing creation time becomes now, and other fields left out become null.
OrderItemsCompanion lineFromAnswer(const Json& line, qint64 backendId)
{
    OrderItemsCompanion row = OrderItemsCompanion::insert(toInt(said(line, "quantity")).value_or(1));
    row.orderId = backendId;
    row.itemId = toInt(said(line, "item_id"));
    row.name = toText(said(line, "name"));
    row.standardCode = toText(said(line, "standard_code"));
    row.price = toDouble(said(line, "price"));
    row.priceInclTax = toDouble(said(line, "price_incl_tax"));
    row.taxPercent = toDouble(said(line, "tax_percent"));
    row.taxAmount = toDouble(said(line, "tax_amount"));
    row.subtotal = toDouble(said(line, "subtotal"));
    row.discountAmount = toDouble(said(line, "discount_amount"));
    row.taxableAmount = toDouble(said(line, "taxable_amount"));
    row.rowTotal = toDouble(said(line, "row_total"));
    row.rowTotalInclTax = toDouble(said(line, "row_total_incl_tax"));
    row.parentId = toText(said(line, "parent_id"));
    row.itemSnapshot = toJsonText(said(line, "item_snapshot"));
    row.createdAt = toDate(said(line, "created_at")).value_or(clock().now());
    row.updatedAt = toDate(said(line, "updated_at"));
    return row;
}

// Expects a tender already completed by fillFromLocal() when a local one was paired with it. The
// defaults, an empty method, the amount 0 and the status "approved", thus apply only where neither
// side gave a value, except that the amount is never taken from the local tender.
OrderTendersCompanion tenderFromAnswer(const Json& tender, qint64 backendId)
{
    const Json* method = said(tender, "method") ? said(tender, "method") : said(tender, "payment_method");
    OrderTendersCompanion row = OrderTendersCompanion::insert(
        backendId, toText(method).value_or(QString()), toDouble(said(tender, "amount")).value_or(0.0),
        toText(said(tender, "status")).value_or(QStringLiteral("approved")));
    row.customerRef = toText(said(tender, "customer_ref"));
    row.intentUuid = toText(said(tender, "intent_uuid"));
    row.transactionUuid = toText(said(tender, "transaction_uuid"));
    row.approvalCode = toText(said(tender, "approval_code"));
    row.cardScheme = toText(said(tender, "card_scheme"));
    row.receiptData = toJsonText(said(tender, "receipt_data"));
    row.meta = toJsonText(said(tender, "meta"));
    row.createdAt = toDate(said(tender, "created_at")).value_or(clock().now());
    return row;
}

// The local tender an answer tender stands for: the same intent, else the
// next one in order.
std::optional<OrderTender> pairLocalTender(const Json& tender, std::vector<OrderTender>& unpaired, qint64 backendId)
{
    // An answer may hold more tenders than the till; those beyond the local ones are stored as the
    // answer gives them.
    if (unpaired.empty()) {
        return std::nullopt;
    }
    const std::optional<QString> intent = toText(said(tender, "intent_uuid"));
    if (intent && !intent->isEmpty()) {
        // Say the till holds tenders A and B, and the answer lists B's intent first and then one
        // without an intent. The first takes B, and the second takes A as the next one left.
        const auto match = std::find_if(unpaired.begin(), unpaired.end(),
                                        [&](const OrderTender& local) { return local.intentUuid == intent; });
        if (match != unpaired.end()) {
            // Copied before the erase, which would destroy the element the iterator points to.
            OrderTender paired = *match;
            unpaired.erase(match);
            return paired;
        }
        syncLog()(QStringLiteral("[IdReconciler] order %1 returned a tender with intent_uuid=%2 that matches none of "
                                 "the %3 unpaired local tender(s) — pairing by order")
                      .arg(backendId)
                      .arg(*intent)
                      .arg(unpaired.size()));
    }
    OrderTender paired = unpaired.front();
    // Removing the paired tender ensures that one local tender is not used for two tenders of the
    // answer.
    unpaired.erase(unpaired.begin());
    return paired;
}

// Adds to the tender what the answer leaves out or sends as null; values it does state are not
// touched. The amount is not among the fields, so it is the server's even when all else comes from
// the till.
void fillFromLocal(Json& tender, const OrderTender& local)
{
    const auto fill = [&tender](const char* key, const std::optional<QString>& value) {
        if (!said(tender, key)) {
            tender[key] = json(value);
        }
    };
    fill("intent_uuid", local.intentUuid);
    fill("transaction_uuid", local.transactionUuid);
    fill("approval_code", local.approvalCode);
    fill("status", local.status);
    fill("receipt_data", local.receiptData);
    fill("method", local.method);
    fill("customer_ref", local.customerRef);
    // The device's own notes of the tender (the cash handed over, which a
    // reprint shows with its change) stay unless the answer says otherwise.
    if (!said(tender, "meta") && local.meta) {
        // The stored text is parsed, so that it goes in as a JSON value and not as a quoted
        // string. Text that does not parse is left out and does not fail the order.
        Json stored = json_reader::parse(local.meta->toStdString());
        if (!stored.is_discarded()) {
            tender["meta"] = std::move(stored);
        }
    }
}

template <class Companion>
Companion copiedUnder(Companion row, qint64 backendId)
{
    // The old row id is made absent, so that the database assigns a new one on insert; only the
    // link to the order is set.
    row.id = db::Value<qint64>::absent();
    row.orderId = backendId;
    return row;
}

// Returns the first value that is set. An empty text or a 0 is set and ends the search.
template <class T>
std::optional<T> firstOf(std::initializer_list<std::optional<T>> values)
{
    for (const auto& value : values) {
        if (value) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

// Looks in three places, in this order: the top level, "data", then an object named after the
// entity. {"data":{"id":42}} gives 42. An id that cannot be read as an integer does not end the
// search; if none is found it throws, and the message lists the answer's keys but not its
// contents.
qint64 IdReconciler::extractId(const Json& answer, const QString& entity)
{
    if (const auto id = idIn(find(answer, "id"))) {
        return *id;
    }
    if (const Json* data = find(answer, "data"); data && data->is_object()) {
        if (const auto id = idIn(find(*data, "id"))) {
            return *id;
        }
    }
    const std::string key = entity.toStdString();
    if (const Json* nested = find(answer, key.c_str()); nested && nested->is_object()) {
        if (const auto id = idIn(find(*nested, "id"))) {
            return *id;
        }
    }
    throw BadStateError(QStringLiteral("No backend ID found in response for ") + entity + QStringLiteral(". Keys: ") +
                        keyList(answer));
}

// Replaces the local order with one under the back-end id, together with its lines and tenders.
// The answer is taken by value, so it stays alive in the coroutine's frame while the transaction
// waits.
QCoro::Task<void> IdReconciler::reconcileOrder(qint64 localId, qint64 operationId, Json answer,
                                               std::optional<QString> resultStatus)
{
    // Read before the transaction opens: without an id nothing is changed and the operation is not
    // acked.
    const qint64 backendId = extractId(answer, QStringLiteral("order"));
    // A duplicate needs no path of its own. The back-end names the id it stored earlier, and the
    // steps below apply to it just the same.
    if (resultStatus == QLatin1String("duplicate")) {
        syncLog()(QStringLiteral("[IdReconciler] order %1 was already stored as %2 — an earlier ack never reached us")
                      .arg(localId)
                      .arg(backendId));
    }
    // With equal ids there is no row to move, and the deletes and inserts below would work on one
    // and the same order. Acking the operation is all that is left to do.
    if (backendId == localId) {
        co_await m_syncDao.markAcked(operationId);
        co_return;
    }
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        // Tenders, lines and order are loaded first because the batch deletes them and then
        // inserts copies made from these values.
        const std::vector<OrderTender> localTenders = co_await tx.selectRows<OrderTender>(
            db::Statement(QStringLiteral("SELECT * FROM order_tenders WHERE order_id = ?"), {localId}));
        const std::vector<OrderItem> localLines = co_await tx.selectRows<OrderItem>(
            db::Statement(QStringLiteral("SELECT * FROM order_items WHERE order_id = ?"), {localId}));
        const std::optional<Order> local = co_await tx.selectFirst<Order>(
            db::Statement(QStringLiteral("SELECT * FROM orders WHERE id = ?"), {localId}));
        // Can become true only when a local order was found, which is what allows *local to be
        // used below wherever isSigned is tested first.
        bool isSigned = false;
        if (local) {
            const db::QueryResult document = co_await tx.select(db::Statement(
                QStringLiteral("SELECT 1 FROM zatca_documents WHERE order_uuid = ? LIMIT 1"), {local->uuid}));
            isSigned = !document.isEmpty();
        }
        if (isSigned) {
            // The result is only logged; the reconciliation goes on, as the back-end has accepted
            // the order and its id must be recorded.
            const QStringList differences = signedDifferences(answer, *local, localLines, localTenders);
            if (!differences.isEmpty()) {
                logger().error(QStringLiteral("[IdReconciler] signed sale ") + local->uuid + QStringLiteral(" (backend ") +
                               QString::number(backendId) +
                               QStringLiteral("): the server disagrees with what the device signed; kept the "
                                              "device's. ") +
                               differences.join(QStringLiteral("; ")));
            }
        }
        // Answers are read before anything is deleted: a malformed one
        // changes nothing.
        const Json answerLines = listOrEmpty(find(answer, "order_items"), "order_items");
        const Json answerTenders = listOrEmpty(tenderList(answer), "payment_tenders");

        // The batch is only collected here and runs at tx.batch() below. Its deletes come before
        // its inserts, so no row is left under the back-end id when the new order is added.
        db::Batch batch;
        batch.deleteWhere<OrderTender>(QStringLiteral("order_id = ?"), {localId});
        batch.deleteWhere<OrderItem>(QStringLiteral("order_id = ?"), {localId});
        batch.deleteWhere<Order>(QStringLiteral("id = ?"), {localId});
        // A copy the change feed stored under the back-end id gives way to
        // the device's own record.
        batch.deleteWhere<OrderTender>(QStringLiteral("order_id = ?"), {backendId});
        batch.deleteWhere<OrderItem>(QStringLiteral("order_id = ?"), {backendId});
        batch.deleteWhere<Order>(QStringLiteral("id = ?"), {backendId});
        batch.insert(isSigned ? signedOrderUpdate(answer, backendId, *local) : unsignedOrderRow(answer, backendId, local));

        // A signed order keeps its own lines whatever the answer says. An unsigned one takes the
        // answer's lines as a whole, but an answer without lines must not empty the order, so the
        // local ones are copied.
        if (isSigned || answerLines.empty()) {
            for (const OrderItem& line : localLines) {
                batch.insert(copiedUnder(line.toCompanion(), backendId));
            }
        } else {
            for (const Json& line : answerLines) {
                batch.insert(lineFromAnswer(line, backendId));
            }
        }

        if (isSigned || answerTenders.empty()) {
            // Only the unsigned case is logged: there the local tenders stand in for missing ones,
            // whereas a signed order keeps its own by rule.
            if (!isSigned && !localTenders.empty()) {
                syncLog()(QStringLiteral("[IdReconciler] order %1 came back with no tender array — restoring the %2 "
                                         "local tender(s) rather than dropping them")
                              .arg(backendId)
                              .arg(localTenders.size()));
            }
            for (const OrderTender& tender : localTenders) {
                batch.insert(copiedUnder(tender.toCompanion(), backendId));
            }
        } else {
            // A working copy from which each pairing removes one tender, so the pairing depends on
            // the order of the answer's list.
            std::vector<OrderTender> unpaired = localTenders;
            // Taken by value on purpose of the loop body, since fillFromLocal() writes into the
            // tender and the list is const.
            for (Json tender : answerTenders) {
                if (!tender.is_object()) {
                    // Thrown while the batch is still being collected, so not one delete has run
                    // yet.
                    throw WireDecodeException(QStringLiteral("a tender of the answer is not an object"));
                }
                if (const auto paired = pairLocalTender(tender, unpaired, backendId)) {
                    fillFromLocal(tender, *paired);
                }
                batch.insert(tenderFromAnswer(tender, backendId));
            }
        }
        co_await tx.batch(std::move(batch));
        // The pair of ids is stored with the move, so that a later lookup of the local id can lead
        // to the back-end's.
        co_await m_syncDao.on(tx).setBackendId(QStringLiteral("order"), QString::number(localId),
                                              QString::number(backendId));
        // Acked on the same transaction: were it a separate write, a stop in between could leave a
        // moved order whose operation is still open, or an acked one whose order never moved.
        co_await m_syncDao.on(tx).markAcked(operationId);
    });
}

// Merges up to three versions of the customer into one row under the back-end id: the answer, a
// row already stored under that id, and the local row, in this order of precedence. Orders that
// point at the local id are moved along with it.
QCoro::Task<void> IdReconciler::reconcileCustomer(qint64 localId, qint64 operationId, Json answer)
{
    syncLog()(QStringLiteral("[CustomerSync] Reconciling customer — localId=%1, outboxOpId=%2").arg(localId).arg(operationId));
    syncLog()(QStringLiteral("[CustomerSync] Backend response keys: ") + keyList(answer));
    const qint64 backendId = extractId(answer, QStringLiteral("customer"));
    syncLog()(QStringLiteral("[CustomerSync] Backend assigned id=%1 for localId=%2").arg(backendId).arg(localId));
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        const std::optional<Customer> local = co_await tx.selectFirst<Customer>(
            db::Statement(QStringLiteral("SELECT * FROM customers WHERE id = ?"), {localId}));
        // Both rows are read before the delete. Should the two ids be equal, this copy still holds
        // the values after the row itself is gone.
        const std::optional<Customer> existing = co_await tx.selectFirst<Customer>(
            db::Statement(QStringLiteral("SELECT * FROM customers WHERE id = ?"), {backendId}));
        syncLog()(QStringLiteral("[CustomerSync] local uuid=%1, row already on backendId=%2")
                      .arg(local ? local->uuid : QStringLiteral("-"), existing ? QStringLiteral("true")
                                                                             : QStringLiteral("false")));
        syncLog()(QStringLiteral("[CustomerSync] Step 1: Deleting local customer id=%1").arg(localId));
        co_await tx.deleteWhere<Customer>(QStringLiteral("id = ?"), {localId});

        // For fields that always hold a text. They are wrapped as set even when empty, so if a row
        // exists under the back-end id the local row is not consulted for them.
        const auto text = [&](const char* key, auto field) -> std::optional<QString> {
            return firstOf<QString>({toText(said(answer, key)), existing ? std::optional<QString>(field(*existing))
                                                                         : std::nullopt,
                                     local ? std::optional<QString>(field(*local)) : std::nullopt});
        };
        // For nullable fields, reached by pointer to member. A null in the existing row counts as
        // no value: if neither the answer nor that row has an email, the local one is kept.
        const auto optText = [&](const char* key, std::optional<QString> Customer::*field) {
            return firstOf<QString>({toText(said(answer, key)), existing ? (*existing).*field : std::nullopt,
                                     local ? (*local).*field : std::nullopt});
        };
        const auto optInt = [&](const char* key, std::optional<qint64> Customer::*field) {
            return firstOf<qint64>({toInt(said(answer, key)), existing ? (*existing).*field : std::nullopt,
                                    local ? (*local).*field : std::nullopt});
        };
        const auto optDate = [&](const char* key, std::optional<QDateTime> Customer::*field) {
            return firstOf<QDateTime>({toDate(said(answer, key)), existing ? (*existing).*field : std::nullopt,
                                       local ? (*local).*field : std::nullopt});
        };

        CustomersCompanion row;
        row.id = backendId;
        // The empty text is reached only when the answer has no uuid and neither row was found.
        row.uuid = text("uuid", [](const Customer& c) { return c.uuid; }).value_or(QString());
        syncLog()(QStringLiteral("[CustomerSync] Step 2: Upserting customer backendId=%1, uuid=%2")
                      .arg(backendId)
                      .arg(row.uuid.value()));
        row.type = optText("type", &Customer::type);
        row.globalId = text("global_id", [](const Customer& c) { return c.globalId; }).value_or(QString());
        row.mainLocationId = optInt("main_location_id", &Customer::mainLocationId);
        row.firstName = optText("first_name", &Customer::firstName);
        row.lastName = optText("last_name", &Customer::lastName);
        row.email = optText("email", &Customer::email);
        row.language = optText("language", &Customer::language);
        row.gender = optText("gender", &Customer::gender);
        row.fullName = text("full_name", [](const Customer& c) { return c.fullName; }).value_or(QString());
        row.phoneNumber = text("phone_number", [](const Customer& c) { return c.phoneNumber; }).value_or(QString());
        row.dateOfBirth = optDate("date_of_birth", &Customer::dateOfBirth);
        row.nationalId = optInt("national_id", &Customer::nationalId);
        if (said(answer, "is_active")) {
            row.isActive = toBool(said(answer, "is_active"));
        } else {
            // The same precedence as for the other fields, with a customer taken as active when
            // nobody says otherwise.
            row.isActive = existing ? existing->isActive : local ? local->isActive : true;
        }
        row.points = firstOf<qint64>({toInt(said(answer, "points")),
                                      existing ? std::optional<qint64>(existing->points) : std::nullopt,
                                      local ? std::optional<qint64>(local->points) : std::nullopt})
                         .value_or(0);
        // The current time is used only when none of the three versions has a creation time.
        row.createdAt = optDate("created_at", &Customer::createdAt).value_or(clock().now());
        row.updatedAt = optDate("updated_at", &Customer::updatedAt);
        // An upsert and not an insert, because the row found under the back-end id, if there is
        // one, has not been deleted; only the local one was.
        co_await tx.insertOnConflictUpdate(row);

        syncLog()(QStringLiteral("[CustomerSync] Step 3: Updating orders customer_id %1 → %2").arg(localId).arg(backendId));
        // Orders taken for this customer before the back-end answered still carry the local id.
        // Without this step they would point at the row deleted above.
        co_await tx.execute(db::Statement(QStringLiteral("UPDATE orders SET customer_id = ? WHERE customer_id = ?"),
                                          {backendId, localId}));
        syncLog()(QStringLiteral("[CustomerSync] Step 4: Updating IdMap — localId=%1 → backendId=%2").arg(localId).arg(backendId));
        co_await m_syncDao.on(tx).setBackendId(QStringLiteral("customer"), QString::number(localId),
                                              QString::number(backendId));
        syncLog()(QStringLiteral("[CustomerSync] Step 5: Marking outbox op %1 as acked").arg(operationId));
        // The last step on the same transaction: if an earlier one fails, the ack is undone with
        // it and the local customer is still there for another try.
        co_await m_syncDao.on(tx).markAcked(operationId);
    });
    syncLog()(QStringLiteral("[CustomerSync] ✓ Customer reconciled — localId=%1 → backendId=%2").arg(localId).arg(backendId));
}

} // namespace zarvo
