#pragma once

#include "core/platform/printing.h"

#include <QLoggingCategory>

namespace zarvo::host {

Q_DECLARE_LOGGING_CATEGORY(printingLog)

// Printing on Linux through CUPS: the queues CUPS knows, direct jobs in
// PDF to a named queue, and Qt's print dialog whose choice the document
// then goes to unchanged (never re-rendered). Every call into CUPS runs off
// the UI thread. A printer named by an IPv4 address (one added by hand) has
// no queue: no receipt-printer protocol is spoken to it, so its job fails and
// the caller falls back to the dialog.
class CupsPrinting final : public PrintingPlugin {
public:
    QCoro::Task<void> printPdf(QByteArray pdf, QString jobName) override;
    QCoro::Task<PrintCapabilities> capabilities() override;
    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override;
    QCoro::Task<std::optional<SystemPrinter>> pickPrinter(QString title, std::optional<QRect> anchor) override;
    QCoro::Task<bool> printWithDialog(QByteArray pdf, PrintPageFormat format, QString jobName) override;
    QCoro::Task<bool> printDirect(DirectPrintRequest request) override;

    // The PWG media name CUPS knows a sheet of this size by
    // ("iso_a4_210x297mm"); none for a size of no standard sheet or an
    // unbounded roll.
    [[nodiscard]] static std::optional<QString> sheetMediaFor(double widthPoints, double heightPoints);
    // Four dotted decimal numbers.
    [[nodiscard]] static bool isIpv4Address(const QString& text);
};

} // namespace zarvo::host
