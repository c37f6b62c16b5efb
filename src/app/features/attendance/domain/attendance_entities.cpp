/*
 * Roster values are made ready for display here, and the manager's and employee's input is turned
 * into request queries and JSON bodies. Reading of times rests on the history's parsers (parseHM,
 * atHM, readAttendanceDateTime), so both parts accept the same forms. Parsers answer bad input
 * with an empty optional or a bilingual refusal rather than an exception. The body builders differ
 * in how they treat a missing value: some keys are left out, others are sent as null.
 */
#include "features/attendance/domain/attendance_entities.h"

#include "core/helpers/clock.h"
#include "features/attendance/domain/attendance_history.h"

#include <QRegularExpression>
#include <QUrl>

namespace zarvo {

namespace {

// Seconds are checked by parseHM but not kept: "22:30:15" on 9 March gives 22:30:00 on that local
// date.
std::optional<QDateTime> slotOn(const QString& text, const QDateTime& day)
{
    const std::optional<HourMinute> hm = parseHM(text);
    if (!hm) {
        return std::nullopt;
    }
    return atHM(day, hm->hour, hm->minute);
}

} // namespace

std::optional<QDateTime> SlotDetailsEntity::startTime(const QDateTime& day) const { return slotOn(startTime_, day); }

std::optional<QDateTime> SlotDetailsEntity::endTime(const QDateTime& day) const { return slotOn(endTime_, day); }

QString AttendanceRecordEntity::calculateHours(const QDateTime& start, const std::optional<QDateTime>& end)
{
    if (!end) {
        return QStringLiteral("--");
    }
    // Whole minutes, with the rest cut off: 25,559 seconds are 7 hours and 425 - 420 = 5 minutes,
    // so "07:05". Hours do not wrap at a day; 30 hours give "30:00".
    const qint64 seconds = start.secsTo(*end);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - 60 * hours;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

quint32 AttendanceRecordEntity::colorArgb(bool dark) const
{
    // The match is exact and case-sensitive. This spelling has a space, unlike the "on-time" that
    // AttendanceStatuses::parseRecord reads.
    if (status == QLatin1String("on time")) {
        return dark ? 0xFF26A69Au : 0xFFA5D6A7u;
    }
    if (status == QLatin1String("late")) {
        return dark ? 0xFFFFC233u : 0xFFFFE082u;
    }
    return 0xFFEEEEEEu;
}

QString AttendanceRecordEntity::toString() const
{
    return QStringLiteral("AttendanceRecordEntity(userId: %1, status: %2, start: %3, workingHours: %4)")
        .arg(userId)
        .arg(status, start.toString(Qt::ISODate), workingHours);
}

QString EmployeeEntity::toString() const
{
    // Writes the length of the name in place of the name itself.
    return QStringLiteral("EmployeeEntity(userId: %1, name: %2 chars)").arg(userId).arg(name.size());
}

// Plain joining: it relies on the query bringing its own "?" or being empty, as it is for a
// further page.
QString ApiPaginationParams::appended(const QString& route) const { return url.value_or(route) + query; }

// Joins with the right separator: "/x?page=2" and "?a=1" give "/x?page=2&a=1", while "/x" gives
// "/x?a=1". An empty query or a lone "?" leaves the address as it is.
QString ApiPaginationParams::merged(const QString& route) const
{
    const QString base = url.value_or(route);
    const QString pairs = query.startsWith(QLatin1Char('?')) ? query.mid(1) : query;
    if (pairs.isEmpty()) {
        return base;
    }
    return base + (base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + pairs;
}

Json UserAttendanceParams::startToJson() const
{
    Json body = Json::object();
    // A missing device id is sent as null, whereas a missing token leaves its key out altogether.
    body["device_uuid"] = deviceUuid ? Json(deviceUuid->toStdString()) : Json(nullptr);
    if (attendanceToken) {
        body["attendance_token"] = attendanceToken->toStdString();
    }
    body["allowAdhoc"] = allowAdhoc;
    return body;
}

Json UserAttendanceParams::endToJson() const
{
    Json body = Json::object();
    body["device_uuid"] = deviceUuid ? Json(deviceUuid->toStdString()) : Json(nullptr);
    if (attendanceId) {
        body["attendance_id"] = *attendanceId;
    }
    if (attendanceToken) {
        body["attendance_token"] = attendanceToken->toStdString();
    }
    return body;
}

QString UserAttendanceParams::toString() const
{
    return QStringLiteral("UserAttendanceParams(attendanceToken: %1, attendanceId: %2, allowAdhoc: %3)")
        .arg(attendanceToken ? QStringLiteral("***") : QStringLiteral("null"), numberOrNull(attendanceId),
             allowAdhoc ? QStringLiteral("true") : QStringLiteral("false"));
}

Json EmployeeStartParams::toJson() const
{
    Json body = Json::object();
    body["user_id"] = userId;
    // Left out when none, while EmployeeAttendanceParams::endToJson sends the same key as null.
    if (locationId) {
        body["location_id"] = *locationId;
    }
    body["start_time"] = startTime.toStdString();
    body["allowAdhoc"] = allowAdhoc;
    return body;
}

Json EmployeeAttendanceParams::endToJson() const
{
    Json body = Json::object();
    body["user_id"] = userId;
    body["location_id"] = locationId ? Json(*locationId) : Json(nullptr);
    body["end_time"] = time.toStdString();
    body["attendance_id"] = attendanceId ? Json(*attendanceId) : Json(nullptr);
    return body;
}

// The one `time` field is sent as "start_time" here and as "end_time" by the other two builders,
// so it must hold the moment of the action being sent.
Json EmployeeAttendanceParams::breakStartToJson() const
{
    Json body = Json::object();
    body["user_id"] = userId;
    body["start_time"] = time.toStdString();
    body["attendance_id"] = attendanceId ? Json(*attendanceId) : Json(nullptr);
    return body;
}

Json EmployeeAttendanceParams::breakEndToJson() const
{
    Json body = Json::object();
    body["user_id"] = userId;
    body["end_time"] = time.toStdString();
    // A break is ended by its own id; the attendance id is not part of this body.
    body["break_id"] = breakId ? Json(*breakId) : Json(nullptr);
    return body;
}

// Converts to local time before splitting, so a UTC value and its local equal give the same text.
// Milliseconds are dropped.
QString managerApiTime(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> parseManagerTime(const QString& text)
{
    // The shape is checked first because readAttendanceDateTime also takes a "T", offsets and
    // shorter times. It then does the range check: "2025-13-09 07:05:00" fits the pattern but
    // gives none.
    static const QRegularExpression pattern(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$)"));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    return readAttendanceDateTime(text);
}

std::optional<BilingualText> futureTimeRefusal(const QDateTime& time)
{
    // Strictly later, so the current moment itself is accepted.
    if (time > clock().now()) {
        return BilingualText{QStringLiteral("The time can't be in the future"),
                             QStringLiteral("لا يمكن أن يكون الوقت في المستقبل")};
    }
    return std::nullopt;
}

LocationIdInput readLocationId(const QString& text)
{
    const BilingualText refusal{QStringLiteral("Enter a valid location ID"), QStringLiteral("أدخل معرّف موقع صحيحًا")};
    QString digits;
    for (const QChar c : text.trimmed()) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            digits += c;
        } else if (u >= 0x0660 && u <= 0x0669) {
            // Moves the digit to the same place after '0': U+0663 is 3 past U+0660 and becomes
            // '3'.
            digits += QChar(u'0' + (u - 0x0660));
        } else if (u >= 0x06F0 && u <= 0x06F9) {
            digits += QChar(u'0' + (u - 0x06F0));
        } else if (u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)) {
            // A direction mark the field keeps around a left-to-right value.
            continue;
        } else {
            return {std::nullopt, refusal};
        }
    }
    // Blank, or nothing but direction marks: both members stay empty, which means no id was given
    // and is not a refusal.
    if (digits.isEmpty()) {
        return {};
    }
    // Nine digits at most: a longer text is no id of ours, and never wraps.
    if (digits.size() > 9) {
        return {std::nullopt, refusal};
    }
    // Signs were refused in the loop, so this catches zero: "000" is refused and "007" gives 7.
    // Leading zeros do count towards the nine digits.
    const qint64 id = digits.toLongLong();
    if (id <= 0) {
        return {std::nullopt, refusal};
    }
    return {id, std::nullopt};
}

QString employeeSearchQuery(const QString& text, int perPage)
{
    // Encoding keeps the text inside its own value: "a&b" becomes "?search=a%26b&per_page=10". The
    // leading "?" suits both appended and merged.
    return QStringLiteral("?search=") + QString::fromLatin1(QUrl::toPercentEncoding(text)) +
           QStringLiteral("&per_page=") + QString::number(perPage);
}

} // namespace zarvo
