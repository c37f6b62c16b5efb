#pragma once

// What the printer settings modal shows and does: the printers offered, this
// device's default printer, automatic printing, the test print, the location
// bindings and the address of a network printer. Every action takes effect
// at once. A change the store could not write is never shown as made: the
// store is read again and the failure is kept for the modal to show.

#include "core/error/bilingual_text.h"
#include "core/state/bloc.h"
#include "features/printing/domain/printer_config_datasource.h"
#include "features/printing/domain/thermal_printer_service_contract.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class TimerHandle;

enum class TestPrintStatus { idle, printing, success, failed };
// "_TestPrintStatus.idle"
[[nodiscard]] QString toString(TestPrintStatus status);

struct PrinterConfigState {
    std::vector<DiscoveredPrinter> discovered;
    std::optional<DiscoveredPrinter> selected;
    std::map<QString, LocationPrinter> locations;
    bool autoPrint = true;
    bool loading = true;
    bool choosing = false;
    TestPrintStatus testStatus = TestPrintStatus::idle;
    int testSequence = 0;
    std::optional<BilingualText> testMessage;
    bool manualIp = false;
    bool adding = false;
    std::optional<BilingualText> ipError;
    // The last change the store could not write.
    std::optional<BilingualText> notSaved;
    // Raised when aliases, papers or roll widths changed (the edit form saved).
    int settingsRevision = 0;

    // The modal may not be closed.
    [[nodiscard]] bool busy() const { return testStatus == TestPrintStatus::printing || adding; }
    bool operator==(const PrinterConfigState&) const = default;
    [[nodiscard]] QString toString() const;
};

ZARVO_EXTERN_CUBIT(PrinterConfigState);

class PrinterConfigCubit : public Cubit<PrinterConfigState> {
public:
    static constexpr std::chrono::seconds kSuccessShown{2};
    static constexpr std::chrono::seconds kFailureShown{4};

    PrinterConfigCubit(std::shared_ptr<ThermalPrinterServiceContract> service,
                       std::shared_ptr<PrinterConfigDatasource> settings);
    ~PrinterConfigCubit() override;

    [[nodiscard]] const std::shared_ptr<PrinterConfigDatasource>& settings() const { return m_settings; }

    // Reads the bindings and starts loading the printers.
    void start();
    QCoro::Task<void> refresh();
    QCoro::Task<void> selectPrinter(DiscoveredPrinter printer);
    // Four decimal numbers 0-255 without leading zeros, joined by dots.
    [[nodiscard]] static bool isValidIpv4(const QString& text);
    QCoro::Task<void> addManualIp(QString text);
    QCoro::Task<void> toggleEnabled(bool on);
    QCoro::Task<void> testPrint();
    QCoro::Task<void> clearPrinter();
    QCoro::Task<void> unbindLocation(QString locationCode);
    void setChoosing(bool choosing);
    void toggleManualIp();
    // After the edit form saved: rows and tiles show the new alias and papers.
    void settingsEdited();
    void dismissNotSaved();

private:
    QCoro::Task<void> initPrinters();
    // The store as it is now: default printer and bindings.
    void reread();
    void update(const std::function<void(PrinterConfigState&)>& change);

    std::shared_ptr<ThermalPrinterServiceContract> m_service;
    std::shared_ptr<PrinterConfigDatasource> m_settings;
    std::shared_ptr<TimerHandle> m_revert;
};

// "Printer settings not saved"
[[nodiscard]] BilingualText printerSettingsNotSavedText();

} // namespace zarvo
