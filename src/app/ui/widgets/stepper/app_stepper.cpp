/*
 * Paints a row or column of step nodes joined by connectors, plus a small stand-alone vertical
 * bar. What is drawn derives from the stored arguments: the current index and the all-done flag
 * decide each step's state, and that state picks colours, the second line of text and solid or
 * dashed connectors. The horizontal paint path takes its geometry from the column layout, while
 * the vertical one walks down with a running offset. The setters store a value and ask for a
 * repaint, so no layout is cached between paints.
 */
#include "ui/widgets/stepper/app_stepper.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/text_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zarvo {

namespace {
constexpr double kCaptionGap = 4;
// Part of the vertical pitch: sizeHint() and paintEvent() both advance by node + 28 + 8 per step,
// so a change here moves both together.
constexpr double kVerticalConnector = 28;
} // namespace

AppStepper::AppStepper(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    // The height is fixed to sizeHint(), while a horizontal stepper also takes spare width, which
    // its connectors then absorb.
    setSizePolicy(m_args.axis == Qt::Horizontal ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    QStringList names;
    for (const AppStepItem& step : m_args.steps) {
        names << step.label;
    }
    setAccessibleName(names.join(QStringLiteral(", ")));
}

void AppStepper::setCurrentIndex(int index)
{
    // The index is stored unclamped: with three steps, 3 makes every step done, and -1 leaves all
    // of them pending unless allDone is set.
    m_args.currentIndex = index;
    update();
}

StepState AppStepper::stateOf(int index) const
{
    if (m_args.allDone || index < m_args.currentIndex) {
        return StepState::done;
    }
    return index == m_args.currentIndex ? StepState::active : StepState::pending;
}

bool AppStepper::connectorDone(int index) const
{
    // Same test as the done state in stateOf(), so the line leading to the active step is solid:
    // with currentIndex 1, connector 0 is solid and connector 1 dashed.
    return m_args.allDone || index < m_args.currentIndex;
}

std::optional<QString> AppStepper::secondLine(int index) const
{
    const AppStepItem& step = m_args.steps[index];
    if (stateOf(index) == StepState::done && step.value) {
        return step.value;
    }
    return step.caption;
}

QList<std::pair<double, double>> AppStepper::dashSegments(double length)
{
    QList<std::pair<double, double>> out;
    // For length 18 this gives (0,4), (8,12) and (16,18); a length of 0 gives none.
    for (double start = 0; start < length; start += 8) {
        out << std::pair{start, std::min(start + 4, length)};
    }
    return out;
}

QList<QRectF> AppStepper::stepColumns() const
{
    const double node = m_args.nodeSize;
    const int n = int(m_args.steps.size());
    // Must be the font paintEvent() draws the captions with, or the measured columns would not fit
    // the text.
    const QFontMetricsF metrics(textTheme(this).labelSmall().withWeight(600).font());
    std::vector<double> widths(size_t(n), node);
    double wanted = 0;
    for (int i = 0; i < n; ++i) {
        if (const auto line = secondLine(i)) {
            widths[size_t(i)] = std::max(node, std::ceil(metrics.horizontalAdvance(*line)) + 2);
        }
        wanted += widths[size_t(i)];
    }
    // Captions too wide together give way to equal shares: three steps in 210 get 70 each, and no
    // share falls below the node size. The n > 0 test also guards the division and front().
    if (n > 0 && wanted > width()) {
        std::fill(widths.begin(), widths.end(), std::max(node, double(width()) / n));
        wanted = widths.front() * n;
    }
    // The connectors share what is left.
    const double connector = n > 1 ? std::max(0.0, width() - wanted) / (n - 1) : 0;
    // With node 34, width 300 and columns of 62, 34 and 50, 154 is left: each of the two
    // connectors gets 77, and the columns start at 0, 139 and 250.
    QList<QRectF> columns;
    double x = 0;
    for (int i = 0; i < n; ++i) {
        columns << rtlRect(QRectF(x, 0, widths[size_t(i)], height()), width(), isRightToLeft());
        x += widths[size_t(i)] + connector;
    }
    return columns;
}

QSize AppStepper::sizeHint() const
{
    const double node = m_args.nodeSize;
    if (m_args.axis == Qt::Horizontal) {
        return {int(m_args.steps.size() * (node + 40)), int(node + kCaptionGap + 18)};
    }
    const int n = int(m_args.steps.size());
    // Three steps of 34 need 3 * 34 + 2 * 36 = 174, since no connector follows the last one.
    return {240, int(n * node + std::max(0, n - 1) * (kVerticalConnector + 8))};
}

void AppStepper::paintNode(QPainter& painter, const QRectF& box, int index) const
{
    const ColorScheme scheme = colorScheme(this);
    const StepState state = stateOf(index);
    const bool lit = state != StepState::pending;
    painter.setBrush(withAlpha(scheme.primary, 0.10));
    painter.setPen(QPen(lit ? scheme.primary : scheme.outlineVariant, lit ? 1.5 : 1.0));
    painter.drawEllipse(box.adjusted(0.75, 0.75, -0.75, -0.75));
    const QRectF glyph(box.center().x() - 8, box.center().y() - 8, 16, 16);
    paintStrokeIcon(painter, glyph, m_args.steps[index].icon, lit ? scheme.primary : scheme.onSurfaceVariantOr());
}

void AppStepper::paintLine(QPainter& painter, QPointF from, QPointF to, bool done) const
{
    const ColorScheme scheme = colorScheme(this);
    painter.setPen(QPen(done ? scheme.primary : scheme.outlineVariant, 2, Qt::SolidLine, Qt::RoundCap));
    if (done) {
        painter.drawLine(from, to);
        return;
    }
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    // A zero length has no direction to divide out below, so nothing is drawn.
    if (length <= 0) {
        return;
    }
    const QPointF unit = along / length;
    for (const auto& [start, end] : dashSegments(length)) {
        painter.drawLine(from + unit * start, from + unit * end);
    }
}

void AppStepper::paintEvent(QPaintEvent*)
{
    // Horizontal:  (1) ─ ─ ─ (2) ─ ─ ─ (3)   connectors share the free width,
    //              cap      cap      cap     4 of space beside each node
    // Vertical:    (1)  Label                 a 2 × 28 connector under each
    //               │   second line           node but the last, 13 to the text
    //              (2)  Label
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const TextTheme text = textTheme(this);
    const double node = m_args.nodeSize;
    const int n = int(m_args.steps.size());
    const bool rtl = isRightToLeft();
    if (n == 0) {
        return;
    }
    if (m_args.axis == Qt::Horizontal) {
        const QFont captionFont = text.labelSmall().withWeight(600).font();
        const QList<QRectF> columns = stepColumns();
        for (int i = 0; i < n; ++i) {
            const QRectF slot = columns[i];
            const QRectF box(slot.center().x() - node / 2, 0, node, node);
            paintNode(painter, box, i);
            if (const auto line = secondLine(i)) {
                const bool lit = stateOf(i) != StepState::pending;
                painter.setFont(captionFont);
                painter.setPen(lit ? scheme.primary : scheme.onSurfaceVariantOr());
                const QRectF area(slot.left(), node + kCaptionGap, slot.width(), height() - node - kCaptionGap);
                painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop,
                                 painter.fontMetrics().elidedText(*line, Qt::ElideRight, int(area.width())));
            }
            if (i + 1 < n) {
                // From beside this node to beside the next one, whichever way the row runs.
                const QRectF next = columns[i + 1];
                // The centres are ordered by position because the next column lies to the left in
                // right-to-left text. With centres 31 and 156 and node 34 the line runs from 52 to
                // 135.
                const double a = slot.center().x();
                const double b = next.center().x();
                const double from = std::min(a, b) + node / 2 + 4;
                const double to = std::max(a, b) - node / 2 - 4;
                paintLine(painter, QPointF(from, node / 2), QPointF(to, node / 2), connectorDone(i));
            }
        }
        return;
    }
    double y = 0;
    for (int i = 0; i < n; ++i) {
        const QRectF box = rtlRect(QRectF(0, y, node, node), width(), rtl);
        paintNode(painter, box, i);
        const bool pending = stateOf(i) == StepState::pending;
        const QRectF textArea = rtlRect(QRectF(node + 13, y + 3, width() - node - 13, node + kVerticalConnector),
                                        width(), rtl);
        TextStyle label = text.labelMedium().withWeight(600);
        // The override comes before font() and lineHeight() are used; set later, it would miss the
        // drawn label.
        label.size = 12;
        painter.setFont(label.font());
        painter.setPen(pending ? scheme.onSurfaceVariantOr() : scheme.onSurface);
        const Qt::Alignment start = startAlignment(rtl) | Qt::AlignTop;
        painter.drawText(textArea, start, m_args.steps[i].label);
        if (const auto line = secondLine(i)) {
            // True only when the line shown is the done step's value; a caption is drawn lighter
            // and in the quiet colour.
            const bool value = stateOf(i) == StepState::done && m_args.steps[i].value;
            painter.setFont(text.labelSmall().withWeight(value ? 600 : 400).font());
            painter.setPen(value ? scheme.onSurfaceVariantOr() : theme(this)->components.quietText);
            const QRectF below = textArea.adjusted(0, label.lineHeight() + 2, 0, 0);
            painter.drawText(below, start, painter.fontMetrics().elidedText(*line, Qt::ElideRight, int(below.width())));
        }
        if (i + 1 < n) {
            const double cx = box.center().x();
            // The line begins 4 below this node and, with a pitch of node + 36, ends 4 above the
            // next.
            paintLine(painter, QPointF(cx, y + node + 4), QPointF(cx, y + node + 4 + kVerticalConnector),
                      connectorDone(i));
        }
        y += node + kVerticalConnector + 8;
    }
}

StepConnector::StepConnector(bool active, QWidget* parent) : QWidget(parent), m_active(active)
{
    setFixedHeight(12);
}

void StepConnector::setActive(bool active)
{
    m_active = active;
    update();
}

void StepConnector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_active ? colors(this).success : withAlpha(colorScheme(this).outlineVariant, 0.4);
    // The bar spans the full widget height and moves to the other side in right-to-left text.
    const QRectF bar = rtlRect(QRectF(35, 0, 2, height()), width(), isRightToLeft());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(bar, 1, 1);
}

} // namespace zarvo
