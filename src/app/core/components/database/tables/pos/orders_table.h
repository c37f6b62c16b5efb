/*
 * Describes the orders table through one column list that the companion, the row struct and the
 * table definition all expand, which keeps member names, column names and types in step. The id
 * column is what order lines and tenders reference, while uuid is a second, unique key that does
 * not depend on that id. An order may point at a till session through posSessionId, but the column
 * is nullable, so an order without a session can be stored.
 */
#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// Orders the terminal knows: drafts and completed sales made here (negative
// local ids until the back-end's answer replaces them) and orders from the
// back-end. Amounts are riyals.
#define ZARVO_ORDERS_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(uuid, "uuid", Text, NotNull, .unique()) \
    C(status, "status", Text, NotNull) \
    C(referenceNumber, "reference_number", Text, Nullable) \
    C(onlineReferenceNumber, "online_reference_number", Text, Nullable) \
    C(magentoReferenceNumber, "magento_reference_number", Text, Nullable) \
    C(paymentMethod, "payment_method", Text, Nullable) \
    C(shippingCost, "shipping_cost", Real, Nullable) \
    C(paymentId, "payment_id", Text, Nullable) \
    C(source, "source", Text, Nullable) \
    C(placedBy, "placed_by", Text, Nullable) \
    C(type, "type", Text, Nullable) \
    C(deductibleAmount, "deductible_amount", Real, Nullable) \
    C(subtotal, "subtotal", Real, Nullable) \
    C(taxableAmount, "taxable_amount", Real, Nullable) \
    C(totalPrice, "total_price", Real, Nullable) \
    C(totalDue, "total_due", Real, Nullable) \
    C(subtotalInclTax, "subtotal_incl_tax", Real, Nullable) \
    C(taxAmount, "tax_amount", Real, Nullable) \
    C(discountAmount, "discount_amount", Real, Nullable) \
    C(note, "note", Text, Nullable) \
    C(memberReferenceNumber, "member_reference_number", Text, Nullable) \
    C(invoiceFileName, "invoice_file_name", Text, Nullable) \
    C(qrcodeFileName, "qrcode_file_name", Text, Nullable) \
    C(qrCodeData, "pos_order_qr_code", Text, Nullable) \
    C(requestTypeId, "request_type_id", Integer, Nullable) \
    C(pendingDuration, "pending_duration", Integer, Nullable) \
    C(processingDuration, "processing_duration", Integer, Nullable) \
    C(pickingDuration, "picking_duration", Integer, Nullable) \
    C(deliveringDuration, "delivering_duration", Integer, Nullable) \
    C(completingDuration, "completing_duration", Integer, Nullable) \
    C(placableType, "placable_type", Text, Nullable) \
    C(placableId, "placable_id", Integer, Nullable) \
    C(loyaltyTransactionId, "loyalty_transaction_id", Integer, Nullable) \
    C(requestObject, "request_object", Text, Nullable) \
    C(sendToPos, "send_to_pos", Bool, NotNull, .defaultsTo(false)) \
    C(shipmentMethodId, "shipment_method_id", Integer, Nullable) \
    C(customerId, "customer_id", Integer, Nullable) \
    C(extras, "extras", Text, Nullable) \
    C(posSessionId, "pos_session_id", Integer, Nullable, .references(QStringLiteral("pos_sessions"), QStringLiteral("id"))) \
    C(createdAt, "created_at", DateTime, Nullable) \
    C(updatedAt, "updated_at", DateTime, Nullable) \
    C(deletedAt, "deleted_at", DateTime, Nullable) \
    C(completedAt, "completed_at", DateTime, Nullable)

struct Order;

// Member names are mostly the camel-case form of the column names, but qrCodeData is stored as
// pos_order_qr_code, so hand-written SQL has to use that name.
struct OrdersCompanion {
    ZARVO_DB_COMPANION(OrdersCompanion, Order, ZARVO_ORDERS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static OrdersCompanion insert(QString uuid, QString status);
};

struct Order {
    ZARVO_DB_ROW(Order, OrdersCompanion, ZARVO_ORDERS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(Order)

using OrdersTable = db::Table<Order>;

// Asks for uuid and status only: id is generated when absent, sendToPos falls back to its default
// of false, and the remaining columns are nullable. A caller that wants a negative local id
// therefore assigns id on the result before writing it. The uuid must be new, since a second row
// with the same one breaks the unique constraint.
inline OrdersCompanion OrdersCompanion::insert(QString uuid, QString status)
{
    OrdersCompanion companion;
    companion.uuid = std::move(uuid);
    companion.status = std::move(status);
    return companion;
}

} // namespace zarvo
