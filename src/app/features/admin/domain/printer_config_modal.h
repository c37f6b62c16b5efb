#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The printer settings dialog, which the printing feature provides: a
// dialog at most 560 wide, expanded from a 920 wide window.
class PrinterConfigModal {
public:
    virtual ~PrinterConfigModal() = default;
    // Opens the dialog over `context` (a widget); ends when it closes.
    virtual QCoro::Task<void> show(QObject* context) = 0;
};

} // namespace zarvo
