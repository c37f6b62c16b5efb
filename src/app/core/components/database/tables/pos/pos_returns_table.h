/*
 * Describes the pos_returns table through one column list shared by the companion, the row struct
 * and the table definition. Return lines and refunds reference the id generated here, so this row
 * comes first when a return is written. A return must belong to a till session, as pos_session_id
 * is NOT NULL, while the order and the original invoice are held as plain text without a declared
 * reference.
 */
#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// One row per return: the header of a credit note against an earlier sale.
// Written once, with its lines, refunds and outbox operation, and never changed.
#define ZARVO_POS_RETURNS_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(uuid, "uuid", Text, NotNull, .unique()) \
    C(orderUuid, "order_uuid", Text, NotNull) \
    C(originalInvoiceUuid, "original_invoice_uuid", Text, NotNull) \
    C(originalInvoiceNumber, "original_invoice_number", Text, NotNull) \
    C(creditNoteNumber, "credit_note_number", Text, NotNull) \
    C(reason, "reason", Text, NotNull) \
    C(posSessionId, "pos_session_id", Integer, NotNull, .references(QStringLiteral("pos_sessions"), QStringLiteral("id"))) \
    C(cashierUserId, "cashier_user_id", Integer, Nullable) \
    C(subtotal, "subtotal", Real, NotNull) \
    C(discountAmount, "discount_amount", Real, NotNull) \
    C(taxableAmount, "taxable_amount", Real, NotNull) \
    C(taxAmount, "tax_amount", Real, NotNull) \
    C(totalPrice, "total_price", Real, NotNull) \
    C(completedAt, "completed_at", DateTime, NotNull) \
    C(createdAt, "created_at", DateTime, NotNull, .defaultsToNow())

struct PosReturn;

struct PosReturnsCompanion {
    ZARVO_DB_COMPANION(PosReturnsCompanion, PosReturn, ZARVO_POS_RETURNS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static PosReturnsCompanion insert(QString uuid, QString orderUuid, QString originalInvoiceUuid, QString originalInvoiceNumber, QString creditNoteNumber, QString reason, qint64 posSessionId, double subtotal, double discountAmount, double taxableAmount, double taxAmount, double totalPrice, QDateTime completedAt);
};

struct PosReturn {
    ZARVO_DB_ROW(PosReturn, PosReturnsCompanion, ZARVO_POS_RETURNS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(PosReturn)

using PosReturnsTable = db::Table<PosReturn>;

// Parameters follow the column order without the generated id, the nullable cashierUserId and
// createdAt, which defaults to the time of insertion. The completion time has no default and must
// be passed. Five adjacent doubles and six adjacent strings let swapped arguments compile
// unnoticed; the amounts run subtotal, discount, taxable amount, tax, total. The uuid is unique,
// so writing the same return a second time fails instead of adding a duplicate row.
inline PosReturnsCompanion PosReturnsCompanion::insert(QString uuid, QString orderUuid, QString originalInvoiceUuid, QString originalInvoiceNumber, QString creditNoteNumber, QString reason, qint64 posSessionId, double subtotal, double discountAmount, double taxableAmount, double taxAmount, double totalPrice, QDateTime completedAt)
{
    PosReturnsCompanion companion;
    companion.uuid = std::move(uuid);
    companion.orderUuid = std::move(orderUuid);
    companion.originalInvoiceUuid = std::move(originalInvoiceUuid);
    companion.originalInvoiceNumber = std::move(originalInvoiceNumber);
    companion.creditNoteNumber = std::move(creditNoteNumber);
    companion.reason = std::move(reason);
    companion.posSessionId = std::move(posSessionId);
    companion.subtotal = std::move(subtotal);
    companion.discountAmount = std::move(discountAmount);
    companion.taxableAmount = std::move(taxableAmount);
    companion.taxAmount = std::move(taxAmount);
    companion.totalPrice = std::move(totalPrice);
    companion.completedAt = std::move(completedAt);
    return companion;
}

} // namespace zarvo
