/*
 * Two plain value types hold insets, one by physical side and one by reading direction.
 * Directional insets become physical ones through resolve() once the direction is known, and only
 * the physical type converts to Qt margins or shrinks a rectangle. Both interpolate side by side
 * through mix(), which does not clamp its factor, so a t outside 0 to 1 extrapolates.
 */
#pragma once

#include <QMargins>
#include <QMarginsF>
#include <QRectF>
#include <cmath>

namespace zarvo {

// Linear interpolation that lands exactly on both ends.
constexpr double mix(double a, double b, double t) { return (1.0 - t) * a + t * b; }

// Insets on the four physical sides, in logical pixels.
struct EdgeInsets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static constexpr EdgeInsets all(double value) { return {value, value, value, value}; }
    static constexpr EdgeInsets symmetric(double horizontal, double vertical = 0)
    {
        // The members are filled in the order left, top, right, bottom, so each value appears
        // twice, alternating.
        return {horizontal, vertical, horizontal, vertical};
    }

    [[nodiscard]] constexpr double horizontal() const { return left + right; }
    [[nodiscard]] constexpr double vertical() const { return top + bottom; }
    [[nodiscard]] QMarginsF toMarginsF() const { return {left, top, right, bottom}; }
    // Rounded to whole pixels for layouts that take integers.
    [[nodiscard]] QMargins toMargins() const
    {
        // Each side rounds on its own, halves away from zero, so the total can differ from
        // horizontal(): 2.5 and 2.5 become 3 and 3, six pixels against 5.0.
        return {int(std::lround(left)), int(std::lround(top)), int(std::lround(right)), int(std::lround(bottom))};
    }
    // Nothing stops at zero: a 10 wide rectangle less 8 on both sides comes out with width -6.
    [[nodiscard]] QRectF deflate(const QRectF& rect) const { return rect.marginsRemoved(toMarginsF()); }

    static EdgeInsets lerp(const EdgeInsets& a, const EdgeInsets& b, double t)
    {
        return {mix(a.left, b.left, t), mix(a.top, b.top, t), mix(a.right, b.right, t), mix(a.bottom, b.bottom, t)};
    }

    bool operator==(const EdgeInsets&) const = default;
};

// Insets in reading-direction terms: start is the left in left-to-right text
// and the right in right-to-left text.
struct DirectionalInsets {
    double start = 0;
    double top = 0;
    double end = 0;
    double bottom = 0;

    static constexpr DirectionalInsets all(double value) { return {value, value, value, value}; }
    static constexpr DirectionalInsets symmetric(double horizontal, double vertical = 0)
    {
        return {horizontal, vertical, horizontal, vertical};
    }

    [[nodiscard]] constexpr double horizontal() const { return start + end; }
    [[nodiscard]] constexpr double vertical() const { return top + bottom; }
    [[nodiscard]] constexpr EdgeInsets resolve(bool rightToLeft) const
    {
        // Only the horizontal pair swaps: start 16 and end 8 give left 8 and right 16 in
        // right-to-left text.
        return rightToLeft ? EdgeInsets{end, top, start, bottom} : EdgeInsets{start, top, end, bottom};
    }

    static DirectionalInsets lerp(const DirectionalInsets& a, const DirectionalInsets& b, double t)
    {
        // Start blends with start and end with end, so the direction can be resolved after the
        // interpolation.
        return {mix(a.start, b.start, t), mix(a.top, b.top, t), mix(a.end, b.end, t), mix(a.bottom, b.bottom, t)};
    }

    bool operator==(const DirectionalInsets&) const = default;
};

} // namespace zarvo
