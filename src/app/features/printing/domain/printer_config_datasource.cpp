/*
 * Answers single questions from the whole maps and sets that the settings read, and keeps the
 * process-wide sources through which printing code gets its services. Each accessor calls its
 * source anew, so an answer is as current as the source makes it.
 */
#include "features/printing/domain/printer_config_datasource.h"

#include "core/services/document_fetcher.h"
#include "features/printing/domain/thermal_printer_service_contract.h"

namespace zarvo {

namespace {
// Built at the first call, so it exists whichever of the functions below runs first.
PrintingSources& installed()
{
    static PrintingSources sources;
    return sources;
}
} // namespace

std::optional<LocationPrinter> PrinterConfigDatasource::locationPrinter(const QString& locationCode) const
{
    const std::map<QString, LocationPrinter> all = locationPrinters();
    const auto it = all.find(locationCode);
    if (it == all.end()) {
        return std::nullopt;
    }
    return it->second;
}

QString PrinterConfigDatasource::displayName(const QString& url, const QString& name) const
{
    const std::map<QString, QString> all = aliases();
    const auto it = all.find(url);
    return it == all.end() ? name : it->second;
}

bool PrinterConfigDatasource::acceptsPaper(const QString& url, PaperFormat format) const
{
    // With only a4 stored, receipt80mm is refused; with nothing stored, both are accepted.
    const PaperSet papers = papersFor(url);
    return papers.empty() || papers.contains(format);
}

void installPrintingSources(PrintingSources sources) { installed() = std::move(sources); }

std::shared_ptr<PrinterConfigDatasource> printerSettings()
{
    const PrintingSources& sources = installed();
    // Calling an empty std::function throws std::bad_function_call, so it is tested first.
    return sources.settings ? sources.settings() : nullptr;
}

std::shared_ptr<DocumentFetcher> printingDocuments()
{
    const PrintingSources& sources = installed();
    return sources.documents ? sources.documents() : nullptr;
}

std::shared_ptr<ThermalPrinterServiceContract> receiptPrinter()
{
    const PrintingSources& sources = installed();
    return sources.receiptPrinter ? sources.receiptPrinter() : nullptr;
}

PrintingSession printingSession()
{
    const PrintingSources& sources = installed();
    // The fallback session has no location code and no tenant names.
    return sources.session ? sources.session() : PrintingSession{};
}

} // namespace zarvo
