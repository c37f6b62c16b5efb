#pragma once

// The scanner desk's own words. Each is a pair held here, not in the message
// table, and resolves as server texts (L10nText) do: Arabic on an
// Arabic-script screen, English otherwise.

#include "core/scanner/scanner_result.h"
#include "features/employee_scanner/application/employee_scanner_state.h"
#include "ui/widgets/scanner/app_scanner_labels.h"

#include <QDateTime>
#include <QString>
#include <optional>

class QWidget;

namespace zarvo {

struct ScanFailureKindCopy {
    // The short message: the message bar, the error card's title.
    [[nodiscard]] static QString message(ScanFailureKind kind, const QWidget* context);
    // The long description under it.
    [[nodiscard]] static QString description(ScanFailureKind kind, const QWidget* context);
};

[[nodiscard]] AppScannerLabels employeeScannerLabels(const QWidget* context);

struct ScannerSourceLabel {
    [[nodiscard]] static std::optional<QString> label(ScannerSource source, const QWidget* context);
};

struct ScannerHardwareLabel {
    // The caption of the scanner in use: its reported name, else by the last
    // scan's source.
    [[nodiscard]] static QString hardwareLabel(const EmployeeScannerState& state, const QWidget* context);
};

// Hour and minute in device time as the screens write them, in the
// screen's language with the Western digits ("2:07 PM", "2:07 م").
[[nodiscard]] QString scanTimeText(const QDateTime& at, const QWidget* context);

} // namespace zarvo
