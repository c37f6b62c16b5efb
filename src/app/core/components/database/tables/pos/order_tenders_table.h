/*
 * Describes the order_tenders table through one column list shared by the companion, the row
 * struct and the table definition. Unlike an order line, a tender cannot be stored without its
 * order: order_id is NOT NULL and references orders.id, so the order's id has to be known first.
 */
#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The payment parts of an order, one row per tender; `intentUuid` identifies a
// tender across rewrites of its draft.
#define ZARVO_ORDER_TENDERS_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(orderId, "order_id", Integer, NotNull, .references(QStringLiteral("orders"), QStringLiteral("id"))) \
    C(method, "method", Text, NotNull) \
    C(amount, "amount", Real, NotNull) \
    C(status, "status", Text, NotNull) \
    C(customerRef, "customer_ref", Text, Nullable) \
    C(intentUuid, "intent_uuid", Text, Nullable) \
    C(transactionUuid, "transaction_uuid", Text, Nullable) \
    C(approvalCode, "approval_code", Text, Nullable) \
    C(cardScheme, "card_scheme", Text, Nullable) \
    C(receiptData, "receipt_data", Text, Nullable) \
    C(meta, "meta", Text, Nullable) \
    C(createdAt, "created_at", DateTime, Nullable)

struct OrderTender;

struct OrderTendersCompanion {
    ZARVO_DB_COMPANION(OrderTendersCompanion, OrderTender, ZARVO_ORDER_TENDERS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static OrderTendersCompanion insert(qint64 orderId, QString method, double amount, QString status);
};

struct OrderTender {
    ZARVO_DB_ROW(OrderTender, OrderTendersCompanion, ZARVO_ORDER_TENDERS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(OrderTender)

using OrderTendersTable = db::Table<OrderTender>;

// Takes the NOT NULL columns other than the generated id, in column order. The intentUuid is
// nullable and stays absent here, so a caller that needs to recognise the tender after a draft is
// rewritten has to set it on the result.
inline OrderTendersCompanion OrderTendersCompanion::insert(qint64 orderId, QString method, double amount, QString status)
{
    OrderTendersCompanion companion;
    companion.orderId = std::move(orderId);
    companion.method = std::move(method);
    companion.amount = std::move(amount);
    companion.status = std::move(status);
    return companion;
}

} // namespace zarvo
