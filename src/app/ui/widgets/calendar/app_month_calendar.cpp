/*
 * Wraps a MonthGrid for pages that colour days by availability. The grid asks dayLook for each
 * day's look, which combines the caller's dayState answer with the selected day, and taps and
 * month changes go back to the caller as midnight UTC. A tap doesn't change the selection here;
 * the owner does that through setSelected.
 */
#include "ui/widgets/calendar/app_month_calendar.h"

#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/calendar/month_grid.h"

#include <QBoxLayout>

namespace zarvo {

AppMonthCalendar::AppMonthCalendar(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    MonthGrid::Args grid;
    grid.firstDay = dateOnly(m_args.firstDay);
    grid.lastDay = dateOnly(m_args.lastDay);
    // Brings a month outside the window to its nearest end, so the grid opens on a day within it.
    grid.focusedMonth = dateOnly(appCalendarClamp(m_args.focusedMonth, m_args.firstDay, m_args.lastDay));
    grid.rowHeight = m_args.compact ? 40 : 52;
    grid.compact = m_args.compact;
    grid.today = MonthGrid::TodayLook::ring;
    grid.weekendDays = m_args.weekendDays;
    grid.title = [](const QWidget* w, QDate month) -> QString {
        // The month's name in the page's language, the year in Western digits.
        return formatDatePattern(zarvo::locale(w), QStringLiteral("MMMM"), month.startOfDay()) + u' ' +
               QString::number(month.year());
    };
    grid.dayLook = [this](QDate day) {
        const AppCalendarDayState state = stateOf(day);
        MonthGridDay look;
        look.enabled = isSelectable(state);
        look.selected = m_args.selected && dateOnly(*m_args.selected) == day;
        look.freeMarker = showsFreeMarker(state);
        // A full day is struck through only inside the window: if the last day is the 15th, a full
        // 16th stays plain.
        look.struck = appCalendarDayIsSelectable(utcMidnight(day), m_args.firstDay, m_args.lastDay, state) &&
                      isStruckThrough(state);
        // Qt counts Monday as 1 and Sunday as 7, so weekendDays must use the same numbers.
        look.weekend = m_args.weekendDays.contains(day.dayOfWeek());
        return look;
    };
    grid.onDayTapped = [this](QDate day) {
        if (m_args.onDaySelected) {
            m_args.onDaySelected(utcMidnight(day));
        }
    };
    grid.onMonthChanged = [this](QDate month) {
        if (m_args.onMonthChanged) {
            m_args.onMonthChanged(utcMidnight(month));
        }
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new MonthGrid(std::move(grid), this);
    layout->addWidget(m_grid);
    setFocusProxy(m_grid);
}

AppCalendarDayState AppMonthCalendar::stateOf(QDate day) const
{
    // Without a callback each day is none, which counts as selectable.
    return m_args.dayState ? m_args.dayState(utcMidnight(day)) : AppCalendarDayState::none;
}

void AppMonthCalendar::setFocusedMonth(const QDateTime& month)
{
    m_args.focusedMonth = month;
    m_grid->setFocusedMonth(dateOnly(appCalendarClamp(month, m_args.firstDay, m_args.lastDay)));
}

void AppMonthCalendar::setSelected(const std::optional<QDateTime>& selected)
{
    m_args.selected = selected;
    // dayLook reads m_args.selected again, so a refresh is enough to move the mark.
    m_grid->refresh();
}

} // namespace zarvo
