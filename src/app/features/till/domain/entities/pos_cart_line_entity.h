#pragma once

#include "core/helpers/money/halalas.h"

#include <QString>
#include <optional>

namespace zarvo {

// A VAT rate in percent: none, NaN, zero and negative give 0; 1 and more is
// a percent as it is; a value strictly between 0 and 1 is a fraction (0.15
// gives 15).
[[nodiscard]] double normalizeVatRate(std::optional<double> rate);

// One line of a cart. Unit prices stay as catalogued (fractions of a halala
// included); every derived amount is whole halalas, rounded in this order:
// subtotal, discount taken from the rounded subtotal and clamped, net, VAT on
// the net. Totals, stored rows, receipt and invoice all read these.
struct PosCartLineEntity {
    qint64 itemId = 0;
    // As catalogued: plain text or a JSON object with "en" and "ar".
    QString name;
    double unitPrice = 0; // riyals, without VAT
    double vatRate = 0; // percent, normalised when the line is made
    qint64 quantity = 1;
    std::optional<QString> image{};
    double discountPercent = 0;
    std::optional<QString> note{};

    // unitPrice × quantity as a double product, then to halalas: 3 × 3.335
    // is 10.004999… in binary and reads as the 10.005 it stands for (10.01).
    [[nodiscard]] Halalas lineSubtotal() const;
    // The percent of the subtotal, clamped to 0 … subtotal.
    [[nodiscard]] Halalas lineDiscount() const;
    [[nodiscard]] Halalas lineTotal() const;
    // VAT of this line alone (rows and receipts); the sale's VAT is taken
    // once per rate over the summed nets.
    [[nodiscard]] Halalas lineTax() const;

    // Name, rate and image take no part.
    friend bool operator==(const PosCartLineEntity& a, const PosCartLineEntity& b)
    {
        return a.itemId == b.itemId && a.quantity == b.quantity && a.unitPrice == b.unitPrice
               && a.discountPercent == b.discountPercent && a.note == b.note;
    }
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
