/*
 * Computes a cart line's amounts as a chain: the rounded subtotal feeds the discount, their
 * difference is the net, and the net carries the VAT. No result is stored, so a changed quantity
 * or price shows in the next call.
 */
#include "features/till/domain/entities/pos_cart_line_entity.h"

#include "core/helpers/money/money.h"

#include <cmath>

namespace zarvo {

double normalizeVatRate(std::optional<double> rate)
{
    if (!rate || std::isnan(*rate) || *rate <= 0) {
        return 0;
    }
    // Positive infinity alone gets this far, as the test above caught NaN and negative infinity.
    if (!std::isfinite(*rate)) {
        return 0;
    }
    return *rate < 1 ? *rate * 100 : *rate;
}

Halalas PosCartLineEntity::lineSubtotal() const
{
    return halalasOf(unitPrice * double(quantity));
}

Halalas PosCartLineEntity::lineDiscount() const
{
    const Halalas subtotal = lineSubtotal();
    // NaN compares false with `<= 0`, so it needs the finite test to be stopped before the
    // multiplication.
    if (!std::isfinite(discountPercent) || discountPercent <= 0 || subtotal.count() <= 0) {
        return Halalas();
    }
    // The percent of a whole number of halalas, rounded once.
    const Halalas discount = halalasOf(double(subtotal.count()) * discountPercent / 10000.0);
    // 150 percent of 1000 halalas computes 1500 and is cut to 1000.
    return min(max(discount, Halalas()), subtotal);
}

Halalas PosCartLineEntity::lineTotal() const
{
    return lineSubtotal() - lineDiscount();
}

Halalas PosCartLineEntity::lineTax() const
{
    return vatHalalas(lineTotal(), vatRate);
}

QString PosCartLineEntity::toString() const
{
    return QStringLiteral("PosCartLineEntity(itemId: %1, name: %2, unitPrice: %3, vatRate: %4, quantity: %5, "
                          "image: %6, discountPercent: %7, note: %8)")
        .arg(itemId)
        .arg(name, shortestText(unitPrice), shortestText(vatRate))
        .arg(quantity)
        .arg(image.value_or(QStringLiteral("null")), shortestText(discountPercent), note.value_or(QStringLiteral("null")));
}

} // namespace zarvo
