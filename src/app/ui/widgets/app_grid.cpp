/*
 * Holds two independent widgets: a grid that sizes and positions its children itself, without a
 * QLayout, and a thin progress bar. The grid's measuring and its positioning both run through
 * place, which takes the column count from columnsFor, so the reported height and the real
 * arrangement follow the same arithmetic. The bar keeps its percentage within 0 to 100 and splits
 * its width at that point into fill and track.
 */
#include "ui/widgets/app_grid.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"

#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace zarvo {

AppGrid::AppGrid(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    // The grid becomes the Qt parent, so it deletes the children with itself.
    for (QWidget* child : m_args.children) {
        child->setParent(this);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int AppGrid::autoFitColumns(double width, double minCellWidth, int maxColumns, double spacing)
{
    // n cells need n * minCellWidth + (n - 1) * spacing, hence the spacing added on both sides of
    // the division. Width 600, minimum 180 and spacing 12 give 612 / 192 = 3.19, so 3 columns.
    const int fit = int(std::floor((width + spacing) / (minCellWidth + spacing)));
    // The inner max keeps the upper bound at 1 or more, since std::clamp needs its bounds in
    // order.
    return std::clamp(fit, 1, std::max(1, maxColumns));
}

int AppGrid::columnsFor(double width) const
{
    // A fixed count wins over a maximum extent, and both win over the automatic fit.
    if (m_args.columns) {
        return std::max(1, *m_args.columns);
    }
    if (m_args.maxCrossAxisExtent) {
        // Rounds up so that no cell exceeds the extent: width 600, extent 200 and spacing 12 give
        // 612 / 212 = 2.89, so 3 columns of 192.
        return std::max(1, int(std::ceil((width + m_args.spacing) / (*m_args.maxCrossAxisExtent + m_args.spacing))));
    }
    return autoFitColumns(width, m_args.minCellWidth, m_args.maxColumns, m_args.spacing);
}

// Returns the total height, and moves the children only when apply is true.
int AppGrid::place(int width, bool apply) const
{
    const int columns = columnsFor(width);
    const double cell = std::max(0.0, (width - (columns - 1) * m_args.spacing) / columns);
    const bool rtl = isRtl(this);
    double y = 0;
    for (int start = 0; start < m_args.children.size(); start += columns) {
        double rowHeight = 0;
        // The row is measured in full before it is positioned, because its tallest child sets the
        // height of every cell in it.
        for (int i = start; i < std::min<int>(start + columns, m_args.children.size()); ++i) {
            QWidget* child = m_args.children[i];
            const double h = m_args.childAspectRatio ? cell / *m_args.childAspectRatio
                : child->hasHeightForWidth()          ? child->heightForWidth(int(cell))
                                                      : child->sizeHint().height();
            rowHeight = std::max(rowHeight, h);
        }
        for (int i = start; i < std::min<int>(start + columns, m_args.children.size()); ++i) {
            const double x = (i - start) * (cell + m_args.spacing);
            if (apply) {
                m_args.children[i]->setGeometry(rtlRect(QRectF(x, y, cell, rowHeight), width, rtl).toRect());
            }
        }
        y += rowHeight + m_args.spacing;
    }
    // Takes off the gap added after the last row: three rows of 128 with spacing 12 leave y at
    // 420, and the result is 408.
    return m_args.children.isEmpty() ? 0 : int(std::ceil(y - m_args.spacing));
}

int AppGrid::heightForWidth(int width) const { return place(width, false); }

// The height is measured at the same nominal width of 600 that the hint reports.
QSize AppGrid::sizeHint() const { return {600, heightForWidth(600)}; }

void AppGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    (void)place(event->size().width(), true);
}

GradientProgressBar::GradientProgressBar(int percent, QList<QColor> gradient, QColor backgroundColor, QWidget* parent)
    : QWidget(parent), m_percent(std::clamp(percent, 0, 100)), m_gradient(std::move(gradient)), m_background(std::move(backgroundColor))
{
    setFixedHeight(5);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GradientProgressBar::setPercent(int percent)
{
    m_percent = std::clamp(percent, 0, 100);
    update();
}

double GradientProgressBar::filledWidth(double width) const { return width * m_percent / 100.0; }

void GradientProgressBar::paintEvent(QPaintEvent*)
{
    // [filled: gradient, start corners 4] [track: end corners 4] — mirrored
    // as a whole in Arabic, so the rounded ends stay at the bar's ends.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = isRtl(this);
    const double w = width();
    const double filled = filledWidth(w);
    const QRectF fillRect = rtlRect(QRectF(0, 0, filled, height()), w, rtl);
    const QRectF trackRect = rtlRect(QRectF(filled, 0, w - filled, height()), w, rtl);
    const CornerRadii startCorners = rtl ? CornerRadii{0, 4, 4, 0} : CornerRadii{4, 0, 0, 4};
    const CornerRadii endCorners = rtl ? CornerRadii{4, 0, 0, 4} : CornerRadii{0, 4, 4, 0};
    if (m_percent < 100) {
        const QColor track = m_background.isValid() ? m_background : colorScheme(this).surfaceContainerHighestOr();
        // At 0 the track is the whole bar and takes all four rounded corners, as the fill does at
        // 100. In between, the edges where they meet stay square.
        p.fillPath((m_percent == 0 ? AppRadius::all(4) : endCorners).path(trackRect), track);
    }
    if (m_percent > 0) {
        // The gradient spans the filled part, not the whole bar, so its full colour range shows at
        // any percentage above 0.
        QLinearGradient g(fillRect.topLeft(), fillRect.topRight());
        const QList<QColor> stops = m_gradient.isEmpty() ? QList<QColor>{colorScheme(this).primary} : m_gradient;
        for (int i = 0; i < stops.size(); ++i) {
            // Spreads the colours evenly: three land at 0, 0.5 and 1. A single colour is handled
            // apart, as it would divide by zero.
            g.setColorAt(stops.size() == 1 ? 0 : double(i) / (stops.size() - 1), stops[i]);
        }
        p.fillPath((m_percent == 100 ? AppRadius::all(4) : startCorners).path(fillRect), g);
    }
}

} // namespace zarvo
