/*
 * Lists the CUPS queues and sends PDF documents to them, either straight to a named queue or after
 * Qt's print dialog. Both ways end in submit, which runs the blocking sendJob on a worker thread
 * and hands back a JobOutcome. The dialog only supplies the queue, sheet and number of copies: the
 * PDF bytes go out unchanged and are not rendered through QPrinter. A refused job makes
 * printDirect log and return false, whereas printWithDialog throws.
 */
#include "plugins/printing/cups_printing.h"

#include <QFile>
#include <QHostAddress>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <cups/cups.h>
#include <cups/pwg.h>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

namespace zarvo::host {

Q_LOGGING_CATEGORY(printingLog, "zarvo.printing")

namespace {

// A point is 1/72 inch and an inch is 2540 hundredths of a millimetre, the unit of the PWG sizes;
// the factor is about 35.28.
constexpr double kHundredthsMmPerPoint = 2540.0 / 72.0;

QString option(const cups_dest_t& dest, const char* name)
{
    // A missing option and an empty one both come back as an empty string, so callers need only
    // test isEmpty().
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? QString::fromUtf8(value) : QString();
}

// Off the UI thread: every queue, not its instances.
std::vector<SystemPrinter> listQueues()
{
    std::vector<SystemPrinter> out;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        // An instance is a saved set of options for a queue. Listing it would give a second entry
        // with the same url, since only dest.name is stored there.
        if (dest.instance) {
            continue;
        }
        SystemPrinter printer;
        // The url holds the plain queue name, which printDirect later passes on to look the queue
        // up.
        printer.url = QString::fromUtf8(dest.name);
        const QString info = option(dest, "printer-info");
        printer.name = info.isEmpty() ? printer.url : info;
        if (const QString model = option(dest, "printer-make-and-model"); !model.isEmpty()) {
            printer.model = model;
        }
        if (const QString location = option(dest, "printer-location"); !location.isEmpty()) {
            printer.location = location;
        }
        printer.comment = info;
        printer.isDefault = dest.is_default != 0;
        // Taking jobs and not stopped.
        printer.isAvailable = option(dest, "printer-is-accepting-jobs") == u"true"
            && option(dest, "printer-state") != QString::number(IPP_PSTATE_STOPPED);
        out.push_back(std::move(printer));
    }
    // CUPS allocated the array; it must be freed with the same count, and only after the strings
    // have been copied out.
    cupsFreeDests(count, dests);
    return out;
}

// The error text is set only when the job was not accepted.
struct JobOutcome {
    bool accepted = false;
    QString error;
};

// Off the UI thread: one PDF job to the queue, as it is.
JobOutcome sendJob(QByteArray queue, QByteArray pdf, QByteArray title, std::optional<QByteArray> media, int copies)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    // Nothing else has been allocated yet, so this return needs no cleanup.
    if (!dest) {
        return {false, QStringLiteral("No printer queue named ") + QString::fromUtf8(queue)};
    }
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    cups_option_t* options = nullptr;
    int optionCount = 0;
    // Without a media name no media option is sent, and the choice of sheet is left to the
    // printing system.
    if (media) {
        optionCount = cupsAddOption(CUPS_MEDIA, media->constData(), optionCount, &options);
    }
    if (copies > 1) {
        optionCount = cupsAddOption(CUPS_COPIES, QByteArray::number(copies).constData(), optionCount, &options);
    }
    JobOutcome outcome;
    int jobId = 0;
    ipp_status_t status =
        cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &jobId, title.constData(), optionCount, options);
    // The IPP codes up to this one are the successes, including those where options were ignored
    // or replaced.
    if (status <= IPP_STATUS_OK_CONFLICTING && jobId > 0) {
        http_status_t http = cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, jobId, title.constData(),
                                                   CUPS_FORMAT_PDF, 0, nullptr, 1);
        // CONTINUE means that the server is ready for data. cupsWriteRequestData returns the same
        // code on success, so the check below covers both steps.
        if (http == HTTP_STATUS_CONTINUE) {
            http = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size()));
        }
        // Called even after a failed write, to end the request; the job counts as accepted only if
        // both the transfer and this final status are good.
        status = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info);
        outcome.accepted = http == HTTP_STATUS_CONTINUE && status <= IPP_STATUS_OK_CONFLICTING;
    }
    if (!outcome.accepted) {
        // Read before the cancel below, which is a CUPS request of its own and may replace the
        // last error.
        outcome.error = QString::fromUtf8(cupsLastErrorString());
        // The job was created but its document did not get through, so it is removed instead of
        // being left in the queue.
        if (jobId > 0) {
            cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, jobId);
        }
    }
    cupsFreeOptions(optionCount, options);
    cupsFreeDestInfo(info);
    cupsFreeDests(1, dest);
    return outcome;
}

QCoro::Task<JobOutcome> submit(QString queue, QByteArray pdf, QString title, std::optional<QString> media, int copies)
{
    std::optional<QByteArray> pwg;
    if (media) {
        pwg = media->toUtf8();
    }
    // The texts become UTF-8 bytes here, as CUPS takes char pointers, and the worker gets its own
    // copies of the arguments.
    co_return co_await QtConcurrent::run(sendJob, queue.toUtf8(), std::move(pdf), title.toUtf8(), pwg, copies);
}

} // namespace

bool CupsPrinting::isIpv4Address(const QString& text)
{
    QHostAddress address;
    // QHostAddress also accepts shortened forms with fewer dots, which the count rules out. The
    // protocol check rejects IPv6 text that ends in a dotted IPv4 part.
    return text.count(u'.') == 3 && address.setAddress(text) && address.protocol() == QAbstractSocket::IPv4Protocol;
}

std::optional<QString> CupsPrinting::sheetMediaFor(double widthPoints, double heightPoints)
{
    // The negated comparisons also reject NaN, which compares false with everything. A roll of
    // infinite height has no sheet name either.
    if (!(widthPoints > 0) || !std::isfinite(heightPoints) || !(heightPoints > 0)) {
        return std::nullopt;
    }
    // For 595 × 842 points this asks for 20990 × 29704, close enough to A4 at 21000 × 29700 to
    // yield "iso_a4_210x297mm".
    const pwg_media_t* media = pwgMediaForSize(int(std::lround(widthPoints * kHundredthsMmPerPoint)),
                                               int(std::lround(heightPoints * kHundredthsMmPerPoint)));
    // pwgMediaForSize makes up a custom name for any other size.
    if (!media || !media->pwg || QByteArrayView(media->pwg).startsWith("custom_")) {
        return std::nullopt;
    }
    return QString::fromUtf8(media->pwg);
}

QCoro::Task<void> CupsPrinting::printPdf(QByteArray pdf, QString jobName)
{
    // The result is dropped, so a cancelled dialog looks like a finished print to the caller;
    // failures still arrive as exceptions.
    co_await printWithDialog(std::move(pdf), PrintPageFormat::standard(), std::move(jobName));
}

QCoro::Task<PrintCapabilities> CupsPrinting::capabilities()
{
    co_return PrintCapabilities{.directPrint = true, .listPrinters = true, .print = true};
}

QCoro::Task<std::vector<SystemPrinter>> CupsPrinting::listPrinters()
{
    co_return co_await QtConcurrent::run(listQueues);
}

QCoro::Task<std::optional<SystemPrinter>> CupsPrinting::pickPrinter(QString, std::optional<QRect>)
{
    // CUPS always lists its queues: the application's own picker serves.
    co_return std::nullopt;
}

QCoro::Task<bool> CupsPrinting::printDirect(DirectPrintRequest request)
{
    if (isIpv4Address(request.printer.url)) {
        qCInfo(printingLog).noquote() << "raw transport to" << request.printer.url
                                      << "is not available: no receipt-printer protocol is spoken here";
        co_return false;
    }
    std::optional<QString> media;
    // With the printer's own settings media stays empty, as it also does for a size without a
    // standard name.
    if (!request.usePrinterSettings) {
        media = sheetMediaFor(request.format.width, request.format.height);
    }
    const JobOutcome outcome =
        co_await submit(request.printer.url, std::move(request.pdf), request.jobName, media, 1);
    if (!outcome.accepted) {
        qCInfo(printingLog).noquote() << "job to" << request.printer.url << "refused:" << outcome.error;
    }
    co_return outcome.accepted;
}

QCoro::Task<bool> CupsPrinting::printWithDialog(QByteArray pdf, PrintPageFormat format, QString jobName)
{
    // The bytes are later sent or saved as PDF without conversion, so anything else is refused
    // before the dialog opens.
    if (!pdf.startsWith("%PDF-")) {
        throw std::runtime_error("The document is not a PDF");
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    // What the dialog shows; an unbounded roll shows as tall as an A4 sheet.
    printer->setPageLayout(format.pageLayout(QSizeF(format.width, PrintPageFormat::standard().height)));
    // The dialog keeps a raw pointer to the printer. Being declared second, it is destroyed first.
    auto dialog = std::make_unique<QPrintDialog>(printer.get());
    dialog->setObjectName(QStringLiteral("systemPrintDialog"));
    dialog->setWindowTitle(jobName);
    dialog->setWindowModality(Qt::ApplicationModal);
    // The event loop goes on while the dialog waits for the user.
    dialog->open();
    // open() returns at once and the signal comes later from the event loop, so waiting for it
    // only now does not miss it.
    const int answer = co_await qCoro(dialog.get(), &QDialog::finished);
    if (answer != QDialog::Accepted) {
        co_return false;
    }
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        // "Print to file": the document itself.
        QSaveFile file(printer->outputFileName());
        // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
        // as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
            throw std::runtime_error("The document could not be written to " + printer->outputFileName().toStdString());
        }
        co_return true;
    }
    // Read back from the printer, not from format, because the user may have chosen another sheet
    // in the dialog.
    const QSizeF page = printer->pageLayout().fullRect(QPageLayout::Point).size();
    const JobOutcome outcome = co_await submit(printer->printerName(), std::move(pdf), jobName,
                                               sheetMediaFor(page.width(), page.height()), printer->copyCount());
    if (!outcome.accepted) {
        throw std::runtime_error("The printer did not take the document: " + outcome.error.toStdString());
    }
    co_return true;
}

} // namespace zarvo::host
