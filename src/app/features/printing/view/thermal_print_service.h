#pragma once

// Every printing path of the orders screens ends here: a finished PDF goes to
// a printer (the one given, the device's default printer, or one the user
// picks, which then becomes the default), directly when the platform can,
// else through the system print dialog. It also lays out the order ticket
// for a 58, 72 or 80 mm roll.
//
// The settings are the container's (printingSources()); without them the
// service acts as if no default printer were stored and remembers nothing.

#include "core/platform/printing.h"
#include "features/printing/domain/paper.h"
#include "features/printing/domain/print_outcome.h"
#include "features/printing/domain/printer_config.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

struct PrintPdfOptions {
    // False: no chooser or dialog ever opens; what cannot print directly fails.
    bool allowDialog = true;
    PaperFormat paper = PaperFormat::receipt80mm;
};

class ThermalPrintService {
public:
    // `context`: the control asking (none for unattended prints); a chooser
    // opens only while it is on screen. Errors of the platform (other than
    // the direct print itself), of the settings store and of reading the
    // document's page size reach the caller. Bytes that are no PDF fail
    // without reaching the platform.
    static QCoro::Task<PrintOutcome> printPdfBytes(QByteArray bytes, QWidget* context,
                                                   std::optional<QString> chooserTitle,
                                                   std::optional<PrinterRef> printer, PrintPdfOptions options = {});
    // The ticket on the default printer's roll width, printed with the defaults.
    static QCoro::Task<PrintOutcome> printReceipt(ThermalReceiptData data, QWidget* context,
                                                  std::optional<QString> chooserTitle);
    // A one-page PDF: 57 mm wide for a 58 mm roll, else 80 mm, as tall as its content.
    [[nodiscard]] static QByteArray buildReceiptPdf(const ThermalReceiptData& data, RollWidth width);
    // A sheet format as it is; a roll format takes the document's first page
    // box (so it prints at its real height). Throws PdfFormatError for a box
    // whose numbers are not numbers.
    [[nodiscard]] static PrintPageFormat printFormatFor(const PrintPageFormat& format, const QByteArray& pdf);
    // The roll of the printer, else of the default printer; 80 mm without either.
    [[nodiscard]] static RollWidth rollWidthFor(const std::optional<PrinterRef>& printer);
    static QCoro::Task<bool> canPrintPdfDocument();
};

} // namespace zarvo
