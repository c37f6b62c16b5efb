/*
 * Shows four order figures as tinted cards, or four skeleton boxes while they load.
 * OrderStatsSection keeps the last figures and a Flow that places the cells in a grid.
 * setFigures() writes new numbers into the existing cards, and calls rebuild() to replace the
 * whole body only when the loading state flips. The cells' order in the Flow is what ties a number
 * to its card.
 */
#include "features/landing/view/order_stats_section.h"

#include "features/landing/view/personal_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zarvo {

namespace {

using ColorOf = std::function<QColor(const QWidget*)>;

// One figure.
//
//   ┌──────────────────────────────┐   faint tint of the card's colour
//   │ 12 [icon 20] 8 label (2 ln)  │   12 padding on every side
//   │                              │
//   │ 12 value                     │   value at the bottom, from the start
//   └──────────────────────────────┘
class StatCard final : public QWidget {
public:
    // The `color` parameter is moved into m_color before the body runs, so the body has to call
    // m_color. It is a function of the widget, not a fixed colour, so that the tint can be looked
    // up again for the current theme.
    StatCard(StrokeIcon icon, const QString& label, int value, ColorOf color, QWidget* parent)
        : QWidget(parent), m_color(std::move(color))
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->setContentsMargins(0, 0, 0, 0);
        top->setSpacing(8);
        m_icon = new StrokeIconWidget(std::move(icon), 20, m_color(this), 1.6, this);
        top->addWidget(m_icon, 0, Qt::AlignTop);
        m_label = new KitLabel(label, TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).onSurfaceVariant; }, this);
        m_label->setWordWrap(true);
        // Room for two lines of the label's font plus 4 pixels; a longer label cannot make the
        // card's top row taller.
        m_label->setMaximumHeight(m_label->fontMetrics().lineSpacing() * 2 + 4);
        top->addWidget(m_label, 1, Qt::AlignTop);
        column->addLayout(top);
        column->addStretch(1);
        m_value = new KitLabel(QString::number(value), TextRole::titleLarge, [](const QWidget* w) { return colorScheme(w).onSurface; }, this);
        m_value->setWeight(700);
        m_value->setPadding(4, 0, 0, 0);
        // Held at the start by the row, whatever the digits' own direction.
        auto* bottom = new QHBoxLayout;
        bottom->setContentsMargins(0, 0, 0, 0);
        bottom->addWidget(m_value, 0, Qt::AlignLeft | Qt::AlignBottom);
        bottom->addStretch(1);
        column->addLayout(bottom);
        setAccessibleName(label + QLatin1Char(' ') + QString::number(value));
        // The icon follows the theme of the scope it is shown in.
        watchScopes(this, [this](int) { m_icon->setColor(m_color(this)); });
    }
    void setValue(int value)
    {
        // The accessible name holds label and number together, as in "Completed 7", so it has to
        // be renewed with the visible text.
        m_value->setText(QString::number(value));
        setAccessibleName(m_label->fullText() + QLatin1Char(' ') + QString::number(value));
    }
    [[nodiscard]] QString valueText() const { return m_value->fullText(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color(this);
        fill.setAlphaF(isDark(this) ? 0.14 : 0.08);
        QColor edge = m_color(this);
        edge.setAlphaF(0.18);
        painter.setPen(QPen(edge, 1));
        painter.setBrush(fill);
        // The half-pixel inset keeps the 1-pixel outline wholly inside the widget; centred on the
        // bare edge, half of it would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    ColorOf m_color;
    StrokeIconWidget* m_icon = nullptr;
    KitLabel* m_label = nullptr;
    KitLabel* m_value = nullptr;
};

} // namespace

// The cells in rows of `columns`, each (width − gaps) ÷ columns wide, laid
// from the reading start.
class OrderStatsSection::Flow final : public QWidget {
public:
    // The height policy is fixed but depends on heightForWidth(), so a parent layout gives the
    // grid the height of its rows and no more. `columns` has to be at least 1, as it is used as a
    // divisor.
    Flow(int columns, int cellHeight, QWidget* parent) : QWidget(parent), m_columns(columns), m_cellHeight(cellHeight)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // The order of calls fixes the grid position. Cells belong in before the Flow is shown: Qt
    // shows children along with their parent, but leaves one added to a visible parent hidden.
    void add(QWidget* cell)
    {
        cell->setParent(this);
        m_cells << cell;
        place();
    }
    [[nodiscard]] const QList<QWidget*>& cells() const { return m_cells; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int) const override
    {
        // Division rounded up: 4 cells in 3 columns give (4 + 2) / 3 = 2 rows, so two cell heights
        // and one gap. No cells give 0 rows and height 0. The width plays no part, since cells
        // have a fixed height.
        const int rows = int((m_cells.size() + m_columns - 1) / m_columns);
        return rows <= 0 ? 0 : rows * m_cellHeight + (rows - 1) * kGap;
    }
    [[nodiscard]] QSize sizeHint() const override { return {m_columns * 120, heightForWidth(m_columns * 120)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, heightForWidth(0)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // A change of direction need not resize the widget, so the cells are mirrored here too.
        if (event->type() == QEvent::LayoutDirectionChange) {
            place();
        }
    }

private:
    void place()
    {
        // Stays at 0 when the widget is narrower than its gaps. The width is kept fractional and
        // rounded only for the final rectangle, so rounding errors do not add up across a row.
        const double cellWidth = std::max(0.0, (width() - (m_columns - 1) * double(kGap)) / m_columns);
        for (int i = 0; i < m_cells.size(); ++i) {
            // Cell 3 in 2 columns lands in row 1, column 1. The box is computed left to right, and
            // rtlRect adapts it to the reading direction.
            const int row = i / m_columns;
            const int col = i % m_columns;
            const QRectF box(col * (cellWidth + kGap), row * (m_cellHeight + kGap), cellWidth, m_cellHeight);
            m_cells[i]->setGeometry(rtlRect(box, this).toRect());
        }
    }
    int m_columns;
    int m_cellHeight;
    QList<QWidget*> m_cells;
};

OrderStatsSection::OrderStatsSection(bool wide, QWidget* parent) : QWidget(parent), m_wide(wide)
{
    setObjectName(QStringLiteral("OrderStatsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_header = new AppSectionHeader(bilingualText(this, "Order Statistics", "إحصائيات الطلبات"), nullptr, this);
    column->addWidget(m_header);
    // Needs the column layout in place, since rebuild() fetches it through layout(); the header
    // goes in first so that the body lands below it.
    rebuild();
}

void OrderStatsSection::setFigures(const OrderFigures& figures)
{
    // Compared before m_figures is overwritten, which in turn has to happen before rebuild(),
    // because that reads the new figures.
    const bool kindChanged = figures.loading != m_figures.loading;
    m_figures = figures;
    if (kindChanged) {
        rebuild();
        return;
    }
    if (!m_figures.loading) {
        // Same order as the cards are added in rebuild(); a card added or moved there needs the
        // same change here, as the loop indexes this array by cell.
        const int values[] = {m_figures.total, m_figures.toDeliver, m_figures.completed, m_figures.onHold};
        for (int i = 0; i < m_flow->cells().size(); ++i) {
            static_cast<StatCard*>(m_flow->cells()[i])->setValue(values[i]);
        }
    }
}

// Deletes the old body at once, so pointers taken earlier from cells() must not be kept across a
// change of the loading state. m_body is what the column holds: the Flow itself for figures, or
// the skeleton wrapper around it while loading.
void OrderStatsSection::rebuild()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_body) {
        column->removeWidget(m_body);
        delete m_body;
    }
    m_flow = new Flow(columns(), cardHeight(), this);
    if (m_figures.loading) {
        // As many boxes as there are cards, so both states fill the same number of rows for a
        // given column count.
        for (int i = 0; i < 4; ++i) {
            SkeletonBox* box = AppSkeleton::box(std::nullopt, std::nullopt, 12);
            m_flow->add(box);
        }
        m_body = AppSkeleton::wrap(m_flow, {.semanticLabel = bilingualText(this, "Order Statistics", "إحصائيات الطلبات")});
    } else {
        const auto primary = [](const QWidget* w) { return colorScheme(w).primary; };
        const auto warning = [](const QWidget* w) { return colors(w).warning; };
        const auto success = [](const QWidget* w) { return colors(w).success; };
        const auto error = [](const QWidget* w) { return colorScheme(w).error; };
        m_flow->add(new StatCard(PersonalGlyphs::package(), bilingualText(this, "Total Orders", "إجمالي الطلبات"), m_figures.total,
                                 primary, m_flow));
        m_flow->add(new StatCard(PersonalGlyphs::packageClock(), bilingualText(this, "To Deliver", "للتوصيل"), m_figures.toDeliver,
                                 warning, m_flow));
        m_flow->add(new StatCard(PersonalGlyphs::packageCheck(), bilingualText(this, "Completed", "مكتمل"), m_figures.completed,
                                 success, m_flow));
        m_flow->add(new StatCard(PersonalGlyphs::packageCross(), bilingualText(this, "On Hold", "معلق"), m_figures.onHold, error,
                                 m_flow));
        m_body = m_flow;
    }
    column->addWidget(m_body);
}

QList<QWidget*> OrderStatsSection::cells() const { return m_flow->cells(); }

QStringList OrderStatsSection::shownValues() const
{
    QStringList out;
    // While loading the cells are skeleton boxes, for which the cast to StatCard would be invalid,
    // so the list stays empty.
    if (!m_figures.loading) {
        for (QWidget* cell : m_flow->cells()) {
            out << static_cast<StatCard*>(cell)->valueText();
        }
    }
    return out;
}

} // namespace zarvo
