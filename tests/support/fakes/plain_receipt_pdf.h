#pragma once

// The till's receipt renderer stand-in until the till shell's lands: a real
// one-page PDF holding the receipt's number, lines and total as text, so the
// printer service (which refuses anything that is not a PDF) takes it and a
// test can read back which receipt was printed. Counts its renders.

#include "features/point_of_sale/domain/receipt_data.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

namespace zarvo::test {

class PlainReceiptPdf final : public ReceiptPdfService {
public:
    int renders = 0;
    bool fail = false;

    QCoro::Task<QByteArray> generate(ReceiptData receipt) override
    {
        ++renders;
        if (fail) {
            throw std::runtime_error("the receipt could not be written");
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageSize(QPageSize(QSizeF(80, 200), QPageSize::Millimeter));
            writer.setResolution(203);
            QPainter painter(&writer);
            int y = 40;
            const auto line = [&](const QString& text) {
                painter.drawText(10, y, text);
                y += 40;
            };
            line(receipt.reference);
            for (const ReceiptLineItem& item : receipt.lines) {
                line(item.nameEn + QStringLiteral(" x") + QString::number(item.quantity));
            }
            line(QStringLiteral("TOTAL ") + receipt.total.text());
        }
        co_return bytes;
    }
};

} // namespace zarvo::test
