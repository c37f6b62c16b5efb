/*
 * Turns an order header from the back-end's JSON into a database row in two steps, JSON to
 * OrderDto and OrderDto to OrdersCompanion. A realtime entry enters through prepareOrderEntry,
 * which adjusts one flag on a copy and passes it to fromMap. Values that do not convert stop the
 * decoding with WireDecodeException, while toCompanion lets an unreadable date through as none.
 * Nothing is stored here, and the calls share no state.
 */
#include "core/sync/dtos/order_dto.h"

#include "core/sync/dtos/wire_decoding.h"

#include <QUuid>

namespace zarvo {

using namespace wire;

namespace {
// A missing text and one that parseIsoDateTime cannot read both end as none, so a malformed date
// costs the order that timestamp but does not stop the row from being built.
std::optional<QDateTime> orderDateOf(const std::optional<QString>& text)
{
    return text ? parseIsoDateTime(*text) : std::nullopt;
}
// An empty object is kept as the text {}, while a missing one stays none and is stored as NULL.
std::optional<QString> jsonTextOf(const std::optional<Json>& object)
{
    return object ? std::optional<QString>(QString::fromStdString(object->dump())) : std::nullopt;
}
} // namespace

OrderDto OrderDto::fromMap(const Json& map)
{
    // Checked up front because find gives nullptr for a non-object, which would otherwise be
    // reported as a missing "id".
    if (!map.is_object()) {
        throw WireDecodeException(QStringLiteral("an order is not an object"));
    }
    OrderDto o;
    // decodeInt gives none for a missing key and for null alike, and require turns either into an
    // exception. The optional fields below keep the none.
    o.id = require(decodeInt(map, "id"), "id");
    o.uuid = decodeText(map, "uuid");
    o.status = require(decodeText(map, "status"), "status");
    o.referenceNumber = decodeText(map, "reference_number");
    o.onlineReferenceNumber = decodeText(map, "online_reference_number");
    o.magentoReferenceNumber = decodeText(map, "magento_reference_number");
    o.paymentMethod = decodeText(map, "payment_method");
    o.shippingCost = decodeReal(map, "shipping_cost");
    o.paymentId = decodeText(map, "payment_id");
    o.source = decodeText(map, "source");
    o.placedBy = decodeText(map, "placed_by");
    o.type = decodeText(map, "type");
    o.deductibleAmount = decodeReal(map, "deductible_amount");
    o.subtotal = decodeReal(map, "subtotal");
    o.taxableAmount = decodeReal(map, "taxable_amount");
    o.totalPrice = decodeReal(map, "total_price");
    o.totalDue = decodeReal(map, "total_due");
    o.subtotalInclTax = decodeReal(map, "subtotal_incl_tax");
    o.taxAmount = decodeReal(map, "tax_amount");
    o.discountAmount = decodeReal(map, "discount_amount");
    o.note = decodeText(map, "note");
    o.memberReferenceNumber = decodeText(map, "member_reference_number");
    o.invoiceFileName = decodeText(map, "invoice_file_name");
    o.qrcodeFileName = decodeText(map, "qrcode_file_name");
    o.requestTypeId = decodeInt(map, "request_type_id");
    o.pendingDuration = decodeInt(map, "pending_duration");
    o.processingDuration = decodeInt(map, "processing_duration");
    o.pickingDuration = decodeInt(map, "picking_duration");
    o.deliveringDuration = decodeInt(map, "delivering_duration");
    o.completingDuration = decodeInt(map, "completing_duration");
    o.placableType = decodeText(map, "placable_type");
    o.placableId = decodeInt(map, "placable_id");
    o.loyaltyTransactionId = decodeInt(map, "loyalty_transaction_id");
    // Stricter than the text fields: a list or a text, even a text that holds JSON, throws here.
    o.requestObject = decodeObject(map, "request_object");
    o.sendToPos = decodeFlag(map, "send_to_pos");
    o.shipmentMethodId = decodeInt(map, "shipment_method_id");
    o.customerId = decodeInt(map, "customer_id");
    o.extras = decodeObject(map, "extras");
    o.posSessionId = decodeInt(map, "pos_session_id");
    o.posOrderQrCode = decodeText(map, "pos_order_qr_code");
    o.createdAt = decodeText(map, "created_at");
    o.updatedAt = decodeText(map, "updated_at");
    o.deletedAt = decodeText(map, "deleted_at");
    return o;
}

OrdersCompanion OrderDto::toCompanion() const
{
    OrdersCompanion row;
    row.id = id;
    // The stand-by uuid is random on each call, so two rows built from one DTO without a uuid
    // differ in this column.
    row.uuid = uuid.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    row.status = status;
    row.referenceNumber = referenceNumber;
    row.onlineReferenceNumber = onlineReferenceNumber;
    row.magentoReferenceNumber = magentoReferenceNumber;
    row.paymentMethod = paymentMethod;
    row.shippingCost = shippingCost;
    row.paymentId = paymentId;
    row.source = source;
    row.placedBy = placedBy;
    row.type = type;
    row.deductibleAmount = deductibleAmount;
    row.subtotal = subtotal;
    row.taxableAmount = taxableAmount;
    row.totalPrice = totalPrice;
    row.totalDue = totalDue;
    row.subtotalInclTax = subtotalInclTax;
    row.taxAmount = taxAmount;
    row.discountAmount = discountAmount;
    row.note = note;
    row.memberReferenceNumber = memberReferenceNumber;
    row.invoiceFileName = invoiceFileName;
    row.qrcodeFileName = qrcodeFileName;
    // The wire key "pos_order_qr_code" ends up in qrCodeData, the one column here whose name does
    // not follow the DTO field.
    row.qrCodeData = posOrderQrCode;
    row.requestTypeId = requestTypeId;
    row.pendingDuration = pendingDuration;
    row.processingDuration = processingDuration;
    row.pickingDuration = pickingDuration;
    row.deliveringDuration = deliveringDuration;
    row.completingDuration = completingDuration;
    row.placableType = placableType;
    row.placableId = placableId;
    row.loyaltyTransactionId = loyaltyTransactionId;
    row.requestObject = jsonTextOf(requestObject);
    row.sendToPos = sendToPos.value_or(false);
    row.shipmentMethodId = shipmentMethodId;
    row.customerId = customerId;
    row.extras = jsonTextOf(extras);
    row.posSessionId = posSessionId;
    row.createdAt = orderDateOf(createdAt);
    row.updatedAt = orderDateOf(updatedAt);
    row.deletedAt = orderDateOf(deletedAt);
    return row;
}

OrderDto prepareOrderEntry(const Json& entry)
{
    if (!entry.is_object()) {
        throw WireDecodeException(QStringLiteral("an order entry is not an object"));
    }
    // The entry is const, so the flag is rewritten on a copy. An entry with "send_to_pos": 1
    // decodes to true; a missing key stays missing here and becomes false only in toCompanion.
    Json copy = entry;
    integerFlagToBool(copy, "send_to_pos");
    return OrderDto::fromMap(copy);
}

} // namespace zarvo
