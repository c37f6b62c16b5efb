#pragma once

// System printing: takes a whole PDF document as bytes and shows the system
// print dialog for it. The bytes are a document, never a command or a path.

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

namespace zarvo {

class PrintingPlugin {
public:
    virtual ~PrintingPlugin() = default;
    // Completes when the dialog has closed (printed or not); throws when the
    // document cannot be opened.
    virtual QCoro::Task<void> printPdf(QByteArray pdf, QString jobName) = 0;
};

// The default: QtPdf renders the pages, QtPrintSupport's dialog prints them.
class QtPdfPrinting final : public PrintingPlugin {
public:
    QCoro::Task<void> printPdf(QByteArray pdf, QString jobName) override;
};

// The registered printing plug-in, else the default.
[[nodiscard]] PrintingPlugin& printing();

} // namespace zarvo
