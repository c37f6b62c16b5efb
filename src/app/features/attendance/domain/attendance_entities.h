#pragma once

// The location roster's records, the employees a manager finds, and the
// request values of the attendance actions.

#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

// ---- the location roster ----

struct UserDetailsEntity {
    QString name;
    std::optional<QString> contact;
    std::optional<QString> role;
    std::optional<QString> email;
    bool operator==(const UserDetailsEntity&) const = default;
};

struct SlotDetailsEntity {
    QString startTime_;
    QString endTime_;
    std::optional<QString> notes;
    bool operator==(const SlotDetailsEntity&) const = default;
    // The slot's start or end on `day` (the record's date, so a slot past
    // midnight still shows on its own day), local; none for a time in
    // neither "HH:mm:ss" nor "HH:mm".
    [[nodiscard]] std::optional<QDateTime> startTime(const QDateTime& day) const;
    [[nodiscard]] std::optional<QDateTime> endTime(const QDateTime& day) const;
};

// One attendance of the location's roster.
struct AttendanceRecordEntity {
    QDateTime start;
    std::optional<QDateTime> end;
    // "attended" when the back-end sent none.
    QString status;
    QString employeeId;
    qint64 userId = 0;
    QDateTime date;
    UserDetailsEntity userDetails;
    std::optional<SlotDetailsEntity> slot;
    // "07:05", "--" while clocked in; worked out when the record is made.
    QString workingHours;

    [[nodiscard]] static QString calculateHours(const QDateTime& start, const std::optional<QDateTime>& end);
    // The status colour (ARGB): "on time" and "late" have their own, any
    // other status the neutral grey.
    [[nodiscard]] quint32 colorArgb(bool dark) const;
    bool operator==(const AttendanceRecordEntity&) const = default;
    [[nodiscard]] QString toString() const;
};

// ---- the manager's employees ----

struct EmployeeEntity {
    qint64 userId = 0;
    QString name;
    std::optional<QString> contact;
    std::optional<QString> email;
    std::optional<QString> role;
    std::optional<QString> employeeId;
    bool operator==(const EmployeeEntity&) const = default;
    [[nodiscard]] QString toString() const;
};

struct EmployeeSearchResult {
    std::vector<EmployeeEntity> employees;
    std::optional<QString> nextPageUrl;
    bool operator==(const EmployeeSearchResult&) const = default;
};

// One paged request of a list: a first page (`url` none, `query` set) or a
// further page (`url` as the back-end gave it, `query` empty).
struct ApiPaginationParams {
    std::optional<QString> url;
    // "?key=value&…"; each value percent-encoded by whoever builds it.
    QString query;
    bool operator==(const ApiPaginationParams&) const = default;
    // {"query": query}; the url never goes in.
    [[nodiscard]] Json toJson() const { return Json{{"query", query.toStdString()}}; }
    // The three ways a data source turns it into an address.
    [[nodiscard]] QString appended(const QString& route) const;
    [[nodiscard]] QString merged(const QString& route) const;
};

// ---- actions ----

// The own check-in and check-out.
struct UserAttendanceParams {
    std::optional<QString> attendanceToken;
    std::optional<qint64> attendanceId;
    bool allowAdhoc = false;
    std::optional<QString> deviceUuid;
    bool operator==(const UserAttendanceParams&) const = default;
    [[nodiscard]] Json startToJson() const;
    [[nodiscard]] Json endToJson() const;
    // The token masked.
    [[nodiscard]] QString toString() const;
};

// A manager starts an employee's attendance.
struct EmployeeStartParams {
    qint64 userId = 0;
    // "yyyy-MM-dd HH:mm:ss", local, no zone.
    QString startTime;
    std::optional<qint64> locationId;
    bool allowAdhoc = false;
    bool operator==(const EmployeeStartParams&) const = default;
    [[nodiscard]] Json toJson() const;
};

// A manager ends an employee's attendance, or starts or ends a break.
struct EmployeeAttendanceParams {
    qint64 userId = 0;
    QString time;
    std::optional<qint64> locationId;
    std::optional<qint64> attendanceId;
    std::optional<qint64> breakId;
    bool operator==(const EmployeeAttendanceParams&) const = default;
    // "location_id" always present, null when none: the client fills the device's.
    [[nodiscard]] Json endToJson() const;
    [[nodiscard]] Json breakStartToJson() const;
    [[nodiscard]] Json breakEndToJson() const;
};

// The manager time form: 2025-03-09 07:05:00, local, no zone.
[[nodiscard]] QString managerApiTime(const QDateTime& time);
// A manager time read back; none when the text is not in that form.
[[nodiscard]] std::optional<QDateTime> parseManagerTime(const QString& text);

// The refusal of a time after now on the device clock, or none.
[[nodiscard]] std::optional<BilingualText> futureTimeRefusal(const QDateTime& time);

// What the start form's location field holds: nothing (the device's location
// is sent), a location id, or a refusal.
struct LocationIdInput {
    std::optional<qint64> id;
    std::optional<BilingualText> refusal;
};
// Trimmed; Arabic-Indic and Eastern Arabic-Indic digits read as Western; a
// whole number from 1 to 999,999,999; anything else is refused.
[[nodiscard]] LocationIdInput readLocationId(const QString& text);

// "?search=<text, encoded>&per_page=10"
[[nodiscard]] QString employeeSearchQuery(const QString& text, int perPage = 10);

} // namespace zarvo
