#pragma once

#include "features/attendance/domain/attendance_entities.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;
class QRectF;

namespace zarvo {

// The tenant's company name in both languages, as the roster's cards and
// the details sheet show it in the one on screen.
struct LocAttendanceCompany {
    QString english;
    QString arabic;
};

// A roster time in the history card's bottom line: the 12-hour clock hour
// in two digits, the minutes, and "AM"/"PM" ("ص"/"م" in Arabic), from the
// time as decoded: 00:15 gives "12:15 AM".
[[nodiscard]] QString attendanceCardTime(const QDateTime& time, bool arabic);

// One line of the location's roster: the initials on a colour of the name,
// the name, "ACTIVE" while clocked in (else "ENDED"), the role and the
// company. Painted into a list row.
struct ActiveAttendanceCard {
    static constexpr int kHeight = 76;
    static void paint(QPainter& painter, const QRectF& row, const AttendanceRecordEntity& record, const QWidget* context,
                      const LocAttendanceCompany& company);
    // The texts it shows, in reading order.
    [[nodiscard]] static QStringList texts(const AttendanceRecordEntity& record, const QWidget* context,
                                           const LocAttendanceCompany& company);
    // The narrowest line that keeps its initials, its wider chip and half of
    // the history card's room for a name, in the language around `context`.
    [[nodiscard]] static int minimumWidth(const QWidget* context);
};

// One card of the location's history: the employee, on time or late, the
// check-in date and the hours worked, the check-in and check-out times.
struct AttendanceHistoryCard {
    static constexpr int kHeight = 148;
    // The names a roster line keeps room for: as wide as the wider of these
    // two names in the name's type.
    static constexpr const char* kNameRoomLatin = "Nasser Alharbi";
    static constexpr const char* kNameRoomArabic = "عبدالله القحطاني";
    // The narrowest cell a card's words stand whole in, in either language
    // and type size: a grid never makes its cells narrower (one column
    // holds the rest).
    static constexpr int kNarrowestCell = 244;
    // The narrowest cell (the card and its share of the gaps between cards)
    // that shows a card's words whole in the language around `context`: a
    // name's start beside the wider chip (a longer name or role fades out
    // at the edge of its room), the widest date of any month over its time
    // beside the hours, each after its glyph, and the check-in and
    // check-out words and times in their halves.
    [[nodiscard]] static int minimumCellWidth(const QWidget* context);
    static void paint(QPainter& painter, const QRectF& row, const AttendanceRecordEntity& record, const QWidget* context);
    [[nodiscard]] static QStringList texts(const AttendanceRecordEntity& record, const QWidget* context);
};

// The details of one roster attendance: the employee, the company, the slot,
// the check-in and check-out and the status.
class LocAttendanceModalContent : public QWidget {
    Q_OBJECT
public:
    LocAttendanceModalContent(AttendanceRecordEntity record, LocAttendanceCompany company, QWidget* parent = nullptr);
    [[nodiscard]] const AttendanceRecordEntity& record() const { return m_record; }
    // Every text shown, top to bottom.
    [[nodiscard]] QStringList shownTexts() const;

private:
    void build();
    AttendanceRecordEntity m_record;
    LocAttendanceCompany m_company;
    QWidget* m_body = nullptr;
};

// Opens the details of a record in a floating sheet over `context`'s window;
// a tap on the barrier closes it. Returns the content shown.
struct LocAttendanceDetailsModal {
    static LocAttendanceModalContent* show(QWidget* context, const AttendanceRecordEntity& record,
                                           const LocAttendanceCompany& company);
};

} // namespace zarvo
