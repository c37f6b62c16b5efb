/*
 * Computes the scanner surfaces' rectangles and fit decisions from the sizes passed in, keeping no
 * state.
 */
#include "ui/widgets/scanner/scanner_layout.h"

#include "ui/widgets/scanner/scanner_tokens.h"

#include <algorithm>

namespace zarvo {

QRectF ScannerLayout::windowIn(QSizeF size, double fraction)
{
    // A 300 × 600 view gives 186, while 500 × 800 would give 310 and is cut to 250. The lower
    // bound covers negative sizes.
    const double side = std::clamp(ScannerTokens::scanWindowFraction * std::min(size.width(), size.height()), 0.0,
                                   ScannerTokens::scanWindowMax);
    const double centreY = fraction * size.height();
    return {(size.width() - side) / 2, centreY - side / 2, side, side};
}

bool ScannerLayout::failureMessageFits(QSizeF view, double windowY, bool showErrorActions, double messageHeight)
{
    const QRectF window = windowIn(view, windowY);
    if (showErrorActions && view.height() - window.bottom() < ScannerTokens::roomForErrorActions) {
        return false;
    }
    return messageHeight <= window.height() - 16;
}

double ScannerLayout::balancedHeaderSide(int actionCount)
{
    // With no actions the slot still keeps the width of one button; n buttons have n − 1 gaps
    // between them.
    const int n = std::max(1, actionCount);
    return n * ScannerTokens::glassButtonSize + (n - 1) * ScannerTokens::headerGap;
}

bool ScannerLayout::errorActionsInOneRow(double width, int count, double textScale)
{
    if (count <= 0) {
        return true;
    }
    // Three actions in 300 get (300 − 16) / 3, about 94.7 each: enough at scale 1, but not at 1.3,
    // which asks for 117.
    const double each = (width - 8.0 * (count - 1)) / count;
    return each >= 90 * textScale;
}

QRectF cameraScanWindow(QSizeF constraints)
{
    return {(constraints.width() - kCameraScanFrameSize) / 2, (constraints.height() - kCameraScanFrameSize) / 2,
            kCameraScanFrameSize, kCameraScanFrameSize};
}

QRectF QrScanOverlayGeometry::hole(double width) { return {(width - 260) / 2, 320, 260, 260}; }
QRectF QrScanOverlayGeometry::marks(double width) { return {(width - 290) / 2, 300, 290, 290}; }

} // namespace zarvo
