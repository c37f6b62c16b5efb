#pragma once

#include "features/attendance/domain/attendance_history.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class AppPulseDot;
class KitLabel;
class MonthGrid;

// The status vocabulary every attendance view shares.
// The colour of a status text (compared exactly) in the theme around
// `context`; `fallback` (else a neutral tone) for any other text or none.
[[nodiscard]] QColor attendanceStatusColor(const std::optional<QString>& status, const QWidget* context,
                                           std::optional<QColor> fallback = std::nullopt);
// The label of a day status in the language around `context`; `fallback`
// for a text that is none of the six day statuses.
[[nodiscard]] QString attendanceStatusLabel(const std::optional<QString>& status, const QWidget* context,
                                            const QString& fallback);
// The month's full name (1 to 12) in the language around `context`; any
// other month throws std::invalid_argument.
[[nodiscard]] QString localizedMonthName(const QWidget* context, int month);

// A day cell's status label: the box it takes inside the cell, and the
// type and lines it is drawn with there (whole wherever the words fit).
struct CalendarDayLabel {
    QFont font;
    QStringList lines;
};
[[nodiscard]] QRectF calendarDayLabelBox(const QRectF& cell);
[[nodiscard]] CalendarDayLabel calendarDayLabel(const QWidget* context, const QString& text, const QSizeF& box);

// One month of an employee's attendance: the month and year with the number
// of recorded days, the previous and next months (never past the current
// one), a cell per day with its status strip and label, and the legend of
// the six day statuses. Until the first move the month shown follows the
// last day of each history given; after it only the buttons move it.
class AttendanceCalendarGrid : public QWidget {
    Q_OBJECT
public:
    struct Args {
        EmpAttendanceHist history;
        std::optional<QString> selectedDayKey;
        // A tap on a day that has data.
        std::function<void(const QString& dayKey, const DayRecord& day)> onDaySelected = {};
        // After every move to another month: month 1 to 12, year.
        std::function<void(int month, int year)> onMonthChanged = {};
    };

    explicit AttendanceCalendarGrid(Args args, QWidget* parent = nullptr);

    void setHistory(EmpAttendanceHist history);
    void setSelectedDayKey(std::optional<QString> key);

    [[nodiscard]] int month() const { return m_month; }
    [[nodiscard]] int year() const { return m_year; }
    [[nodiscard]] bool navigated() const { return m_navigated; }
    [[nodiscard]] bool canGoNext() const;
    void next();
    void prev();
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString subtitleText() const;
    [[nodiscard]] MonthGrid* grid() const { return m_grid; }
    // The record of a day shown, or none.
    [[nodiscard]] const DayRecord* dayOf(const QDate& day) const;
    // The pulsing dot beside today's number, while today is shown.
    [[nodiscard]] AppPulseDot* todayDot() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void moved();
    void restyle();
    void placeTodayDot();
    [[nodiscard]] QFont numberFont() const;

    Args m_args;
    int m_month = 1;
    int m_year = 2000;
    bool m_navigated = false;
    MonthGrid* m_grid = nullptr;
    KitLabel* m_subtitle = nullptr;
    QWidget* m_legend = nullptr;
    QPointer<AppPulseDot> m_todayDot;
};

} // namespace zarvo
