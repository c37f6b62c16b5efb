/*
 * Turns availability states into text and keeps the day arithmetic on calendar dates. The range
 * test and the clamp both go through dateOnly, so the clock times of the bounds don't matter.
 */
#include "ui/widgets/calendar/app_calendar_day_state.h"


namespace zarvo {

QString toString(AppCalendarDayState state)
{
    // Indexed by the enum's value, so the order must match AppCalendarDayState.
    static const char* const names[] = {"none", "free", "full", "closed", "past", "beyondWindow"};
    return QStringLiteral("AppCalendarDayState.") + QLatin1String(names[int(state)]);
}

QDate dateOnly(const QDateTime& value)
{
    return value.date();
}

QDateTime utcMidnight(QDate day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC);
}

bool appCalendarDayIsSelectable(const QDateTime& day, const QDateTime& firstDay, const QDateTime& lastDay,
                                AppCalendarDayState state)
{
    const QDate d = dateOnly(day);
    // Both bounds are included: with a last day of 15 March 18:00, 15 March 23:00 still passes.
    return isSelectable(state) && d >= dateOnly(firstDay) && d <= dateOnly(lastDay);
}

QDateTime appCalendarClamp(const QDateTime& day, const QDateTime& first, const QDateTime& last)
{
    // Each answer keeps the time zone of the value it came from.
    const auto dayOf = [](const QDateTime& value) { return value.date().startOfDay(value.timeSpec()); };
    const QDate d = dateOnly(day);
    if (d < dateOnly(first)) {
        return dayOf(first);
    }
    if (d > dateOnly(last)) {
        return dayOf(last);
    }
    return dayOf(day);
}

} // namespace zarvo
