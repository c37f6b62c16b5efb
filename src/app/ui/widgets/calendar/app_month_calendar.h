#pragma once

// One month of days to embed in a page, a panel or a picker, for choosing a
// day against availability. Controlled: the owner holds the focused month
// and the selected day, hears onMonthChanged and onDaySelected, and sets
// them back; the calendar keeps no choice of its own.

#include "ui/widgets/calendar/app_calendar_day_state.h"

#include <QDateTime>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class MonthGrid;

class AppMonthCalendar : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QDateTime focusedMonth;
        std::optional<QDateTime> selected{};
        QDateTime firstDay;
        QDateTime lastDay;
        // Days are handed out as midnight UTC of the tapped day.
        std::function<void(const QDateTime&)> onDaySelected{};
        std::function<void(const QDateTime&)> onMonthChanged{};
        std::function<AppCalendarDayState(const QDateTime&)> dayState{};
        // Monday 1 … Sunday 7.
        QSet<int> weekendDays{5, 6};
        bool compact = false;
    };
    explicit AppMonthCalendar(Args args, QWidget* parent = nullptr);

    void setFocusedMonth(const QDateTime& month);
    void setSelected(const std::optional<QDateTime>& selected);
    [[nodiscard]] MonthGrid* grid() const { return m_grid; }
    // The state the caller gives for a calendar day.
    [[nodiscard]] AppCalendarDayState stateOf(QDate day) const;

private:
    Args m_args;
    MonthGrid* m_grid;
};

} // namespace zarvo
