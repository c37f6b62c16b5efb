/*
 * Lays out, paints and navigates a single month between firstDay and lastDay. MonthGrid owns the
 * arguments, the shown month and the header, while MonthDays paints the cells, turns clicks and
 * keys into days and holds the cursor; as a friend it reads the grid's arguments and month
 * directly. Selection is not stored here: each paint asks dayLook afresh, and a pick only calls
 * onDayTapped. A change of month goes through setFocusedMonth, which stays silent, so the chevrons
 * and keys call onMonthChanged themselves afterwards.
 */
#include "ui/widgets/calendar/month_grid.h"

#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

constexpr int kColumns = 7;
constexpr double kLabelRow = 28;
constexpr double kCellMargin = 2;

// Sunday first: Sunday 0 … Saturday 6.
int columnOf(QDate day)
{
    // Qt numbers Monday 1 to Sunday 7, so the remainder moves Sunday to column 0 and leaves the
    // other days as they are.
    return day.dayOfWeek() % 7;
}

QDate firstOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

} // namespace

// The painted days: weekday labels, then one row per week of the month.
//
//   ┌ S  M  T  W  T  F  S ┐  kLabelRow, labelSmall 600
//   │       1  2  3  4  5 │  rowHeight each; a cell keeps kCellMargin
//   │ 6  7 …              │  around its circle
//   └─────────────────────┘
class MonthDays final : public QWidget {
public:
    explicit MonthDays(MonthGrid* grid) : QWidget(grid), m_grid(grid)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // Counts the blank cells before the 1st plus the days, rounded up to whole weeks. A 31-day
    // month starting on Friday gives (5 + 31 + 6) / 7 = 6 rows; a 28-day one starting on Sunday
    // gives 34 / 7 = 4.
    [[nodiscard]] int rows() const
    {
        const QDate first = firstOfMonth(m_grid->m_month);
        return (columnOf(first) + first.daysInMonth() + 6) / 7;
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The height follows the number of weeks: five rows of 44 under the 28 label row make 248.
        // Whoever changes the month must call updateGeometry for the layout to see it.
        return {7 * 40, int(kLabelRow + rows() * m_grid->m_args.rowHeight)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    // The one source of cell positions for painting, hit testing and dayRect. A day outside the
    // shown month gets an empty rectangle.
    [[nodiscard]] QRectF cellRect(QDate day) const
    {
        const QDate first = firstOfMonth(m_grid->m_month);
        if (firstOfMonth(day) != first) {
            return {};
        }
        // With the 1st on a Tuesday (column 2), the 6th has index 2 + 6 - 1 = 7, which is column 0
        // of the second row.
        const int index = columnOf(first) + day.day() - 1;
        const double w = double(width()) / kColumns;
        const QRectF ltr(w * (index % 7), kLabelRow + m_grid->m_args.rowHeight * (index / 7), w,
                         m_grid->m_args.rowHeight);
        // Positions are worked out left to right and flipped only here, so the column arithmetic
        // stays the same in both directions.
        return rtlRect(ltr, width(), isRightToLeft());
    }

    // Tests the same rectangles that are painted, so mirroring needs no separate handling. The
    // label row and blank cells give an invalid date.
    [[nodiscard]] QDate dayAt(QPointF point) const
    {
        const QDate first = firstOfMonth(m_grid->m_month);
        for (int d = 1; d <= first.daysInMonth(); ++d) {
            const QDate day(first.year(), first.month(), d);
            if (cellRect(day).contains(point)) {
                return day;
            }
        }
        return {};
    }

    // The day the keyboard acts on, separate from the selected day. MonthGrid writes it too, when
    // the month changes or a caller sets it.
    QDate cursor;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        const TextTheme text = textTheme(this);
        const MonthGrid::Args& args = m_grid->m_args;
        const double w = double(width()) / kColumns;
        const QString language = zarvo::locale(this);

        // Weekday labels, Sunday first.
        const QDate aSunday(2023, 1, 1);
        // The 1st of January 2023 was a Sunday, so adding the column number gives a date with the
        // right weekday to format.
        for (int column = 0; column < kColumns; ++column) {
            const QDate weekday = aSunday.addDays(column);
            const bool weekend = args.weekendDays.contains(weekday.dayOfWeek());
            TextStyle style = text.labelSmall().withWeight(600);
            painter.setFont(style.font());
            // With no weekend days given, all the labels take the outline colour instead of none.
            painter.setPen(weekend || args.weekendDays.isEmpty() ? scheme.outline : scheme.onSurfaceVariantOr());
            const QRectF box = rtlRect(QRectF(w * column, 0, w, kLabelRow), width(), isRightToLeft());
            painter.drawText(box, Qt::AlignCenter,
                             formatDatePattern(language, QStringLiteral("EEEEEE"), weekday.startOfDay()));
        }

        const QDate first = firstOfMonth(m_grid->m_month);
        const QDate today = deviceNow().date();
        for (int d = 1; d <= first.daysInMonth(); ++d) {
            const QDate day(first.year(), first.month(), d);
            MonthGridDay look = args.dayLook ? args.dayLook(day) : MonthGridDay{};
            // The range overrides whatever dayLook said: a day outside it is disabled and not
            // struck through, but keeps its other flags.
            if (day < args.firstDay || day > args.lastDay) {
                look.enabled = false;
                look.struck = false;
            }
            if (args.paintDay) {
                // The save and restore keep pens, brushes or transforms set by the callback from
                // leaking into the following days.
                painter.save();
                args.paintDay(painter, cellRect(day), day, look);
                painter.restore();
                if (hasFocus() && day == cursor) {
                    painter.setPen(QPen(scheme.primary, 2, Qt::DotLine));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(cellRect(day).adjusted(2, 2, -2, -2));
                }
                continue;
            }
            const QRectF cell = cellRect(day).adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin);
            // The shorter side decides, so the circle never leaves its cell: a cell of 40 by 44
            // less the margins is 36 by 40, giving a diameter of 36.
            const double diameter = std::min(cell.width(), cell.height());
            const QRectF circle(cell.center().x() - diameter / 2, cell.center().y() - diameter / 2, diameter,
                                diameter);
            if (look.inRange) {
                // Widened by the margin on both sides so the bands of neighbouring days meet
                // without a gap.
                painter.fillRect(QRectF(cell.left() - kCellMargin, circle.top(), cell.width() + 2 * kCellMargin,
                                        diameter),
                                 withAlpha(scheme.primary, 0.08));
            }
            TextStyle style = text.bodySmall().withWeight(500);
            QColor ink = look.weekend ? scheme.onSurfaceVariantOr() : scheme.onSurface;
            // Selected comes before today, and today before the range, so a selected today shows
            // the filled circle and no ring or tint.
            if (look.selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(scheme.primary);
                painter.drawEllipse(circle);
                ink = scheme.onPrimary;
                style = style.withWeight(700);
            } else if (day == today) {
                if (args.today == MonthGrid::TodayLook::ring) {
                    painter.setPen(QPen(scheme.primary, 1.5));
                    painter.setBrush(Qt::NoBrush);
                    // Inset by half the pen's 1.5 width, which keeps the stroke inside the circle.
                    painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
                } else {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(withAlpha(scheme.primary, 0.10));
                    painter.drawEllipse(circle);
                }
                ink = scheme.primary;
                style = style.withWeight(700);
            } else if (look.inRange) {
                ink = scheme.primary;
            }
            // Comes after the choices above so that a disabled day is quiet even when it is
            // selected, today or in a range.
            if (!look.enabled) {
                ink = theme(this)->components.quietText;
            }
            QFont font = style.font();
            font.setStrikeOut(look.struck);
            painter.setFont(font);
            painter.setPen(ink);
            painter.drawText(circle, Qt::AlignCenter, QString::number(d));
            if (look.freeMarker) {
                const double below = args.compact ? 4 : 8;
                painter.setPen(Qt::NoPen);
                // On a selected day the dot switches to onPrimary, as it may lie over the filled
                // circle.
                painter.setBrush(look.selected ? scheme.onPrimary : scheme.primary);
                painter.drawEllipse(QPointF(cell.center().x(), cell.bottom() - below), 2, 2);
            }
            if (hasFocus() && day == cursor) {
                painter.setPen(QPen(scheme.primary, 2, Qt::DotLine));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
            }
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QDate day = dayAt(event->position());
        if (day.isValid()) {
            cursor = day;
            pick(day);
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // A key held down repeats as separate presses; each moves once.
        QDate next = cursor;
        const bool rtl = isRightToLeft();
        switch (event->key()) {
        case Qt::Key_Left:
            next = cursor.addDays(rtl ? 1 : -1);
            break;
        case Qt::Key_Right:
            next = cursor.addDays(rtl ? -1 : 1);
            break;
        case Qt::Key_Up:
            next = cursor.addDays(-7);
            break;
        case Qt::Key_Down:
            next = cursor.addDays(7);
            break;
        case Qt::Key_PageUp:
            // addMonths keeps the day where it can and otherwise takes the month's last: one month
            // back from 31 March is the last day of February.
            next = cursor.addMonths(-1);
            break;
        case Qt::Key_PageDown:
            next = cursor.addMonths(1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // A held key does not pick again; the repeat is still swallowed by the return below.
            if (!event->isAutoRepeat()) {
                pick(cursor);
            }
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
        }
        const MonthGrid::Args& args = m_grid->m_args;
        // A move past either end stops at that end instead of being refused. std::clamp needs
        // firstDay to be no later than lastDay, here and throughout the grid.
        next = std::clamp(next, args.firstDay, args.lastDay);
        if (firstOfMonth(next) != firstOfMonth(m_grid->m_month)) {
            m_grid->setFocusedMonth(next);
            if (args.onMonthChanged) {
                args.onMonthChanged(next);
            }
        }
        // Must follow setFocusedMonth, which puts the cursor at the start of a new month. Down
        // from 30 April leaves it on 1 May there, and this line sets the intended 7 May.
        cursor = next;
        updateAccessibleCursor();
        update();
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

public:
    void updateAccessibleCursor()
    {
        setAccessibleDescription(cursor.isValid() ? formatDateSkeleton(zarvo::locale(this), QStringLiteral("yMMMMd"),
                                                                      cursor.startOfDay())
                                                  : QString());
    }

private:
    // Shared by clicks and Enter or Space. The look is asked for again at this moment, so the
    // decision uses the owner's current state and not the last paint.
    void pick(QDate day)
    {
        const MonthGrid::Args& args = m_grid->m_args;
        if (!day.isValid() || day < args.firstDay || day > args.lastDay) {
            return;
        }
        const MonthGridDay look = args.dayLook ? args.dayLook(day) : MonthGridDay{};
        if (look.enabled && args.onDayTapped) {
            args.onDayTapped(day);
        }
        update();
    }

    MonthGrid* m_grid;
};

MonthGrid::MonthGrid(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    // An invalid focusedMonth falls back to today. The clamp comes before taking the first of the
    // month, so m_month can precede firstDay: with a firstDay of 10 March, January becomes 1
    // March.
    m_month = firstOfMonth(std::clamp(m_args.focusedMonth.isValid() ? m_args.focusedMonth : deviceNow().date(),
                                      m_args.firstDay, m_args.lastDay));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    const double pad = m_args.compact ? 4 : 8;
    header->setContentsMargins(int(pad), int(pad), int(pad), int(pad));
    const auto chevronColor = [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); };
    const double box = m_args.compact ? 24 : 40;
    // Both chevrons start with the same glyph; restyle() gives each its direction.
    m_previous = new KitGlyphButton(AppGlyphs::chevronEnd(), 16, box, chevronColor, this);
    m_next = new KitGlyphButton(AppGlyphs::chevronEnd(), 16, box, chevronColor, this);
    m_previous->setOnTap([this] { stepMonth(-1); });
    m_next->setOnTap([this] { stepMonth(1); });
    m_title = new KitTapTarget(this);
    auto* titleRow = new QHBoxLayout(m_title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_titleLabel = new KitLabel(QString(), TextRole::titleSmall, {}, m_title);
    m_titleLabel->setWeight(700);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    titleRow->addWidget(m_titleLabel);
    if (m_args.onTitleTapped) {
        m_title->setOnTap(m_args.onTitleTapped);
    }
    header->addWidget(m_previous);
    header->addStretch(1);
    header->addWidget(m_title);
    header->addStretch(1);
    header->addWidget(m_next);
    column->addLayout(header);
    m_days = new MonthDays(this);
    column->addWidget(m_days);
    setFocusProxy(m_days);
    setTabOrder(m_previous, m_title);
    setTabOrder(m_title, m_next);
    setTabOrder(m_next, m_days);
    m_days->cursor = m_month;
    watchScopes(this, [this](int) { restyle(); });
    restyle();
}

QString MonthGrid::titleText() const
{
    return m_args.title ? m_args.title(this, m_month)
                        : formatDateSkeleton(zarvo::locale(this), QStringLiteral("yMMMM"), m_month.startOfDay());
}

// Brings everything that depends on the month, language or direction up to date. It runs on scope
// changes and from setFocusedMonth, so it must stay free of callbacks to the owner.
void MonthGrid::restyle()
{
    // Each chevron points outwards: the previous month's towards the start.
    const bool rtl = isRightToLeft();
    m_previous->setGlyph(rtl ? AppGlyphs::chevronEnd() : mirrored(AppGlyphs::chevronEnd()));
    m_next->setGlyph(rtl ? mirrored(AppGlyphs::chevronEnd()) : AppGlyphs::chevronEnd());
    const bool ar = isAr(this);
    m_previous->setAccessibleName(ar ? QStringLiteral("الشهر السابق") : QStringLiteral("Previous month"));
    m_next->setAccessibleName(ar ? QStringLiteral("الشهر التالي") : QStringLiteral("Next month"));
    m_previous->setEnabled(canGoBack());
    m_next->setEnabled(canGoForward());
    const QString title = titleText();
    m_titleLabel->setText(title);
    m_title->setAccessibleName(title);
    m_days->setAccessibleName(title);
    m_days->updateAccessibleCursor();
    // The new month may have a different number of weeks, and so a different height.
    m_days->updateGeometry();
    m_days->update();
}

void MonthGrid::setFocusedMonth(QDate anyDayOfMonth)
{
    const QDate month = firstOfMonth(std::clamp(anyDayOfMonth, m_args.firstDay, m_args.lastDay));
    if (month == m_month) {
        return;
    }
    m_month = month;
    // A cursor already in the new month is kept, which setCursor relies on. Otherwise it goes to
    // the first day allowed: with a firstDay of 10 March, to the 10th and not the 1st.
    if (firstOfMonth(m_days->cursor) != m_month) {
        m_days->cursor = std::clamp(m_month, m_args.firstDay, m_args.lastDay);
    }
    restyle();
}

void MonthGrid::refresh()
{
    m_days->update();
}

QDate MonthGrid::cursor() const
{
    return m_days->cursor;
}

void MonthGrid::setCursor(QDate day)
{
    if (day.isValid()) {
        // Set before the month changes, so setFocusedMonth finds the cursor in place and does not
        // reset it.
        m_days->cursor = std::clamp(day, m_args.firstDay, m_args.lastDay);
        setFocusedMonth(m_days->cursor);
        // Repeated here because setFocusedMonth returns early, without restyling, when the month
        // stays the same.
        m_days->updateAccessibleCursor();
        m_days->update();
    }
}

QRect MonthGrid::dayRect(QDate day) const
{
    const QRectF cell = m_days->cellRect(day);
    // cellRect works in the coordinates of the days widget, which sits below the header, so its
    // position is added.
    return cell.isEmpty() ? QRect() : cell.toRect().translated(m_days->pos());
}

QWidget* MonthGrid::daysWidget() const
{
    return m_days;
}

bool MonthGrid::canGoBack() const
{
    // Compares months, not days: with a firstDay of 10 March, March is the last month reachable
    // going back, although m_month is 1 March.
    return m_month > firstOfMonth(m_args.firstDay);
}

bool MonthGrid::canGoForward() const
{
    return m_month < firstOfMonth(m_args.lastDay);
}

void MonthGrid::stepMonth(int months)
{
    if ((months < 0 && !canGoBack()) || (months > 0 && !canGoForward())) {
        return;
    }
    setFocusedMonth(m_month.addMonths(months));
    if (m_args.onMonthChanged) {
        // Reports the first of the month, whereas the keyboard path passes the day the cursor
        // moves to.
        m_args.onMonthChanged(m_month);
    }
}

} // namespace zarvo
