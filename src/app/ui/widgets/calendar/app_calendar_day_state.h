#pragma once

// The availability of a day in a month calendar and the pure rules that
// decide what may be tapped and which month is shown. Days are compared by
// calendar day (year, month, day as the value carries them), never by
// instant: a day handed out as midnight UTC stays that day in a zone west of
// UTC.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zarvo {

enum class AppCalendarDayState { none, free, full, closed, past, beyondWindow };

[[nodiscard]] QString toString(AppCalendarDayState state);
[[nodiscard]] constexpr bool isSelectable(AppCalendarDayState state)
{
    return state == AppCalendarDayState::none || state == AppCalendarDayState::free ||
           state == AppCalendarDayState::full;
}
[[nodiscard]] constexpr bool showsFreeMarker(AppCalendarDayState state) { return state == AppCalendarDayState::free; }
[[nodiscard]] constexpr bool isStruckThrough(AppCalendarDayState state) { return state == AppCalendarDayState::full; }

// The calendar day of a value, read from its own fields (not moved through
// the local zone).
[[nodiscard]] QDate dateOnly(const QDateTime& value);
// Midnight of `day` in UTC: how the calendars hand out a picked day.
[[nodiscard]] QDateTime utcMidnight(QDate day);

[[nodiscard]] bool appCalendarDayIsSelectable(const QDateTime& day, const QDateTime& firstDay, const QDateTime& lastDay,
                                              AppCalendarDayState state);
[[nodiscard]] QDateTime appCalendarClamp(const QDateTime& day, const QDateTime& first, const QDateTime& last);

} // namespace zarvo
