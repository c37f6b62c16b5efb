/*
 * Turns receipt data into a PDF and gets PDF bytes printed, directly where the platform can and
 * through the system dialog otherwise. A print job first settles its page format, then looks for a
 * target: the printer given, the saved default, or one the user chooses, which is then saved. When
 * no target is found or the direct print fails, control falls through to the dialog, if the caller
 * allows one. Since these steps suspend, the calling widget is tracked by a QPointer and looked at
 * anew before a chooser is placed on it.
 */
#include "features/printing/view/thermal_print_service.h"

#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/pdf/pdf_column.h"
#include "core/pdf/pdf_page_box.h"
#include "features/printing/domain/printer_config_datasource.h"
#include "features/printing/view/printer_picker_dialog.h"

#include <cmath>

namespace zarvo {

namespace {

void printServiceTrace(const QString& line) { DevLog::channel(QStringLiteral("print"))(line); }

// Looks at the first five bytes alone, so empty input or other data is turned away, while a
// damaged PDF with a proper start still passes.
bool isPdf(const QByteArray& bytes) { return bytes.startsWith("%PDF-"); }

// The context, when it is still on screen.
QWidget* present(const QPointer<QWidget>& context)
{
    // The pointer turns null when the widget is destroyed, and a hidden widget counts as absent
    // too. The answer holds until the next suspension, so ask again after each co_await.
    return context && context->isVisible() ? context.data() : nullptr;
}

// The printer is taken by reference, so it must outlive the task; printPdfBytes sees to that by
// awaiting the call on the spot. A standard exception becomes false, which the caller answers with
// the dialog.
QCoro::Task<bool> printDirect(const SystemPrinter& printer, QByteArray bytes, PaperFormat paper, PrintPageFormat format)
{
    printServiceTrace(QStringLiteral("direct → ") + printer.name + QStringLiteral(" (") + PaperFormats::wire(paper) + u')');
    DirectPrintRequest request;
    request.printer = printer;
    request.pdf = std::move(bytes);
    request.format = format;
    request.dynamicLayout = false;
    // A roll keeps the printer's own paper; a sheet says which.
    request.usePrinterSettings = paper == PaperFormat::receipt80mm;
    try {
        co_return co_await printing().printDirect(std::move(request));
    } catch (const std::exception& error) {
        logger().info(QStringLiteral("Direct print failed: ") + QString::fromUtf8(error.what()));
        co_return false;
    }
}

// The platform's chooser or ours; none when nothing was chosen.
QCoro::Task<std::optional<SystemPrinter>> choosePrinter(QPointer<QWidget> context, const PrintCapabilities& caps,
                                                        QString title, bool& toDialog)
{
    // Where printers cannot be listed, the platform's own picker is used. It gets the widget's
    // rectangle in screen coordinates as its anchor, or none when the widget is gone.
    if (!caps.listPrinters) {
        std::optional<QRect> anchor;
        if (QWidget* on = present(context)) {
            anchor = QRect(on->mapToGlobal(QPoint(0, 0)), on->size());
        }
        co_return co_await printing().pickPrinter(title, anchor);
    }
    std::vector<SystemPrinter> available;
    for (SystemPrinter& printer : co_await printing().listPrinters()) {
        if (printer.isAvailable) {
            available.push_back(std::move(printer));
        }
    }
    // Checked after the listing, because the page may have closed while it ran.
    QWidget* on = present(context);
    if (available.empty() || !on) {
        // The flag separates two empty answers: here nobody could be asked, so the job goes on to
        // the dialog; an empty answer without it means the user closed the chooser.
        toDialog = true;
        co_return std::nullopt;
    }
    co_return co_await showPrinterPickerDialog(on, std::move(available), title);
}

} // namespace

// A bounded format is returned as it is. An unbounded one takes the size of the PDF's first media
// box: a box of 200 by 640 gives a page of 200 by 640. Without a box, or with a width or height
// that is not positive, the unbounded format is kept.
PrintPageFormat ThermalPrintService::printFormatFor(const PrintPageFormat& format, const QByteArray& pdf)
{
    if (!format.isUnbounded()) {
        return format;
    }
    const std::optional<PdfBox> box = firstMediaBox(pdf);
    if (!box) {
        return format;
    }
    const double width = box->width();
    const double height = box->height();
    if (width > 0 && height > 0 && std::isfinite(height)) {
        return format.withSize(width, height);
    }
    return format;
}

// The given printer's url comes first, then that of the saved default. With neither, an empty url
// is passed on and the settings decide; with no settings at all the answer is mm80.
RollWidth ThermalPrintService::rollWidthFor(const std::optional<PrinterRef>& printer)
{
    const std::shared_ptr<PrinterConfigDatasource> settings = printerSettings();
    if (!settings) {
        return RollWidth::mm80;
    }
    std::optional<QString> url;
    if (printer) {
        url = printer->url;
    } else if (const std::optional<PrinterConfig> config = settings->load()) {
        url = config->url;
    }
    return settings->rollWidth(url);
}

QCoro::Task<bool> ThermalPrintService::canPrintPdfDocument()
{
    const PrintCapabilities caps = co_await printing().capabilities();
    co_return caps.print;
}

QCoro::Task<PrintOutcome> ThermalPrintService::printPdfBytes(QByteArray bytes, QWidget* contextWidget,
                                                             std::optional<QString> chooserTitle,
                                                             std::optional<PrinterRef> printer, PrintPdfOptions options)
{
    // Held weakly because the widget may be destroyed during the awaits below, which would leave a
    // raw pointer dangling.
    const QPointer<QWidget> context(contextWidget);
    if (!isPdf(bytes)) {
        printServiceTrace(QStringLiteral("not a PDF: nothing printed"));
        co_return PrintOutcome::failed;
    }
    const PrintPageFormat format = printFormatFor(PaperFormats::baseFormat(options.paper), bytes);
    const PrintCapabilities caps = co_await printing().capabilities();
    bool toDialog = false;
    if (caps.directPrint) {
        std::optional<SystemPrinter> target;
        // A printer named by the caller wins outright; the saved default is then neither read nor
        // changed.
        if (printer) {
            target = SystemPrinter{.url = printer->url, .name = printer->name};
        } else {
            const std::shared_ptr<PrinterConfigDatasource> settings = printerSettings();
            const std::optional<PrinterConfig> config = settings ? settings->load() : std::nullopt;
            // A saved and enabled default is used without asking. One saved but disabled sends the
            // job to the dialog, and the user is not asked to choose another.
            if (config && config->enabled) {
                target = SystemPrinter{.url = config->url, .name = config->name};
            } else if (config) {
                toDialog = true;
            } else if (!present(context)) {
                toDialog = true;
            } else {
                const QString title = chooserTitle.value_or(QString());
                const std::optional<SystemPrinter> chosen = co_await choosePrinter(context, caps, title, toDialog);
                if (!toDialog) {
                    // Closing the chooser ends the job here; opening the print dialog next would
                    // ask a user who has just declined.
                    if (!chosen) {
                        co_return PrintOutcome::dismissed;
                    }
                    if (settings) {
                        // The choice is stored before the print is tried, so it remains the
                        // default even if that print fails.
                        co_await settings->save({chosen->name, chosen->url, QLatin1String(connection_types::kSystem), true});
                    }
                    printServiceTrace(QStringLiteral("default printer → ") + chosen->name);
                    target = chosen;
                }
            }
        }
        if (target) {
            // The bytes are copied, not moved, because the dialog needs them again when this
            // fails. QByteArray shares its data, so the copy is cheap.
            if (co_await printDirect(*target, bytes, options.paper, format)) {
                co_return PrintOutcome::printed;
            }
            toDialog = true;
        }
    } else if (options.paper == PaperFormat::receipt80mm) {
        // No receipt-printer protocol is spoken here: the dialog follows.
        logger().info(QStringLiteral("Raw receipt transport is not available on this device: printing through the dialog"));
    }
    // This also covers a direct print that failed just above: with the dialog ruled out, the job
    // ends as failed.
    if (!options.allowDialog) {
        printServiceTrace(QStringLiteral("no dialog allowed: not printed"));
        co_return PrintOutcome::failed;
    }
    const bool printed = co_await printing().printWithDialog(std::move(bytes), format, QStringLiteral("Document"));
    co_return printed ? PrintOutcome::printed : PrintOutcome::dismissed;
}

QCoro::Task<PrintOutcome> ThermalPrintService::printReceipt(ThermalReceiptData data, QWidget* context,
                                                            std::optional<QString> chooserTitle)
{
    const QPointer<QWidget> screen(context);
    // With no printer given, the width follows the saved default, which is also where
    // printPdfBytes looks first when it gets none.
    QByteArray pdf = buildReceiptPdf(data, rollWidthFor(std::nullopt));
    co_return co_await printPdfBytes(std::move(pdf), screen.data(), std::move(chooserTitle), std::nullopt);
}

// ---- the ticket ----

QByteArray ThermalPrintService::buildReceiptPdf(const ThermalReceiptData& data, RollWidth width)
{
    // The calls on the column run in the order of the printed ticket, top to bottom, so moving one
    // moves its part on paper. Width matters at the end, where the margins and the page size are
    // set.
    const bool narrow = width == RollWidth::mm58;
    PdfColumn column(data.isRtl ? Qt::RightToLeft : Qt::LeftToRight);
    const auto centred = [](QString text, double size, bool bold = false) {
        return PdfText{.text = std::move(text), .size = size, .bold = bold, .align = PdfAlign::center};
    };
    if (data.header) {
        column.text(centred(*data.header, 10)).divider();
    }
    column.text(centred(data.title, 14, true));
    column.text(centred(data.subtitle, 7), 2);
    column.divider();
    for (const auto& [label, value] : data.rows) {
        column.pair({.text = label, .size = 8}, {.text = value, .size = 8, .bold = true}, 8, 1.5);
    }
    // Guarded because a divider has just been drawn above the rows; with no rows, two would follow
    // each other.
    if (!data.rows.empty()) {
        column.divider();
    }
    column.text({.text = data.itemsTitle.toUpper(), .size = 7, .letterSpacing = 1});
    for (const ThermalReceiptItem& item : data.items) {
        std::vector<PdfText> lines{{.text = item.name, .size = 9}};
        for (const QString& detail : item.details) {
            lines.push_back({.text = detail, .size = 7.5});
        }
        // A quantity of 2 prints as "2x" in front of the name and its details. It is marked left
        // to right so that an Arabic ticket does not turn it into "x2".
        column.lead({.text = QString::number(item.quantity) + u'x', .size = 9, .bold = true, .leftToRight = true}, 20,
                    std::move(lines), 1, 2);
    }
    if (!data.items.empty()) {
        column.divider();
    }
    // A missing or empty code leaves out the caption as well, since the caption belongs to it.
    if (data.qrData && !data.qrData->isEmpty()) {
        column.gap(8).qr(data.qrData->toUtf8(), 92);
        if (data.qrCaption) {
            column.text(centred(*data.qrCaption, 7), 4);
        }
    }
    if (data.footer) {
        column.divider().text(centred(*data.footer, 8, true));
    }
    column.gap(6);
    // The side margin applies left and right: a 58 mm roll gives up 5 + 5 = 10 points of its page
    // width, any other roll 10 + 10 = 20. Top and bottom take 12 in both cases.
    const double side = narrow ? 5 : 10;
    return writeColumnPdf(column, {.width = RollWidths::pageWidthPoints(width),
                                   .margins = QMarginsF(side, 12, side, 12),
                                   .title = data.title});
}

} // namespace zarvo
