/*
 * Draws text that wraps only between words, shrinking the whole text when its widest word would
 * not fit the width. Measuring finds the widest word at full size; the scale follows from that and
 * the width, and the lines are laid out at width divided by scale, then painted through a scaled
 * painter. The layout and scale are cached for one width and rebuilt on a resize or on the next
 * read after a scope change.
 */
#include "ui/widgets/app_whole_word_text.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"

#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTextLine>
#include <cmath>

namespace zarvo {

AppWholeWordText::AppWholeWordText(const QString& text, std::optional<TextStyle> style, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(std::move(style))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    watchScopes(this, [this](int) {
        measure();
        // No widget width is negative, so -1 makes the next ensureLayout() rebuild even though the
        // width is unchanged.
        m_laidOutWidth = -1;
        updateGeometry();
        update();
    });
    measure();
}

QStringList AppWholeWordText::wordsOf(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// Gives 1 when the widest word fits or the width is not finite, and never goes below 0. The
// rounding up and the extra unit leave slack so the word still fits after the division: widest
// 120.4 in 61 gives 61 / 122 = 0.5, and the layout then gets 61 / 0.5 = 122.
double AppWholeWordText::scaleFor(double maxWidth, double widest)
{
    if (!std::isfinite(maxWidth) || widest <= maxWidth) {
        return 1.0;
    }
    return std::max(0.0, maxWidth) / (std::ceil(widest) + 1);
}

QFont AppWholeWordText::textFont() const
{
    return (m_style ? *m_style : textTheme(this).bodyMedium()).font();
}

void AppWholeWordText::measure()
{
    // One layout per word, with no width limit, in the widget's direction.
    const QFont font = textFont();
    m_widest = 0;
    for (const QString& word : wordsOf(m_text)) {
        QTextLayout layout(word, font);
        QTextOption option;
        option.setTextDirection(layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(std::numeric_limits<qreal>::max() / 4);
        layout.endLayout();
        m_widest = std::max(m_widest, line.naturalTextWidth());
    }
}

// Works in unscaled units and returns the unscaled height. Lines are stacked by the font's line
// spacing; empty text still counts as one line high.
double AppWholeWordText::layoutAt(QTextLayout& layout, double width) const
{
    layout.setText(m_text);
    layout.setFont(textFont());
    QTextOption option(Qt::AlignLeading);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    const QFontMetricsF metrics(textFont());
    layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += metrics.lineSpacing();
    }
    layout.endLayout();
    return m_text.isEmpty() ? metrics.lineSpacing() : y;
}

double AppWholeWordText::scale() const
{
    ensureLayout();
    return m_scale;
}

void AppWholeWordText::ensureLayout() const
{
    if (m_laidOutWidth != width()) {
        relayout(width());
    }
}

void AppWholeWordText::relayout(int width) const
{
    m_laidOutWidth = width;
    m_scale = scaleFor(width, m_widest);
    // A zero scale cannot divide the width, so m_layout is left as it was; painting and hit
    // testing check the scale before using it.
    if (m_scale <= 0) {
        return;
    }
    layoutAt(m_layout, width / m_scale);
}

int AppWholeWordText::heightForWidth(int width) const
{
    const double scale = scaleFor(width, m_widest);
    if (scale <= 0) {
        return 0; // the smallest size: nothing can be drawn
    }
    // A local layout keeps a height query for another width from disturbing the cached lines. Two
    // lines of 20 at scale 0.5 answer 20.
    QTextLayout layout;
    return int(std::ceil(layoutAt(layout, width / scale) * scale));
}

QSize AppWholeWordText::sizeHint() const
{
    const QFontMetricsF metrics(textFont());
    const int natural = int(std::ceil(metrics.horizontalAdvance(m_text))) + 1;
    return {natural, heightForWidth(natural)};
}

// Lets a parent layout squeeze the widget below its widest word, where the scaling takes over.
QSize AppWholeWordText::minimumSizeHint() const { return {0, 0}; }

void AppWholeWordText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout(event->size().width());
}

QList<int> AppWholeWordText::lineStarts() const
{
    ensureLayout();
    QList<int> starts;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        starts << m_layout.lineAt(i).textStart();
    }
    return starts;
}

// Answers a cursor position in the text, or -1 when the point is above or below the lines or the
// scale is 0.
int AppWholeWordText::positionAt(const QPointF& point) const
{
    ensureLayout();
    if (m_scale <= 0) {
        return -1;
    }
    // Through the inverse of the stored scale.
    const QPointF local = point / m_scale;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        if (local.y() >= line.y() && local.y() < line.y() + line.height()) {
            return line.xToCursor(local.x());
        }
    }
    return -1;
}

void AppWholeWordText::paintEvent(QPaintEvent*)
{
    ensureLayout();
    if (m_scale <= 0 || m_text.isEmpty()) {
        return;
    }
    QPainter p(this);
    p.setPen(m_style && m_style->color.isValid() ? m_style->color : colorScheme(this).onSurface);
    if (m_scale != 1.0) {
        p.scale(m_scale, m_scale);
    }
    m_layout.draw(&p, QPointF(0, 0));
}

} // namespace zarvo
