#pragma once

// Turns the brand key colours, the font, the window tier, the input kind, the
// density choice and the script into a complete light or dark theme.

#include "ui/layout/theme_data.h"

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace zarvo {

// The raw brand palette. Read directly it ignores any page palette scope.
struct StaticZARVOTheme {
    static inline const QColor primary = QColor::fromRgba(0xFF2A82D5);
    static inline const QColor secondary = QColor::fromRgba(0xFF6100ED);
    static inline const QColor tertiary = QColor::fromRgba(0xFF00DAC5);
    static inline const QColor deepDark = QColor::fromRgba(0xFF0D0134);
    static inline const QColor darkPurple = QColor::fromRgba(0xFF370191);
    static inline const QColor mainGradient = QColor::fromRgba(0xFF0D589E);
    static inline const QColor background = QColor::fromRgba(0xFFF3F3F3);
    static inline const QColor error = QColor::fromRgba(0xFF8D0000);
    static inline const QColor outline = QColor::fromRgba(0xFFEEEFF0);
    static inline const QColor surfaceLight = QColor::fromRgba(0xFFFFFFFF);
    static inline const QColor scaffoldLight = QColor::fromRgba(0xFFF7FAFC);
    static inline const QColor scaffoldDark = QColor::fromRgba(0xFF13151B);
    static inline const QColor ContainerLight = QColor::fromRgba(0xFFFFFFFF);
    static inline const QColor ContainerDark = QColor::fromRgba(0xFF171A21);
    static inline const QColor sidebarLight = QColor::fromRgba(0xFFEEEEF1);
    static inline const QColor sidebarDark = QColor::fromRgba(0xFF242428);
    static inline const QColor dialogLight = QColor::fromRgba(0xFFFFFFFF);
    static inline const QColor dialogDark = QColor::fromRgba(0xFF1E1E1E);
    static inline const QColor sheetLight = QColor::fromRgba(0xFFFFFFFF);
    static inline const QColor sheetDark = QColor::fromRgba(0xFF1E1E1E);

    // Gradient stops, each list built once on first use.
    static const QList<QColor>& gredScaffoldDark();
    static const QList<QColor>& gredDark();
    static const QList<QColor>& gredLight();
    static const QList<QColor>& gredDef();
};

// The built-in key-colour sets used when the tenant has no usable colours.
[[nodiscard]] const SchemeColors& schemeLight();
[[nodiscard]] const SchemeColors& schemeDark();

class FormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Colours the back-end sends as hexadecimal text.
struct HexColor {
    // "#RRGGBB", "RRGGBB" (opaque) or the same with eight digits, alpha first;
    // spaces around are ignored. Anything else gives nothing.
    static std::optional<QColor> tryFromHex(const std::optional<QString>& text);
    // Like tryFromHex but a 6- or 7-character text gets "ff" in front, other
    // lengths are read as they are ("#FFF" is 0x00000FFF), and text that is
    // not hexadecimal throws FormatException.
    static QColor fromHex(const QString& text);
};

// One colour override of a vector animation: every layer whose key path
// matches gets this fill or stroke colour.
struct LottieColorDelegate {
    enum class Property { fillColor, strokeColor };
    QStringList keyPath;
    Property property;
    QColor color;
    bool operator==(const LottieColorDelegate&) const = default;
};

// Overrides that tint the ".primary", ".secondary", ".tertiary" and
// ".quaternary" layers (the last two with `tertiary`, default the secondary).
[[nodiscard]] QList<LottieColorDelegate> colorLottieDelegates(const QColor& primary, const QColor& secondary,
                                                              const std::optional<QColor>& tertiary = std::nullopt);

// The tonal palettes of a seed for a brightness (light: CAM16 reading,
// primary chroma at least 55; dark: chroma 36, tertiary hue +120°). A grey
// seed gives grey palettes; the error palette keeps its colour.
[[nodiscard]] SchemePalettes palettesForSeed(const QColor& seed, Brightness brightness);
// The colour roles taken from the palettes at the tones of a brightness.
[[nodiscard]] ColorScheme schemeFromPalettes(const SchemePalettes& palettes, Brightness brightness);

// The complete themes. Results are cached per input, so asking again for the
// same inputs is a lookup.
[[nodiscard]] ThemePtr getLightTheme(const SchemeColors& colors, DensityPreference density, const QString& fontFamily,
                                     const QStringList& fontFallback, InputKind input, bool isAr, WindowSize window);
[[nodiscard]] ThemePtr getDarkTheme(const SchemeColors& colors, DensityPreference density, const QString& fontFamily,
                                    const QStringList& fontFallback, InputKind input, bool isAr, WindowSize window);
[[nodiscard]] ThemePtr buildTheme(const ThemeInputs& inputs, Brightness brightness);

// Without the cache (for measuring and tests).
[[nodiscard]] AppThemeData buildThemeUncached(const ThemeInputs& inputs, Brightness brightness);
void clearThemeCache();

} // namespace zarvo
