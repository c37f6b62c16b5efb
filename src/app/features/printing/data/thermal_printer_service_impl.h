#pragma once

// The receipt printer service over the printer settings and the platform's
// printing. Its `config` follows the store: a default printer saved by any
// path (a printer picked while printing an order, the settings modal) is the
// one it prints to from then on.

#include "features/printing/domain/printer_config_datasource.h"
#include "features/printing/domain/thermal_printer_service_contract.h"

#include <QDateTime>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace zarvo {

class PreferencesStore;

class ThermalPrinterServiceImpl final : public QObject, public ThermalPrinterServiceContract {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kDirectPrintLimit{10};
    static constexpr std::chrono::seconds kPrinterListLimit{5};

    // `changes`: the store the settings are kept in, whose changes it follows
    // (none: `config` changes through this service only).
    ThermalPrinterServiceImpl(std::shared_ptr<PrinterConfigDatasource> settings,
                              std::shared_ptr<PreferencesStore> changes);

    QCoro::Task<std::vector<DiscoveredPrinter>> listAvailablePrinters() override;
    QCoro::Task<PrintResult> printReceipt(QByteArray pdf) override;
    QCoro::Task<PrintResult> printViaDialog(QByteArray pdf) override;
    QCoro::Task<PrintResult> testPrint() override;
    QCoro::Task<void> saveConfig(PrinterConfig config) override;
    QCoro::Task<void> loadConfig() override;
    QCoro::Task<void> clearConfig() override;
    [[nodiscard]] std::optional<PrinterConfig> config() const override { return m_config; }

    // The test page: 80 × 120 mm, the printer's name and connection and the
    // time it was printed.
    [[nodiscard]] static QByteArray testPage(const PrinterConfig& config, const QDateTime& at);

private:
    QCoro::Task<PrintResult> printDirect(PrinterConfig config, QByteArray pdf);
    void reload();

    std::shared_ptr<PrinterConfigDatasource> m_settings;
    std::shared_ptr<PreferencesStore> m_changes;
    std::optional<PrinterConfig> m_config;
};

// A receipt that is empty or no PDF never reaches a printer.
[[nodiscard]] bool isPdfDocument(const QByteArray& bytes);

} // namespace zarvo
