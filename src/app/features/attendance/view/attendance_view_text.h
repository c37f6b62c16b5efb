#pragma once

#include "core/helpers/json.h"

#include <QString>

class QWidget;

namespace zarvo {

// A back-end message {"en": …, "ar": …} in the language around `context`,
// the other language when that side is missing, else empty.
[[nodiscard]] QString backendMessageText(const QWidget* context, const Json& message);

// An employee's role as the back-end names it ("Driver", "cashier") in the
// language around `context`; a role the program does not know stays as
// sent, isolated so that a Latin word keeps its place in an Arabic line.
[[nodiscard]] QString attendanceRoleText(const QWidget* context, const QString& role);

// A check-in's status as the back-end sends it ("late", "on time") in the
// language around `context`; an empty one reads as on time, and a status the
// program does not know stays as sent, isolated as a role is.
[[nodiscard]] QString attendanceRecordStatusText(const QWidget* context, const QString& status);

} // namespace zarvo
