#pragma once

#include "core/helpers/money/halalas.h"
#include "features/point_of_sale/domain/entities/pos_cart_line_entity.h"
#include "features/point_of_sale/domain/entities/tender_entity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The printable receipt of a finalised sale: exactly the figures that were
// stored and signed.
struct ReceiptData {
    std::vector<PosCartLineEntity> lines;
    Halalas discountTotal;
    QDateTime time;
    QString referenceNumber;
    QString qrData;
    std::optional<QString> crNumber;
    std::optional<QString> vatNumber;
    Halalas subtotal;
    Halalas taxTotal;
    std::vector<TenderEntity> tenders; // cash capped at what was due
    Halalas total;
    std::optional<QString> invoiceNumber; // none when the sale is not signed

    [[nodiscard]] QString toString() const;
};

class ReceiptDataBuilder {
public:
    // Missing seller details are logged, not refused.
    [[nodiscard]] static ReceiptData build(std::vector<PosCartLineEntity> lines, Halalas discountTotal, QDateTime time,
                                           QString referenceNumber, QString qrData, std::optional<QString> crNumber,
                                           std::optional<QString> vatNumber, Halalas subtotal, Halalas taxTotal,
                                           std::vector<TenderEntity> tenders, Halalas total,
                                           std::optional<QString> invoiceNumber);
};

// Renders a receipt as PDF.
class ReceiptPdfService {
public:
    virtual ~ReceiptPdfService() = default;
    virtual QCoro::Task<QByteArray> generate(ReceiptData receipt) = 0;
};

} // namespace zarvo
