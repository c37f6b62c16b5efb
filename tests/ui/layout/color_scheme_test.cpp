// The colour scheme generated from a seed, the hex colour parsers, the page
// palette and the contrast formulas.

#include "ui/layout/hct.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/theme_builder.h"
#include "ui/layout/wcag_contrast.h"
#include "hct_reference.h"

#include <QString>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Colours are compared as text of the form 0xAARRGGBB, so a failure prints readable values. Going
// through fromRgba keeps the alpha byte, which the plain QColor constructor for QRgb would drop.
QString hex(QRgb value) { return argbHex(QColor::fromRgba(value)); }
QString hex(const QColor& c) { return argbHex(c); }

// Maps a palette name of the reference table to the matching member. The result refers into the
// arguments, so both sets must outlive it. The neutral palettes are looked up in the light set
// alone, and a name that matches nothing falls through to the dark tertiary, so a misspelt one
// shows up as a colour mismatch.
const TonalPalette& paletteNamed(const SchemePalettes& light, const SchemePalettes& dark, const std::string& name)
{
    if (name == "lightPrimary") return light.primary;
    if (name == "lightSecondary") return light.secondary;
    if (name == "lightTertiary") return light.tertiary;
    if (name == "neutral") return light.neutral;
    if (name == "neutralVariant") return light.neutralVariant;
    if (name == "darkPrimary") return dark.primary;
    if (name == "darkSecondary") return dark.secondary;
    return dark.tertiary;
}

TEST(ColorSchemeTest, TonalPalettesOfBrandAndTenantSeedsMatchTheReferenceAlgorithm)
{
    for (const test::ReferencePalette& ref : test::kReferencePalettes) {
        const QColor seed = QColor::fromRgba(ref.seed);
        // Both sets are generated for every row, because the brightness is part of the palette's
        // name and not a column of its own.
        const SchemePalettes light = palettesForSeed(seed, Brightness::light);
        const SchemePalettes dark = palettesForSeed(seed, Brightness::dark);
        const TonalPalette& palette = paletteNamed(light, dark, ref.palette);
        for (std::size_t i = 0; i < test::kReferenceTones.size(); ++i) {
            EXPECT_EQ(hex(palette.tone(test::kReferenceTones[i])), hex(ref.argb[i]))
                << "seed " << hex(ref.seed).toStdString() << " " << ref.palette << " tone "
                << test::kReferenceTones[i];
        }
    }
    // The error palette does not depend on the seed, so one seed is enough to compare it with its
    // single reference row.
    const SchemePalettes any = palettesForSeed(QColor::fromRgba(0xFF2A82D5), Brightness::light);
    for (std::size_t i = 0; i < test::kReferenceTones.size(); ++i) {
        EXPECT_EQ(hex(any.error.tone(test::kReferenceTones[i])), hex(test::kReferenceError[i]));
    }
}

TEST(ColorSchemeTest, HctReadsTheSeedLikeCam16)
{
    // Reference: material-color-utilities 0.4.0, Hct.fromInt.
    const Hct brand = Hct::fromArgb(0xFF2A82D5);
    // The tight tolerance leaves room for floating-point noise only; a different viewing condition
    // or rounding step in the conversion would exceed it.
    EXPECT_NEAR(brand.hue(), 255.88424594100576, 1e-9);
    EXPECT_NEAR(brand.chroma(), 54.54693449224322, 1e-9);
    EXPECT_NEAR(brand.tone(), 53.23461893164341, 1e-9);
    // Round trip: a colour solved back from its own HCT is itself.
    for (Argb argb : {0xFF2A82D5u, 0xFF2900FFu, 0xFFB3261Eu, 0xFF00897Bu, 0xFF15803Du}) {
        const Hct hct = Hct::fromArgb(argb);
        // Compared as whole colours without a tolerance: the solver has to land on the same 8-bit
        // channels it started from.
        EXPECT_EQ(hex(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb()), hex(argb));
    }
}

TEST(ColorSchemeTest, RolesTakeTheirTonesPerBrightness)
{
    const QColor seed = QColor::fromRgba(0xFF2A82D5);
    const SchemePalettes lp = palettesForSeed(seed, Brightness::light);
    const ColorScheme light = schemeFromPalettes(lp, Brightness::light);
    // Roles are checked against the tones of the palettes they were built from, so this part tests
    // the choice of tone and not the colour maths.
    EXPECT_EQ(hex(light.primary), hex(lp.primary.tone(40)));
    // The fixed value anchors the chain. Comparing roles with palette tones alone would still pass
    // if the palettes themselves drifted.
    EXPECT_EQ(hex(light.primary), QStringLiteral("0xFF0060A8"));
    EXPECT_EQ(hex(light.onPrimary), QStringLiteral("0xFFFFFFFF"));
    // Secondary container at 95 and tertiary at 30 / container 80 in light.
    EXPECT_EQ(hex(light.secondaryContainer), hex(lp.secondary.tone(95)));
    EXPECT_EQ(hex(light.tertiary), hex(lp.tertiary.tone(30)));
    EXPECT_EQ(hex(light.tertiaryContainer), hex(lp.tertiary.tone(80)));
    EXPECT_EQ(hex(light.surface), hex(lp.neutral.tone(98)));
    EXPECT_EQ(hex(light.surfaceContainerHighest), hex(lp.neutral.tone(90)));
    // Outline is read as text too: tone 40 reads at 4.5:1 on every light container, 70 on every dark one.
    EXPECT_EQ(hex(light.outline), hex(lp.neutralVariant.tone(40)));
    // The inverse role borrows from the opposite brightness: 80 is the primary tone of the dark
    // scheme, and the dark scheme below uses 40 in return.
    EXPECT_EQ(hex(light.inversePrimary), hex(lp.primary.tone(80)));
    EXPECT_EQ(light.surfaceTint, light.primary);

    const SchemePalettes dp = palettesForSeed(seed, Brightness::dark);
    const ColorScheme dark = schemeFromPalettes(dp, Brightness::dark);
    EXPECT_EQ(hex(dark.primary), hex(dp.primary.tone(80)));
    EXPECT_EQ(hex(dark.primary), QStringLiteral("0xFFA2C9FE"));
    // Dark surfaces sit at the low end of the same scale: 6 for the surface, 17 for the high
    // container and 24 for the bright one, so a raised area is lighter than its ground.
    EXPECT_EQ(hex(dark.surface), hex(dp.neutral.tone(6)));
    EXPECT_EQ(hex(dark.surfaceBright), hex(dp.neutral.tone(24)));
    EXPECT_EQ(hex(dark.surfaceContainerHigh), hex(dp.neutral.tone(17)));
    EXPECT_EQ(hex(dark.outline), hex(dp.neutralVariant.tone(70)));
    EXPECT_EQ(hex(dark.outlineVariant), hex(dp.neutralVariant.tone(30)));
    EXPECT_EQ(hex(dark.primaryFixed), hex(dp.primary.tone(90)));
    EXPECT_EQ(hex(dark.inversePrimary), hex(dp.primary.tone(40)));
}

// A seed without colour has no meaningful hue. If chroma were raised to a minimum, as for a
// coloured seed, a grey brand would come out tinted.
TEST(ColorSchemeTest, GreySeedGivesGreyPalettesButKeepsTheErrorColour)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const SchemePalettes p = palettesForSeed(QColor::fromRgba(0xFF808080), b);
        for (const TonalPalette* palette : {&p.primary, &p.secondary, &p.tertiary, &p.neutral, &p.neutralVariant}) {
            // Exactly zero and not just close to it, so no tone of the palette can pick up a tint.
            EXPECT_EQ(palette->chroma(), 0.0);
            const QColor mid = QColor::fromRgba(palette->tone(50));
            // Tone 50 is far from black and white, where a slight tint would be hidden by
            // clipping.
            EXPECT_TRUE(mid.red() == mid.green() && mid.green() == mid.blue()) << hex(mid).toStdString();
        }
        const ColorScheme s = schemeFromPalettes(p, b);
        // Red differing from blue is enough to show that the error colour is not grey.
        EXPECT_NE(s.error.red(), s.error.blue());
    }
}

TEST(ColorSchemeTest, TenantsWithTheSamePrimaryGetTheSameScheme)
{
    const FontChoice font = FontChoice::forScript(false);
    SchemeColors a = schemeLight();
    a.primary = QColor::fromRgba(0xFF00897B);
    a.secondary = QColor::fromRgba(0xFFB3261E);
    // Copied after both colours are set, so the two tenants differ in the secondary colour and
    // nothing else.
    SchemeColors b = a;
    b.secondary = QColor::fromRgba(0xFF15803D);
    // Built without the cache, so that equal schemes come from the computation and not from one
    // stored theme being returned twice.
    const AppThemeData ta = buildThemeUncached({a, DensityPreference::comfortable, font.family, font.fallback,
                                                InputKind::pointer, false, WindowSize::large},
                                               Brightness::light);
    const AppThemeData tb = buildThemeUncached({b, DensityPreference::comfortable, font.family, font.fallback,
                                                InputKind::pointer, false, WindowSize::large},
                                               Brightness::light);
    // The scheme is generated from the primary alone, so the tenant's secondary must leave no
    // trace in it.
    EXPECT_EQ(ta.colorScheme, tb.colorScheme);
}

TEST(ColorSchemeTest, DarkThemeScaffoldIsFixedWhileDialogsAndSheetsKeepTheBuildersPageColour)
{
    const FontChoice font = FontChoice::forScript(false);
    const ThemePtr dark = getDarkTheme(schemeDark(), DensityPreference::comfortable, font.family, font.fallback,
                                       InputKind::pointer, false, WindowSize::large);
    // A fixed colour, not a tone of the generated scheme; a tenant's brand does not tint the dark
    // page.
    EXPECT_EQ(hex(dark->scaffoldBackground), QStringLiteral("0xFF13151B"));
    // Dialogs and sheets follow the scheme's surface instead, which the inequality below confirms
    // is a different colour from the scaffold.
    EXPECT_EQ(dark->components.dialogBackground, dark->colorScheme.surface);
    EXPECT_EQ(dark->components.sheetBackground, dark->colorScheme.surface);
    EXPECT_NE(dark->components.dialogBackground, dark->scaffoldBackground);
    // Barrier: the light page colour at a quarter in dark, the dark one in light.
    EXPECT_EQ(hex(dark->components.barrier), QStringLiteral("0x40F7FAFC"));
    const ThemePtr light = getLightTheme(schemeLight(), DensityPreference::comfortable, font.family, font.fallback,
                                         InputKind::pointer, false, WindowSize::large);
    // Alpha 0x40 is 64 of 255, about 25 %. The two barriers mirror each other: each lays the other
    // theme's page colour over its own page.
    EXPECT_EQ(hex(light->components.barrier), QStringLiteral("0x4013151B"));
    EXPECT_EQ(light->colors, AppColors::light());
    EXPECT_EQ(dark->colors, AppColors::dark());
}

TEST(ColorSchemeTest, PointerAndTouchChangeToolbarIconInsetAndDragHandle)
{
    const FontChoice font = FontChoice::forScript(false);
    // The two themes differ in the input kind alone, so each difference below is caused by it.
    const ThemePtr pointer = getLightTheme(schemeLight(), DensityPreference::comfortable, font.family, font.fallback,
                                           InputKind::pointer, false, WindowSize::large);
    const ThemePtr touch = getLightTheme(schemeLight(), DensityPreference::comfortable, font.family, font.fallback,
                                         InputKind::touch, false, WindowSize::large);
    EXPECT_EQ(pointer->components.toolbarHeight, 48);
    EXPECT_EQ(pointer->components.iconButtonPadding, 8);
    EXPECT_FALSE(pointer->components.sheetDragHandle);
    // Touch enlarges the targets: the toolbar grows from 48 to 56 and the icon padding from 8 to
    // 12, and the sheet gains a handle to drag.
    EXPECT_EQ(touch->components.toolbarHeight, 56);
    EXPECT_EQ(touch->components.iconButtonPadding, 12);
    EXPECT_TRUE(touch->components.sheetDragHandle);
    EXPECT_EQ(touch->components.iconButtonMinSize, 48);
    // Asking again for the same inputs is a cache hit, not a new theme.
    EXPECT_EQ(getLightTheme(schemeLight(), DensityPreference::comfortable, font.family, font.fallback,
                            InputKind::pointer, false, WindowSize::large),
              pointer);
}

// The strict parser reports bad input as an empty result and does not throw. It takes exactly six
// digits, which become opaque, or eight digits with the alpha first, with or without "#" and in
// either case; surrounding spaces are ignored.
TEST(ColorSchemeTest, TryFromHexTable)
{
    struct Case {
        std::optional<QString> text;
        std::optional<QRgb> expected;
    };
    // "0x1234", "+12345" and the Arabic-Indic digits all have six characters and pass a length
    // check. They are refused because each character must be an ASCII hex digit, which a general
    // number parser would not insist on.
    const Case cases[] = {
        {QStringLiteral("#1A5FB4"), 0xFF1A5FB4},
        {QStringLiteral("1A5FB4"), 0xFF1A5FB4},
        {QStringLiteral("  #1a5fb4 "), 0xFF1A5FB4},
        {QStringLiteral("#801A5FB4"), 0x801A5FB4},
        {QStringLiteral("801a5fb4"), 0x801A5FB4},
        {QStringLiteral("#FFF"), std::nullopt},
        {QStringLiteral("#12345"), std::nullopt},
        {QStringLiteral("12345"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("#1A5FBG"), std::nullopt},
        {QStringLiteral("0x1234"), std::nullopt},
        {QStringLiteral("+12345"), std::nullopt},
        {QStringLiteral("#١٢٣٤٥٦"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QColor> got = HexColor::tryFromHex(c.text);
        const std::string label = c.text ? c.text->toStdString() : "<none>";
        // Fatal on a mismatch, because the comparison below reads the expected value whenever a
        // colour was returned.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << label;
        if (got) {
            EXPECT_EQ(hex(*got), hex(*c.expected)) << label;
        }
    }
}

// The lenient parser differs from the strict one in two ways: it accepts short input and reads it
// as a plain number, and it throws on text it cannot read. Six digits still get an opaque alpha,
// and eight keep their own.
TEST(ColorSchemeTest, FromHexTable)
{
    EXPECT_EQ(hex(HexColor::fromHex(QStringLiteral("#1A5FB4"))), QStringLiteral("0xFF1A5FB4"));
    EXPECT_EQ(hex(HexColor::fromHex(QStringLiteral("1A5FB4"))), QStringLiteral("0xFF1A5FB4"));
    EXPECT_EQ(hex(HexColor::fromHex(QStringLiteral("801A5FB4"))), QStringLiteral("0x801A5FB4"));
    EXPECT_EQ(hex(HexColor::fromHex(QStringLiteral("#801A5FB4"))), QStringLiteral("0x801A5FB4"));
    // Three digits get no "ff": a fully transparent colour.
    EXPECT_EQ(hex(HexColor::fromHex(QStringLiteral("#FFF"))), QStringLiteral("0x00000FFF"));
    // The cast to void marks the result as dropped on purpose, as the exception is what counts.
    EXPECT_THROW((void)HexColor::fromHex(QStringLiteral("zz")), FormatException);
    EXPECT_THROW((void)HexColor::fromHex(QString()), FormatException);
}

TEST(ColorSchemeTest, PagePaletteKeepsTheTenantPrimary)
{
    const FontChoice font = FontChoice::forScript(false);
    SchemeColors tenant = schemeLight();
    // A primary different from the default, so that keeping it can be told apart from falling back
    // to the standard colour.
    tenant.primary = QColor::fromRgba(0xFFB3261E);
    const ThemePtr light = getLightTheme(tenant, DensityPreference::comfortable, font.family, font.fallback,
                                         InputKind::pointer, false, WindowSize::large);
    const ThemePtr page = PageColorScope::themeFor(light);
    EXPECT_EQ(page->colorScheme.primary, light->colorScheme.primary);
    // This page colour is also the ground of the highest container below. 12 % of 255 is about 31,
    // so black at that alpha turns 247 (F7) into 247 × 224 / 255, about 217 (D9); the other
    // channels follow in the same way.
    EXPECT_EQ(hex(page->colorScheme.surfaceContainerLowest), QStringLiteral("0xFFF7FAFC"));
    EXPECT_EQ(hex(page->colorScheme.surface), QStringLiteral("0xFFFFFFFF"));
    // Black at 12 % over the page colour.
    EXPECT_EQ(hex(page->colorScheme.surfaceContainerHighest), QStringLiteral("0xFFD9DCDD"));
    // The standard input fill follows the page surfaces.
    EXPECT_NE(page->components.input.fill, light->components.input.fill);

    const ThemePtr dark = getDarkTheme(tenant, DensityPreference::comfortable, font.family, font.fallback,
                                       InputKind::pointer, false, WindowSize::large);
    const ColorScheme darkPage = PageColorScope::schemeFor(dark->colorScheme);
    EXPECT_EQ(hex(darkPage.surfaceContainerLowest), QStringLiteral("0xFF13151B"));
    // Alpha 0x0D is 13 of 255, so this container is white at about 5 % and takes its final colour
    // from whatever lies beneath it.
    EXPECT_EQ(hex(darkPage.surfaceContainerLow), QStringLiteral("0x0DFFFFFF"));
    EXPECT_EQ(hex(PageColorScope::modalGround(false)), QStringLiteral("0xFFFFFFFF"));

    // A fill that is the theme's own choice stays.
    AppThemeData custom = *light;
    // Not the fill that the scheme would produce, so it counts as a deliberate choice and must
    // survive the switch to the page palette.
    custom.components.input.fill = QColor::fromRgba(0xFFABCDEF);
    EXPECT_EQ(PageColorScope::inputThemeFor(custom, page->colorScheme).fill, QColor::fromRgba(0xFFABCDEF));
}

TEST(ColorSchemeTest, WcagContrast)
{
    // The greatest possible ratio: (1 + 0.05) / (0 + 0.05) = 21. The swapped call below gives the
    // same, so callers need not know which colour is the lighter one.
    EXPECT_NEAR(WcagContrast::ratio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(WcagContrast::ratio(Qt::white, Qt::black), 21.0, 1e-9);
    // A colour against itself gives 1, the lower end of the range.
    EXPECT_NEAR(WcagContrast::ratio(QColor(0x2A, 0x82, 0xD5), QColor(0x2A, 0x82, 0xD5)), 1.0, 1e-12);
    // A channel at exactly 0.03928 takes the linear branch: 10/255 = 0.0392157
    // (below) and the next value above both stay on their own branches.
    EXPECT_NEAR(WcagContrast::relativeLuminance(QColor(10, 10, 10)), (10 / 255.0) / 12.92, 1e-12);
}

TEST(ColorSchemeTest, ReadableInkDarkensOnLightGroundsAndLightensOnDarkOnes)
{
    struct Case {
        QColor ink, ground;
        // Whether the ink has to be altered. An ink that already reads well must come back
        // untouched, so that brand colours are not shifted without need.
        bool changes;
    };
    const QColor amber = QColor::fromRgba(0xFFC98A1B);
    // Three inks that fail on their ground and one that passes. Together they cover a light
    // ground, a dark ground and an ink with alpha.
    for (const Case& c : {Case{amber, QColor(0xFB, 0xF3, 0xE2), true},           // 2.7:1 on its tint
                          Case{QColor(0x1A, 0x1C, 0x1E), QColor(0x12, 0x14, 0x16), true}, // dark on near-black
                          Case{QColor(0, 0, 0, 90), Qt::white, true},                     // see-through grey
                          Case{QColor(0x1D, 0x4E, 0xD8), Qt::white, false}}) {            // already 6.7:1
        // Without a third argument the target is the 4.5:1 checked on the next line.
        const QColor out = WcagContrast::readableOn(c.ink, c.ground);
        EXPECT_GE(WcagContrast::ratio(out, c.ground), 4.5) << c.ink.name(QColor::HexArgb).toStdString();
        // The result is opaque even for the see-through grey, so its contrast no longer depends on
        // blending.
        EXPECT_EQ(out.alpha(), 255);
        EXPECT_EQ(out != c.ink, c.changes) << c.ink.name(QColor::HexArgb).toStdString();
        // The see-through ink is left out, as its luminance taken alone is not what appears on the
        // ground. The 0.18 used below is where black and white read about equally well: 1.05 /
        // 0.23 and 0.23 / 0.05 both come to roughly 4.6.
        if (c.changes && c.ink.alpha() == 255) {
            // Darker on a light ground, lighter on a dark one.
            const bool lightGround = WcagContrast::relativeLuminance(c.ground) > 0.18;
            // Compares two truth values, so one line covers both directions: darker on a light
            // ground, not darker on a dark one.
            EXPECT_EQ(WcagContrast::relativeLuminance(out) < WcagContrast::relativeLuminance(c.ink), lightGround);
        }
    }
    // A stricter target has to be honoured too, and not capped at the default.
    EXPECT_GE(WcagContrast::ratio(WcagContrast::readableOn(amber, Qt::white, 7.0), Qt::white), 7.0);
}

TEST(ColorSchemeTest, LerpOfSemanticColours)
{
    const AppColors& light = AppColors::light();
    const AppColors& dark = AppColors::dark();
    // The ends must be exact, since a finished theme transition has to equal the target theme and
    // not merely resemble it.
    EXPECT_EQ(light.lerp(&dark, 0.0), light);
    EXPECT_EQ(light.lerp(&dark, 1.0), dark);
    // With nothing to blend towards, the colours stay as they are, even halfway.
    EXPECT_EQ(light.lerp(nullptr, 0.5), light);
    // The chip colours come from the semantic set passed in, as a pair of text colour first and
    // fill second.
    EXPECT_EQ(colorsForTone(light, OrderChipTone::processing),
              (ChipColors{QColor::fromRgba(0xFFA15C07), QColor::fromRgba(0xFFFBF3E2)}));
}

// Each tone's text is measured on the tone's own fill, not on the page, so changing either colour
// of a pair can fail here.
TEST(ColorSchemeTest, EveryStatusToneReadsOnItsOwnFillInBothThemes)
{
    for (const AppStatusTones* tones : {&AppStatusTones::light(), &AppStatusTones::dark()}) {
        for (const ToneColors& tone : {tones->warning, tones->info, tones->success, tones->danger, tones->neutral,
                                       tones->accent, tones->brand}) {
            // Printing both colours names the failing pair, which the loop would otherwise leave
            // unknown.
            EXPECT_GE(WcagContrast::ratio(tone.foreground, tone.background), 4.5)
                << tone.foreground.name().toStdString() << " on " << tone.background.name().toStdString();
        }
    }
}

TEST(ColorSchemeTest, BrandGradientsAreBuiltFromTheBrandColours)
{
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(StaticZARVOTheme::gredLight().size(), 2);
    const QColor mixed = StaticZARVOTheme::gredLight().first();
    // The first stop is a computed mix, so one step per channel is allowed for rounding.
    EXPECT_NEAR(mixed.red(), 0xE3, 1);
    EXPECT_NEAR(mixed.green(), 0xEF, 1);
    EXPECT_NEAR(mixed.blue(), 0xFA, 1);
    // Compares addresses, not contents: each call returns the same list, so it is built once and a
    // reference to it stays usable.
    EXPECT_EQ(&StaticZARVOTheme::gredDef(), &StaticZARVOTheme::gredDef());
    const QList<LottieColorDelegate> delegates = colorLottieDelegates(Qt::red, Qt::green);
    ASSERT_EQ(delegates.size(), 8);
    // The last delegate targets the quaternary layers at any depth and takes the second colour
    // passed in, which is why the two arguments differ.
    EXPECT_EQ(delegates.last().keyPath, (QStringList{"**", ".quaternary", "**"}));
    EXPECT_EQ(delegates.last().color, QColor(Qt::green));
}

} // namespace
} // namespace zarvo
