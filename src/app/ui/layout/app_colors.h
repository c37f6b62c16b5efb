#pragma once

// Semantic colours the generated scheme lacks: status roles, separators,
// chart series and the seven status tones. Two fixed sets, light and dark.

#include "core/constant/order_status.h"

#include <QColor>
#include <QString>
#include <array>

namespace zarvo {

struct ToneColors {
    QColor foreground;
    QColor background;

    static ToneColors lerp(const ToneColors& a, const ToneColors& b, double t);
    bool operator==(const ToneColors&) const = default;
};

struct AppStatusTones {
    ToneColors warning;
    ToneColors info;
    ToneColors success;
    ToneColors danger;
    ToneColors neutral;
    ToneColors accent;
    ToneColors brand;

    static const AppStatusTones& light();
    static const AppStatusTones& dark();
    static AppStatusTones lerp(const AppStatusTones& a, const AppStatusTones& b, double t);
    bool operator==(const AppStatusTones&) const = default;
};

// One chip's label and fill.
struct ChipColors {
    QColor foreground;
    QColor background;
    bool operator==(const ChipColors&) const = default;
};

struct AppColors {
    QColor success, onSuccess, successContainer, onSuccessContainer;
    QColor warning, onWarning, warningContainer, onWarningContainer;
    QColor info, onInfo, infoContainer, onInfoContainer;
    QColor separator, separatorSubtle, overlayScrim;
    // Eight series colours chosen to stay apart for colour-blind readers.
    std::array<QColor, 8> chartPalette;
    AppStatusTones tones;

    static const AppColors& light();
    static const AppColors& dark();

    // Field-by-field interpolation towards `other`; with no other set, this one.
    [[nodiscard]] AppColors lerp(const AppColors* other, double t) const;
    bool operator==(const AppColors&) const = default;
};

[[nodiscard]] ChipColors colorsForTone(const AppColors& colors, OrderChipTone tone);

} // namespace zarvo
