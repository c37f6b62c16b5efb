#pragma once

#include "core/helpers/json.h"
#include "features/attendance/domain/attendance_history.h"

#include <stdexcept>

namespace zarvo {

// A history document that does not decode: a required key absent or null, a
// value of the wrong type, an unknown "type", a day key that is no date or a
// check-in or slot start that is no time. The whole document fails.
class AttendanceDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the back-end's attendance history document (the employee's own and
// the one a manager asks for) and turns it into the history the screens
// read, in one pass: the document's rules (which keys may be absent, the
// lenient numbers, the kind of each schedule, record and attendance chosen by
// its "type") and the conversion (days in the document's order, each day's
// records sorted). The wire's total of exceeded break seconds is checked but
// not carried.
[[nodiscard]] EmpAttendanceHist attendanceHistoryFromJson(const Json& body);

// The lenient readers the attendance documents share: an int is a number
// (a fraction rounded half away from zero) or a text holding one; a text is a
// string, any other value its JSON text. They throw AttendanceDecodeError
// naming `key`.
namespace attendance_json {
[[nodiscard]] qint64 requiredInt(const Json& object, const char* key);
[[nodiscard]] std::optional<qint64> optionalInt(const Json& object, const char* key);
[[nodiscard]] std::optional<double> optionalNumber(const Json& object, const char* key);
[[nodiscard]] QString requiredText(const Json& object, const char* key);
[[nodiscard]] std::optional<QString> optionalText(const Json& object, const char* key);
[[nodiscard]] bool requiredBool(const Json& object, const char* key);
[[nodiscard]] const Json& requiredObject(const Json& object, const char* key);
} // namespace attendance_json

} // namespace zarvo
