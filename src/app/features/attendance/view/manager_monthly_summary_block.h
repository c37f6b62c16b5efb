#pragma once

#include "features/attendance/domain/attendance_history.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;

namespace zarvo {

class KitLabel;

// The month's day statuses on the manager's employee page: a heading with
// the month's name, then one row per status (complete, absent, incomplete,
// missing checkout, holiday, day off) with its dot, its name and the count
// in two digits at least ("00", "07", "12", "100"). A count below 1 is
// written in the quiet outline tone, the others in the status's colour,
// whose shades differ from the calendar's.
class ManagerMonthlySummaryBlock : public QWidget {
    Q_OBJECT
public:
    enum class Row { complete, absent, incomplete, missingCheckout, holiday, dayOff };
    struct Shown {
        Row row;
        QString label;
        qint64 count = 0;
        QString countText;
        QColor dot;
        QColor countColor;
    };

    ManagerMonthlySummaryBlock(EmpAttendanceHist history, int month, QWidget* parent = nullptr);

    void setHistory(EmpAttendanceHist history, int month);
    [[nodiscard]] int month() const { return m_month; }
    [[nodiscard]] QString headingText() const;
    // The six rows as drawn now, in their order.
    [[nodiscard]] QList<Shown> rows() const;
    // The heading and the rows, "label count", one a line.
    [[nodiscard]] QString shownText() const;
    // A row's count as drawn: its text and colour.
    [[nodiscard]] QLabel* countLabel(Row row) const { return m_rows.value(int(row)).count; }

    // A count with a leading zero while it has one digit.
    [[nodiscard]] static QString countText(qint64 count);
    // A row's colour in the dark or the light theme.
    [[nodiscard]] static QColor statusColor(Row row, bool dark);
    // The month a history stands for: its last day's, else the device's.
    [[nodiscard]] static int viewedMonth(const EmpAttendanceHist& history);

private:
    void build();
    void render();
    [[nodiscard]] static qint64 countOf(const AttendanceStatusCounts& counts, Row row);

    EmpAttendanceHist m_history;
    int m_month;
    KitLabel* m_heading = nullptr;
    struct RowWidgets {
        QWidget* dot = nullptr;
        KitLabel* label = nullptr;
        QLabel* count = nullptr;
    };
    QList<RowWidgets> m_rows;
};

} // namespace zarvo
