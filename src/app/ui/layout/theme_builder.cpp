/*
 * Turns one seed colour plus density, font, input, script and window choices into a shared,
 * immutable theme, and also holds the fixed gradients, the hex parsers and the Lottie recolouring.
 * A request is reduced to a cache key; on a miss the seed becomes tonal palettes, the palettes
 * become a colour scheme by tone, and the component looks are derived from that scheme, the text
 * theme and the density. The order matters, since the later steps read what the earlier ones
 * stored. Finished themes sit in one cache behind a mutex, and building happens outside the lock.
 */
#include "ui/layout/theme_builder.h"

#include <QHash>
#include <QMutex>
#include <cctype>
#include <cmath>

namespace zarvo {

namespace {

// fromRgba keeps the alpha byte, which the QColor(QRgb) constructor would ignore.
QColor argb(Argb value) { return QColor::fromRgba(value); }

// Tones (0–100) of each role, per brightness.
struct RoleTones {
    // The two tables below fill these fields by position, so a field added or moved here needs the
    // same change in both. All are doubles, so two swapped values would still compile.
    double primary, onPrimary, primaryContainer, onPrimaryContainer;
    double secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    double tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    double error, onError, errorContainer, onErrorContainer;
    double surface, surfaceDim, surfaceBright;
    double containerLowest, containerLow, container, containerHigh, containerHighest;
    double onSurface, onSurfaceVariant, outline, outlineVariant;
    double inverseSurface, onInverseSurface, inversePrimary;
};

// Secondary container 95 (not 90) in light; tertiary 30 and its container 80.
constexpr RoleTones kTonesLight = {40, 100, 90, 10, 40, 100, 95, 10, 30, 100, 80, 10, 40, 100, 90, 10,
                                   98, 87, 98, 100, 96, 94, 92, 90, 10, 30, 40, 80, 20, 95, 80};
// The accents trade ends against light: primary goes from tone 40 with text at 100 to tone 80 with
// text at 20. The containers climb from 4 to 22 here, so a higher container is lighter, while in
// light they fall from 100 to 90.
constexpr RoleTones kTonesDark = {80, 20, 30, 90, 80, 20, 30, 90, 80, 20, 30, 90, 80, 20, 30, 90,
                                  6,  6,  24, 4,  10, 12, 17, 22, 90, 80, 70, 30, 90, 20, 40};

// Fixed roles read the same tones in both brightnesses.
constexpr double kFixed = 90;
constexpr double kFixedDim = 80;
constexpr double kOnFixed = 10;
constexpr double kOnFixedVariant = 30;

// True for equal 8-bit channels, black and white included; palettesForSeed then drops the chroma,
// as such a seed has no hue of its own.
bool isGrey(const QColor& seed) { return seed.red() == seed.green() && seed.green() == seed.blue(); }

struct CacheKey {
    ThemeInputs inputs;
    Brightness brightness;
    bool operator==(const CacheKey&) const = default;
};

size_t qHash(const CacheKey& key, size_t seed = 0)
{
    const ThemeInputs& in = key.inputs;
    // Takes just the primary out of the colours, while equality covers the whole of inputs; equal
    // keys still hash alike, which is what QHash needs. Fallback lists that join to the same
    // string merely collide, and equality decides.
    return qHashMulti(seed, in.colors.primary.rgba(), int(key.brightness), int(in.density), in.fontFamily,
                      in.fontFallback.join(u','), int(in.input), in.isAr, int(in.window));
}

// Everything but the primary key colour is ignored by the builder, so themes
// are cached on the primary alone.
CacheKey normalisedKey(const ThemeInputs& inputs, Brightness brightness)
{
    CacheKey key{inputs, brightness};
    // The colours' own brightness is pinned as well, so it can't split entries; the brightness
    // that counts is the key's.
    key.inputs.colors = SchemeColors{inputs.colors.primary, {}, {}, {}, {}, {}, Brightness::light};
    return key;
}

// The mutex guards entries: lookup, insert and clear all take it first.
struct ThemeCache {
    QMutex mutex;
    QHash<CacheKey, ThemePtr> entries;
};

ThemeCache& cache()
{
    // A function-local static is built on first use with thread-safe initialisation, so even a
    // caller running before main finds it ready.
    static ThemeCache c;
    return c;
}

// Inputs are few (two brightnesses × tiers × densities × scripts × tenants);
// the bound only guards against a caller that feeds arbitrary colours.
constexpr int kCacheLimit = 256;

// The variant text colour, a fifth of the way to the surface: lighter than
// typed text on a light ground (darker on a dark one), and at least 4.5:1 on
// the surface containers fields and pickers sit on.
QColor quietText(const ColorScheme& s) { return withAlpha(s.onSurfaceVariantOr(), 0.8); }

// Common start of the four button looks. Background, foreground and border are left to
// applyComponents, so a look that skips one keeps ButtonLook's default.
ButtonLook baseButton(const AppThemeData& t)
{
    const ColorScheme& s = t.colorScheme;
    ButtonLook b;
    b.minWidth = 64;
    b.minHeight = t.density.minTapTarget;
    b.padding = t.density.buttonPadding;
    b.radius = AppRadius::button;
    b.disabledForeground = withAlpha(s.onSurface, 0.38);
    b.overlay = QColor(Qt::transparent);
    b.label = t.textTheme.labelLarge();
    return b;
}

// The builder's sub-theme settings, then the component overrides on top.
void applyComponents(AppThemeData& t)
{
    // Reads colorScheme, density, inputs, textTheme, scaffoldBackground and visualDensity from t
    // and writes only t.components, so the caller must have filled all of those first.
    const ColorScheme& s = t.colorScheme;
    const AppDensity& d = t.density;
    const bool isDark = s.isDark();
    const bool isTouch = t.inputs.input == InputKind::touch;
    ComponentLook& c = t.components;

    c.defaultRadius = 12;
    c.thinBorderWidth = AppBorder::thin;
    c.thickBorderWidth = AppBorder::thick;

    const QColor scaffold = t.scaffoldBackground;
    // The barrier takes the page colour of the opposite brightness at a quarter opacity: a light
    // veil over a dark page, a dark one over a light page.
    const QColor barrier = isDark ? withAlpha(StaticZARVOTheme::scaffoldLight, 0.25)
                                  : withAlpha(StaticZARVOTheme::scaffoldDark, 0.25);
    c.barrier = barrier;

    c.cardRadius = AppRadius::card;
    c.cardElevation = 0;
    c.cardMargin = 0;

    c.dialogBackground = scaffold;
    c.dialogRadius = AppRadius::dialog;
    c.dialogElevation = AppElevation::level2;

    c.sheetBackground = scaffold;
    c.sheetShape = AppRadius::topShape(AppRadius::sheet);
    c.sheetElevation = AppElevation::level2;
    c.sheetDragHandle = isTouch;

    // Must come before the input look, whose hint style reads it back from c; palette() uses it
    // for placeholder text too.
    c.quietText = quietText(s);

    c.cursor = s.onSurface;
    c.selection = withAlpha(s.primary, 0.3);
    c.selectionHandle = s.primary;

    InputLook& in = c.input;
    in.contentPadding = d.inputContentPadding;
    in.dense = false;
    in.minHeight = 56;
    in.radius = AppRadius::input;
    in.filled = true;
    // A tint of 16/255, about 6%, laid over the surface, so a field stands out only slightly from
    // it. The disabled fill copies the result and has to follow it.
    in.fill = alphaBlend(withAlpha(s.surfaceContainerHighestOr(), 16.0 / 255.0), s.surface);
    in.disabledFill = in.fill;
    in.border = s.outlineVariant;
    in.borderWidth = AppBorder::thin;
    in.focusedBorderWidth = AppBorder::thick;
    in.focusedBorder = s.primary;
    in.disabledBorder = withAlpha(s.onSurface, 0.12);
    in.hint = t.textTheme.bodyMedium().withColor(c.quietText);
    in.helper = t.textTheme.bodySmall().withColor(s.onSurfaceVariantOr());
    in.errorText = t.textTheme.bodySmall().withColor(s.error);

    ButtonLook filled = baseButton(t);
    filled.minWidth = 0;
    // Equal to the input's minHeight above, so a filled button and a field in one row have the
    // same minimum. The zero insets in the padding leave the height to this value.
    filled.minHeight = 56;
    filled.padding = {d.buttonPadding.start, 0, d.buttonPadding.start, 0};
    filled.background = s.primary;
    // White in both brightnesses, where the elevated button follows onPrimary (tone 100 in light,
    // 20 in dark). The label style is given the colour too, because a style without one takes the
    // surrounding text colour.
    filled.foreground = QColor(Qt::white);
    filled.label = t.textTheme.labelLarge().withColor(QColor(Qt::white));
    filled.disabledBackground = withAlpha(s.onSurface, 0.12);
    c.filledButton = filled;

    ButtonLook elevated = baseButton(t);
    elevated.background = s.primary;
    elevated.foreground = s.onPrimary;
    elevated.disabledBackground = withAlpha(s.onSurface, 0.12);
    c.elevatedButton = elevated;

    ButtonLook outlined = baseButton(t);
    outlined.foreground = s.primary;
    outlined.border = s.outline;
    outlined.borderWidth = AppBorder::thin;
    c.outlinedButton = outlined;

    ButtonLook text = baseButton(t);
    text.radius = AppRadius::textButton;
    text.foreground = s.primary;
    c.textButton = text;

    c.iconButtonMinSize = d.minTapTarget;
    c.iconButtonPadding = isTouch ? 12 : 8;
    c.iconButtonRadius = 8;
    c.iconButtonForeground = s.onSurfaceVariantOr();
    c.iconButtonDisabledForeground = withAlpha(s.onSurface, 0.38);

    c.listTilePadding = d.listTileContentPadding;
    c.listTileRadius = 8;
    // On touch this is the theme's own density, which buildThemeUncached has set to standard
    // because the input isn't a pointer.
    c.listTileDensity = isTouch ? t.visualDensity : VisualDensity::compact;
    c.listTileMinVerticalPadding = isTouch ? 8 : 4;

    c.chipPadding = EdgeInsets::symmetric(12, 6);
    c.chipRadius = AppRadius::chip;
    c.chipBackground = QColor(Qt::transparent);
    c.chipSelected = s.tertiaryContainer;

    c.appBarElevation = 0;
    c.appBarScrolledUnderElevation = 1;
    c.appBarCenterTitle = false;
    c.toolbarHeight = isTouch ? 56 : 48;

    c.snackBarRadius = AppRadius::snackbar;
    c.snackBarElevation = AppElevation::level2;
    c.snackBarFloating = true;
    c.snackBarInset = 16;
    c.snackBarBackground = s.inverseSurfaceOr();

    c.tooltipRadius = AppRadius::tooltip;
    c.tooltipPreferBelow = true;
    c.tooltipWaitMs = 500;
    c.tooltipShowMs = 2000;

    // Comes from AppColors by brightness, the same choice buildThemeUncached makes for t.colors,
    // and not from the scheme, so a new seed doesn't change it.
    c.dividerColor = (isDark ? AppColors::dark() : AppColors::light()).separator;
    c.dividerSpace = 1;
    c.dividerThickness = 1;

    c.menuRadius = AppRadius::menu;
    c.fabRadius = AppRadius::fab;
    c.navigationIndicatorRadius = 12;
    c.bottomNavigationBackground = s.surfaceContainerOr();
    c.bottomNavigationSelected = s.primary;

    c.modalSheetBackground = scaffold;
    c.modalSheetElevation = AppElevation::level3;
    c.modalSheetBarrier = barrier;
    c.modalSheetShadow = withAlpha(QColor(Qt::black), 0.26);
}

} // namespace

const QList<QColor>& StaticZARVOTheme::gredScaffoldDark()
{
    static const QList<QColor> stops = {argb(0xFF031120), argb(0xFF0F1822)};
    return stops;
}

const QList<QColor>& StaticZARVOTheme::gredDark()
{
    static const QList<QColor> stops = {argb(0xFF02111F), argb(0xFF0C1D2C)};
    return stops;
}

const QList<QColor>& StaticZARVOTheme::gredLight()
{
    // Runs once, on the first call. Each channel moves 87% of the way to white: 0 becomes 0.87,
    // 0.5 becomes 0.935 and 1 stays 1, which leaves a faint trace of the primary.
    static const QList<QColor> stops = [] {
        auto towardsWhite = [](double c) { return c + (1.0 - c) * 0.87; };
        QColor mixed = QColor::fromRgbF(float(towardsWhite(primary.redF())), float(towardsWhite(primary.greenF())),
                                        float(towardsWhite(primary.blueF())));
        return QList<QColor>{mixed, QColor(Qt::white)};
    }();
    return stops;
}

const QList<QColor>& StaticZARVOTheme::gredDef()
{
    static const QList<QColor> stops = {argb(0xFF2A82D5), argb(0xFF0D0134)};
    return stops;
}

const SchemeColors& schemeLight()
{
    static const SchemeColors colors{argb(0xFF2A82D5), argb(0xFF6100ED), argb(0xFF00DAC5), argb(0xFF370191),
                                     argb(0xFF0D589E), argb(0xFF8D0000), Brightness::light};
    return colors;
}

const SchemeColors& schemeDark()
{
    // Differs from schemeLight just in the last colour and the brightness. buildTheme uses
    // neither, so either set gives the same theme for a requested brightness.
    static const SchemeColors colors{argb(0xFF2A82D5), argb(0xFF6100ED), argb(0xFF00DAC5), argb(0xFF370191),
                                     argb(0xFF0D589E), argb(0xFFF44336), Brightness::dark};
    return colors;
}

// Answers nullopt for a missing value, a wrong length or a character that isn't a hex digit, where
// fromHex throws. For example " #2A82D5 " is trimmed, loses the hash, gets ff in front and parses
// as 0xFF2A82D5. Eight digits are read with the alpha first.
std::optional<QColor> HexColor::tryFromHex(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    QString value = text->trimmed();
    const qsizetype hash = value.indexOf(u'#');
    if (hash >= 0) {
        value.remove(hash, 1);
    }
    // The length is checked after the hash is gone, so both spellings of a colour meet the same
    // rule.
    if (value.size() != 6 && value.size() != 8) {
        return std::nullopt;
    }
    if (value.size() == 6) {
        value.prepend(QStringLiteral("ff"));
    }
    for (QChar ch : value) {
        // Comes before toUInt so that a sign, an inner space or a 0x prefix is refused. A
        // character outside Latin-1 becomes 0 in toLatin1 and fails isxdigit; the 0x7f test
        // refuses the upper half of Latin-1.
        if (!std::isxdigit(static_cast<unsigned char>(ch.toLatin1())) || ch.unicode() > 0x7f) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const uint parsed = value.toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    return QColor::fromRgba(parsed);
}

// Throwing counterpart of tryFromHex with a wider length rule: one to sixteen hex digits pass. The
// text isn't trimmed, so a space at either end makes it throw.
QColor HexColor::fromHex(const QString& text)
{
    QString value;
    // The length is taken with the hash still in place: six stands for bare digits, seven for a
    // hash and six digits, so "#2A82D5" becomes ff2A82D5. Other lengths get no alpha added.
    if (text.size() == 6 || text.size() == 7) {
        value = QStringLiteral("ff");
    }
    QString rest = text;
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0) {
        rest.remove(hash, 1);
    }
    value += rest;
    // Sixteen hex digits fill 64 bits exactly, so toULongLong below can't overflow and needs no ok
    // flag. Empty text or a lone hash is refused here.
    bool valid = !value.isEmpty() && value.size() <= 16;
    for (QChar ch : value) {
        if (ch.unicode() > 0x7f || !std::isxdigit(static_cast<unsigned char>(ch.toLatin1()))) {
            valid = false;
            break;
        }
    }
    if (!valid) {
        throw FormatException("Invalid radix-16 number: " + text.toStdString());
    }
    const qulonglong parsed = value.toULongLong(nullptr, 16);
    // The colour keeps the low 32 bits, as a 32-bit colour value does.
    return QColor::fromRgba(QRgb(parsed & 0xFFFFFFFFull));
}

QList<LottieColorDelegate> colorLottieDelegates(const QColor& primary, const QColor& secondary,
                                                const std::optional<QColor>& tertiary)
{
    // Without a tertiary colour, the tertiary and quaternary classes both fall back to the
    // secondary one.
    const QColor third = tertiary.value_or(secondary);
    const std::pair<const char*, QColor> classes[] = {
        {".primary", primary}, {".secondary", secondary}, {".tertiary", third}, {".quaternary", third}};
    QList<LottieColorDelegate> out;
    for (const auto& [name, color] : classes) {
        // The ** on both sides matches any depth in a Lottie key path, so a named layer is
        // recoloured wherever it is nested, together with what lies inside it. Fill and stroke
        // need a delegate each, which makes eight in all.
        const QStringList path = {QStringLiteral("**"), QLatin1String(name), QStringLiteral("**")};
        out << LottieColorDelegate{path, LottieColorDelegate::Property::fillColor, color};
        out << LottieColorDelegate{path, LottieColorDelegate::Property::strokeColor, color};
    }
    return out;
}

SchemePalettes palettesForSeed(const QColor& seed, Brightness brightness)
{
    // Forces the alpha to opaque, so a translucent seed gives the same palettes as its solid
    // colour.
    const Hct hct = Hct::fromArgb(seed.rgba() | 0xFF000000u);
    const double hue = hct.hue();
    const bool grey = isGrey(seed);
    // Each palette made from the seed's hue passes its chroma through here, so a grey seed stays
    // neutral throughout. The error palette skips it and remains coloured.
    auto chroma = [grey](double value) { return grey ? 0.0 : value; };
    SchemePalettes p;
    if (brightness == Brightness::light) {
        // Light keeps a vivid seed's own chroma and lifts a dull one: 70 stays 70, 30 becomes 55.
        // Dark uses 36 whatever the seed's chroma.
        p.primary = TonalPalette(hue, chroma(std::max(hct.chroma(), 55.0)));
        p.secondary = TonalPalette(hue, chroma(26));
        p.tertiary = TonalPalette(hue, chroma(36));
    } else {
        p.primary = TonalPalette(hue, chroma(36));
        p.secondary = TonalPalette(hue, chroma(16));
        // A third of the colour circle away from the seed, where light keeps the seed's hue. A hue
        // of 300 gives 420, past the full circle, which sanitizeDegrees brings back to 60.
        p.tertiary = TonalPalette(color_math::sanitizeDegrees(hue + 120.0), chroma(24));
    }
    p.neutral = TonalPalette(hue, chroma(6));
    p.neutralVariant = TonalPalette(hue, chroma(8));
    // Hue and chroma are constants, so a change of seed leaves the error colours as they were.
    p.error = TonalPalette(25, 84);
    return p;
}

ColorScheme schemeFromPalettes(const SchemePalettes& p, Brightness brightness)
{
    // The table picks the tones for one brightness; pass palettes made for the same brightness, as
    // palettesForSeed chooses other chromas for dark.
    const RoleTones& t = brightness == Brightness::light ? kTonesLight : kTonesDark;
    auto at = [](const TonalPalette& palette, double tone) { return argb(palette.tone(tone)); };
    ColorScheme s;
    s.brightness = brightness;
    s.primary = at(p.primary, t.primary);
    s.onPrimary = at(p.primary, t.onPrimary);
    s.primaryContainer = at(p.primary, t.primaryContainer);
    s.onPrimaryContainer = at(p.primary, t.onPrimaryContainer);
    // The tone is shared by both brightnesses but the palette isn't, so the fixed colours can
    // still differ between the light and the dark theme.
    s.primaryFixed = at(p.primary, kFixed);
    s.primaryFixedDim = at(p.primary, kFixedDim);
    s.onPrimaryFixed = at(p.primary, kOnFixed);
    s.onPrimaryFixedVariant = at(p.primary, kOnFixedVariant);
    s.secondary = at(p.secondary, t.secondary);
    s.onSecondary = at(p.secondary, t.onSecondary);
    s.secondaryContainer = at(p.secondary, t.secondaryContainer);
    s.onSecondaryContainer = at(p.secondary, t.onSecondaryContainer);
    s.secondaryFixed = at(p.secondary, kFixed);
    s.secondaryFixedDim = at(p.secondary, kFixedDim);
    s.onSecondaryFixed = at(p.secondary, kOnFixed);
    s.onSecondaryFixedVariant = at(p.secondary, kOnFixedVariant);
    s.tertiary = at(p.tertiary, t.tertiary);
    s.onTertiary = at(p.tertiary, t.onTertiary);
    s.tertiaryContainer = at(p.tertiary, t.tertiaryContainer);
    s.onTertiaryContainer = at(p.tertiary, t.onTertiaryContainer);
    s.tertiaryFixed = at(p.tertiary, kFixed);
    s.tertiaryFixedDim = at(p.tertiary, kFixedDim);
    s.onTertiaryFixed = at(p.tertiary, kOnFixed);
    s.onTertiaryFixedVariant = at(p.tertiary, kOnFixedVariant);
    s.error = at(p.error, t.error);
    s.onError = at(p.error, t.onError);
    s.errorContainer = at(p.error, t.errorContainer);
    s.onErrorContainer = at(p.error, t.onErrorContainer);
    s.surface = at(p.neutral, t.surface);
    s.surfaceDim = at(p.neutral, t.surfaceDim);
    s.surfaceBright = at(p.neutral, t.surfaceBright);
    s.surfaceContainerLowest = at(p.neutral, t.containerLowest);
    s.surfaceContainerLow = at(p.neutral, t.containerLow);
    s.surfaceContainer = at(p.neutral, t.container);
    s.surfaceContainerHigh = at(p.neutral, t.containerHigh);
    s.surfaceContainerHighest = at(p.neutral, t.containerHighest);
    s.onSurface = at(p.neutral, t.onSurface);
    // The variant and outline roles use the neutralVariant palette, whose chroma is 8 against 6
    // for neutral, so they carry slightly more of the seed's hue than the surfaces. With a grey
    // seed both are 0.
    s.onSurfaceVariant = at(p.neutralVariant, t.onSurfaceVariant);
    s.outline = at(p.neutralVariant, t.outline);
    s.outlineVariant = at(p.neutralVariant, t.outlineVariant);
    // Tone 0 is black whatever the hue.
    s.shadow = at(p.neutral, 0);
    s.scrim = at(p.neutral, 0);
    s.inverseSurface = at(p.neutral, t.inverseSurface);
    s.onInverseSurface = at(p.neutral, t.onInverseSurface);
    s.inversePrimary = at(p.primary, t.inversePrimary);
    // A copy of the finished primary, so it has to come after that assignment.
    s.surfaceTint = s.primary;
    return s;
}

// Takes no lock and leaves the cache alone, so a slow build holds up no other caller. Inputs given
// straight to it are stored as they are, whereas buildTheme passes the reduced ones.
AppThemeData buildThemeUncached(const ThemeInputs& inputs, Brightness brightness)
{
    AppThemeData t;
    t.inputs = inputs;
    t.brightness = brightness;
    t.density = AppDensity::of(inputs.window, inputs.input, inputs.density);
    t.textTheme = buildTextTheme(inputs.fontFamily, inputs.fontFallback, inputs.isAr, inputs.window);
    t.primaryTextTheme = t.textTheme;
    t.palettes = palettesForSeed(inputs.colors.primary, brightness);
    t.colorScheme = schemeFromPalettes(t.palettes, brightness);
    t.visualDensity = inputs.input == InputKind::pointer ? VisualDensity::compact : VisualDensity::standard;
    // The builder's own page colour; the dark theme swaps its page colour
    // afterwards, so dialogs and sheets keep this one.
    t.scaffoldBackground = t.colorScheme.surface;
    t.colors = brightness == Brightness::dark ? AppColors::dark() : AppColors::light();
    t.pageTransition = PageTransition::fadeUpwards;
    applyComponents(t);
    if (brightness == Brightness::dark) {
        t.scaffoldBackground = StaticZARVOTheme::scaffoldDark;
    }
    return t;
}

ThemePtr buildTheme(const ThemeInputs& inputs, Brightness brightness)
{
    const CacheKey key = normalisedKey(inputs, brightness);
    ThemeCache& c = cache();
    {
        // The lock ends with this block, so lookups go on while a theme is built. Two threads that
        // miss on the same key both build; the later insert replaces the earlier entry, and each
        // caller still holds a complete theme.
        QMutexLocker lock(&c.mutex);
        const auto it = c.entries.constFind(key);
        if (it != c.entries.constEnd()) {
            return *it;
        }
    }
    // Built from key.inputs and not from inputs, so the shared theme doesn't depend on which
    // caller came first. The colours in its own inputs are therefore blank except for the primary.
    auto theme = std::make_shared<const AppThemeData>(buildThemeUncached(key.inputs, brightness));
    QMutexLocker lock(&c.mutex);
    // Tested before the insert, so the hash never holds more than 256 entries. At the limit all
    // are dropped at once; themes already handed out live on through their shared pointers.
    if (c.entries.size() >= kCacheLimit) {
        c.entries.clear();
    }
    c.entries.insert(key, theme);
    return theme;
}

ThemePtr getLightTheme(const SchemeColors& colors, DensityPreference density, const QString& fontFamily,
                       const QStringList& fontFallback, InputKind input, bool isAr, WindowSize window)
{
    // The last argument makes the theme light; colors.brightness has no say, so schemeDark() may
    // be passed here as well.
    return buildTheme(ThemeInputs{colors, density, fontFamily, fontFallback, input, isAr, window}, Brightness::light);
}

ThemePtr getDarkTheme(const SchemeColors& colors, DensityPreference density, const QString& fontFamily,
                      const QStringList& fontFallback, InputKind input, bool isAr, WindowSize window)
{
    return buildTheme(ThemeInputs{colors, density, fontFamily, fontFallback, input, isAr, window}, Brightness::dark);
}

void clearThemeCache()
{
    // Themes in use stay valid. The next request builds a new object even for unchanged inputs, so
    // comparing theme pointers across a clear reports a change.
    QMutexLocker lock(&cache().mutex);
    cache().entries.clear();
}

QPalette AppThemeData::palette() const
{
    // Needs a finished theme: the placeholder colour comes from components. In dark, Window has
    // the swapped page colour while Base keeps the scheme's surface.
    const ColorScheme& s = colorScheme;
    QPalette p;
    // Writes the active, inactive and disabled groups alike, so the disabled colours further down
    // must come after these calls or they would be overwritten.
    auto set = [&p](QPalette::ColorRole role, const QColor& color) { p.setColor(QPalette::All, role, color); };
    set(QPalette::Window, scaffoldBackground);
    set(QPalette::WindowText, s.onSurface);
    set(QPalette::Base, s.surface);
    set(QPalette::AlternateBase, s.surfaceContainerLowOr());
    set(QPalette::Text, s.onSurface);
    set(QPalette::Button, s.surfaceContainerHighOr());
    set(QPalette::ButtonText, s.onSurface);
    set(QPalette::BrightText, s.onError);
    set(QPalette::Highlight, s.primary);
    set(QPalette::HighlightedText, s.onPrimary);
    set(QPalette::Link, s.primary);
    set(QPalette::LinkVisited, s.tertiary);
    set(QPalette::ToolTipBase, s.inverseSurfaceOr());
    set(QPalette::ToolTipText, s.onInverseSurface);
    set(QPalette::PlaceholderText, components.quietText);
    set(QPalette::Light, s.surfaceBrightOr());
    set(QPalette::Midlight, s.surfaceContainerHighestOr());
    set(QPalette::Mid, s.outlineVariant);
    set(QPalette::Dark, s.outline);
    set(QPalette::Shadow, s.shadowOr());
    // The same 38% that baseButton uses for disabled labels, so native widgets and the kit's
    // buttons fade alike.
    const QColor disabledText = withAlpha(s.onSurface, 0.38);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabledText);
    }
    // The 12% share matches the disabled button backgrounds, but here it is already blended with
    // the surface.
    p.setColor(QPalette::Disabled, QPalette::Button, alphaBlend(withAlpha(s.onSurface, 0.12), s.surface));
    return p;
}

// The default text is 16 pixels outside the compact tier; inside it, 15 for Latin and 14 for
// Arabic.
QFont AppThemeData::font() const { return textTheme.bodyMedium().font(); }

} // namespace zarvo
