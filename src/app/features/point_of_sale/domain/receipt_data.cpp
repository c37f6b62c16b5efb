/*
 * Assembles a receipt from values worked out elsewhere and gives it a short text form. Amounts are
 * stored as passed in, with no sum recomputed or checked against the lines.
 */
#include "features/point_of_sale/domain/receipt_data.h"

#include "core/logging/logger.h"

namespace zarvo {

QString ReceiptData::toString() const
{
    // The three values go in with one arg call, so a "%2" inside the reference number is not taken
    // for a placeholder.
    return QStringLiteral("ReceiptData(referenceNumber: %1, total: %2, invoiceNumber: %3)")
        .arg(referenceNumber, total.text(), invoiceNumber.value_or(QStringLiteral("null")));
}

ReceiptData ReceiptDataBuilder::build(std::vector<PosCartLineEntity> lines, Halalas discountTotal, QDateTime time,
                                      QString referenceNumber, QString qrData, std::optional<QString> crNumber,
                                      std::optional<QString> vatNumber, Halalas subtotal, Halalas taxTotal,
                                      std::vector<TenderEntity> tenders, Halalas total,
                                      std::optional<QString> invoiceNumber)
{
    // White space alone counts as missing here, yet the value is still stored in the receipt
    // unchanged.
    const auto blank = [](const std::optional<QString>& value) { return !value || value->trimmed().isEmpty(); };
    if (blank(crNumber) || blank(vatNumber)) {
        // Has to run before referenceNumber is moved into the receipt below, or the warning would
        // lose its number.
        logger().warning(QStringLiteral("Receipt ") + referenceNumber
                         + QStringLiteral(" is printed without the seller's commercial registration or VAT number"));
    }
    ReceiptData receipt;
    receipt.lines = std::move(lines);
    receipt.discountTotal = discountTotal;
    receipt.time = std::move(time);
    receipt.referenceNumber = std::move(referenceNumber);
    receipt.qrData = std::move(qrData);
    receipt.crNumber = std::move(crNumber);
    receipt.vatNumber = std::move(vatNumber);
    receipt.subtotal = subtotal;
    receipt.taxTotal = taxTotal;
    receipt.tenders = std::move(tenders);
    receipt.total = total;
    receipt.invoiceNumber = std::move(invoiceNumber);
    return receipt;
}

} // namespace zarvo
