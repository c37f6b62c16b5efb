/*
 * Prints an order's document, either the waybill PDF behind its link or a ticket built for the
 * roll, on the printer of the preparing location or on the default printer. printOrderDocument
 * does the main work; the batch of sub-orders and the ready slip call it silently and show their
 * own message. The screen can be hidden or destroyed during a co_await, so widgets are held by
 * QPointer and tested with gone() before they are used again. Ready slips under way are held in
 * one set for the process, which ends a second request for the same slip.
 */
#include "features/printing/view/order_documents.h"

#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/platform/printing.h"
#include "core/services/printable_pdf.h"
#include "features/printing/domain/printer_config_datasource.h"
#include "features/printing/domain/ready_slip_print.h"
#include "features/printing/view/print_action_button.h"
#include "features/printing/view/printer_picker_dialog.h"
#include "features/printing/view/thermal_print_service.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"

#include <QCoreApplication>
#include <set>

namespace zarvo {

namespace {

QString documentText(const QWidget* w, const char* en, const char* ar) { return bilingualText(w, en, ar); }

void documentsTrace(const QString& line) { DevLog::channel(QStringLiteral("print"))(line); }

// A hidden widget counts as gone, as does a null one, so even unattended printing needs a visible
// screen to go through.
bool gone(const QPointer<QWidget>& context) { return !context || !context->isVisible(); }

// One turn of the event loop.
auto nextTurn()
{
    // Suspends without exception and resumes from a queued call on the application object, so the
    // rest of the coroutine never runs inside the caller's stack.
    struct Awaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{};
}

// The ready slips being printed, by readySlipKey.
std::set<QString>& slipsPrinting()
{
    static std::set<QString> keys;
    return keys;
}

// The reference points into the order and is good only while the order lives. The static empty
// value gives an order that is neither main nor sub something to refer to.
const std::optional<QString>& waybillLink(const OrderEntity& order)
{
    static const std::optional<QString> none;
    if (const MainOrderDetails* main = order.main()) {
        return main->waybillFileLink;
    }
    if (const SubOrderDetails* sub = order.sub()) {
        return sub->waybillFileLink;
    }
    return none;
}

// The same lifetime rule as for waybillLink applies.
const std::optional<WaybillSettings>& waybillSettings(const OrderEntity& order)
{
    static const std::optional<WaybillSettings> none;
    if (const MainOrderDetails* main = order.main()) {
        return main->waybillSettings;
    }
    if (const SubOrderDetails* sub = order.sub()) {
        return sub->waybillSettings;
    }
    return none;
}

// None for a main order as well as for a sub-order whose source has no code.
std::optional<QString> sourceCodeOf(const OrderEntity& order)
{
    const SubOrderDetails* sub = order.sub();
    return sub ? sub->source.code : std::nullopt;
}

// A dismissed print shows nothing, since the user closed it or the screen went away.
void report(QWidget* context, PrintOutcome outcome, bool silent)
{
    if (silent || !context) {
        return;
    }
    if (outcome == PrintOutcome::failed) {
        AppFlash::show(context, {.status = AppFlashStatus::error, .title = documentText(context, "Print failed", "فشلت الطباعة")});
    } else if (outcome == PrintOutcome::printed) {
        AppFlash::show(context,
                       {.status = AppFlashStatus::success, .title = documentText(context, "Sent to printer", "تم الإرسال إلى الطابعة")});
    }
}

// Has three readings: a printer was chosen, the user or the screen went away (`dismissed`), or
// neither is set, and then the caller goes on with the default printer.
struct LocationChoice {
    std::optional<PrinterRef> printer;
    bool dismissed = false;
};

// Picks (and binds) the printer of a preparing location.
QCoro::Task<LocationChoice> choosePrinterForLocation(QPointer<QWidget> context,
                                                     std::shared_ptr<PrinterConfigDatasource> settings, QString code,
                                                     QString name, PaperFormat paper)
{
    const PrintCapabilities caps = co_await printing().capabilities();
    // A vanished screen also leaves with an empty choice here; the caller's own gone() test then
    // turns it into dismissed.
    if (!caps.listPrinters || gone(context)) {
        documentsTrace(QStringLiteral("location printer: no list to choose from"));
        co_return LocationChoice{};
    }
    std::vector<SystemPrinter> suitable;
    for (SystemPrinter& printer : co_await printing().listPrinters()) {
        // The paper is that of the document to print: a printer set to a4 only is not offered for
        // a roll ticket, while one without a paper list is offered for either.
        if (printer.isAvailable && settings->acceptsPaper(printer.url, paper)) {
            suitable.push_back(std::move(printer));
        }
    }
    if (gone(context)) {
        co_return LocationChoice{.dismissed = true};
    }
    const bool ar = isAr(context);
    // After the warning, the empty choice sends the document to the default printer instead of
    // ending the print.
    if (suitable.empty()) {
        const QString label = PaperFormats::label(paper, ar);
        AppFlash::show(context, {.status = AppFlashStatus::warning,
                                 .title = (ar ? QStringLiteral("لا توجد طابعة مهيأة لورق ")
                                              : QStringLiteral("No printer set up for "))
                                     + label});
        co_return LocationChoice{};
    }
    PrinterPickerOptions options;
    options.subtitle = ar ? QString(QStringLiteral("سيتم حفظه كطابعة ") + name)
                          : QString(QStringLiteral("Saved as ") + name + QStringLiteral("'s printer"));
    // The lambda shares ownership of the settings, so they live as long as the dialog may ask for
    // names. Printers appear under their aliases, but the reference stored below keeps the
    // system's name.
    options.nameOf = [settings](const SystemPrinter& printer) -> std::optional<QString> {
        return settings->displayName(printer.url, printer.name);
    };
    const std::optional<SystemPrinter> chosen =
        co_await showPrinterPickerDialog(context.data(), std::move(suitable), name, std::move(options));
    if (!chosen) {
        co_return LocationChoice{.dismissed = true};
    }
    PrinterRef ref{chosen->url, chosen->name, QLatin1String(connection_types::kSystem)};
    try {
        // The binding gets a copy because `ref` is still returned, also when the write fails. Once
        // bound, the location's next document finds its printer without asking.
        co_await settings->bindLocation(code, name, ref);
        documentsTrace(QStringLiteral("location ") + code + QStringLiteral(" → ") + chosen->name);
    } catch (const PrinterSettingsNotSaved& error) {
        // This print still goes to the printer chosen; the next one asks again.
        logger().warning(QString::fromUtf8(error.what()));
    }
    co_return LocationChoice{.printer = std::move(ref)};
}

} // namespace

std::optional<QString> deviceLocationCode() { return printingSession().deviceLocationCode; }

// Collects what depends on the widget or the session, namely the language, the tenant's name in
// that language and the written-out date, and leaves the rest to the overload that takes a
// TicketContext.
ThermalReceiptData buildOrderTicketData(const QWidget* context, const OrderEntity& order)
{
    TicketContext ticket;
    ticket.arabic = isAr(context);
    const PrintingSession session = printingSession();
    ticket.tenantName = ticket.arabic ? session.tenantNameAr : session.tenantNameEn;
    ticket.createdAtText = localizedDateTime(context, order.createdAt);
    return buildOrderTicketData(order, ticket);
}

// Chooses the paper, finds the printer, decides between waybill and ticket, gets the bytes, prints
// and reports, in that order, because each step needs the one before. A closed picker or a screen
// lost before printing gives dismissed; missing settings, a missing order or empty bytes give
// failed. With `unattended` no picker or dialog is opened, and with `silent` the final message is
// left to the caller.
QCoro::Task<PrintOutcome> printOrderDocument(QWidget* contextWidget, OrderRef order, OrderPrintFlags flags)
{
    const QPointer<QWidget> context(contextWidget);
    const std::shared_ptr<PrinterConfigDatasource> settings = printerSettings();
    if (!settings || !order) {
        logger().warning(QStringLiteral("Order document not printed: no printer settings"));
        co_return PrintOutcome::failed;
    }
    // This and `waybill` refer into the order, which must therefore stay alive across the waits
    // below, up to the use of *link.
    const std::optional<QString>& link = waybillLink(*order);
    // An empty link counts as no link.
    const bool hasLink = link && !link->isEmpty();
    const std::optional<WaybillSettings>& waybill = waybillSettings(*order);
    if (waybill) {
        try {
            co_await settings->rememberSupportedPapers(
                QStringList(waybill->paperOptions.begin(), waybill->paperOptions.end()));
        } catch (const PrinterSettingsNotSaved& error) {
            // Only the offer of papers in the settings is lost; the print goes on.
            logger().warning(QString::fromUtf8(error.what()));
        }
    }
    const PaperFormat waybillPaper =
        waybill ? PaperFormats::fromWire(waybill->paper) : PaperFormat::receipt80mm;
    // Without a link the document is a ticket whatever the settings say: with paper "a4" and no
    // link, waybillPaper is a4 but `paper` is receipt80mm.
    PaperFormat paper = hasLink ? waybillPaper : PaperFormat::receipt80mm;

    // The printer: none means the default printer.
    std::optional<PrinterRef> target;
    // Only a sub-order prepared elsewhere looks for another printer. A main order, a sub-order
    // without a source code and one prepared here leave `target` empty.
    if (const SubOrderDetails* sub = order->sub()) {
        const std::optional<QString>& source = sub->source.code;
        if (!source) {
            documentsTrace(QStringLiteral("sub-order without a source location: default printer"));
        } else if (preparedElsewhere(deviceLocationCode(), *source)) {
            // A stored binding wins. Without one, an unattended print fails rather than fall back
            // to the default printer, and an interactive one asks the user and binds the answer.
            if (const std::optional<LocationPrinter> bound = settings->locationPrinter(*source)) {
                target = bound->printer;
            } else if (flags.unattended) {
                documentsTrace(QStringLiteral("no printer bound to ") + *source + QStringLiteral(": not printed"));
                co_return PrintOutcome::failed;
            } else {
                // The widget may have been destroyed while the papers were being saved, so it is
                // tested before its language is read; without it the name is taken as for English.
                const QString name = nameIn(sub->source.name, context && isAr(context));
                const LocationChoice choice = co_await choosePrinterForLocation(context, settings, *source, name, paper);
                if (choice.dismissed) {
                    co_return PrintOutcome::dismissed;
                }
                target = choice.printer;
            }
        }
    }
    // Needed on every path, since saving the papers was already a wait even when no picker opened.
    if (gone(context)) {
        co_return PrintOutcome::dismissed;
    }

    // The url serves the paper check only; `target` itself stays none for the default printer.
    std::optional<QString> url = target ? std::optional<QString>(target->url) : std::nullopt;
    if (!url) {
        if (const std::optional<PrinterConfig> config = settings->load()) {
            url = config->url;
        }
    }
    // With no printer known there is no paper list to refuse the waybill. A default printer that
    // lists only receipt80mm gives false for an a4 waybill.
    const bool accepts = !url || settings->acceptsPaper(*url, waybillPaper);
    // The fetch below dereferences `link` on the strength of this answer, so printsWaybill must
    // say no whenever hasLink is false.
    const bool waybillPrints = printsWaybill(hasLink, waybillPaper, accepts, flags.unattended);
    if (hasLink && !waybillPrints) {
        documentsTrace(QStringLiteral("waybill not printed here: the ticket on the roll instead"));
        // The ticket is a roll page, so the waybill's paper, say a4, must not go along with it to
        // the printer.
        paper = PaperFormat::receipt80mm;
    }

    // Empty bytes mean that there is nothing to print: a failed fetch or build is logged, printing
    // is skipped and the outcome stays failed.
    QByteArray bytes;
    try {
        if (waybillPrints) {
            bytes = co_await fetchPrintablePdf(printingDocuments(), QUrl(*link));
        } else {
            // Nothing has waited since the last gone() test, so the widget is still there. The
            // page is built to the roll width of the printer it will go to.
            bytes = ThermalPrintService::buildReceiptPdf(buildOrderTicketData(context.data(), *order),
                                                        ThermalPrintService::rollWidthFor(target));
        }
    } catch (const std::exception& error) {
        logger().info(QStringLiteral("Order document not ready to print: ") + QString::fromUtf8(error.what()));
        bytes.clear();
    }
    if (gone(context)) {
        co_return PrintOutcome::dismissed;
    }
    PrintOutcome outcome = PrintOutcome::failed;
    if (!bytes.isEmpty()) {
        try {
            // An unattended print passes no widget and forbids the dialog, so it cannot stop to
            // wait for a user.
            outcome = co_await ThermalPrintService::printPdfBytes(
                std::move(bytes), flags.unattended ? nullptr : context.data(),
                context ? documentText(context, "Select a printer...", "اختر طابعة...") : QStringLiteral("Select a printer..."),
                target, {.allowDialog = !flags.unattended, .paper = paper});
        } catch (const std::exception& error) {
            logger().info(QStringLiteral("Order document not printed: ") + QString::fromUtf8(error.what()));
            outcome = PrintOutcome::failed;
        }
    }
    // The document may already be with the printer, so a lost screen drops the message but keeps
    // the outcome.
    if (!gone(context)) {
        report(context.data(), outcome, flags.silent);
    }
    co_return outcome;
}

// Prints the documents one after the other, each waiting for the one before, and shows a single
// message at the end. A failed or dismissed document does not stop the rest.
QCoro::Task<PrintOutcome> printAllSubOrderDocuments(QWidget* contextWidget, std::vector<OrderRef> subOrders)
{
    const QPointer<QWidget> context(contextWidget);
    if (subOrders.empty()) {
        co_return PrintOutcome::dismissed;
    }
    bool anyFailed = false;
    bool anyPrinted = false;
    for (const OrderRef& sub : subOrders) {
        // Losing the screen ends the batch as dismissed, whatever the earlier documents gave.
        if (gone(context)) {
            co_return PrintOutcome::dismissed;
        }
        // Silent but not unattended: a sub-order from a location without a printer can still open
        // the picker.
        const PrintOutcome outcome = co_await printOrderDocument(context.data(), sub, {.silent = true});
        anyFailed = anyFailed || outcome == PrintOutcome::failed;
        anyPrinted = anyPrinted || outcome == PrintOutcome::printed;
    }
    if (gone(context)) {
        co_return PrintOutcome::dismissed;
    }
    // One failure outweighs any success: printed, failed, printed gives failed, while printed and
    // dismissed gives printed. Only a batch with neither is dismissed, and then no message
    // appears.
    const PrintOutcome overall = anyFailed ? PrintOutcome::failed
                                 : anyPrinted ? PrintOutcome::printed
                                              : PrintOutcome::dismissed;
    report(context.data(), overall, false);
    co_return overall;
}

namespace {

// The "Print" action of a ready-slip message: the order's document, interactively.
QWidget* printAgainAction(QPointer<QWidget> context, OrderRef order)
{
    const QString label = context ? documentText(context, "Print", "طباعة") : QStringLiteral("Print");
    // The message can outlast the screen, so the action holds a QPointer and tests it when
    // pressed. It prints with the default flags, so it may ask for a printer and shows its own
    // result.
    return new PrintActionButton({.onPrint = [context, order](QWidget*) -> QCoro::Task<void> {
                                      if (!gone(context)) {
                                          co_await printOrderDocument(context.data(), order);
                                      }
                                  },
                                  .label = label});
}

} // namespace

// Decides first whether the slip is to be skipped, cannot be printed for want of a printer, or is
// to be printed unattended, and then tells the user how it went. Skipping is silent apart from the
// trace.
QCoro::Task<void> printReadySlip(QWidget* contextWidget, OrderRef order)
{
    const QPointer<QWidget> context(contextWidget);
    const std::shared_ptr<PrinterConfigDatasource> settings = printerSettings();
    if (!order) {
        co_return;
    }
    const bool on = ReadySlipPrint::enabled();
    const std::optional<QString> source = sourceCodeOf(*order);
    const std::optional<QString> device = deviceLocationCode();
    // Without settings there is no printer to look up, so unattended printing is ruled out before
    // canPrintUnattended dereferences them.
    const bool unattended = settings && canPrintUnattended(*settings, device, source);
    const ReadySlip decision = readySlipFor(on, *order, unattended);
    documentsTrace(QStringLiteral("ready slip ") + readySlipKey(*order) + QStringLiteral(": ") + toString(decision));
    if (decision == ReadySlip::skip) {
        co_return;
    }
    // Lets the caller's current work finish before a message appears or printing starts; the
    // screen may close in that turn, hence the test that follows.
    co_await nextTurn();
    if (gone(context)) {
        co_return;
    }
    if (decision == ReadySlip::noPrinter) {
        AppFlash::show(context, {.status = AppFlashStatus::warning,
                                 .title = documentText(context, "Not printed — no printer set", "لم تتم الطباعة — لا توجد طابعة"),
                                 .duration = std::chrono::seconds(8),
                                 .stack = true,
                                 .action = printAgainAction(context, order)});
        co_return;
    }
    const QString key = readySlipKey(*order);
    // insert() reports false when the key is already there, so a repeated request ends quietly
    // while the first is still printing.
    if (!slipsPrinting().insert(key).second) {
        co_return;
    }
    PrintOutcome outcome = PrintOutcome::failed;
    try {
        outcome = co_await printOrderDocument(context.data(), order, {.silent = true, .unattended = true});
    } catch (...) {
        // The key must go on this path too, or the slip would count as printing for the rest of
        // the process and be turned away each time.
        slipsPrinting().erase(key);
        throw;
    }
    // Removed before the screen is tested, so a closed screen does not leave the key behind.
    slipsPrinting().erase(key);
    if (gone(context)) {
        co_return;
    }
    if (outcome == PrintOutcome::printed) {
        AppFlash::show(context, {.status = AppFlashStatus::success,
                                 .title = documentText(context, "Sent to printer", "تم الإرسال إلى الطابعة"),
                                 .stack = true});
    } else {
        // Dismissed ends up here as well as failed, since in both cases the driver has no slip.
        // The longer display leaves time to press Print, which can open the picker that the
        // unattended run could not.
        AppFlash::show(context, {.status = AppFlashStatus::error,
                                 .title = documentText(context, "Driver slip not printed", "لم تتم طباعة قسيمة السائق"),
                                 .duration = std::chrono::seconds(8),
                                 .stack = true,
                                 .action = printAgainAction(context, order)});
    }
}

// Prints the roll ticket even when the order has a waybill link, and passes no location printer. A
// missing order is reported as failed; a screen already gone gives failed without a message.
QCoro::Task<PrintOutcome> printOrderThermalReceipt(QWidget* contextWidget, OrderRef order)
{
    const QPointer<QWidget> context(contextWidget);
    PrintOutcome outcome = PrintOutcome::failed;
    if (order && !gone(context)) {
        try {
            outcome = co_await ThermalPrintService::printReceipt(buildOrderTicketData(context.data(), *order),
                                                                context.data(),
                                                                documentText(context, "Select a printer...", "اختر طابعة..."));
        } catch (const std::exception& error) {
            logger().info(QStringLiteral("Order ticket not printed: ") + QString::fromUtf8(error.what()));
            outcome = PrintOutcome::failed;
        }
    }
    if (!gone(context)) {
        report(context.data(), outcome, false);
    }
    co_return outcome;
}

} // namespace zarvo
