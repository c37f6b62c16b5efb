#pragma once

// The scanner surfaces' own colours and measures. A camera picture gives no
// theme to sample, so the surfaces drawn over it use fixed colours; every
// such colour is named here once.

#include <QColor>

namespace zarvo {

struct ScannerTokens {
    // Dark glass over the camera picture.
    static QColor glassFill() { return QColor(0x0C, 0x16, 0x1E); }
    static constexpr double glassAlphaDock = 0.5;
    static constexpr double glassAlphaHeader = 0.46;
    static constexpr double glassBorderAlphaDock = 0.14;
    static constexpr double glassBorderAlphaHeader = 0.16;

    // Camera view.
    static QColor vignette() { return QColor::fromRgba(0x66060A14); }
    static QColor pausedTop() { return QColor(0x2B, 0x3B, 0x52); }
    static QColor pausedMiddle() { return QColor(0x10, 0x18, 0x28); }
    static QColor pausedBottom() { return QColor(0x0A, 0x11, 0x20); }
    static QColor hatchGround() { return QColor(0x11, 0x18, 0x27); }
    static QColor hatchStripe() { return QColor(0x15, 0x1D, 0x2E); }
    static QColor failureBoxFill() { return QColor(0x4A, 0x1C, 0x1E); }
    static QColor failureAccent() { return QColor(0xFF, 0x9B, 0x9E); }
    static QColor unavailableTitle() { return QColor(0xEA, 0xF2, 0xFF); }
    static QColor unavailableReason() { return QColor(0x9A, 0xA7, 0xB8); }

    // White at these alphas, over the picture.
    static constexpr double mutedOnCamera = 0.7;
    static constexpr double captionOnCamera = 0.6;
    static constexpr double idleBrackets = 0.32;
    static constexpr double idleDotOnGlass = 0.54;
    static constexpr double segmentTrackOnCamera = 0.07;
    static constexpr double dockButtonOnCamera = 0.08;

    // Standalone overlays.
    static constexpr double cutoutVeilAlpha = 0.55;

    // Measures shared by several surfaces.
    static constexpr double glassButtonSize = 44;
    static constexpr double headerGap = 8;
    static constexpr double dockButtonSize = 46;
    static constexpr double scanWindowFraction = 0.62;
    static constexpr double scanWindowMax = 250;
    static constexpr double roomForErrorActions = 132;
};

} // namespace zarvo
