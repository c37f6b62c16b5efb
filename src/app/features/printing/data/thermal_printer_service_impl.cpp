/*
 * Prints receipts on the default printer or through the system dialog, and keeps the default
 * printer's config cached in m_config. reload() fills that cache at construction, when the store
 * reports a change to one of four keys, and after a save or clear that failed. A receipt needs an
 * enabled printer and PDF bytes before it goes to printDirect(); the test page tries the same
 * direct path and then the dialog. Exceptions from printing become results, while
 * PrinterSettingsNotSaved is passed on to the caller.
 */
#include "features/printing/data/thermal_printer_service_impl.h"

#include "core/cache/preferences_store.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/pdf/pdf_column.h"
#include "core/platform/printing.h"
#include "core/state/guarded_by.h"
#include "features/printing/data/printer_config_preferences.h"
#include "features/printing/data/time_limit.h"

namespace zarvo {

namespace {

// PDF lengths are in points, 72 to an inch of 25.4 mm: an 80 mm roll is about 226.8 points wide.
constexpr double kPrinterPointsPerMm = 72.0 / 25.4;
const QString kJobName = QStringLiteral("Receipt");

PrintResult notAPdf()
{
    return {false, BilingualText{QStringLiteral("The receipt is not a PDF document"), QStringLiteral("الإيصال ليس مستند PDF")}};
}

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

// What the platform said stays in the log; the screen gets "Print failed".
PrintResult failedWith(const QString& what, const std::exception& error)
{
    logger().info(what + QStringLiteral(" failed: ") + errorText(error));
    return PrintResult::failed();
}

void printerTrace(const QString& line) { DevLog::channel(QStringLiteral("print"))(QStringLiteral("[receipt] ") + line); }

} // namespace

// Compares only the first five bytes, at offset 0: a single byte before the signature makes it
// false, and nothing after it is looked at.
bool isPdfDocument(const QByteArray& bytes) { return bytes.startsWith("%PDF-"); }

// `settings` must not be null, since reload() uses it at once; `changes` may be.
ThermalPrinterServiceImpl::ThermalPrinterServiceImpl(std::shared_ptr<PrinterConfigDatasource> settings,
                                                     std::shared_ptr<PreferencesStore> changes)
    : m_settings(std::move(settings)), m_changes(std::move(changes))
{
    reload();
    if (m_changes) {
        // `this` as the context object makes Qt drop the connection when the service is destroyed,
        // so the lambda cannot run on a dead object.
        connect(m_changes.get(), &PreferencesStore::changed, this, [this](const QString& key) {
            for (const char* own : {printer_keys::kName, printer_keys::kUrl, printer_keys::kConnectionType,
                                    printer_keys::kEnabled}) {
                if (key == QLatin1String(own)) {
                    reload();
                    return;
                }
            }
        });
    }
}

void ThermalPrinterServiceImpl::reload()
{
    try {
        m_config = m_settings->load();
    } catch (const std::exception& error) {
        // A stored value of another kind: no printer until it is saved again.
        logger().warning(QStringLiteral("Printer settings unreadable: ") + errorText(error));
        // load() threw before the assignment, so the former printer would otherwise stay in use.
        m_config.reset();
    }
}

QCoro::Task<std::vector<DiscoveredPrinter>> ThermalPrinterServiceImpl::listAvailablePrinters()
{
    std::vector<DiscoveredPrinter> out;
    try {
        const std::optional<std::vector<SystemPrinter>> listed =
            co_await withinTimeLimit(printing().listPrinters(), kPrinterListLimit);
        // None means the time limit passed, which differs from an empty list; the caller gets an
        // empty vector for both and only the trace tells them apart.
        if (!listed) {
            printerTrace(QStringLiteral("printer list: no answer in time"));
            co_return out;
        }
        for (const SystemPrinter& printer : *listed) {
            if (printer.isAvailable) {
                out.push_back({printer.url, plainPrinterName(printer.name), QLatin1String(connection_types::kSystem)});
            }
        }
    } catch (const std::exception& error) {
        logger().info(QStringLiteral("Printer list failed: ") + errorText(error));
        // An exception inside the loop can leave a partial list; the caller gets a whole list or
        // an empty one.
        out.clear();
    }
    co_return out;
}

// Takes its arguments by value because they must live through the suspension. It checks neither
// `enabled` nor the PDF signature; printReceipt() does both first.
QCoro::Task<PrintResult> ThermalPrinterServiceImpl::printDirect(PrinterConfig config, QByteArray pdf)
{
    DirectPrintRequest request;
    request.printer = SystemPrinter{.url = config.url, .name = config.name, .isDefault = false, .isAvailable = true};
    request.pdf = std::move(pdf);
    request.jobName = kJobName;
    request.usePrinterSettings = true;
    try {
        // Passing the limit ends the wait, not the job, so paper may still come out after a
        // failure was returned.
        const std::optional<bool> answer = co_await withinTimeLimit(printing().printDirect(std::move(request)),
                                                                    kDirectPrintLimit);
        if (!answer) {
            printerTrace(QStringLiteral("direct print: no answer in time"));
        }
        // A refusal and a timeout give the same result: no success and no message.
        co_return PrintResult{answer.value_or(false), std::nullopt};
    } catch (const std::exception& error) {
        co_return failedWith(QStringLiteral("Direct print on ") + plainPrinterName(config.name), error);
    }
}

QCoro::Task<PrintResult> ThermalPrinterServiceImpl::printReceipt(QByteArray pdf)
{
    // A copy, so a reload while this run is suspended changes m_config but not the printer of this
    // job.
    const std::optional<PrinterConfig> config = m_config;
    if (!config || !config->enabled) {
        co_return PrintResult::noPrinter();
    }
    // Checked after the printer: bad bytes with no enabled printer are reported as no printer.
    if (!isPdfDocument(pdf)) {
        co_return notAPdf();
    }
    co_return co_await printDirect(*config, std::move(pdf));
}

QCoro::Task<PrintResult> ThermalPrinterServiceImpl::printViaDialog(QByteArray pdf)
{
    if (!isPdfDocument(pdf)) {
        co_return notAPdf();
    }
    try {
        // Waits without a time limit, as the answer depends on a person at the dialog.
        const bool printed = co_await printing().printWithDialog(std::move(pdf), PrintPageFormat::standard(), kJobName);
        co_return PrintResult{printed, std::nullopt};
    } catch (const std::exception& error) {
        co_return failedWith(QStringLiteral("Print through the system dialog"), error);
    }
}

QByteArray ThermalPrinterServiceImpl::testPage(const PrinterConfig& config, const QDateTime& at)
{
    PdfColumn column;
    const auto line = [](QString text, double size = 10, bool bold = false) {
        return PdfText{.text = std::move(text), .size = size, .bold = bold, .align = PdfAlign::center};
    };
    column.text(line(QStringLiteral("Test Print"), 20, true))
        .gap(12)
        .text(line(QStringLiteral("Printer: ") + plainPrinterName(config.name)))
        .text(line(QStringLiteral("Connection: ") + plainPrinterName(config.connectionType)))
        .gap(12)
        .text({.text = at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), .size = 10, .align = PdfAlign::center,
               .leftToRight = true})
        .gap(24)
        .text(line(QStringLiteral("If you see this, printing works!")));
    // 5 mm is about 14.2 points; with one on each side, 70 of the 80 mm are left for text.
    const double margin = 5 * kPrinterPointsPerMm;
    return writeColumnPdf(column, {.width = 80 * kPrinterPointsPerMm,
                                   .margins = QMarginsF(margin, margin, margin, margin),
                                   .height = 120 * kPrinterPointsPerMm,
                                   .title = QStringLiteral("Test Print")});
}

QCoro::Task<PrintResult> ThermalPrinterServiceImpl::testPrint()
{
    const std::optional<PrinterConfig> config = m_config;
    // `enabled` is not asked for here, so a printer that is switched off can still be tested.
    if (!config) {
        co_return PrintResult::noPrinter();
    }
    QByteArray page;
    try {
        page = testPage(*config, clock().now());
    } catch (const std::exception& error) {
        co_return failedWith(QStringLiteral("The test page"), error);
    }
    // `page` is passed as a copy because the dialog below may need the same bytes.
    const PrintResult direct = co_await printDirect(*config, page);
    if (direct.success) {
        co_return direct;
    }
    // Every direct failure, a timeout included, leads here, and the dialog's result is the one
    // returned.
    co_return co_await printViaDialog(std::move(page));
}

QCoro::Task<void> ThermalPrinterServiceImpl::saveConfig(PrinterConfig config)
{
    // The local shared_ptr keeps the datasource alive during the save even if this service is
    // destroyed meanwhile.
    const auto settings = m_settings;
    try {
        // `config` is copied into save(), since it is moved into the cache afterwards.
        co_await guardedBy(this, settings->save(config));
    } catch (const PrinterSettingsNotSaved&) {
        // What the store holds, not what was asked for.
        reload();
        // reload() handles its own exceptions, so this still rethrows the one from the save.
        throw;
    }
    // Set only once the save succeeded. Without a followed store no signal would refresh the
    // cache, so this line is what updates it.
    m_config = std::move(config);
}

QCoro::Task<void> ThermalPrinterServiceImpl::loadConfig()
{
    reload();
    // Makes the function a coroutine; reload() itself never suspends.
    co_return;
}

QCoro::Task<void> ThermalPrinterServiceImpl::clearConfig()
{
    const auto settings = m_settings;
    try {
        co_await guardedBy(this, settings->clear());
    } catch (const PrinterSettingsNotSaved&) {
        // A clear that failed may have left some entries, so the cache is read again instead of
        // being emptied.
        reload();
        throw;
    }
    m_config.reset();
}

} // namespace zarvo
