/*
 * Prints a receipt, either from a document already rendered or from a stored order whose receipt
 * is built again first. printPosReceipt gathers the session's numbers and the signed invoice's
 * number, renders the document and hands over to printReceipt, which talks to the printer and
 * flashes the outcome. Both are coroutines that may outlive the widget they were started from, so
 * they watch it through a QPointer and look again after waiting.
 */
#include "features/till/view/pos_receipt_actions.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/pos_order_status.h"
#include "features/printing/domain/thermal_printer_service_contract.h"
#include "ui/extensions/context_extension.h"
#include "ui/extensions/snack_bar_message.h"
#include "ui/widgets/app_flash.h"

#include <QPointer>

namespace zarvo {

QCoro::Task<void> PosReceiptActions::printReceipt(QWidget* context, QByteArray pdf, ReceiptData receipt,
                                                  std::shared_ptr<ThermalPrinterServiceContract> printer,
                                                  std::shared_ptr<ReceiptPdfService> pdfService)
{
    // Taken before the first await: the raw `context` may dangle once the coroutine has been
    // suspended, while the QPointer turns null when the widget is destroyed.
    const QPointer<QWidget> screen(context);
    if (!printer || !printer->config()) {
        if (screen) {
            AppFlash::show(screen, AppFlashStatus::error, textIn(screen, both("Printer not configured", "الطابعة غير مهيأة")));
        }
        co_return;
    }
    PrintResult result;
    try {
        if (pdf.isEmpty()) {
            // Thrown so that a missing service takes the same way as a failed print: logged below,
            // then flashed.
            if (!pdfService) {
                throw std::runtime_error("no receipt document service");
            }
            pdf = co_await pdfService->generate(receipt);
        }
        result = co_await printer->printReceipt(std::move(pdf));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("The receipt of ") + receipt.reference + QStringLiteral(" did not print: ")
                           + QString::fromUtf8(error.what()),
                       LoggedError::current());
        // A result without a message makes the flash below fall back to "Print failed".
        result = PrintResult{false, std::nullopt};
    }
    // The print itself has been carried out by now; only the flash is dropped when the widget is
    // gone.
    if (!screen) {
        co_return;
    }
    if (result.success) {
        AppFlash::show(screen, AppFlashStatus::success, textIn(screen, both("Print Receipt", "طباعة إيصال")));
    } else {
        const QString failed = textIn(screen, both("Print failed", "فشلت الطباعة"));
        // The printer's own message is used only when its English text is not empty.
        AppFlash::show(screen, AppFlashStatus::error,
              result.message && !result.message->en.isEmpty() ? textIn(screen, *result.message) : failed);
    }
}

// The order, lines and tenders come by value, so the coroutine keeps its own copies while it is
// suspended.
QCoro::Task<void> printPosReceipt(QWidget* context, PosOrderEntity order, std::vector<PosOrderDetailsEntity> items,
                                  std::vector<TenderEntity> tenders, StoredReceiptServices services)
{
    const QPointer<QWidget> screen(context);
    if (items.empty()) {
        if (screen) {
            showSnackBarMessage(screen, QIcon(), textIn(screen, both("No order items found", "لا توجد عناصر في الطلب")), true);
        }
        co_return;
    }
    std::pair<std::optional<QString>, std::optional<QString>> numbers;
    std::optional<QString> invoiceNumber;
    QByteArray pdf;
    ReceiptData receipt;
    try {
        if (services.sessionNumbers) {
            numbers = co_await services.sessionNumbers();
        }
        const QString reference = order.referenceNumber.value_or(QString());
        // An order without a reference skips the lookup and prints with no invoice number.
        if (!reference.isEmpty() && services.signedInvoiceNumber) {
            invoiceNumber = co_await services.signedInvoiceNumber(reference);
        }
        // Looked at again after the awaits above, because the receipt's "Not Provided" text needs
        // the live widget for its language.
        if (!screen || !services.session) {
            co_return;
        }
        receipt = ReceiptDataBuilder::fromOrder(items, order, numbers.first, numbers.second, tenders,
                                                textIn(screen, OrderStatusTexts::notProvided()), invoiceNumber,
                                                *services.session);
        // Without the service `pdf` stays empty; printReceipt then finds nothing to render with
        // and, if a printer is configured, ends in "Print failed".
        if (services.pdfService) {
            pdf = co_await services.pdfService->generate(receipt);
        }
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("The receipt of order ") + QString::number(order.id)
                           + QStringLiteral(" could not be prepared: ") + QString::fromUtf8(error.what()),
                       LoggedError::current());
        // A failure here is flashed and ends the coroutine, so printReceipt doesn't flash a second
        // time.
        if (screen) {
            AppFlash::show(screen, AppFlashStatus::error, textIn(screen, both("Print failed", "فشلت الطباعة")));
        }
        co_return;
    }
    if (!screen) {
        co_return;
    }
    co_await PosReceiptActions::printReceipt(screen, std::move(pdf), std::move(receipt), services.printer,
                                             services.pdfService);
}

} // namespace zarvo
