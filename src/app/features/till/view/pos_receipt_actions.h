#pragma once

// Printing a sale's receipt on the configured receipt printer and telling
// the cashier how it went; and printing a stored order's receipt again.

#include "features/till/domain/receipt_data.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

class AppSessionReader;
class ThermalPrinterServiceContract;

struct PosReceiptActions {
    // Without a printer configuration: "Printer not configured", nothing
    // rendered or printed. Otherwise prints `pdf` (rendered from `receipt`
    // first when empty) and flashes "Print Receipt", the printer's message
    // or "Print failed". A document or a print that fails is logged and
    // flashed as "Print failed", never lost. No flash once `context` is gone.
    static QCoro::Task<void> printReceipt(QWidget* context, QByteArray pdf, ReceiptData receipt,
                                          std::shared_ptr<ThermalPrinterServiceContract> printer,
                                          std::shared_ptr<ReceiptPdfService> pdfService);
};

// What reprinting a stored order needs besides the order.
struct StoredReceiptServices {
    std::shared_ptr<ThermalPrinterServiceContract> printer;
    std::shared_ptr<ReceiptPdfService> pdfService;
    std::shared_ptr<AppSessionReader> session;
    // The open session's CR and VAT numbers; none without an open session.
    std::function<QCoro::Task<std::pair<std::optional<QString>, std::optional<QString>>>()> sessionNumbers;
    // The signed invoice's number by the order's reference; none unsigned.
    std::function<QCoro::Task<std::optional<QString>>(QString reference)> signedInvoiceNumber;
};

// The receipt of a stored order, built again and printed: "No order items
// found" without lines; a signed sale keeps its invoice number.
QCoro::Task<void> printPosReceipt(QWidget* context, PosOrderEntity order, std::vector<PosOrderDetailsEntity> items,
                                  std::vector<TenderEntity> tenders, StoredReceiptServices services);

} // namespace zarvo
