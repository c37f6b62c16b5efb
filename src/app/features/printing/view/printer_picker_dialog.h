#pragma once

// The printer picker: the system's printers in a framed dialog, the default
// printer first, then by name; a tap on a row closes it with that printer.

#include "core/platform/printing.h"
#include "ui/widgets/kit_tap_target.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class KitLabel;

struct PrinterPickerOptions {
    // None: "Your choice is saved as the default printer".
    std::optional<QString> subtitle;
    // The text shown for a printer (its alias); none or an empty answer: its name.
    std::function<std::optional<QString>(const SystemPrinter&)> nameOf;
};

// Default printers first, then by name in lower case; the list given is not changed.
[[nodiscard]] std::vector<SystemPrinter> pickerOrder(std::vector<SystemPrinter> printers);
// The row's second line: the printer's name when an alias is shown, else its
// model or location (the first not blank), else its url.
[[nodiscard]] QString pickerSecondLine(const SystemPrinter& printer, const QString& shown);

// None when closed without a choice.
QCoro::Task<std::optional<SystemPrinter>> showPrinterPickerDialog(QWidget* context, std::vector<SystemPrinter> printers,
                                                                  QString title, PrinterPickerOptions options = {});

class PrinterPickerTile : public KitTapTarget {
    Q_OBJECT
public:
    PrinterPickerTile(SystemPrinter printer, QString shown, std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] const SystemPrinter& printer() const { return m_printer; }
    [[nodiscard]] KitLabel* firstLine() const { return m_first; }
    [[nodiscard]] KitLabel* secondLine() const { return m_second; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SystemPrinter m_printer;
    KitLabel* m_first = nullptr;
    KitLabel* m_second = nullptr;
};

} // namespace zarvo
