#pragma once

// The geometry of the scanner surfaces, as plain functions of their sizes.

#include <QRectF>
#include <QSizeF>

namespace zarvo {

struct ScannerLayout {
    // The scan window: a square of 0.62 × the shorter side (at most 250),
    // centred across, its centre at `fraction` × the height.
    [[nodiscard]] static QRectF windowIn(QSizeF size, double fraction);

    // Whether the unavailable message fits inside the window: never with
    // error actions and under 132 below the window; otherwise when the
    // message (measured at the box width less 16) fits the window's height less 16.
    [[nodiscard]] static bool failureMessageFits(QSizeF view, double windowY, bool showErrorActions,
                                                 double messageHeight);

    // The width of each side slot of a balanced scanner header.
    [[nodiscard]] static double balancedHeaderSide(int actionCount);

    // Whether `count` expanded error actions stand in one row in `width`.
    [[nodiscard]] static bool errorActionsInOneRow(double width, int count, double textScale = 1.0);
};

// The default cut-out of the standalone camera overlay, and its detection window.
inline constexpr double kCameraScanFrameSize = 240;
[[nodiscard]] QRectF cameraScanWindow(QSizeF constraints);

// The fixed phone-sized overlay: its hole and its corner-mark square.
struct QrScanOverlayGeometry {
    [[nodiscard]] static QRectF hole(double width);
    [[nodiscard]] static QRectF marks(double width);
};

} // namespace zarvo
