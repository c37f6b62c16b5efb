// The type scale per tier and script, and the bundled fonts.

#include "ui/layout/app_fonts.h"
#include "ui/layout/text_theme.h"
#include "ui/layout/theme_builder.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Each row goes the way the program does: the script picks the font family, then family, script
// and tier build a theme, and one role's style is read out of it. The same role appears at several
// tiers and in both scripts, so a change in one column of the scale can't hide behind another:
// displayLarge is 57 on a large window in English, 40 on a compact one, and 38 there in Arabic.
TEST(TextThemeTest, SizesAndWeightsPerTierAndScript)
{
    struct Case {
        TextRole role;
        bool arabic;
        WindowSize tier;
        double size;
        int weight;
    };
    const Case cases[] = {
        {TextRole::displayLarge, false, WindowSize::large, 57, 400},
        {TextRole::displayLarge, false, WindowSize::compact, 40, 400},
        {TextRole::displayLarge, true, WindowSize::medium, 54, 400},
        {TextRole::displayLarge, true, WindowSize::compact, 38, 400},
        {TextRole::headlineLarge, false, WindowSize::expanded, 32, 600},
        {TextRole::headlineLarge, true, WindowSize::compact, 26, 700},
        {TextRole::titleMedium, false, WindowSize::compact, 15, 500},
        {TextRole::titleMedium, true, WindowSize::extraLarge, 16, 700},
        {TextRole::bodyMedium, true, WindowSize::compact, 14, 400},
        {TextRole::bodyMedium, false, WindowSize::compact, 15, 400},
        {TextRole::labelLarge, false, WindowSize::large, 14, 500},
        {TextRole::labelLarge, true, WindowSize::compact, 12, 500},
    };
    for (const Case& c : cases) {
        // Family and fallback come from the script choice, not from literals, so the family check
        // below also shows that the theme keeps the family it was handed.
        const FontChoice font = FontChoice::forScript(c.arabic);
        const TextTheme theme = buildTextTheme(font.family, font.fallback, c.arabic, c.tier);
        const TextStyle& style = theme[c.role];
        // All rows share the same three checks, so the label is what tells a failing row apart.
        const std::string label = textRoleName(c.role).toStdString() + (c.arabic ? " ar " : " en ") +
                                  WindowSizes::toString(c.tier).toStdString();
        EXPECT_EQ(style.size, c.size) << label;
        EXPECT_EQ(style.weight, c.weight) << label;
        EXPECT_EQ(style.family, font.family) << label;
    }
}

// Both themes are built for the large tier, so any difference between them comes from the script
// alone.
TEST(TextThemeTest, ArabicHasNoLetterSpacingAndLooserBodyLines)
{
    const TextTheme ar = buildTextTheme(QStringLiteral("Almarai"), {QStringLiteral("Poppins")}, true, WindowSize::large);
    const TextTheme en = buildTextTheme(QStringLiteral("Poppins"), {QStringLiteral("Almarai")}, false, WindowSize::large);
    // The loop walks the styles by position and casts that position back to a role for the
    // message, which needs the roles to be numbered from 0 in the order of the array.
    for (int i = 0; i < kTextRoleCount; ++i) {
        EXPECT_EQ(ar.styles[std::size_t(i)].letterSpacing, 0) << textRoleName(TextRole(i)).toStdString();
    }
    for (TextRole role : {TextRole::bodyLarge, TextRole::bodyMedium, TextRole::bodySmall}) {
        EXPECT_EQ(ar[role].height, 1.4);
    }
    EXPECT_EQ(en.bodyLarge().height, 1.5);
    EXPECT_EQ(en.displayLarge().letterSpacing, -0.25);
    EXPECT_EQ(en.titleMedium().letterSpacing, 0.15);
    // One theme is compared with the other, not with a number: the height may change as long as it
    // changes for both scripts.
    EXPECT_EQ(ar.headlineSmall().height, en.headlineSmall().height);
}

// Each script names the other's family as its fallback, so mixed text finds glyphs either way
// round.
TEST(TextThemeTest, FontFamilyFollowsTheScript)
{
    EXPECT_EQ(FontChoice::forScript(true), (FontChoice{QStringLiteral("Almarai"), {QStringLiteral("Poppins")}}));
    EXPECT_EQ(FontChoice::forScript(false), (FontChoice{QStringLiteral("Poppins"), {QStringLiteral("Almarai")}}));
    // A full theme is built here to check that family and fallback reach its text styles.
    const ThemePtr ar = getLightTheme(schemeLight(), DensityPreference::comfortable, QStringLiteral("Almarai"),
                                      {QStringLiteral("Poppins")}, InputKind::pointer, true, WindowSize::large);
    EXPECT_EQ(ar->textTheme.bodyMedium().family, QStringLiteral("Almarai"));
    EXPECT_EQ(ar->textTheme.bodyMedium().fallback, QStringList{QStringLiteral("Poppins")});
}

TEST(TextThemeTest, BundledFacesLoadAndResolveByWeight)
{
    // Everything below asks about loaded faces, so a failed load ends the test here instead of
    // adding misleading failures.
    ASSERT_TRUE(AppFonts::load());
    EXPECT_EQ(AppFonts::weightsOf(QStringLiteral("Poppins")), (QList<int>{400, 500, 600, 700}));
    EXPECT_EQ(AppFonts::weightsOf(QStringLiteral("Almarai")), (QList<int>{300, 400, 700, 800}));
    // Matching follows the CSS rules: 500 falls back to 400 when missing, 600 to 700.
    EXPECT_EQ(AppFonts::faceFor(QStringLiteral("Almarai"), 500), AppFonts::faceFor(QStringLiteral("Almarai"), 400));
    EXPECT_EQ(AppFonts::faceFor(QStringLiteral("Almarai"), 600), AppFonts::faceFor(QStringLiteral("Almarai"), 700));
    // A family that was never loaded comes back under its own name, not as an empty string or
    // another face.
    EXPECT_EQ(AppFonts::faceFor(QStringLiteral("Nope"), 400), QStringLiteral("Nope"));

    // The fonts really draw their script: Latin from Poppins, Arabic from
    // Almarai, whichever comes first.
    const TextStyle english = buildTextTheme(QStringLiteral("Poppins"), {QStringLiteral("Almarai")}, false,
                                             WindowSize::large)
                                  .bodyMedium();
    const QFont latinFont = english.font();
    EXPECT_TRUE(QFontInfo(latinFont).family().startsWith(QStringLiteral("Poppins")))
        << QFontInfo(latinFont).family().toStdString();
    // The fallback list is empty and a raw font answers for one face only, so the letter has to be
    // in Almarai itself.
    const QRawFont almarai = QRawFont::fromFont(AppFonts::font(QStringLiteral("Almarai"), {}, 400));
    EXPECT_TRUE(almarai.supportsCharacter(QChar(0x0628))); // ب
    const QRawFont poppins = QRawFont::fromFont(AppFonts::font(QStringLiteral("Poppins"), {}, 400));
    EXPECT_TRUE(poppins.supportsCharacter(QChar(u'A')));
    EXPECT_EQ(QFontInfo(AppFonts::font(QStringLiteral("Poppins"), {}, 600)).weight(), 600);

    // A font's faces are remembered once worked out: each family, fallback
    // and weight keeps its own, asked for the first time or again.
    const QString latin = QStringLiteral("Poppins");
    const QString arabic = QStringLiteral("Almarai");
    const QString emoji = AppFonts::faceFor(QStringLiteral("NotoColorEmoji"), 400);
    // Neighbouring rows differ in as little as one part: the first two only in weight, the second
    // and third only in fallback. If remembered faces were looked up without that part, one row
    // would get another's list.
    const struct {
        QString family;
        QStringList fallback;
        int weight;
    } asked[] = {{latin, {arabic}, 400}, {latin, {arabic}, 700}, {latin, {}, 700}, {arabic, {latin}, 700},
                 {arabic, {latin}, 300}};
    // The first round may work the faces out; the second asks for the same fonts again and must
    // get equal answers.
    for (const char* round : {"first", "again"}) {
        SCOPED_TRACE(round);
        for (const auto& a : asked) {
            SCOPED_TRACE(
                QString(a.family + u' ' + a.fallback.join(u',') + u' ' + QString::number(a.weight)).toStdString());
            // The expected order is the family's face, the fallbacks' faces at the same weight,
            // then the emoji face. Poppins at 700 without a fallback thus gives two entries.
            QStringList faces{AppFonts::faceFor(a.family, a.weight)};
            for (const QString& f : a.fallback) {
                faces << AppFonts::faceFor(f, a.weight);
            }
            faces << emoji;
            const QFont font = AppFonts::font(a.family, a.fallback, a.weight);
            EXPECT_EQ(font.families(), faces);
            EXPECT_EQ(font.weight(), a.weight);
        }
    }
}

// Every emoji our own texts use is drawn, in both scripts' fonts, from the
// bundled face: no box on a machine without an emoji font of its own.
TEST(TextThemeTest, TheEmojiOfOurTextsDrawWhateverTheMachineHas)
{
    ASSERT_TRUE(AppFonts::load());
    const QString emoji = QString::fromUtf8("👋🚐🔐📍🗑✅⚠");
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        const TextStyle style =
            buildTextTheme(arabic ? QStringLiteral("Almarai") : QStringLiteral("Poppins"),
                           {arabic ? QStringLiteral("Poppins") : QStringLiteral("Almarai")}, arabic, WindowSize::large)
                .headlineSmall();
        QTextLayout layout(emoji, style.font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        // Glyph runs exist only after a line has been laid out, hence the layout steps before this
        // loop.
        for (const QGlyphRun& run : layout.glyphRuns()) {
            for (const quint32 index : run.glyphIndexes()) {
                ++glyphs;
                // Index 0 is the glyph a font draws for a character it lacks.
                EXPECT_NE(index, 0U) << "a missing glyph in " << run.rawFont().familyName().toStdString();
            }
        }
        // Without this count an empty layout would pass, since the loop would check nothing. Seven
        // emoji need at least seven glyphs.
        EXPECT_GE(glyphs, 7);
    }
}

} // namespace
} // namespace zarvo
