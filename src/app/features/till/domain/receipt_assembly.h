#pragma once

// What every road of ReceiptDataBuilder fills before its one assembly: for
// the builder's own files (the stored credit note's road reads its rows in
// data/), not for its callers.

#include "features/till/domain/receipt_data.h"

namespace zarvo {

struct ReceiptDataBuilder::Assembly {
    QDateTime completedAt;
    QString reference;
    std::vector<ReceiptLineItem> lines;
    std::optional<QString> qrPayload;
    std::optional<QString> crNumber;
    std::optional<QString> vatNumber;
    Halalas discount;
    Halalas subtotal;
    Halalas total;
    Halalas vatTotal;
    std::vector<TenderEntity> tenders;
    std::optional<QString> creditedInvoiceNumber;
    ReceiptDocumentType documentType = ReceiptDocumentType::sale;
    std::optional<ReceiptTender> fallbackTender;
    std::optional<QString> reason;
    std::vector<ReturnRefund> refunds;
    std::optional<Halalas> taxableAmount;
    std::optional<QString> zatcaInvoiceNumber;
};

} // namespace zarvo
