#include "features/till/view/receipt_pdf_service.h"

#include "core/pdf/pdf_column.h"
#include "core/pdf/pdf_fonts.h"
#include "features/till/view/receipt_layout.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

namespace zarvo {

QCoro::Task<QByteArray> ReceiptPdfServiceImpl::generate(ReceiptData receipt) { co_return write(receipt); }

QByteArray ReceiptPdfServiceImpl::write(const ReceiptData& receipt)
{
    return writePdfDocument(QStringLiteral("Receipt ") + receipt.reference, [&](QPdfWriter& writer) {
        // A credit note on paper speaks English: the document has no screen
        // whose language it could take.
        const ReceiptLayout layout(receipt, false, &writer);
        const double scale = kPageWidth / ReceiptLayout::kWidth;
        const double content = layout.height() * scale;
        const double height = std::max(kPageHeight, content + 2 * kMargin);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(kPageWidth, height), QPageSize::Point, QString(),
                                                   QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw std::runtime_error("The document could not be written");
        }
        // The writer keeps whole points: the column fills the page it made.
        const QRectF page = writer.pageLayout().fullRect(QPageLayout::Point);
        // Black on white, whatever the page around it.
        painter.fillRect(page, Qt::white);
        painter.translate(0, kMargin);
        painter.scale(page.width() / ReceiptLayout::kWidth, page.width() / ReceiptLayout::kWidth);
        const bool whole = layout.paint(painter);
        painter.end();
        if (!whole) {
            throw std::runtime_error("The receipt's QR payload does not fit a QR code");
        }
    });
}

} // namespace zarvo
