#pragma once

// Every printer setting of the device: the default printer, the printers
// bound to preparing locations, display aliases, the papers and roll width
// of each printer (by url) and the papers the back-end offers for waybills.
// Reads are immediate and come from the store every time; each change writes
// the whole value of its key again. A write the store could not make throws
// PrinterSettingsNotSaved; the store then still holds what it held.
//
// The container keeps one instance; printing code outside the container
// reaches it through printingSources() (installed at start).

#include "features/printing/domain/paper.h"
#include "features/printing/domain/printer_config.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

class DocumentFetcher;
class ThermalPrinterServiceContract;

class PrinterSettingsNotSaved : public std::runtime_error {
public:
    explicit PrinterSettingsNotSaved(const QString& key)
        : std::runtime_error("Printer settings not saved: " + key.toStdString())
    {
    }
};

class PrinterConfigDatasource {
public:
    virtual ~PrinterConfigDatasource() = default;

    // ---- the default printer ----
    // None unless both its name and url are stored.
    [[nodiscard]] virtual std::optional<PrinterConfig> load() const = 0;
    // Name, url, connection type and enabled flag, each written before the next.
    virtual QCoro::Task<void> save(PrinterConfig config) = 0;
    // Removes the same four keys; location, alias, paper and roll settings stay.
    virtual QCoro::Task<void> clear() = 0;

    // ---- location printers ----
    // Keyed by the stored map's key; entries that do not decode are left out.
    [[nodiscard]] virtual std::map<QString, LocationPrinter> locationPrinters() const = 0;
    [[nodiscard]] std::optional<LocationPrinter> locationPrinter(const QString& locationCode) const;
    virtual QCoro::Task<void> bindLocation(QString locationCode, std::optional<QString> locationName,
                                           PrinterRef printer) = 0;
    virtual QCoro::Task<void> unbindLocation(QString locationCode) = 0;

    // ---- aliases ----
    // Url → alias, trimmed; blank or non-text entries are skipped.
    [[nodiscard]] virtual std::map<QString, QString> aliases() const = 0;
    // A blank text removes the alias. Invalid entries are dropped on every write.
    virtual QCoro::Task<void> setAlias(QString url, QString text) = 0;
    // The alias of the url, else `name`.
    [[nodiscard]] QString displayName(const QString& url, const QString& name) const;

    // ---- papers ----
    [[nodiscard]] virtual PaperSet papersFor(const QString& url) const = 0;
    // A printer without a paper list takes every paper.
    [[nodiscard]] bool acceptsPaper(const QString& url, PaperFormat format) const;
    // The empty set removes the printer's entry.
    virtual QCoro::Task<void> setPapers(QString url, PaperSet papers) = 0;
    [[nodiscard]] virtual PaperSet supportedPapers() const = 0;
    // The waybill settings' paper options exactly as received; an empty list
    // keeps what is stored.
    virtual QCoro::Task<void> rememberSupportedPapers(QStringList options) = 0;

    // ---- roll widths ----
    // No url: 80 mm.
    [[nodiscard]] virtual RollWidth rollWidth(const std::optional<QString>& url) const = 0;
    virtual QCoro::Task<void> setRollWidth(QString url, RollWidth width) = 0;

    // ---- the ready-slip switch (orders_ready_slip_print) ----
    // None when absent or unreadable.
    [[nodiscard]] virtual std::optional<bool> readySlipSwitch() const = 0;
    virtual QCoro::Task<void> setReadySlipSwitch(bool on) = 0;
};

// What printing reads of the session: the code of the location the device
// is bound to (none when unbound) and the active tenant's names.
struct PrintingSession {
    std::optional<QString> deviceLocationCode;
    std::optional<QString> tenantNameEn;
    std::optional<QString> tenantNameAr;
};

// What printing code outside the container reads at the moment it needs it:
// the container's settings store, the document fetcher of the back-end's
// documents and the receipt printer service. Each may answer none (nothing
// installed, nothing registered).
struct PrintingSources {
    std::function<std::shared_ptr<PrinterConfigDatasource>()> settings;
    std::function<std::shared_ptr<DocumentFetcher>()> documents;
    std::function<std::shared_ptr<ThermalPrinterServiceContract>()> receiptPrinter;
    std::function<PrintingSession()> session;
};

// Installed once by the container (tests install their own); replaces what
// was installed before.
void installPrintingSources(PrintingSources sources);
[[nodiscard]] std::shared_ptr<PrinterConfigDatasource> printerSettings();
[[nodiscard]] std::shared_ptr<DocumentFetcher> printingDocuments();
[[nodiscard]] std::shared_ptr<ThermalPrinterServiceContract> receiptPrinter();
[[nodiscard]] PrintingSession printingSession();

} // namespace zarvo
