/*
 * Prints PDFs with Qt alone: QtPdf renders each page to an image and QPrinter receives it.
 * printPdf goes through printWithDialog, which loads the document, lets the user adjust the
 * printer in a dialog and then renders the chosen pages. The work is written as coroutines, so
 * waiting for the user does not block the event loop. printing() hands out this implementation
 * unless another one is registered.
 */
#include "core/platform/printing.h"

#include "core/platform/platform_plugins.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorosignal.h>

namespace zarvo {

namespace {

// The document, loaded whole, or an error.
std::unique_ptr<QPdfDocument> openDocument(QByteArray& pdf, QBuffer& buffer)
{
    // The buffer keeps a pointer to the caller's bytes and the document reads through the buffer,
    // so both must outlive the returned document.
    buffer.setBuffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    auto document = std::make_unique<QPdfDocument>();
    document->load(&buffer);
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1) {
        throw std::runtime_error("The document cannot be opened for printing");
    }
    return document;
}

// Renders the pages the printer was set to print, each scaled to fit.
void renderPages(QPdfDocument& document, QPrinter& printer)
{
    QPainter painter(&printer);
    // The printer counts pages from 1 and uses 0 for "not set", while the document counts from 0:
    // pages 2 to 4 become indices 1 to 3, and 0 to 0 means the whole document.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? printer.toPage() - 1 : document.pageCount() - 1;
    for (int page = first; page <= last; ++page) {
        // The painter already starts on a fresh page; asking for a new one before the first would
        // put out a blank sheet.
        if (page > first) {
            printer.newPage();
        }
        const QRect target = painter.viewport();
        const QSizeF points = document.pagePointSize(page);
        // The smaller ratio keeps the whole page visible and its proportions intact: 600 × 800
        // points on a 1200 × 2000 target give ratios 2 and 2.5, so the image is 1200 × 1600.
        const double scale = std::min(target.width() / points.width(), target.height() / points.height());
        const QSize pixels = (points * scale).toSize();
        painter.drawImage(QRect(QPoint(0, 0), pixels), document.render(page, pixels));
    }
}

} // namespace

QCoro::Task<void> QtPdfPrinting::printPdf(QByteArray pdf, QString jobName)
{
    // The dialog's answer is dropped, so a cancelled print completes just like a finished one;
    // only an error is thrown.
    co_await printWithDialog(std::move(pdf), PrintPageFormat::standard(), std::move(jobName));
}

QCoro::Task<PrintCapabilities> QtPdfPrinting::capabilities()
{
    // directPrint has to agree with printDirect below, which prints nothing and answers false.
    co_return PrintCapabilities{.directPrint = false, .listPrinters = true, .print = true};
}

QCoro::Task<std::vector<SystemPrinter>> QtPdfPrinting::listPrinters()
{
    std::vector<SystemPrinter> out;
    const QString fallback = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        SystemPrinter printer;
        printer.url = info.printerName();
        // The description may be empty, so the printer name stands in; `url` always carries the
        // name itself.
        printer.name = info.description().isEmpty() ? info.printerName() : info.description();
        if (!info.makeAndModel().isEmpty()) {
            printer.model = info.makeAndModel();
        }
        if (!info.location().isEmpty()) {
            printer.location = info.location();
        }
        printer.isDefault = info.isDefault() || info.printerName() == fallback;
        printer.isAvailable = info.state() != QPrinter::Error;
        out.push_back(std::move(printer));
    }
    co_return out;
}

QCoro::Task<std::optional<SystemPrinter>> QtPdfPrinting::pickPrinter(QString, std::optional<QRect>)
{
    // Printers are always listed here: the application's own picker serves.
    co_return std::nullopt;
}

// The PDF is taken by value so that its bytes live in the coroutine frame while the dialog is
// open. The locals depend on their order: document after buffer and dialog after printer, so each
// is destroyed before what it points to.
QCoro::Task<bool> QtPdfPrinting::printWithDialog(QByteArray pdf, PrintPageFormat format, QString jobName)
{
    QBuffer buffer;
    const std::unique_ptr<QPdfDocument> document = openDocument(pdf, buffer);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    printer->setPageLayout(format.pageLayout(document->pagePointSize(0)));
    // Presets the full range; the dialog works on this same printer, and renderPages later reads
    // the range back from it.
    printer->setFromTo(1, document->pageCount());
    // Opened, not run in a loop of its own: the caller's event loop goes on
    // while the dialog waits for the user.
    auto dialog = std::make_unique<QPrintDialog>(printer.get());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    // Suspends until the dialog closes by either button; nothing has been sent to the printer by
    // then, so cancelling leaves no job behind.
    const int answer = co_await qCoro(dialog.get(), &QDialog::finished);
    if (answer != QDialog::Accepted) {
        co_return false;
    }
    renderPages(*document, *printer);
    co_return true;
}

QCoro::Task<bool> QtPdfPrinting::printDirect(DirectPrintRequest)
{
    co_return false;
}

PrintingPlugin& printing()
{
    // Looked up on each call, so a registered plug-in takes precedence even after the fallback has
    // been used.
    if (auto& registered = PlatformPlugins::instance().printing) {
        return *registered;
    }
    static QtPdfPrinting fallback;
    return fallback;
}

} // namespace zarvo
