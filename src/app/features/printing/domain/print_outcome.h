#pragma once

// The outcome of a print request and the content of a roll ticket.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace zarvo {

enum class PrintOutcome {
    // The document went to a printer, or the dialog reported that it printed.
    printed,
    // A chooser or the dialog was closed without printing, or the screen went away.
    dismissed,
    // Printing was impossible or failed.
    failed,
};

// "PrintOutcome.printed"
[[nodiscard]] QString toString(PrintOutcome outcome);

struct ThermalReceiptItem {
    int quantity = 0;
    QString name;
    std::vector<QString> details;
    bool operator==(const ThermalReceiptItem&) const = default;
};

struct ThermalReceiptData {
    std::optional<QString> header;
    QString title;
    QString subtitle;
    std::vector<std::pair<QString, QString>> rows; // label, value
    QString itemsTitle;
    std::vector<ThermalReceiptItem> items;
    std::optional<QString> qrData;
    std::optional<QString> qrCaption;
    std::optional<QString> footer;
    bool isRtl = false;
    bool operator==(const ThermalReceiptData&) const = default;
};

} // namespace zarvo
