#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

// The platform's file picker.
class FileSelectorPlugin {
public:
    virtual ~FileSelectorPlugin() = default;
    // Paths of the chosen files; empty when the dialog was cancelled.
    // `extensions` (without dots) restricts what is offered; empty offers
    // any file.
    virtual QCoro::Task<QStringList> pickFiles(QWidget* parent, bool multiple, QStringList extensions) = 0;
};

// The registered picker, or the Qt file dialog when the host registered none.
[[nodiscard]] FileSelectorPlugin& fileSelector();

} // namespace zarvo
