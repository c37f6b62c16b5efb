#pragma once

// System printing: whole PDF documents, as bytes, go to a printer the system
// knows, directly or through the system print dialog. The bytes are a
// document, never a command or a path; a printer is named by the identifier
// the system gave it.

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>
#include <limits>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// What the platform can do.
struct PrintCapabilities {
    // Printing to a named printer without any dialog.
    bool directPrint = false;
    // The system's printers can be listed.
    bool listPrinters = false;
    // Printing at all (the dialog at least).
    bool print = false;
    bool operator==(const PrintCapabilities&) const = default;
};

// A printer as the system describes it.
struct SystemPrinter {
    // The system's identifier (the queue name on Linux).
    QString url;
    QString name;
    std::optional<QString> model;
    std::optional<QString> location;
    QString comment;
    bool isDefault = false;
    bool isAvailable = true;
    bool operator==(const SystemPrinter&) const = default;
};

// A page format in PDF points (1/72 inch). A roll has an unbounded height.
struct PrintPageFormat {
    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();
    double width = 0;
    double height = kUnbounded;
    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;

    [[nodiscard]] bool isUnbounded() const { return !(height < kUnbounded); }
    // The same margins, another size.
    [[nodiscard]] PrintPageFormat withSize(double newWidth, double newHeight) const
    {
        PrintPageFormat out = *this;
        out.width = newWidth;
        out.height = newHeight;
        return out;
    }
    // An A4 page with 20 mm margins: what the system dialog offers unless told otherwise.
    [[nodiscard]] static constexpr PrintPageFormat standard()
    {
        constexpr double mm = 72.0 / 25.4;
        return {210 * mm, 297 * mm, 20 * mm, 20 * mm, 20 * mm, 20 * mm};
    }
    // The page a printer is set to for this format: an unbounded roll takes
    // the height of `pageSize` (the document's own page, in points).
    [[nodiscard]] QPageLayout pageLayout(QSizeF pageSize = {}) const
    {
        const double h = isUnbounded() ? pageSize.height() : height;
        const QSizeF size(width > 0 ? width : pageSize.width(), h > 0 ? h : pageSize.height());
        return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                           QPageLayout::Portrait,
                           QMarginsF(marginLeft, marginTop, marginRight, marginBottom), QPageLayout::Point);
    }
    bool operator==(const PrintPageFormat&) const = default;
};

// A direct print: which printer, in which format, how.
struct DirectPrintRequest {
    SystemPrinter printer;
    QByteArray pdf;
    PrintPageFormat format = PrintPageFormat::standard();
    QString jobName = QStringLiteral("Document");
    // Let the platform lay the document out again for the page (never asked for here).
    bool dynamicLayout = false;
    // Leave paper and size to the printer's own settings (receipt rolls).
    bool usePrinterSettings = false;
};

class PrintingPlugin {
public:
    virtual ~PrintingPlugin() = default;
    // The system print dialog for a document in the system's default format.
    // Completes when the dialog has closed (printed or not); throws when the
    // document cannot be opened.
    virtual QCoro::Task<void> printPdf(QByteArray pdf, QString jobName) = 0;

    // The answers below complete when the platform has answered; a platform
    // that never answers leaves them pending (callers bound their waits).
    virtual QCoro::Task<PrintCapabilities> capabilities() = 0;
    // Every printer the system knows, available or not.
    virtual QCoro::Task<std::vector<SystemPrinter>> listPrinters() = 0;
    // The platform's own printer chooser, near `anchor` (screen coordinates)
    // when known; none when closed without a choice.
    virtual QCoro::Task<std::optional<SystemPrinter>> pickPrinter(QString title, std::optional<QRect> anchor) = 0;
    // The system print dialog for the document in `format`: true when it
    // printed, false when the user closed it. Throws when the document cannot
    // be printed after all.
    virtual QCoro::Task<bool> printWithDialog(QByteArray pdf, PrintPageFormat format, QString jobName) = 0;
    // Straight to the printer: true when the printer took the job.
    virtual QCoro::Task<bool> printDirect(DirectPrintRequest request) = 0;
};

// The default: QtPdf renders the pages, QtPrintSupport's dialog prints them;
// printers are listed through QtPrintSupport, and nothing prints without the
// dialog.
class QtPdfPrinting final : public PrintingPlugin {
public:
    QCoro::Task<void> printPdf(QByteArray pdf, QString jobName) override;
    QCoro::Task<PrintCapabilities> capabilities() override;
    QCoro::Task<std::vector<SystemPrinter>> listPrinters() override;
    QCoro::Task<std::optional<SystemPrinter>> pickPrinter(QString title, std::optional<QRect> anchor) override;
    QCoro::Task<bool> printWithDialog(QByteArray pdf, PrintPageFormat format, QString jobName) override;
    QCoro::Task<bool> printDirect(DirectPrintRequest request) override;
};

// The registered printing plug-in, else the default.
[[nodiscard]] PrintingPlugin& printing();

} // namespace zarvo
