#pragma once

#include "core/helpers/json.h"

#include <QString>

class QWidget;

namespace zarvo {

class FixedAttendanceRecord;
struct EmployeeEntity;

// A back-end message {"en": …, "ar": …} in the language around `context`,
// else its English, else the map's first text, else empty.
[[nodiscard]] QString backendMessageText(const QWidget* context, const Json& message);

// An employee's role as the back-end names it ("Driver", "cashier") in the
// language around `context`; a role the program does not know stays as
// sent, isolated so that a Latin word keeps its place in an Arabic line.
[[nodiscard]] QString attendanceRoleText(const QWidget* context, const QString& role);

// A check-in's status as the back-end sends it ("late", "on time") in the
// language around `context`; an empty one reads as on time, and a status the
// program does not know stays as sent, isolated as a role is.
[[nodiscard]] QString attendanceRecordStatusText(const QWidget* context, const QString& status);

// The initials on an employee's card: the first letters of the name's first
// two words, or a one-word name's first two letters, upper-cased; "?" for a
// blank name.
[[nodiscard]] QString employeeInitials(const QString& name);

// The line under an employee's name on the search's card: the role (in the
// language around `context`) and the employee id, those present, joined by
// " · "; empty with neither.
[[nodiscard]] QString employeeCardSubtitle(const QWidget* context, const EmployeeEntity& employee);

// A slot's "HH:mm:ss" or "HH:mm" on the 12-hour clock in the language
// ("10:00 PM", "10:00 م"); empty for a text that is no time of day.
[[nodiscard]] QString attendanceSlotTime(const QString& timeOfDay, bool arabic);

// A fixed record's slot as its card heads it: the slot's kind and its times,
// "NIGHT SHIFT (10:00 PM - 6:00 AM)" or "الوردية الليلية (10:00 م - 6:00 ص)".
// In Arabic the range reads right to left, its start first, each time
// isolated so that its figures come before its "ص" or "م"; a kind the
// program does not know stays as sent, isolated. Empty without a slot.
[[nodiscard]] QString attendanceSlotText(const FixedAttendanceRecord& record, bool arabic);

} // namespace zarvo
