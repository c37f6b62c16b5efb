#pragma once

#include <QSizeF>
#include <algorithm>

namespace zarvo {

// Lengths and text scaled against a design size: 820 × 1180 on a tablet,
// 3024 × 1964 otherwise. Text follows the smaller of the two scales.
struct ScreenScale {
    QSizeF design;
    QSizeF window;

    [[nodiscard]] static QSizeF designSize(bool tablet) { return tablet ? QSizeF(820, 1180) : QSizeF(3024, 1964); }
    [[nodiscard]] static ScreenScale of(bool tablet, const QSizeF& window) { return {designSize(tablet), window}; }

    [[nodiscard]] double widthScale() const { return design.width() > 0 ? window.width() / design.width() : 1.0; }
    [[nodiscard]] double heightScale() const { return design.height() > 0 ? window.height() / design.height() : 1.0; }
    [[nodiscard]] double textScale() const { return std::min(widthScale(), heightScale()); }
    [[nodiscard]] double width(double designLength) const { return designLength * widthScale(); }
    [[nodiscard]] double height(double designLength) const { return designLength * heightScale(); }
    // Font sizes follow the width scale.
    [[nodiscard]] double fontSize(double designSize) const { return designSize * widthScale(); }

    bool operator==(const ScreenScale&) const = default;
};

} // namespace zarvo
