#pragma once

// The printers of the device as the settings keep them: the default printer,
// a reference to any printer, and a printer bound to a preparing location.
// A printer is addressed by its url (the system's identifier) and its name.

#include "core/helpers/json.h"

#include <QString>
#include <optional>

namespace zarvo {

namespace connection_types {
// From the system's printer list; also assumed for a stored printer without a type.
inline constexpr auto kSystem = "system";
// Assumed for a default printer stored without a type.
inline constexpr auto kUsb = "usb";
// Added by its IPv4 address in the printer settings.
inline constexpr auto kNetwork = "network";
inline constexpr auto kBuiltin = "builtin";
} // namespace connection_types

// The device's default printer.
struct PrinterConfig {
    QString name;
    QString url;
    QString connectionType = QLatin1String(connection_types::kUsb);
    bool enabled = true;
    bool operator==(const PrinterConfig&) const = default;
    [[nodiscard]] QString toString() const;
};

struct PrinterRef {
    QString url;
    QString name;
    QString connectionType = QLatin1String(connection_types::kSystem);

    // A JSON object with `url` and `name` (any value, as text);
    // `connection_type` defaults to "system". None otherwise.
    [[nodiscard]] static std::optional<PrinterRef> fromMap(const Json& value);
    [[nodiscard]] Json toMap() const;
    bool operator==(const PrinterRef&) const = default;
};

struct LocationPrinter {
    QString locationCode; // never empty
    std::optional<QString> locationName;
    PrinterRef printer;

    // A JSON object with a non-empty `location_code` and a `printer` object.
    [[nodiscard]] static std::optional<LocationPrinter> fromMap(const Json& value);
    // `location_name` only when known.
    [[nodiscard]] Json toMap() const;
    bool operator==(const LocationPrinter&) const = default;
};

// A printer's name or alias fit to show and store: direction controls and
// control characters removed, on one line, at most kMaxPrinterNameLength
// characters.
inline constexpr int kMaxPrinterNameLength = 80;
[[nodiscard]] QString plainPrinterName(const QString& text);

} // namespace zarvo
