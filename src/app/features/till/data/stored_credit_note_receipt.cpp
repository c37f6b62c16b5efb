// The credit note's reprint from the rows its return was stored with: the
// builder's road that reads the store, so it lives beside the till's other
// row mappings and the builder itself stays free of the database.

#include "core/app_session/domain/app_session_reader.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/helpers/money/money.h"
#include "features/till/domain/receipt_assembly.h"

#include <tuple>

namespace zarvo {

ReceiptData ReceiptDataBuilder::creditNoteFromStored(const StoredCreditNote& stored, const AppSessionReader& session)
{
    Assembly a;
    for (const PosReturnLine& row : stored.lines) {
        ReceiptLineItem item;
        std::tie(item.nameEn, item.nameAr) = parseLocalizedName(row.description);
        item.quantity = row.quantity;
        item.unitPrice = halalasOf(row.unitPrice);
        item.vatRate = row.taxPercent;
        item.netAmount = halalasOf(row.taxableAmount);
        item.lineTotal = halalasOf(row.rowTotal);
        item.lineVat = halalasOf(row.taxAmount);
        a.lines.push_back(std::move(item));
    }
    for (const PosReturnRefund& row : stored.refunds) {
        ReturnRefund refund;
        refund.method = RefundMethods::fromStored(row.method, row.source);
        refund.halalas = halalasOf(row.amount);
        a.refunds.push_back(refund);
    }
    const PosReturn& ret = stored.ret;
    a.completedAt = ret.completedAt;
    a.reference = ret.creditNoteNumber;
    a.qrPayload = stored.qrTlvBase64;
    if (stored.session) {
        a.crNumber = stored.session->crNumber;
        a.vatNumber = stored.session->vatNumber;
    }
    a.discount = halalasOf(ret.discountAmount);
    a.subtotal = halalasOf(ret.subtotal);
    a.total = halalasOf(ret.totalPrice);
    a.vatTotal = halalasOf(ret.taxAmount);
    a.taxableAmount = halalasOf(ret.taxableAmount);
    a.documentType = ReceiptDocumentType::creditNote;
    a.creditedInvoiceNumber = ret.originalInvoiceNumber;
    a.reason = ret.reason;
    return assemble(std::move(a), session);
}

} // namespace zarvo
