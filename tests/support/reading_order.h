#pragma once

// Which way a right-to-left reader meets an Arabic time of day: its figures
// first, then its "ص" or "م". A text is laid out on one line as a label or a
// painter lays it out, and the glyphs of the figures must stand to the right
// of the marker's; a time in a left-to-right isolate puts the marker on the
// right, where an Arabic reader meets it before the figures.

#include "support/painted_text.h"

#include <QGlyphRun>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <optional>
#include <vector>

namespace zarvo::test {

struct ArabicTimeReading {
    QString time; // the figures, as written
    bool figuresFirst = false;
    QRectF figures; // where the figures stand on the line, when laid out
};

// Lays `layout` out on one line, wide enough for all of it, in a paragraph
// of `direction`.
inline void layOutOnOneLine(QTextLayout& layout, Qt::LayoutDirection direction)
{
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
}

namespace detail {

inline const QRegularExpression& arabicTimePattern()
{
    // The figures, a space and the marker in logical order, with any
    // direction marks around or between them.
    static const QRegularExpression pattern(
        QStringLiteral("(\\d{1,2}:\\d\\d(?::\\d\\d)?)[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]* [\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]*([صم])"));
    return pattern;
}

inline std::optional<QRectF> glyphsOf(QTextLayout& layout, qsizetype from, qsizetype length)
{
    std::optional<QRectF> box;
    for (const QGlyphRun& run : layout.glyphRuns(int(from), int(length))) {
        box = box ? box->united(run.boundingRect()) : run.boundingRect();
    }
    return box;
}

} // namespace detail

// `text` without the marks that only steer its direction (embeddings,
// isolates and the left-to-right and right-to-left marks): what a reader sees.
inline QString withoutDirectionMarks(const QString& text)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return QString(text).remove(marks);
}

// The letters of `text` as they stand on one line in a paragraph of
// `direction`, from left to right (the direction marks, which show nothing,
// left out): "+966500000502" when a phone number keeps its plus in front.
inline QString seenLeftToRight(const QString& text, Qt::LayoutDirection direction)
{
    QTextLayout layout(text);
    layOutOnOneLine(layout, direction);
    static const QRegularExpression mark(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    std::vector<std::pair<qreal, QChar>> seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (mark.match(QString(text[i])).hasMatch()) {
            continue;
        }
        if (const std::optional<QRectF> box = detail::glyphsOf(layout, i, 1)) {
            seen.emplace_back(box->center().x(), text[i]);
        }
    }
    std::stable_sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString out;
    for (const auto& [x, ch] : seen) {
        out += ch;
    }
    return out;
}

// Every Arabic time in `text` laid out on one line in a paragraph of
// `direction`, in the text's order.
inline std::vector<ArabicTimeReading> arabicTimesIn(const QString& text, Qt::LayoutDirection direction)
{
    QTextLayout layout(text);
    layOutOnOneLine(layout, direction);
    std::vector<ArabicTimeReading> times;
    for (auto it = detail::arabicTimePattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const std::optional<QRectF> figures = detail::glyphsOf(layout, m.capturedStart(1), m.capturedLength(1));
        const std::optional<QRectF> marker = detail::glyphsOf(layout, m.capturedStart(2), m.capturedLength(2));
        times.push_back({m.captured(1), figures && marker && figures->left() >= marker->right() - 0.5, figures.value_or(QRectF())});
    }
    return times;
}

// Every Arabic time painted on `device`: a run that is a lone "ص" or "م"
// beside the nearest run of figures on its line.
inline std::vector<ArabicTimeReading> arabicTimesPainted(const PaintedTextDevice& device)
{
    static const QRegularExpression figuresPattern(QStringLiteral("\\d{1,2}:\\d\\d"));
    static const QRegularExpression marks(QStringLiteral("[\\s\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]"));
    std::vector<ArabicTimeReading> times;
    for (const PaintedRun& marker : device.runs()) {
        const QString bare = QString(marker.text).remove(marks);
        if (bare != u"ص" && bare != u"م") {
            continue;
        }
        const PaintedRun* nearest = nullptr;
        double distance = 0;
        for (const PaintedRun& run : device.runs()) {
            if (std::abs(run.box.center().y() - marker.box.center().y()) > 4 || !figuresPattern.match(run.text).hasMatch()) {
                continue;
            }
            const double d = std::abs(run.box.center().x() - marker.box.center().x());
            if (!nearest || d < distance) {
                nearest = &run;
                distance = d;
            }
        }
        if (nearest) {
            times.push_back({figuresPattern.match(nearest->text).captured(0), nearest->box.left() >= marker.box.right() - 0.5, nearest->box});
        }
    }
    return times;
}

} // namespace zarvo::test
