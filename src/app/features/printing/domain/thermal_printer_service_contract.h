#pragma once

// The till's receipt printer: ready-made receipt PDFs on the device's default
// printer, a result instead of a chooser, the system's printers, a test page
// and the default printer's configuration.

#include "core/error/bilingual_text.h"
#include "features/printing/domain/printer_config.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// A printer offered for selection.
struct DiscoveredPrinter {
    QString url;
    QString name;
    // "system" from the platform's list, "network" when entered by address.
    QString connectionType = QLatin1String(connection_types::kSystem);
    bool operator==(const DiscoveredPrinter&) const = default;
};

struct PrintResult {
    bool success = false;
    // The reason when it did not print, in both languages, for a screen; what
    // the platform said goes to the log where the result is made.
    std::optional<BilingualText> message;
    [[nodiscard]] static PrintResult noPrinter()
    {
        return {false, BilingualText{QStringLiteral("No printer configured"), QStringLiteral("لا توجد طابعة مهيأة")}};
    }
    // A print the platform refused or that broke on the way.
    [[nodiscard]] static PrintResult failed()
    {
        return {false, BilingualText{QStringLiteral("Print failed"), QStringLiteral("فشلت الطباعة")}};
    }
    bool operator==(const PrintResult&) const = default;
};

class ThermalPrinterServiceContract {
public:
    virtual ~ThermalPrinterServiceContract() = default;
    // The available system printers, in the system's order; empty on any
    // failure or when the system does not answer in time.
    virtual QCoro::Task<std::vector<DiscoveredPrinter>> listAvailablePrinters() = 0;
    // On the configured printer, without a dialog; "No printer configured"
    // when none is configured or automatic printing is off.
    virtual QCoro::Task<PrintResult> printReceipt(QByteArray pdf) = 0;
    virtual QCoro::Task<PrintResult> printViaDialog(QByteArray pdf) = 0;
    // A test page on the configured printer (also when automatic printing is
    // off), through the dialog when the printer does not take it.
    virtual QCoro::Task<PrintResult> testPrint() = 0;
    // Throw PrinterSettingsNotSaved when the store could not write; `config`
    // then keeps what the store holds.
    virtual QCoro::Task<void> saveConfig(PrinterConfig config) = 0;
    virtual QCoro::Task<void> loadConfig() = 0;
    virtual QCoro::Task<void> clearConfig() = 0;
    // The default printer as the store holds it.
    [[nodiscard]] virtual std::optional<PrinterConfig> config() const = 0;
};

} // namespace zarvo
