/*
 * Lays out and paints a table of caller-supplied cell widgets, with an optional heading band on
 * top. AppDetailItemsTable holds the arguments and one DetailTableBody, which stacks a DetailRow
 * for the heading and one per entry in rows. On a resize computeLayout picks the column widths,
 * the body hands the same list to its rows, and place() sets the row geometry, from which a row
 * positions its cells. If the minimum widths do not fit, the body moves into a scroll area made on
 * first need, and it moves back when there is room again.
 */
#include "ui/widgets/table/app_detail_items_table.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/kit_label.h"

#include <QLabel>
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace zarvo {

namespace {

// Wrapped text grows taller as it gets narrower, so a cell that supports height-for-width is asked
// at its column width; others report one fixed hint.
int cellHeight(QWidget* w, int width)
{
    if (w->hasHeightForWidth()) {
        return w->heightForWidth(width);
    }
    return w->sizeHint().height();
}

} // namespace

// One row (or the heading band): cells placed by the table's widths.
class DetailRow : public KitTapTarget {
public:
    // An index of -1 marks the heading band; later checks on the sign of m_index pick its insets,
    // fill and alignment. The cells become children of the row and are deleted with it.
    DetailRow(AppDetailItemsTable* table, int index, QList<QWidget*> cells, QWidget* parent)
        : KitTapTarget(parent), m_table(table), m_index(index), m_cells(std::move(cells))
    {
        for (QWidget* cell : m_cells) {
            cell->setParent(this);
        }
        if (index >= 0 && table->m_args.onRowTap) {
            setOnTap([cb = table->m_args.onRowTap, index] { cb(index); });
            // A row that can be tapped is named by what its cells say.
            QStringList said;
            for (const QWidget* cell : m_cells) {
                if (!cell->accessibleName().isEmpty()) {
                    said << cell->accessibleName();
                    continue;
                }
                // Looks at the cell itself and its direct children only: a label nested deeper
                // adds nothing to the name.
                QList<const QWidget*> texts{cell};
                for (const QWidget* child : cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    texts << child;
                }
                for (const QWidget* w : texts) {
                    if (const auto* kit = qobject_cast<const KitLabel*>(w)) {
                        said << kit->fullText();
                    } else if (const auto* plain = qobject_cast<const QLabel*>(w)) {
                        said << plain->text();
                    }
                }
            }
            said.removeAll(QString());
            setAccessibleName(said.join(QStringLiteral(", ")));
        } else {
            // The heading band and rows nobody can tap take no focus.
            setFocusPolicy(Qt::NoFocus);
        }
    }

    [[nodiscard]] QMargins insets() const
    {
        return m_index < 0 ? m_table->m_args.headerInsets : m_table->m_args.rowInsets;
    }

    // Cell x and width in left-to-right terms.
    [[nodiscard]] QList<std::pair<double, double>> cellSlots(int width) const
    {
        const auto& args = m_table->m_args;
        const QMargins in = insets();
        const double inner = width - in.left() - in.right();
        QList<std::pair<double, double>> out;
        const QList<double>& computed = m_widths;
        double fixed = 0;
        int flexTotal = 0;
        for (int i = 0; i < args.columns.size(); ++i) {
            if (!computed.isEmpty()) {
                fixed += computed.at(i);
            } else if (args.columns.at(i).width) {
                fixed += *args.columns.at(i).width;
            } else {
                flexTotal += args.columns.at(i).flex;
            }
        }
        const double spacing = args.columnSpacing * std::max<qsizetype>(0, args.columns.size() - 1);
        // What fixed widths, gaps and insets leave over, held at zero so that flexed cells never
        // get a negative width. A row 324 wide with side insets of 12, gaps of 8 and columns of 92
        // fixed, flex 1 and flex 2 has 300 - 92 - 16 = 192 to share: the widths are 92, 64 and
        // 128, at x 12, 112 and 184.
        const double spare = std::max(0.0, inner - fixed - spacing);
        double x = in.left();
        for (int i = 0; i < args.columns.size(); ++i) {
            double w = 0;
            if (!computed.isEmpty()) {
                w = computed.at(i);
            } else if (args.columns.at(i).width) {
                w = *args.columns.at(i).width;
            } else if (flexTotal > 0) {
                w = spare * args.columns.at(i).flex / flexTotal;
            }
            out.append({x, w});
            x += w + args.columnSpacing;
        }
        return out;
    }

    // Takes the tallest cell at its slot width, adds the vertical insets and then applies
    // rowMinHeight, which therefore includes the insets and leaves the heading alone.
    [[nodiscard]] int rowHeight(int width) const
    {
        const auto s = cellSlots(width);
        int h = 0;
        for (int i = 0; i < m_cells.size() && i < s.size(); ++i) {
            h = std::max(h, cellHeight(m_cells.at(i), int(s.at(i).second)));
        }
        const QMargins in = insets();
        h += in.top() + in.bottom();
        if (m_index >= 0 && m_table->m_args.rowMinHeight) {
            h = std::max(h, int(std::ceil(*m_table->m_args.rowMinHeight)));
        }
        return h;
    }

    // Only stores the list; nothing moves until the row is next laid out. An empty list brings
    // back the fixed and flex settings of the columns.
    void setWidths(QList<double> widths) { m_widths = std::move(widths); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        KitTapTarget::resizeEvent(event);
        const auto& args = m_table->m_args;
        const auto s = cellSlots(width());
        const QMargins in = insets();
        const int innerHeight = height() - in.top() - in.bottom();
        const bool rtl = isRightToLeft();
        for (int i = 0; i < m_cells.size() && i < s.size(); ++i) {
            QWidget* cell = m_cells.at(i);
            int w = int(s.at(i).second);
            // The fill flag counts only where flex alone decides the width: without it such a cell
            // shrinks to its size hint and stays at the leading edge of its slot. Fixed and
            // computed columns use the full width.
            const bool flexed = !args.columns.at(i).width && m_widths.isEmpty();
            if (flexed && !args.columns.at(i).fill) {
                w = std::min(w, cell->sizeHint().width());
            }
            const int h = std::min(innerHeight, cellHeight(cell, w));
            int y = in.top();
            if (args.rowAlignment == AppDetailItemsTable::RowAlignment::center || m_index < 0) {
                y += (innerHeight - h) / 2;
            } else if (args.rowAlignment == AppDetailItemsTable::RowAlignment::baseline) {
                y += std::max(0, innerHeight - h) / 2;
            }
            // Slots are counted from the left, so the rectangle is mirrored across the row's full
            // width in a right-to-left layout.
            cell->setGeometry(rtlRect(QRect(int(s.at(i).first), y, w, h), width(), rtl));
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fill = m_index < 0 ? (m_table->m_args.headerColor.isValid() ? m_table->m_args.headerColor
                                                                                  : m_table->bandColor())
                                        : m_table->rowFill(m_index);
        QPainterPath shape;
        const double radius = m_index >= 0 && m_table->m_args.striped ? m_table->m_args.stripeRadius : 0;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        if (fill.isValid()) {
            p.fillPath(shape, fill);
        }
        if (m_index >= 0 && m_table->rowHasDivider(m_index)) {
            const QColor line = m_table->m_args.rowDivider.isValid()
                                    ? m_table->m_args.rowDivider
                                    : withAlpha(colorScheme(this).outlineVariant, 0.3);
            const double w = m_table->m_args.rowDividerWidth;
            p.setPen(QPen(line, w));
            // A stroke is centred on its path, so the line sits half its width above the bottom
            // edge; drawn at height() it would be half cut off.
            p.drawLine(QPointF(0, height() - w / 2), QPointF(width(), height() - w / 2));
        }
        if (hasTap()) {
            paintInk(p, shape, colorScheme(this).onSurface);
            paintFocusRing(p, shape);
        }
    }

private:
    AppDetailItemsTable* m_table;
    int m_index;
    QList<QWidget*> m_cells;
    QList<double> m_widths;
};

class DetailTableBody : public QWidget {
public:
    explicit DetailTableBody(AppDetailItemsTable* table) : QWidget(table), m_table(table)
    {
        const auto& args = table->m_args;
        if (args.showHeader) {
            QList<QWidget*> heads;
            for (const AppDetailColumn& c : args.columns) {
                if (c.header) {
                    heads.append(c.header);
                    continue;
                }
                auto* label = new KitLabel(c.label, TextRole::labelMedium, [](const QWidget* w) {
                    return readableInk(w, withAlpha(colorScheme(w).outline, 0.7));
                });
                if (args.headerStyle) {
                    label->setStyleOverride(*args.headerStyle);
                }
                label->setAlignment(c.align | Qt::AlignVCenter);
                heads.append(label);
            }
            m_header = new DetailRow(table, -1, heads, this);
        }
        for (int i = 0; i < args.rows.size(); ++i) {
            m_rows.append(new DetailRow(table, i, args.rows.at(i), this));
        }
    }

    void setWidths(const QList<double>& widths)
    {
        if (m_header) {
            m_header->setWidths(widths);
        }
        for (DetailRow* row : m_rows) {
            row->setWidths(widths);
        }
    }

    // Adds up the same row heights and rounded-up gap as place(). The two have to change together,
    // or the last row would be cut off or leave empty space.
    [[nodiscard]] int heightFor(int width) const
    {
        int h = 0;
        if (m_header) {
            h += m_header->rowHeight(width);
            if (m_table->m_args.headerGap > 0) {
                h += int(std::ceil(m_table->m_args.headerGap));
            }
        }
        for (DetailRow* row : m_rows) {
            h += row->rowHeight(width);
        }
        return h;
    }

    // Also called directly by the table, because new column widths can arrive without a change of
    // size, and then Qt sends no resize event.
    void place()
    {
        int y = 0;
        if (m_header) {
            const int h = m_header->rowHeight(width());
            m_header->setGeometry(0, y, width(), h);
            y += h;
            if (m_table->m_args.headerGap > 0) {
                y += int(std::ceil(m_table->m_args.headerGap));
            }
        }
        for (DetailRow* row : m_rows) {
            const int h = row->rowHeight(width());
            row->setGeometry(0, y, width(), h);
            y += h;
        }
    }

    DetailRow* m_header = nullptr;
    QList<DetailRow*> m_rows;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    AppDetailItemsTable* m_table;
};

AppDetailItemsTable::AppDetailItemsTable(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    // The body's constructor reads m_args and builds the rows from it, so the arguments must
    // already be in place, as the initializer list ensures.
    m_body = new DetailTableBody(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

AppDetailItemsTable::~AppDetailItemsTable() = default;

// Chooses between two schemes. With no minimum width the list stays empty and each row shares out
// its own width; otherwise each column gets an explicit width here, starting from its fixed or
// minimum width and growing by flex.
AppDetailItemsTable::Layout AppDetailItemsTable::computeLayout(const Args& args, double available)
{
    Layout out;
    bool anyMin = false;
    for (const AppDetailColumn& c : args.columns) {
        anyMin = anyMin || c.minWidth.has_value();
    }
    if (!anyMin) {
        out.tableWidth = available;
        return out;
    }
    const double rowH = args.rowInsets.left() + args.rowInsets.right();
    const double headH = args.showHeader ? args.headerInsets.left() + args.headerInsets.right() : 0;
    // Heading and rows share one list of widths but may have different insets, so the larger sum
    // is reserved for both.
    const double insets = std::max(rowH, headH);
    double minTotal = args.columnSpacing * std::max<qsizetype>(0, args.columns.size() - 1) + insets;
    int flexTotal = 0;
    for (const AppDetailColumn& c : args.columns) {
        minTotal += c.width ? *c.width : c.minWidth.value_or(0);
        if (!c.width) {
            flexTotal += c.flex;
        }
    }
    // A negative width never fits, so it yields the minimum total as the table's natural width.
    out.fits = available >= 0 && available >= minTotal;
    out.tableWidth = out.fits ? available : minTotal;
    for (const AppDetailColumn& c : args.columns) {
        if (c.width) {
            out.widths.append(*c.width);
        } else {
            // Only columns without a fixed width share the surplus. Take minimums of 100 with flex
            // 1 and 60 with flex 3, a gap of 8 and insets of 24: the minimum total is 192. At 272
            // the surplus of 80 gives 20 and 60, so both columns are 120 wide; at 150 the table
            // stays 192 wide with 100 and 60, and scrolls.
            const double extra = flexTotal > 0 ? c.flex * (out.tableWidth - minTotal) / flexTotal : 0;
            out.widths.append(c.minWidth.value_or(0) + extra);
        }
    }
    return out;
}

bool AppDetailItemsTable::isScrolling() const { return m_scroll != nullptr && m_scroll->isVisible(); }

QWidget* AppDetailItemsTable::rowWidget(int index) const { return m_body->m_rows.value(index); }

QWidget* AppDetailItemsTable::headerWidget() const { return m_body->m_header; }

QColor AppDetailItemsTable::bandColor() const
{
    const ColorScheme s = colorScheme(this);
    return s.isDark() ? withAlpha(s.surfaceContainerLowestOr(), 0.4) : s.surfaceContainerLowestOr();
}

QColor AppDetailItemsTable::rowFill(int index) const
{
    if (m_args.rowColor) {
        const QColor own = m_args.rowColor(index);
        if (own.isValid()) {
            return own;
        }
    }
    if (m_args.striped && index % 2 == 1) {
        return bandColor();
    }
    return {};
}

bool AppDetailItemsTable::rowHasDivider(int index) const { return !m_args.striped && index < m_args.rows.size() - 1; }

QSize AppDetailItemsTable::sizeHint() const
{
    // -1 asks for the minimum total. When no column has a minimum there is no natural width to
    // report, and 320 stands in.
    const Layout l = computeLayout(m_args, -1);
    const int w = l.widths.isEmpty() ? 320 : int(std::ceil(l.tableWidth));
    return {w, heightForWidth(w)};
}

int AppDetailItemsTable::heightForWidth(int width) const
{
    const Layout l = computeLayout(m_args, width);
    // Though const, this call stores the widths in the rows, because their heights depend on them.
    // A query for another width leaves its widths behind, so resizeEvent sets its own again.
    m_body->setWidths(l.widths);
    int h = m_body->heightFor(int(std::ceil(l.tableWidth)));
    if (!l.fits) {
        // A table that scrolls needs room for the bar as well; 12 is used until the scroll area
        // exists.
        h += m_scroll ? m_scroll->horizontalScrollBar()->sizeHint().height() : 12;
    }
    return h;
}

void AppDetailItemsTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Layout l = computeLayout(m_args, width());
    m_body->setWidths(l.widths);
    const int tableWidth = int(std::ceil(l.tableWidth));
    if (l.fits) {
        if (m_scroll) {
            // The body leaves the scroll area before the area is hidden, or it would vanish with
            // it. Qt hides a widget when its parent changes, hence the show() below.
            m_scroll->takeWidget();
            m_body->setParent(this);
            m_scroll->hide();
        }
        m_body->setGeometry(0, 0, width(), height());
        m_body->show();
        m_body->place();
        return;
    }
    if (!m_scroll) {
        m_scroll = new QScrollArea(this);
        useKitScrollBars(m_scroll);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setWidgetResizable(false);
        m_scroll->viewport()->setAutoFillBackground(false);
    }
    if (m_scroll->widget() != m_body) {
        m_scroll->setWidget(m_body);
    }
    // The scroll area does not resize its content, so the body is given its full table width here;
    // the part beyond the viewport is what scrolls.
    m_body->resize(tableWidth, m_body->heightFor(tableWidth));
    m_body->place();
    m_scroll->setGeometry(rect());
    m_scroll->show();
}

} // namespace zarvo
