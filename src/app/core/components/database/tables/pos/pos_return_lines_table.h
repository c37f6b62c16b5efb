/*
 * Describes the pos_return_lines table through one column list shared by the companion, the row
 * struct and the table definition. Each line needs the id of its pos_returns row, so the return's
 * header has to be written before its lines. The originalLineNumber ties a line to the invoice
 * line it credits, and the amounts and tax details are stored with the line itself.
 */
#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The returned lines of a return, in the order of the credited invoice lines.
#define ZARVO_POS_RETURN_LINES_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(returnId, "return_id", Integer, NotNull, .references(QStringLiteral("pos_returns"), QStringLiteral("id"))) \
    C(originalLineNumber, "original_line_number", Integer, NotNull) \
    C(itemId, "item_id", Integer, Nullable) \
    C(description, "description", Text, NotNull) \
    C(quantity, "quantity", Integer, NotNull) \
    C(unitPrice, "unit_price", Real, NotNull) \
    C(discountAmount, "discount_amount", Real, NotNull) \
    C(taxableAmount, "taxable_amount", Real, NotNull) \
    C(taxAmount, "tax_amount", Real, NotNull) \
    C(rowTotal, "row_total", Real, NotNull) \
    C(taxPercent, "tax_percent", Real, NotNull) \
    C(taxCategory, "tax_category", Text, NotNull) \
    C(taxExemptionReasonCode, "tax_exemption_reason_code", Text, Nullable) \
    C(taxExemptionReason, "tax_exemption_reason", Text, Nullable)

struct PosReturnLine;

struct PosReturnLinesCompanion {
    ZARVO_DB_COMPANION(PosReturnLinesCompanion, PosReturnLine, ZARVO_POS_RETURN_LINES_COLUMNS)

    // The required columns as plain values; every other member absent.
    static PosReturnLinesCompanion insert(qint64 returnId, qint64 originalLineNumber, QString description, qint64 quantity, double unitPrice, double discountAmount, double taxableAmount, double taxAmount, double rowTotal, double taxPercent, QString taxCategory);
};

struct PosReturnLine {
    ZARVO_DB_ROW(PosReturnLine, PosReturnLinesCompanion, ZARVO_POS_RETURN_LINES_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(PosReturnLine)

using PosReturnLinesTable = db::Table<PosReturnLine>;

// Parameters follow the column order, leaving out the generated id and the nullable itemId and tax
// exemption columns. Six doubles stand side by side, so two swapped arguments still compile: the
// order is unit price, discount, taxable amount, tax, row total, then the tax percentage. The
// amounts are stored as given and none is computed from another. A line with an exemption reason
// needs its code and text set on the result.
inline PosReturnLinesCompanion PosReturnLinesCompanion::insert(qint64 returnId, qint64 originalLineNumber, QString description, qint64 quantity, double unitPrice, double discountAmount, double taxableAmount, double taxAmount, double rowTotal, double taxPercent, QString taxCategory)
{
    PosReturnLinesCompanion companion;
    companion.returnId = std::move(returnId);
    companion.originalLineNumber = std::move(originalLineNumber);
    companion.description = std::move(description);
    companion.quantity = std::move(quantity);
    companion.unitPrice = std::move(unitPrice);
    companion.discountAmount = std::move(discountAmount);
    companion.taxableAmount = std::move(taxableAmount);
    companion.taxAmount = std::move(taxAmount);
    companion.rowTotal = std::move(rowTotal);
    companion.taxPercent = std::move(taxPercent);
    companion.taxCategory = std::move(taxCategory);
    return companion;
}

} // namespace zarvo
