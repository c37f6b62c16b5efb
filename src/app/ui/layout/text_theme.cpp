#include "ui/layout/text_theme.h"

#include "ui/layout/app_fonts.h"

#include <cmath>
#include <optional>

namespace zarvo {

namespace {

struct Cell {
    double size;
    int weight;
};

struct RoleRow {
    Cell latinWide;
    Cell latinCompact;
    Cell arabicWide;
    Cell arabicCompact;
    double height;
    std::optional<double> arabicHeight;
    double letterSpacing;
};

// The product type scale. The label rows follow the same pattern as the body
// rows: a medium weight, one step smaller in the compact tier.
const std::array<RoleRow, kTextRoleCount>& typeScale()
{
    static const std::array<RoleRow, kTextRoleCount> rows = {{
        {{57, 400}, {40, 400}, {54, 400}, {38, 400}, 1.12, std::nullopt, -0.25},
        {{45, 400}, {36, 400}, {42, 400}, {34, 400}, 1.16, std::nullopt, 0},
        {{36, 400}, {32, 400}, {34, 400}, {30, 400}, 1.22, std::nullopt, 0},
        {{32, 600}, {28, 600}, {30, 700}, {26, 700}, 1.25, std::nullopt, 0},
        {{28, 600}, {24, 600}, {28, 700}, {22, 700}, 1.29, std::nullopt, 0},
        {{24, 600}, {20, 600}, {24, 700}, {20, 700}, 1.33, std::nullopt, 0},
        {{22, 500}, {18, 500}, {22, 700}, {18, 700}, 1.27, std::nullopt, 0},
        {{18, 500}, {15, 500}, {16, 700}, {15, 700}, 1.5, std::nullopt, 0.15},
        {{15, 500}, {13, 500}, {14, 700}, {13, 700}, 1.43, std::nullopt, 0.1},
        {{18, 400}, {16, 400}, {18, 400}, {16, 400}, 1.5, 1.4, 0.5},
        {{16, 400}, {15, 400}, {16, 400}, {14, 400}, 1.43, 1.4, 0.25},
        {{14, 400}, {12, 400}, {14, 400}, {12, 400}, 1.33, 1.4, 0.4},
        {{14, 500}, {12, 500}, {14, 500}, {12, 500}, 1.43, std::nullopt, 0.1},
        {{12, 500}, {11, 500}, {12, 500}, {11, 500}, 1.33, std::nullopt, 0.5},
        {{11, 500}, {10, 500}, {11, 500}, {10, 500}, 1.45, std::nullopt, 0.5},
    }};
    return rows;
}

} // namespace

QString textRoleName(TextRole role)
{
    static const char* const names[] = {"displayLarge",  "displayMedium", "displaySmall", "headlineLarge",
                                        "headlineMedium", "headlineSmall", "titleLarge",   "titleMedium",
                                        "titleSmall",     "bodyLarge",     "bodyMedium",   "bodySmall",
                                        "labelLarge",     "labelMedium",   "labelSmall"};
    return QLatin1String(names[int(role)]);
}

QFont TextStyle::font() const
{
    QFont f = AppFonts::font(family, fallback, weight);
    f.setPixelSize(std::max(1, int(std::lround(size))));
    if (letterSpacing != 0) {
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    }
    return f;
}

TextStyle TextStyle::withColor(const QColor& c) const
{
    TextStyle s = *this;
    s.color = c;
    return s;
}

TextStyle TextStyle::withWeight(int w) const
{
    TextStyle s = *this;
    s.weight = w;
    return s;
}

TextStyle TextStyle::tabular() const
{
    TextStyle s = *this;
    s.features = {FontFeature(QStringLiteral("tnum"), 1)};
    return s;
}

TextStyle TextStyle::slashedZero() const
{
    TextStyle s = *this;
    s.features = {FontFeature(QStringLiteral("zero"), 1)};
    return s;
}

FontChoice FontChoice::forScript(bool isArabic)
{
    if (isArabic) {
        return {QLatin1String(kAlmarai), {QLatin1String(kPoppins)}};
    }
    return {QLatin1String(kPoppins), {QLatin1String(kAlmarai)}};
}

TextTheme buildTextTheme(const QString& family, const QStringList& fallback, bool isArabic, WindowSize window)
{
    const bool compact = window == WindowSize::compact;
    TextTheme theme;
    for (int i = 0; i < kTextRoleCount; ++i) {
        const RoleRow& row = typeScale()[std::size_t(i)];
        const Cell cell = isArabic ? (compact ? row.arabicCompact : row.arabicWide)
                                   : (compact ? row.latinCompact : row.latinWide);
        TextStyle& style = theme.styles[std::size_t(i)];
        style.family = family;
        style.fallback = fallback;
        style.size = cell.size;
        style.weight = cell.weight;
        style.height = isArabic && row.arabicHeight ? *row.arabicHeight : row.height;
        style.letterSpacing = isArabic ? 0 : row.letterSpacing;
    }
    return theme;
}

} // namespace zarvo
