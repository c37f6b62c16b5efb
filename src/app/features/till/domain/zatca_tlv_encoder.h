#pragma once

#include "core/helpers/money/halalas.h"

#include <QDateTime>
#include <QString>

namespace zarvo {

// The QR of a sale that is not signed: TLV tags 1 (seller name), 2 (VAT
// number), 3 (local date and time), 4 (total) and 5 (VAT), Base64.
class ZatcaTlvEncoder {
public:
    // A value longer than a record holds (255 bytes) is cut at a character
    // boundary: the sale is already paid and must get its receipt.
    [[nodiscard]] static QString encode(const QString& sellerName, const QDateTime& time, Halalas total, Halalas vatTotal,
                                        const QString& vatNumber);
};

} // namespace zarvo
