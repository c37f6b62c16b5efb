/*
 * Turns an outbox entry into the JSON body sent for it, by reading the stored rows afresh at each
 * build. The entity type picks one of three paths: customer, order or credit note. Orders and
 * credit notes also look up a signed document by uuid and attach it as a "zatca" block, and orders
 * swap a local customer id for the mapped back-end one. A missing row or an unknown type gives an
 * empty result, while an id that is not an integer throws. Apart from that block, absent optional
 * values are sent as null instead of being dropped.
 */
#include "core/sync/engine/payload_builder.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/tables/pos/customers_table.h"
#include "core/components/database/tables/pos/order_items_table.h"
#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/components/database/tables/pos/orders_table.h"
#include "core/components/database/tables/pos/pos_return_lines_table.h"
#include "core/components/database/tables/pos/pos_return_refunds_table.h"
#include "core/components/database/tables/pos/pos_returns_table.h"
#include "core/components/database/tables/zatca/zatca_documents_table.h"
#include "core/helpers/money/money.h"
#include "core/services/trusted_time_service.h"
#include "core/sync/dtos/wire_decoding.h"

#include <stdexcept>

namespace zarvo {

using wire::json;

namespace {

// An empty optional becomes an explicit null, so the key stays in the payload. Strings take their
// own branch because the JSON library has no conversion for QString, and `if constexpr` keeps the
// other branch from being compiled for them.
template <class T>
Json value(const std::optional<T>& field)
{
    if (!field) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, QString>) {
        return json(*field);
    } else {
        return *field;
    }
}
// Template deduction does not turn a plain QString into an optional, so strings that are not
// optional need this overload.
Json value(const QString& field) { return json(field); }

// Gives the instant in UTC with milliseconds: 15:00 at +03:00 ends up as 12:00:00.000Z.
Json utcIso(const std::optional<QDateTime>& time)
{
    return time ? json(time->toUTC().toString(Qt::ISODateWithMs)) : Json(nullptr);
}

Json wallClock(const std::optional<QDateTime>& time)
{
    return time ? json(backendWallClock(*time)) : Json(nullptr);
}

qint64 entityIdOf(const QString& text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    // On failure toLongLong returns 0, which would pass for a real row id; text such as "12a" or
    // an empty string must throw instead.
    if (!ok) {
        throw std::invalid_argument("the outbox entity id \"" + text.toStdString() + "\" is not an integer");
    }
    return id;
}

// Exact in halalas: 0.3 − 0.1 is 0.2, not 0.19999999999999998.
double taxableAmountOf(const Order& order)
{
    // A missing amount counts as zero: 100 with no discount gives 100. An order with neither
    // amount therefore sends 0 here while its subtotal goes out as null.
    const Halalas subtotal = halalasOf(order.subtotal.value_or(0));
    const Halalas discount = halalasOf(order.discountAmount.value_or(0));
    return (subtotal - discount).toRiyals();
}

} // namespace

QCoro::Task<std::optional<Json>> PayloadBuilder::build(QString entityId, QString entityType)
{
    // The id is parsed before the type is looked at, so a malformed id throws even for a type that
    // has no payload.
    const qint64 id = entityIdOf(entityId);
    if (entityType == QLatin1String("customer")) {
        co_return co_await customerPayload(id);
    }
    if (entityType == QLatin1String("order")) {
        co_return co_await orderPayload(id);
    }
    if (entityType == QLatin1String("credit_note")) {
        co_return co_await creditNotePayload(id);
    }
    // The caller gets the same empty result for an unknown type as for a row that no longer
    // exists.
    co_return std::nullopt;
}

QCoro::Task<std::optional<ZatcaDocument>> PayloadBuilder::signedDocument(QString orderUuid)
{
    co_return co_await m_database.selectFirst<ZatcaDocument>(
        db::Statement(QStringLiteral("SELECT * FROM zatca_documents WHERE order_uuid = ? LIMIT 1"), {orderUuid}));
}

QCoro::Task<std::optional<qint64>> PayloadBuilder::resolveCustomerId(std::optional<qint64> customerId)
{
    // Only negative ids were made on the device; an absent id or a back-end id needs no lookup.
    if (!customerId || *customerId >= 0) {
        co_return customerId;
    }
    const std::optional<QString> backendId =
        co_await m_syncDao.getBackendId(QStringLiteral("customer"), QString::number(*customerId));
    // With -5 mapped to "812" the result is 812. Without a mapping, or with one that is not an
    // integer, the local id comes back unchanged, so the customer's mapping has to be stored
    // before the order is built for the payload to carry the back-end id.
    if (backendId) {
        bool ok = false;
        const qint64 resolved = backendId->toLongLong(&ok);
        if (ok) {
            co_return resolved;
        }
    }
    co_return customerId;
}

QString PayloadBuilder::extractLastFourDigits(const OrderTender& tender)
{
    const QString none = QStringLiteral("0000");
    if (tender.method.compare(QLatin1String("cash"), Qt::CaseInsensitive) == 0) {
        return none;
    }
    if (!tender.receiptData || tender.receiptData->isEmpty()) {
        return none;
    }
    const QByteArray utf8 = tender.receiptData->toUtf8();
    // Parsing runs with exceptions off: malformed receipt text yields a discarded value, so it
    // costs the payload only the card digits and not the whole build.
    const Json receipt = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (receipt.is_discarded() || !receipt.is_object()) {
        return none;
    }
    const Json* number = nullptr;
    // The first key with a value that is not null wins, so a null "pan" falls through to
    // "card_number". A value of another type, such as a number, also ends the search and leads to
    // "0000" below.
    for (const char* key : {"pan", "card_number", "masked_pan"}) {
        number = wire::find(receipt, key);
        if (number && !number->is_null()) {
            break;
        }
    }
    if (!number || !number->is_string()) {
        return none;
    }
    QString text = wire::qstr(*number);
    if (text.size() < 4) {
        return none;
    }
    QString kept;
    for (const QChar c : text) {
        if (!c.isSpace() && c != u'*') {
            kept += c;
        }
    }
    // The length is checked again once blanks and mask characters are gone: "**** **** 1234"
    // leaves "1234", but "**** 12" passes the first check with seven characters and keeps only
    // two, giving "0000".
    return kept.size() >= 4 ? kept.right(4) : none;
}

// Copies the values stored with the document and computes nothing from the order, so the hash,
// signature and XML stay the ones that belong together. Only the issue time is reformatted, and
// the profile version is a constant.
Json PayloadBuilder::zatcaBlock(const ZatcaDocument& document)
{
    Json block = Json::object();
    block["invoice_uuid"] = json(document.invoiceUuid);
    block["invoice_number"] = json(document.invoiceNumber);
    block["document_type"] = json(document.documentType);
    block["icv"] = document.icv;
    block["pih"] = json(document.pih);
    block["invoice_hash"] = json(document.invoiceHash);
    block["signature"] = json(document.signature);
    block["qr_tlv_base64"] = json(document.qrTlvBase64);
    block["signed_xml_base64"] = json(document.signedXmlBase64);
    block["certificate_fingerprint"] = json(document.certificateFingerprint);
    block["issued_at"] = json(backendWallClock(document.issuedAtUtc));
    block["xml_profile_version"] = "ubl-2.1";
    return block;
}

QCoro::Task<std::optional<Json>> PayloadBuilder::orderPayload(qint64 orderId)
{
    const std::optional<Order> found = co_await m_database.selectFirst<Order>(
        db::Statement(QStringLiteral("SELECT * FROM orders WHERE id = ?"), {orderId}));
    if (!found) {
        co_return std::nullopt;
    }
    const Order& order = *found;
    // Resolved at build time and not written back to the order, so a mapping stored since an
    // earlier build is picked up by the next one.
    const std::optional<qint64> customerId = co_await resolveCustomerId(order.customerId);
    const std::vector<OrderItem> items = co_await m_database.selectRows<OrderItem>(
        db::Statement(QStringLiteral("SELECT * FROM order_items WHERE order_id = ?"), {orderId}));
    const std::vector<OrderTender> tenders = co_await m_database.selectRows<OrderTender>(
        db::Statement(QStringLiteral("SELECT * FROM order_tenders WHERE order_id = ?"), {orderId}));
    const std::optional<ZatcaDocument> document = co_await signedDocument(order.uuid);

    Json payload = Json::object();
    // Without a signed document the key is left out altogether, unlike the order's empty fields,
    // which are sent as null.
    if (document) {
        payload["zatca"] = zatcaBlock(*document);
    }
    Json head = Json::object();
    head["uuid"] = value(order.uuid);
    head["reference_number"] = value(order.referenceNumber);
    head["status"] = value(order.status);
    head["payment_method"] = value(order.paymentMethod);
    head["total_price"] = value(order.totalPrice);
    head["total_due"] = value(order.totalDue);
    head["subtotal"] = value(order.subtotal);
    // Derived from subtotal and discount at this point, not read from the order row.
    head["taxable_amount"] = taxableAmountOf(order);
    head["subtotal_incl_tax"] = value(order.subtotalInclTax);
    head["tax_amount"] = value(order.taxAmount);
    head["discount_amount"] = value(order.discountAmount);
    head["pos_order_qr_code"] = value(order.qrCodeData);
    head["customer_id"] = value(customerId);
    head["pos_session_id"] = value(order.posSessionId);
    head["source"] = json(order.source.value_or(QStringLiteral("pos")));
    head["send_to_pos"] = order.sendToPos;
    head["note"] = value(order.note);
    head["created_at"] = utcIso(order.createdAt);
    // Prefers the completion time and falls back to creation, in the back-end's wall-clock form,
    // whereas "created_at" above is the creation instant in UTC. With neither time set it is null.
    head["client_created_at"] = wallClock(order.completedAt ? order.completedAt : order.createdAt);
    payload["order"] = std::move(head);

    // Starts as an array so that an order without items sends [] and not null.
    Json lines = Json::array();
    for (const OrderItem& item : items) {
        Json line = Json::object();
        line["item_id"] = value(item.itemId);
        line["name"] = value(item.name);
        line["price"] = value(item.price);
        line["price_incl_tax"] = value(item.priceInclTax);
        line["quantity"] = item.quantity;
        line["tax_percent"] = value(item.taxPercent);
        line["tax_amount"] = value(item.taxAmount);
        line["subtotal"] = value(item.subtotal);
        line["discount_amount"] = value(item.discountAmount);
        line["taxable_amount"] = value(item.taxableAmount);
        line["row_total"] = value(item.rowTotal);
        line["row_total_incl_tax"] = value(item.rowTotalInclTax);
        line["standard_code"] = value(item.standardCode);
        lines.push_back(std::move(line));
    }
    payload["order_lines"] = std::move(lines);

    Json paid = Json::array();
    for (const OrderTender& tender : tenders) {
        const bool cash = tender.method.compare(QLatin1String("cash"), Qt::CaseInsensitive) == 0;
        Json entry = Json::object();
        entry["method"] = value(tender.method);
        entry["amount"] = tender.amount;
        entry["status"] = value(tender.status);
        entry["customer_ref"] = value(tender.customerRef);
        entry["intent_uuid"] = value(tender.intentUuid);
        entry["transaction_uuid"] = value(tender.transactionUuid);
        entry["approval_code"] = value(tender.approvalCode);
        entry["last_four_digits_of_card_number"] = json(extractLastFourDigits(tender));
        // A stored scheme wins even for cash. Without one, cash in any letter case sends "N/A" and
        // other methods send null.
        entry["card_scheme"] =
            tender.cardScheme ? json(*tender.cardScheme) : (cash ? Json("N/A") : Json(nullptr));
        entry["meta"] = value(tender.meta);
        paid.push_back(std::move(entry));
    }
    payload["payment_tenders"] = std::move(paid);
    co_return payload;
}

QCoro::Task<std::optional<Json>> PayloadBuilder::creditNotePayload(qint64 returnId)
{
    const std::optional<PosReturn> found = co_await m_database.selectFirst<PosReturn>(
        db::Statement(QStringLiteral("SELECT * FROM pos_returns WHERE id = ?"), {returnId}));
    if (!found) {
        co_return std::nullopt;
    }
    const std::vector<PosReturnLine> lines = co_await m_database.selectRows<PosReturnLine>(
        db::Statement(QStringLiteral("SELECT * FROM pos_return_lines WHERE return_id = ?"), {returnId}));
    const std::vector<PosReturnRefund> refunds = co_await m_database.selectRows<PosReturnRefund>(
        db::Statement(QStringLiteral("SELECT * FROM pos_return_refunds WHERE return_id = ?"), {returnId}));
    // The return's own uuid is the lookup key here, not the original invoice's, so the block holds
    // the document signed for the return.
    const std::optional<ZatcaDocument> document = co_await signedDocument(found->uuid);

    Json payload = Json::object();
    payload["original_invoice_uuid"] = json(found->originalInvoiceUuid);
    payload["reason"] = json(found->reason);
    Json lineList = Json::array();
    for (const PosReturnLine& line : lines) {
        // Each inner pair starts with a string, so the JSON library builds an object and not an
        // array: {"original_line_number": 2, "quantity": 1}.
        lineList.push_back(Json{{"original_line_number", line.originalLineNumber}, {"quantity", line.quantity}});
    }
    payload["lines"] = std::move(lineList);
    Json refundList = Json::array();
    for (const PosReturnRefund& refund : refunds) {
        Json entry = Json::object();
        entry["method"] = json(refund.method);
        entry["source"] = value(refund.source);
        entry["amount"] = refund.amount;
        refundList.push_back(std::move(entry));
    }
    payload["refund_tenders"] = std::move(refundList);
    if (document) {
        payload["zatca"] = zatcaBlock(*document);
    }
    co_return payload;
}

QCoro::Task<std::optional<Json>> PayloadBuilder::customerPayload(qint64 customerId)
{
    const std::optional<Customer> found = co_await m_database.selectFirst<Customer>(
        db::Statement(QStringLiteral("SELECT * FROM customers WHERE id = ?"), {customerId}));
    if (!found) {
        co_return std::nullopt;
    }
    const Customer& c = *found;
    Json customer = Json::object();
    customer["phone_number"] = json(c.phoneNumber);
    customer["full_name"] = json(c.fullName);
    customer["first_name"] = value(c.firstName);
    customer["last_name"] = value(c.lastName);
    customer["email"] = value(c.email);
    customer["language"] = value(c.language);
    customer["gender"] = value(c.gender);
    // Not shifted to UTC as the order's creation time is: a birth date held as midnight at +03:00
    // would come out as 21:00 on the day before.
    customer["date_of_birth"] =
        c.dateOfBirth ? json(c.dateOfBirth->toString(Qt::ISODateWithMs)) : Json(nullptr);
    customer["national_id"] = value(c.nationalId);
    customer["type"] = value(c.type);
    customer["main_location_id"] = value(c.mainLocationId);
    // The fields sit under "customer", and the row's local id is not among them.
    Json payload = Json::object();
    payload["customer"] = std::move(customer);
    co_return payload;
}

} // namespace zarvo
