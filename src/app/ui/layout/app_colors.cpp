/*
 * Supplies the light and dark colour sets, blends two sets, and picks the colour pair for an order
 * chip. Each set is built once, on first use, and handed out by const reference that stays valid
 * while the program runs. An AppColors carries the AppStatusTones of its own brightness, which is
 * where colorsForTone takes its pairs from. The sets are filled by position, so the order of
 * values here must follow the order of fields in the structs.
 */
#include "ui/layout/app_colors.h"

#include "ui/layout/color_scheme.h"

namespace zarvo {

namespace {
// The value is read as alpha, red, green, blue. QColor's own constructor from a QRgb ignores the
// alpha, which would turn the translucent scrims opaque: 0x99 is 60 % and 0xCC is 80 %.
QColor c(QRgb argb) { return QColor::fromRgba(argb); }
} // namespace

ToneColors ToneColors::lerp(const ToneColors& a, const ToneColors& b, double t)
{
    return {lerpColor(a.foreground, b.foreground, t), lerpColor(a.background, b.background, t)};
}

const AppStatusTones& AppStatusTones::light()
{
    // Pairs of foreground and background in the order warning, info, success, danger, neutral,
    // accent, brand. All seven have the same type, so swapping two compiles and silently exchanges
    // their colours.
    static const AppStatusTones tones{
        {c(0xFFA15C07), c(0xFFFBF3E2)}, {c(0xFF1D4ED8), c(0xFFEAF1FF)}, {c(0xFF157A3A), c(0xFFE7F6ED)},
        {c(0xFFC62828), c(0xFFFDECEC)}, {c(0xFF475569), c(0xFFF1F5F9)}, {c(0xFF7C3AED), c(0xFFF1ECFE)},
        {c(0xFF4F46E5), c(0xFFEEF0FF)},
    };
    return tones;
}

const AppStatusTones& AppStatusTones::dark()
{
    // Same order as the light set, with the contrast turned round: bright foregrounds on dark
    // backgrounds.
    static const AppStatusTones tones{
        {c(0xFFFFCF6D), c(0xFF3D2E0A)}, {c(0xFF8FBEFF), c(0xFF16294D)}, {c(0xFF5FD97F), c(0xFF10331C)},
        {c(0xFFFF9B9E), c(0xFF4A1C1E)}, {c(0xFF9AA7B8), c(0xFF232A33)}, {c(0xFFBFA0FF), c(0xFF2E1E52)},
        {c(0xFFA5B4FF), c(0xFF232A5C)},
    };
    return tones;
}

AppStatusTones AppStatusTones::lerp(const AppStatusTones& a, const AppStatusTones& b, double t)
{
    // Also positional, so a tone added to the struct needs its entry at the matching place here
    // and in both sets.
    return {ToneColors::lerp(a.warning, b.warning, t), ToneColors::lerp(a.info, b.info, t),
            ToneColors::lerp(a.success, b.success, t), ToneColors::lerp(a.danger, b.danger, t),
            ToneColors::lerp(a.neutral, b.neutral, t), ToneColors::lerp(a.accent, b.accent, t),
            ToneColors::lerp(a.brand, b.brand, t)};
}

const AppColors& AppColors::light()
{
    // The first three rows are success, warning and info, each as colour, ink on it, container,
    // ink on the container. Then come the two separators and the scrim, the eight chart colours
    // and the tones. A chart colour left out would still compile and leave an invalid QColor in
    // the last slot.
    static const AppColors colors{
        c(0xFF147739), c(0xFFFFFFFF), c(0xFFDFF5E4), c(0xFF0E3E17),
        c(0xFF92400E), c(0xFFFFFFFF), c(0xFFFFF3D6), c(0xFF3E2A00),
        c(0xFF1A5FB4), c(0xFFFFFFFF), c(0xFFDCEBFF), c(0xFF0B1E3B),
        c(0xFFE1E3E6), c(0xFFF0F1F3), c(0x99000000),
        {c(0xFF2900FF), c(0xFF1E8E3E), c(0xFFB36800), c(0xFF803AF6), c(0xFF1A5FB4), c(0xFFCC3366), c(0xFF0E7C86),
         c(0xFF803300)},
        AppStatusTones::light(),
    };
    return colors;
}

const AppColors& AppColors::dark()
{
    // Chart colours belong to their slot: lerp blends slot 0 with slot 0 of the other set, so
    // reordering one set alone changes which colours a series passes through.
    static const AppColors colors{
        c(0xFF5FD97F), c(0xFF002110), c(0xFF0F5B25), c(0xFFDFF5E4),
        c(0xFFFFCF6D), c(0xFF3E2A00), c(0xFF6B4400), c(0xFFFFF3D6),
        c(0xFF8FBEFF), c(0xFF002B66), c(0xFF1A4287), c(0xFFDCEBFF),
        c(0xFF3A3C3F), c(0xFF26282B), c(0xCC000000),
        {c(0xFF8FBEFF), c(0xFF5FD97F), c(0xFFFFCF6D), c(0xFFBFA0FF), c(0xFF4ABEC9), c(0xFFFF7D9C), c(0xFF5FD9D9),
         c(0xFFFFB57A)},
        AppStatusTones::dark(),
    };
    return colors;
}

AppColors AppColors::lerp(const AppColors* other, double t) const
{
    if (!other) {
        return *this;
    }
    const AppColors& o = *other;
    // Starts with invalid colours, so every field has to be assigned below; one added to the
    // struct and forgotten here would come out invalid in each blended set.
    AppColors out;
    out.success = lerpColor(success, o.success, t);
    out.onSuccess = lerpColor(onSuccess, o.onSuccess, t);
    out.successContainer = lerpColor(successContainer, o.successContainer, t);
    out.onSuccessContainer = lerpColor(onSuccessContainer, o.onSuccessContainer, t);
    out.warning = lerpColor(warning, o.warning, t);
    out.onWarning = lerpColor(onWarning, o.onWarning, t);
    out.warningContainer = lerpColor(warningContainer, o.warningContainer, t);
    out.onWarningContainer = lerpColor(onWarningContainer, o.onWarningContainer, t);
    out.info = lerpColor(info, o.info, t);
    out.onInfo = lerpColor(onInfo, o.onInfo, t);
    out.infoContainer = lerpColor(infoContainer, o.infoContainer, t);
    out.onInfoContainer = lerpColor(onInfoContainer, o.onInfoContainer, t);
    out.separator = lerpColor(separator, o.separator, t);
    out.separatorSubtle = lerpColor(separatorSubtle, o.separatorSubtle, t);
    out.overlayScrim = lerpColor(overlayScrim, o.overlayScrim, t);
    for (std::size_t i = 0; i < chartPalette.size(); ++i) {
        out.chartPalette[i] = lerpColor(chartPalette[i], o.chartPalette[i], t);
    }
    out.tones = AppStatusTones::lerp(tones, o.tones, t);
    return out;
}

ChipColors colorsForTone(const AppColors& colors, OrderChipTone tone)
{
    const AppStatusTones& tones = colors.tones;
    // Pending and processing share the warning pair. There is no default label: neutral, and any
    // value outside the listed cases, reaches the return after the switch. The accent and brand
    // tones are not used by any chip.
    switch (tone) {
    case OrderChipTone::pending:
    case OrderChipTone::processing:
        return {tones.warning.foreground, tones.warning.background};
    case OrderChipTone::ready:
        return {tones.info.foreground, tones.info.background};
    case OrderChipTone::complete:
        return {tones.success.foreground, tones.success.background};
    case OrderChipTone::canceled:
        return {tones.danger.foreground, tones.danger.background};
    case OrderChipTone::neutral:
        break;
    }
    return {tones.neutral.foreground, tones.neutral.background};
}

} // namespace zarvo
