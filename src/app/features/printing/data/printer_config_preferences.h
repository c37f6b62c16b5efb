/*
 * Declares the printer settings kept in a PreferencesStore: reads are synchronous and const, while
 * writes are coroutines the caller has to await. The private helpers split the work between plain
 * values and whole JSON maps. ThermalPrinterServiceImpl reads its default printer through load()
 * and follows later changes by key name.
 */
#pragma once

// The printer settings over the preferences store's typed entries; every key
// begins "printer.". The JSON maps are kept as JSON text under their keys.

#include "core/cache/preferences_dao.h"
#include "features/printing/domain/printer_config_datasource.h"

namespace zarvo {

namespace printer_keys {
// The service compares changed keys with this one and the URL, connection type and enabled keys; a
// change under another key does not make it reload.
inline constexpr auto kName = "printer.name";
inline constexpr auto kUrl = "printer.url";
inline constexpr auto kConnectionType = "printer.connection_type";
inline constexpr auto kEnabled = "printer.enabled";
inline constexpr auto kLocations = "printer.locations";
inline constexpr auto kAliases = "printer.aliases";
inline constexpr auto kPapers = "printer.papers";
inline constexpr auto kRollWidths = "printer.roll_widths";
inline constexpr auto kSupportedPapers = "printer.supported_papers";
// Has no "printer." prefix, so matching keys by that prefix passes it by.
inline constexpr auto kReadySlip = "orders_ready_slip_print";
} // namespace printer_keys

class PrinterConfigPreferences final : public PrinterConfigDatasource, public PreferencesDao {
public:
    explicit PrinterConfigPreferences(std::shared_ptr<PreferencesStore> store);

    [[nodiscard]] std::optional<PrinterConfig> load() const override;
    QCoro::Task<void> save(PrinterConfig config) override;
    QCoro::Task<void> clear() override;

    [[nodiscard]] std::map<QString, LocationPrinter> locationPrinters() const override;
    QCoro::Task<void> bindLocation(QString locationCode, std::optional<QString> locationName,
                                   PrinterRef printer) override;
    QCoro::Task<void> unbindLocation(QString locationCode) override;

    [[nodiscard]] std::map<QString, QString> aliases() const override;
    QCoro::Task<void> setAlias(QString url, QString text) override;

    [[nodiscard]] PaperSet papersFor(const QString& url) const override;
    QCoro::Task<void> setPapers(QString url, PaperSet papers) override;
    [[nodiscard]] PaperSet supportedPapers() const override;
    QCoro::Task<void> rememberSupportedPapers(QStringList options) override;

    [[nodiscard]] RollWidth rollWidth(const std::optional<QString>& url) const override;
    QCoro::Task<void> setRollWidth(QString url, RollWidth width) override;

    // None is kept apart from a stored false, so the caller can choose the default.
    [[nodiscard]] std::optional<bool> readySlipSwitch() const override;
    QCoro::Task<void> setReadySlipSwitch(bool on) override;

private:
    // The JSON object under `key`; empty when absent, empty, malformed or no object.
    [[nodiscard]] Json readMap(const char* key) const;
    // A map is one text under one key, so changing one entry means writing the whole object;
    // starting from an old copy would drop entries added since.
    QCoro::Task<void> writeMap(const char* key, const Json& map);
    // Only declared here: it can be instantiated only where its definition is visible.
    template <class T>
    QCoro::Task<void> write(const char* key, T value);
    QCoro::Task<void> erase(const char* key);
};

} // namespace zarvo
