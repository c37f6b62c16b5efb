#include "ui/layout/text_theme.h"

#include "ui/layout/app_fonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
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

namespace {

// Rows of ink above and below a box of the font's height that `text`, drawn
// as a label draws it, reaches, with a clear row beyond them.
InkOverflow measuredOverflow(const QFont& font, const QString& text)
{
    // Drawn as a label draws it (in a box of the font's height, centred,
    // hinted and antialiased), not as an outline: the rows that get ink are
    // what a clip may cut.
    const QFontMetrics metrics(font);
    const int height = metrics.height();
    const QRect box(height, 2 * height, metrics.horizontalAdvance(text) + 2 * height, height);
    QImage image(box.width() + 2 * height, 5 * height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip), text);
    }
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 0) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    InkOverflow overflow;
    if (first >= 0) {
        // Below, one more: a label lays its line out from the unrounded
        // ascent, up to a row lower than the painter's box.
        overflow.above = std::max(0, box.top() - first + 1);
        overflow.below = std::max(0, last - box.bottom() + 2);
    }
    return overflow;
}

QString fontKey(const QFont& font) { return font.key() + u'|' + font.families().join(u','); }

// Arabic vowel marks and the other combining marks set above or below a letter.
bool isArabicMark(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670 || (u >= 0x06D6 && u <= 0x06ED);
}

} // namespace

InkOverflow inkOverflow(const QFont& font)
{
    // Letters that reach furthest in everyday text of both scripts, alone
    // and ending a word (where yeh, jeem and qaf take their longest tails):
    // hamza above and below alef, the tails and dots of ي ج ق ع ح ل ى, a few
    // words that join them (إلى جيب نقدي الحربي),
    // Latin descenders and capital accents. Vowel marks are left out: most
    // texts carry none, and a text that does is measured on its own
    // (inkOverflowOf).
    static const QString probe = QStringLiteral(
        u"\u0623 \u0625 \u0622 \u064A \u062C \u0642 \u0639 \u0644 \u062D \u0626 \u0649 \u0629 "
        u"\u0628\u064A \u0628\u062C \u0628\u0642 \u0628\u0639 \u0628\u062D \u0628\u0649 \u0628\u0646 "
        u"\u0625\u0644\u0649 \u062C\u064A\u0628 \u0646\u0642\u062F\u064A \u0627\u0644\u062D\u0631\u0628\u064A "
        u"\u00C9\u00C5gjpqy()|");
    static QHash<QString, InkOverflow> known;
    const QString key = fontKey(font);
    if (const auto it = known.constFind(key); it != known.cend()) {
        return *it;
    }
    const InkOverflow overflow = measuredOverflow(font, probe);
    known.insert(key, overflow);
    return overflow;
}

bool carriesMarks(const QString& text) { return std::any_of(text.cbegin(), text.cend(), isArabicMark); }

InkOverflow inkOverflowOf(const QFont& font, const QString& text)
{
    InkOverflow overflow = inkOverflow(font);
    if (!carriesMarks(text)) {
        return overflow;
    }
    // The marked words alone: a mark rises or sinks with the letter it sits on.
    QStringList marked;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (carriesMarks(word) && !marked.contains(word)) {
            marked << word;
        }
    }
    static QHash<QString, InkOverflow> known;
    const QString key = fontKey(font) + u'|' + marked.join(u' ');
    auto it = known.constFind(key);
    if (it == known.cend()) {
        if (known.size() > 4096) {
            known.clear();
        }
        it = known.insert(key, measuredOverflow(font, marked.join(u' ')));
    }
    overflow.above = std::max(overflow.above, it->above);
    overflow.below = std::max(overflow.below, it->below);
    return overflow;
}

int inkLineHeight(const QFont& font)
{
    const InkOverflow overflow = inkOverflow(font);
    return QFontMetrics(font).height() + overflow.above + overflow.below;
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
