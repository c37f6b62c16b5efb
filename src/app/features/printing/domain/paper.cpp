/*
 * Converts paper formats and roll widths between their enums, the stored text, the labels on
 * screen and page sizes in points. Reading is lenient: text that is missing or unknown becomes the
 * 80 mm roll or the 80 mm width, never an error. PaperSet is a small list without duplicates that
 * keeps the order of insertion, which is also the order in which labels() joins the names.
 */
#include "features/printing/domain/paper.h"

#include <algorithm>

namespace zarvo {

namespace {
// One millimetre is about 2.835 points, so the 210 mm of A4 are about 595.3.
constexpr double kPointsPerMm = 72.0 / 25.4;
}

// Goes through add(), so a repeated format keeps its first place: {a4, a5, a4} holds a4, a5.
PaperSet::PaperSet(std::initializer_list<PaperFormat> formats)
{
    for (PaperFormat format : formats) {
        add(format);
    }
}

bool PaperSet::contains(PaperFormat format) const
{
    return std::find(m_items.begin(), m_items.end(), format) != m_items.end();
}

void PaperSet::add(PaperFormat format)
{
    if (!contains(format)) {
        m_items.push_back(format);
    }
}

void PaperSet::remove(PaperFormat format)
{
    // std::remove only moves the kept items forward; erase() then cuts off the tail. A format not
    // in the set changes nothing.
    m_items.erase(std::remove(m_items.begin(), m_items.end(), format), m_items.end());
}

QString PaperFormats::wire(PaperFormat format)
{
    switch (format) {
    case PaperFormat::a4:
        return QStringLiteral("a4");
    case PaperFormat::a5:
        return QStringLiteral("a5");
    case PaperFormat::letter:
        return QStringLiteral("letter");
    case PaperFormat::receipt80mm:
        return QStringLiteral("receipt_80mm");
    }
    // Reached only by a value outside the enum. The switch has no default, which lets compilers
    // warn about an enumerator without a case.
    return QStringLiteral("receipt_80mm");
}

// Compares only ASCII letters and digits in lower case: "A-4" becomes "a4" and is A4, while "US
// Letter" becomes "usletter", matches no name and is read as the roll.
PaperFormat PaperFormats::fromWire(const std::optional<QString>& text)
{
    QString plain;
    for (const QChar c : text.value_or(QString()).toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            plain += c;
        }
    }
    // "80" wins over the sheet names: "A480" is a roll.
    if (plain.isEmpty() || plain.contains(QLatin1String("80"))) {
        return PaperFormat::receipt80mm;
    }
    if (plain == QLatin1String("a4")) {
        return PaperFormat::a4;
    }
    if (plain == QLatin1String("a5")) {
        return PaperFormat::a5;
    }
    if (plain == QLatin1String("letter")) {
        return PaperFormat::letter;
    }
    return PaperFormat::receipt80mm;
}

QString PaperFormats::label(PaperFormat format, bool arabic)
{
    switch (format) {
    case PaperFormat::a4:
        return QStringLiteral("A4");
    case PaperFormat::a5:
        return QStringLiteral("A5");
    case PaperFormat::letter:
        return QStringLiteral("Letter");
    case PaperFormat::receipt80mm:
        return arabic ? QStringLiteral("رول 80 مم") : QStringLiteral("80mm roll");
    }
    return {};
}

QString PaperFormats::labels(const PaperSet& set, bool arabic)
{
    QStringList out;
    for (PaperFormat format : set) {
        out << label(format, arabic);
    }
    return out.join(QStringLiteral(" · "));
}

PrintPageFormat PaperFormats::baseFormat(PaperFormat format)
{
    const auto page = [](double width, double height, double margin) {
        return PrintPageFormat{width, height, margin, margin, margin, margin};
    };
    switch (format) {
    case PaperFormat::a4:
        return page(210 * kPointsPerMm, 297 * kPointsPerMm, 20 * kPointsPerMm);
    case PaperFormat::a5:
        return page(148 * kPointsPerMm, 210 * kPointsPerMm, 20 * kPointsPerMm);
    case PaperFormat::letter:
        // Already in points: 612 by 792 is 8.5 by 11 inches, with margins of one inch.
        return page(612, 792, 72);
    case PaperFormat::receipt80mm:
        // The roll has a fixed width and no fixed height; its margins leave 70 mm across.
        return page(80 * kPointsPerMm, PrintPageFormat::kUnbounded, 5 * kPointsPerMm);
    }
    return page(80 * kPointsPerMm, PrintPageFormat::kUnbounded, 5 * kPointsPerMm);
}

QString PaperFormats::toString(PaperFormat format)
{
    // Indexed by the enum's value, so the names must stay in the order of PaperFormat.
    static const char* const names[] = {"a4", "a5", "letter", "receipt80mm"};
    return QStringLiteral("PaperFormat.") + QLatin1String(names[int(format)]);
}

QString RollWidths::wire(RollWidth width)
{
    switch (width) {
    case RollWidth::mm58:
        return QStringLiteral("58mm");
    case RollWidth::mm72:
        return QStringLiteral("72mm");
    case RollWidth::mm80:
        return QStringLiteral("80mm");
    }
    return QStringLiteral("80mm");
}

RollWidth RollWidths::fromWire(const std::optional<QString>& text)
{
    if (text) {
        // Compares with wire() itself, so reading and writing stay in step. The match is exact,
        // unlike for paper formats: "58mm" is found, but "58" or "58MM" gives 80 mm.
        for (RollWidth width : kRollWidths) {
            if (wire(width) == *text) {
                return width;
            }
        }
    }
    return RollWidth::mm80;
}

double RollWidths::pageWidthPoints(RollWidth width)
{
    // There are only two page widths: 58 mm rolls get 57 mm, about 161.6 points, and both 72 and
    // 80 mm get 80 mm, about 226.8.
    return (width == RollWidth::mm58 ? 57 : 80) * kPointsPerMm;
}

QString RollWidths::toString(RollWidth width)
{
    static const char* const names[] = {"mm58", "mm72", "mm80"};
    return QStringLiteral("RollWidth.") + QLatin1String(names[int(width)]);
}

} // namespace zarvo
