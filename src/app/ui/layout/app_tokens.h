#pragma once

// The primitive design tokens: spacing, corner radii, borders, elevations and
// motion. Widgets take their numbers from here, never literals.

#include "ui/layout/insets.h"
#include "ui/layout/window_size.h"

#include <QEasingCurve>
#include <QPainterPath>
#include <QRectF>
#include <chrono>

class QWidget;

namespace zarvo {

// A 4-pixel grid.
struct AppSpacing {
    static constexpr double none = 0;
    static constexpr double xs = 4;
    static constexpr double sm = 8;
    static constexpr double md = 12;
    static constexpr double base = 16;
    static constexpr double lg = 20;
    static constexpr double xl = 26;
    static constexpr double xxl = 32;
    static constexpr double xxxl = 48;
    static constexpr double x4l = 56;
    static constexpr double x5l = 64;

    static constexpr double formFieldGap = 8;
    static constexpr double formGroupGap = 26;
    static constexpr double sectionGap = 32;
    static constexpr double chipGap = 8;
    static constexpr double listTileGap = 4;
    static constexpr double iconTouchPad = 12;
    static constexpr double cardPadding = 16;
    static constexpr double modalPadding = 32;

    static constexpr double pagePaddingMobile = 26;
    static constexpr double pagePaddingTablet = 29;
    static constexpr double pagePaddingDesktop = 35;
    [[nodiscard]] static double pagePadding(WindowSize tier);

    static constexpr EdgeInsets symmetric(double h, double v = 0) { return EdgeInsets::symmetric(h, v); }
    static constexpr EdgeInsets all(double value) { return EdgeInsets::all(value); }
    // `value` shrunk on short windows: times height / 900, clamped to 0.75–1.
    [[nodiscard]] static double scaleH(const QWidget* context, double value);
    [[nodiscard]] static double scaleHForHeight(double windowHeight, double value);
};

// Corner radii of one rounded rectangle.
struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    [[nodiscard]] bool isUniform() const
    {
        return topLeft == topRight && topRight == bottomRight && bottomRight == bottomLeft;
    }
    // The outline of `rect` with these corners, each clamped to half the
    // shorter side (999 draws a stadium).
    [[nodiscard]] QPainterPath path(const QRectF& rect) const;

    bool operator==(const CornerRadii&) const = default;
};

struct AppRadius {
    static constexpr double xs = 4;
    static constexpr double sm = 8;
    static constexpr double md = 12;
    static constexpr double lg = 16;
    static constexpr double xl = 24;
    static constexpr double xxl = 28;
    static constexpr double pill = 999;

    static constexpr double card = 12;
    static constexpr double button = 8;
    static constexpr double textButton = 8;
    static constexpr double input = 8;
    static constexpr double dialog = 24;
    static constexpr double sheet = 28;
    static constexpr double snackbar = 8;
    static constexpr double tooltip = 4;
    static constexpr double menu = 8;
    static constexpr double fab = 16;
    static constexpr double chip = pill;

    static constexpr CornerRadii all(double r) { return {r, r, r, r}; }
    static constexpr CornerRadii shape(double r) { return all(r); }
    // Round top corners, square bottom ones: the bottom-sheet outline.
    static constexpr CornerRadii topShape(double r) { return {r, r, 0, 0}; }
};

struct AppBorder {
    static constexpr double hairline = 0.5;
    static constexpr double thin = 1.0;
    static constexpr double thick = 1.5;
    static constexpr double focus = 2.0;
};

struct AppElevation {
    static constexpr double level0 = 0;
    static constexpr double level1 = 1;
    static constexpr double level2 = 3;
    static constexpr double level3 = 6;
    static constexpr double level4 = 8;
    static constexpr double level5 = 12;
};

struct AppMotion {
    static constexpr std::chrono::milliseconds fast{120};
    static constexpr std::chrono::milliseconds short_{200};
    static constexpr std::chrono::milliseconds medium{300};
    static constexpr std::chrono::milliseconds long_{450};

    // Emphasised ease-in-out; the default.
    [[nodiscard]] static QEasingCurve standard();
    // Ease-out cubic, for what enters.
    [[nodiscard]] static QEasingCurve decelerate();
    // Ease-in cubic, for what leaves.
    [[nodiscard]] static QEasingCurve accelerate();

    // `duration`, or zero when the platform asks for reduced motion. Every
    // animated control passes its token through here.
    [[nodiscard]] static std::chrono::milliseconds fromContext(const QWidget* context,
                                                               std::chrono::milliseconds duration);

    // Set by the host from the platform's accessibility setting.
    static void setAnimationsDisabled(bool disabled);
    [[nodiscard]] static bool animationsDisabled();
};

} // namespace zarvo
