#include "core/platform/printing.h"

#include "core/platform/platform_plugins.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

namespace zarvo {

QCoro::Task<void> QtPdfPrinting::printPdf(QByteArray pdf, QString jobName)
{
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1) {
        throw std::runtime_error("The document cannot be opened for printing");
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setFromTo(1, document.pageCount());
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) {
        co_return;
    }
    QPainter painter(&printer);
    int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int last = printer.toPage() > 0 ? printer.toPage() - 1 : document.pageCount() - 1;
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            printer.newPage();
        }
        const QRect target = painter.viewport();
        const QSizeF points = document.pagePointSize(page);
        const double scale = std::min(target.width() / points.width(), target.height() / points.height());
        const QSize pixels = (points * scale).toSize();
        painter.drawImage(QRect(QPoint(0, 0), pixels), document.render(page, pixels));
    }
    co_return;
}

PrintingPlugin& printing()
{
    if (auto& registered = PlatformPlugins::instance().printing) {
        return *registered;
    }
    static QtPdfPrinting fallback;
    return fallback;
}

} // namespace zarvo
