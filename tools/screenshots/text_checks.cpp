#include "text_checks.h"

#include "ui/layout/wcag_contrast.h"
#include "ui/widgets/kit_label.h"

#include "painted_text.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QFontInfo>
#include <QGraphicsEffect>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace zarvo::gallery {

QString widgetPath(const QWidget* widget, const QWidget* top)
{
    QStringList path;
    for (const QWidget* w = widget; w && w != top && path.size() < 3; w = w->parentWidget()) {
        const QString name = w->objectName();
        path.prepend(QString::fromLatin1(w->metaObject()->className()) + (name.isEmpty() ? QString() : u'#' + name));
    }
    return path.join(u'>');
}

QString quoted(const QString& text, int longest)
{
    QString shown = text.simplified();
    if (shown.size() > longest) {
        shown = shown.left(longest - 1) + QChar(0x2026);
    }
    return shown;
}

const std::vector<ColourTally::Entry>& ColourTally::count(const QImage& shot, const QRect& area)
{
    std::size_t tableSize = 64;
    while (tableSize < static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()) * 2) {
        tableSize *= 2;
    }
    m_keys.assign(tableSize, 0);
    m_counts.assign(tableSize, 0);
    QRgb* keys = m_keys.data();
    int* counts = m_counts.data();
    const std::size_t mask = tableSize - 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        QRgb last = 0;
        std::size_t lastAt = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            // Opaque: no colour is 0, which marks a free place.
            const QRgb colour = line[x] | 0xff000000u;
            if (colour == last) {
                ++counts[lastAt];
                continue;
            }
            std::size_t at = (colour * 2654435761u) & mask;
            while (keys[at] != 0 && keys[at] != colour) {
                at = (at + 1) & mask;
            }
            keys[at] = colour;
            ++counts[at];
            last = colour;
            lastAt = at;
        }
    }
    m_found.clear();
    for (std::size_t at = 0; at < tableSize; ++at) {
        if (keys[at] != 0) {
            m_found.push_back({keys[at], counts[at]});
        }
    }
    return m_found;
}

std::pair<QColor, int> drawnGround(const std::vector<ColourTally::Entry>& counts)
{
    QRgb ground = 0;
    int most = -1;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            ground = colour;
        }
    }
    return {QColor(ground), most};
}

double inkContrast(const QColor& ink, const std::vector<ColourTally::Entry>& allCounts, int pixelsCounted)
{
    // The pixels in the ink's own colour (the inside of large or bold
    // glyphs) are not the ground, on a graded ground least of all, where no
    // colour of it may take as many; unless they take half the box: a text
    // written in its ground's colour.
    const QRgb own = ink.alpha() == 255 ? (ink.rgb() | 0xff000000u) : 0;
    std::vector<ColourTally::Entry> counts;
    counts.reserve(allCounts.size());
    for (const ColourTally::Entry& entry : allCounts) {
        if (entry.colour == own && entry.count * 2 <= pixelsCounted) {
            pixelsCounted -= entry.count;
        } else {
            counts.push_back(entry);
        }
    }
    const auto [ground, groundPixels] = drawnGround(counts);
    if (groundPixels * 4 >= pixelsCounted) {
        return WcagContrast::ratio(WcagContrast::blended(ink, ground), ground);
    }
    // A graded ground (no colour covers a quarter of the box): the ratio the
    // ink makes with the middle of the ground's pixels, those that are not
    // the ink's own; glyphs cover the lesser part.
    std::vector<std::pair<double, int>> ratios;
    int pixels = 0;
    for (const auto& [colour, count] : counts) {
        const QColor pixel(colour);
        const double ratio = WcagContrast::ratio(WcagContrast::blended(ink, pixel), pixel);
        if (ratio > 1.2) {
            ratios.emplace_back(ratio, count);
            pixels += count;
        }
    }
    std::sort(ratios.begin(), ratios.end());
    int seen = 0;
    for (const auto& [ratio, count] : ratios) {
        seen += count;
        if (seen * 2 >= pixels) {
            return ratio;
        }
    }
    return 1.0;
}

bool coveredAt(const QWidget& host, const QWidget& widget, QPoint at)
{
    const QWidget* top = host.childAt(at);
    return top && top != &widget && !widget.isAncestorOf(top) && !top->isAncestorOf(&widget);
}

bool isLargeText(const QFont& font)
{
    const QFontInfo info(font);
    return info.pixelSize() >= 24 || (info.pixelSize() >= 19 && info.weight() >= QFont::Bold);
}

namespace {

struct RecordedRun {
    const QWidget* by;
    DrawnText text;
};

// The runs of glyphs `root` and the widgets in it draw, each with the widget
// that drew it, in the widgets' own coordinates; with no clip held, the
// widget's bounds are the clip.
std::vector<RecordedRun> recordTexts(const QWidget& root)
{
    test::PaintedTextDevice recorder(root.size());
    const_cast<QWidget&>(root).render(&recorder, {}, {}, QWidget::DrawChildren);
    std::vector<RecordedRun> runs;
    for (const test::PaintedRun& run : recorder.runs()) {
        // A run in a clear pen shows nothing (an editor kept only for its
        // caret and keys, its digits drawn by boxes of their own).
        if (!run.paintedOn || run.paintedOn->devType() != QInternal::Widget || run.ink.isEmpty() ||
            run.pen.alpha() == 0) {
            continue;
        }
        const auto* by = static_cast<const QWidget*>(run.paintedOn);
        if (by != &root && !root.isAncestorOf(by)) {
            continue;
        }
        const QPointF offset = by == &root ? QPointF() : QPointF(by->mapTo(&root, QPoint()));
        const QRectF bounds(QPointF(), QSizeF(by->size()));
        runs.push_back({by, {run.text, run.font, run.pen, run.ink.translated(-offset),
                             run.clip.isNull() ? bounds : run.clip.translated(-offset) & bounds}});
    }
    return runs;
}

// Whether `widget` scrolls the text it draws along its line: an editor.
bool scrollsItsLine(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

// Whether `widget` is a scroll area's viewport: its rows go on past its
// edges, and are scrolled to.
bool isViewport(const QWidget* widget)
{
    const auto* area = widget->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(widget->parentWidget()) : nullptr;
    return area && area->viewport() == widget;
}

// Whether `widget` or one it sits in (below `host`) is drawn through a
// graphics effect: the effect paints it with a painter of its own, whose
// coordinates are not the widget's.
bool drawnThroughAnEffect(const QWidget* widget, const QWidget& host)
{
    for (const QWidget* w = widget; w && w != &host; w = w->parentWidget()) {
        if (w->graphicsEffect()) {
            return true;
        }
    }
    return false;
}

// Whether `widget` draws a control that is disabled, whose text the ratio
// does not hold: the widget itself; a control that tells assistive
// technology it is unavailable (a greyed kit action that stays tappable to
// explain why it is off); or the editor it draws for (its focus proxy, which
// holds the text the widget paints in boxes of its own).
bool drawsADisabledControl(const QWidget& widget)
{
    if (!widget.isEnabled() || (widget.focusProxy() && !widget.focusProxy()->isEnabled())) {
        return true;
    }
    const QAccessibleInterface* read = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&widget));
    return read && read->state().disabled;
}

} // namespace

QStringList clippedInk(const QWidget& host)
{
    QStringList found;
    for (const auto& [by, run] : recordTexts(host)) {
        if (!by->isVisibleTo(&host) || isViewport(by) || drawnThroughAnEffect(by, host)) {
            continue;
        }
        // Anti-aliasing spills a glyph's edge into the next pixel; a cut is
        // more than one.
        const QRectF& ink = run.ink;
        const QRectF& clip = run.clip;
        struct Cut {
            const char* side;
            double by;
        };
        std::vector<Cut> cuts{{"top", clip.top() - ink.top()}, {"bottom", ink.bottom() - clip.bottom()}};
        if (!scrollsItsLine(by)) {
            const bool rtl = by->layoutDirection() == Qt::RightToLeft;
            cuts.push_back({rtl ? "end" : "start", clip.left() - ink.left()});
            cuts.push_back({rtl ? "start" : "end", ink.right() - clip.right()});
        }
        QStringList sides;
        for (const Cut& cut : cuts) {
            if (cut.by > 1.0) {
                sides << QStringLiteral("%1 %2px").arg(QLatin1String(cut.side)).arg(std::ceil(cut.by));
            }
        }
        if (!sides.isEmpty()) {
            found << widgetPath(by, &host) + QStringLiteral(" \"%1\" cut at the %2 (%3x%4 px)")
                                                 .arg(quoted(run.text, 40), sides.join(QStringLiteral(", ")))
                                                 .arg(by->width())
                                                 .arg(by->height());
        }
    }
    found.removeDuplicates();
    return found;
}

QString withoutMarks(const QString& text)
{
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{061C}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return QString(text).remove(marks).trimmed();
}

namespace {

bool ellipsised(const QString& shown)
{
    return shown.endsWith(QChar(0x2026)) || shown.startsWith(QChar(0x2026));
}

// The whole text of a label that shows `shown`: the kit label's own; a
// plain label's accessible name or tooltip when it holds more than is shown
// and what is shown comes from it.
QString wholeText(const QLabel& label, const QString& shown)
{
    if (const auto* kit = qobject_cast<const KitLabel*>(&label)) {
        return withoutMarks(kit->fullText());
    }
    QString kept = shown;
    kept.remove(QChar(0x2026));
    kept = kept.trimmed();
    for (const QString& candidate : {label.accessibleName(), label.toolTip()}) {
        const QString whole = withoutMarks(candidate);
        if (whole.size() > kept.size() && (whole.startsWith(kept) || whole.endsWith(kept))) {
            return whole;
        }
    }
    return {};
}

// The horizontal room `child`'s parent leaves free across `child`'s rows:
// its contents width less the widths its visible children there take and
// the spacing between them.
int freeBeside(const QWidget& child)
{
    const QWidget* parent = child.parentWidget();
    const QLayout* layout = parent->layout();
    const QRect area = layout ? layout->contentsRect() : parent->contentsRect();
    const QRect row = child.geometry();
    int taken = 0;
    int pieces = 0;
    for (const QObject* object : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(object);
        if (!sibling || sibling->isWindow() || !sibling->isVisibleTo(parent)) {
            continue;
        }
        const QRect g = sibling->geometry();
        if (g.bottom() < row.top() || g.top() > row.bottom()) {
            continue;
        }
        taken += g.width();
        ++pieces;
    }
    const int spacing = layout ? std::max(0, layout->spacing()) : 0;
    return area.width() - taken - spacing * std::max(0, pieces - 1);
}

// The width `label`'s layout offers it, as its header describes.
int widthOffered(const QLabel& label, const QWidget& host)
{
    int room = label.width();
    for (const QWidget* child = &label; child != &host && child->parentWidget(); child = child->parentWidget()) {
        if (child->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed || child->maximumWidth() <= child->width()) {
            break;
        }
        const int free = freeBeside(*child);
        if (free < 0) {
            break; // laid over its siblings: no row to read
        }
        room += free;
    }
    return std::min(room, label.maximumWidth());
}

} // namespace

QStringList elidedWithRoom(const QWidget& host)
{
    QStringList found;
    for (const QLabel* label : host.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&host) || label->wordWrap()) {
            continue;
        }
        const QString shown = withoutMarks(label->text());
        if (!ellipsised(shown)) {
            continue;
        }
        const QString whole = wholeText(*label, shown);
        if (whole.isEmpty() || whole == shown) {
            continue;
        }
        const QMargins m = label->contentsMargins();
        const int needed = int(std::ceil(QFontMetricsF(label->font(), label).horizontalAdvance(whole))) + m.left() +
                           m.right() + 2 * label->margin() + std::max(0, label->indent());
        const int offered = widthOffered(*label, host);
        if (needed <= offered) {
            found << widgetPath(label, &host) + QStringLiteral(" \"%1\" needs %2px, shown in %3px of %4px offered")
                                                    .arg(quoted(whole, 60))
                                                    .arg(needed)
                                                    .arg(label->width())
                                                    .arg(offered);
        }
    }
    return found;
}

QStringList lowContrastPaintedTexts(const QWidget& host)
{
    const QImage shot = const_cast<QWidget&>(host).grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStringList found;
    ColourTally tally;
    for (const auto& [by, run] : recordTexts(host)) {
        // A label's text is measured by the label check, from its palette.
        if (qobject_cast<const QLabel*>(by) || !by->isVisibleTo(&host) || drawsADisabledControl(*by) ||
            drawnThroughAnEffect(by, host)) {
            continue;
        }
        const QRect own = (run.ink.adjusted(-2, -2, 2, 2) & run.clip).toAlignedRect() & by->visibleRegion().boundingRect();
        const QRect area = QRect(by->mapTo(&host, own.topLeft()), own.size()) & shot.rect();
        if (area.width() < 4 || area.height() < 4 || coveredAt(host, *by, area.center())) {
            continue;
        }
        const double ratio = inkContrast(run.pen, tally.count(shot, area), area.width() * area.height());
        if (ratio < (isLargeText(run.font) ? 3.0 : 4.5)) {
            found << widgetPath(by, &host) + QStringLiteral(" \"%1\" %2:1 (painted)")
                                                 .arg(quoted(run.text, 40), QString::number(ratio, 'f', 1));
        }
    }
    found.removeDuplicates();
    return found;
}

} // namespace zarvo::gallery
