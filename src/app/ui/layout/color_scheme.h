#pragma once

// The colour roles of a theme. A role left invalid (QColor()) counts as
// absent; readers use the `...Or` accessors, which fall back to the nearest
// basic role the way every kit widget expects.

#include <QColor>
#include <QString>

namespace zarvo {

enum class Brightness { light, dark };

// A colour with its alpha replaced (0–1).
[[nodiscard]] QColor withAlpha(const QColor& color, double alpha);
// `top` drawn with its own alpha over the opaque `bottom`.
[[nodiscard]] QColor alphaBlend(const QColor& top, const QColor& bottom);
// Channel-wise linear interpolation (alpha included).
[[nodiscard]] QColor lerpColor(const QColor& a, const QColor& b, double t);
// 0xAARRGGBB
[[nodiscard]] QString argbHex(const QColor& color);

struct ColorScheme {
    Brightness brightness = Brightness::light;

    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor primaryFixed, primaryFixedDim, onPrimaryFixed, onPrimaryFixedVariant;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor secondaryFixed, secondaryFixedDim, onSecondaryFixed, onSecondaryFixedVariant;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor tertiaryFixed, tertiaryFixedDim, onTertiaryFixed, onTertiaryFixedVariant;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceDim, surfaceBright;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    QColor onSurfaceVariant, outline, outlineVariant;
    QColor shadow, scrim, inverseSurface, onInverseSurface, inversePrimary, surfaceTint;

    [[nodiscard]] bool isDark() const { return brightness == Brightness::dark; }

    // Fallbacks for roles a scheme may lack.
    [[nodiscard]] QColor surfaceContainerLowestOr() const { return or_(surfaceContainerLowest, surface); }
    [[nodiscard]] QColor surfaceContainerLowOr() const { return or_(surfaceContainerLow, surface); }
    [[nodiscard]] QColor surfaceContainerOr() const { return or_(surfaceContainer, surface); }
    [[nodiscard]] QColor surfaceContainerHighOr() const { return or_(surfaceContainerHigh, surface); }
    [[nodiscard]] QColor surfaceContainerHighestOr() const { return or_(surfaceContainerHighest, surface); }
    [[nodiscard]] QColor surfaceBrightOr() const { return or_(surfaceBright, surface); }
    [[nodiscard]] QColor onSurfaceVariantOr() const { return or_(onSurfaceVariant, onSurface); }
    [[nodiscard]] QColor shadowOr() const { return or_(shadow, QColor(Qt::black)); }
    [[nodiscard]] QColor errorContainerOr() const { return or_(errorContainer, error); }
    [[nodiscard]] QColor primaryContainerOr() const { return or_(primaryContainer, primary); }
    [[nodiscard]] QColor secondaryContainerOr() const { return or_(secondaryContainer, secondary); }
    [[nodiscard]] QColor primaryFixedDimOr() const { return or_(primaryFixedDim, primary); }
    [[nodiscard]] QColor onPrimaryFixedVariantOr() const { return or_(onPrimaryFixedVariant, onPrimary); }
    // What the toolkit answers for an unset inverse surface.
    [[nodiscard]] QColor inverseSurfaceOr() const { return or_(inverseSurface, onSurface); }

    bool operator==(const ColorScheme&) const = default;

private:
    static QColor or_(const QColor& role, const QColor& fallback) { return role.isValid() ? role : fallback; }
};

} // namespace zarvo
