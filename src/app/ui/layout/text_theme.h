#pragma once

// The fifteen text roles of a theme, sized per window tier and per script.

#include "ui/layout/window_size.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>

namespace zarvo {

enum class TextRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};

inline constexpr int kTextRoleCount = 15;
[[nodiscard]] QString textRoleName(TextRole role);

// An OpenType feature switched on or off ("tnum", 1).
using FontFeature = QPair<QString, int>;

struct TextStyle {
    QString family;
    QStringList fallback;
    double size = 14;        // logical pixels
    int weight = 400;        // 100–900
    double height = 1.4;     // line height as a multiple of the size
    double letterSpacing = 0; // logical pixels
    QColor color;            // invalid: the surrounding text colour
    QList<FontFeature> features;

    // The font for this style (bundled faces resolved by weight; the fallback
    // families follow the primary one).
    [[nodiscard]] QFont font() const;
    [[nodiscard]] double lineHeight() const { return size * height; }
    [[nodiscard]] TextStyle withColor(const QColor& c) const;
    [[nodiscard]] TextStyle withWeight(int w) const;
    // Tabular figures; replaces the feature list.
    [[nodiscard]] TextStyle tabular() const;
    // Slashed zero; replaces the feature list.
    [[nodiscard]] TextStyle slashedZero() const;

    bool operator==(const TextStyle&) const = default;
};

struct TextTheme {
    std::array<TextStyle, kTextRoleCount> styles;

    [[nodiscard]] const TextStyle& operator[](TextRole role) const { return styles[std::size_t(role)]; }
    [[nodiscard]] TextStyle& operator[](TextRole role) { return styles[std::size_t(role)]; }
    [[nodiscard]] const TextStyle& displayLarge() const { return (*this)[TextRole::displayLarge]; }
    [[nodiscard]] const TextStyle& displayMedium() const { return (*this)[TextRole::displayMedium]; }
    [[nodiscard]] const TextStyle& displaySmall() const { return (*this)[TextRole::displaySmall]; }
    [[nodiscard]] const TextStyle& headlineLarge() const { return (*this)[TextRole::headlineLarge]; }
    [[nodiscard]] const TextStyle& headlineMedium() const { return (*this)[TextRole::headlineMedium]; }
    [[nodiscard]] const TextStyle& headlineSmall() const { return (*this)[TextRole::headlineSmall]; }
    [[nodiscard]] const TextStyle& titleLarge() const { return (*this)[TextRole::titleLarge]; }
    [[nodiscard]] const TextStyle& titleMedium() const { return (*this)[TextRole::titleMedium]; }
    [[nodiscard]] const TextStyle& titleSmall() const { return (*this)[TextRole::titleSmall]; }
    [[nodiscard]] const TextStyle& bodyLarge() const { return (*this)[TextRole::bodyLarge]; }
    [[nodiscard]] const TextStyle& bodyMedium() const { return (*this)[TextRole::bodyMedium]; }
    [[nodiscard]] const TextStyle& bodySmall() const { return (*this)[TextRole::bodySmall]; }
    [[nodiscard]] const TextStyle& labelLarge() const { return (*this)[TextRole::labelLarge]; }
    [[nodiscard]] const TextStyle& labelMedium() const { return (*this)[TextRole::labelMedium]; }
    [[nodiscard]] const TextStyle& labelSmall() const { return (*this)[TextRole::labelSmall]; }

    bool operator==(const TextTheme&) const = default;
};

// Font family and fallback for a script: Almarai then Poppins for Arabic,
// Poppins then Almarai for the rest.
struct FontChoice {
    QString family;
    QStringList fallback;
    static FontChoice forScript(bool isArabic);
    bool operator==(const FontChoice&) const = default;
};

inline constexpr auto kPoppins = "Poppins";
inline constexpr auto kAlmarai = "Almarai";

// How far the ink of everyday text in `font` (its fallback faces included),
// with a pixel to spare, reaches above the font's ascent and below its
// descent, in whole pixels.
// Almarai's regular face declares a descent far shorter than the tails and
// dots of ي ج ح ق, so a box sized from its metrics alone cuts them.
struct InkOverflow {
    int above = 0;
    int below = 0;
    bool operator==(const InkOverflow&) const = default;
};
[[nodiscard]] InkOverflow inkOverflow(const QFont& font);
// Whether `text` carries Arabic vowel marks (fatha, damma, shadda, tanween…).
[[nodiscard]] bool carriesMarks(const QString& text);
// The room `text` needs in `font`: the font's everyday room, raised where the
// text's vowel marks reach further (a damma over hamza, a shadda with fatha).
[[nodiscard]] InkOverflow inkOverflowOf(const QFont& font, const QString& text);
// The height one line of `font` needs for its ink to show whole: the font's
// height and its overflow.
[[nodiscard]] int inkLineHeight(const QFont& font);

// The type scale for a family, script and window tier. Compact means the
// compact tier.
[[nodiscard]] TextTheme buildTextTheme(const QString& family, const QStringList& fallback, bool isArabic,
                                       WindowSize window);

} // namespace zarvo
