/*
 * Holds the back-end's values close to how they arrive: times stay as text and fields that may be
 * missing are optional. The static fromJson functions fill these structs, and toEntity or
 * toPaginated then hands on the part the domain uses.
 */
#pragma once

// The wire models of the location roster and of the employee search.

#include "core/helpers/json.h"
#include "core/state/paged_async.h"
#include "features/attendance/domain/attendance_entities.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

struct UserDetails {
    QString name;
    std::optional<QString> contact;
    std::optional<QString> role;
    std::optional<QString> email;
    // Positional, in the member order of UserDetailsEntity. Contact, role and email share a type,
    // so a changed order would compile and mix them up.
    [[nodiscard]] UserDetailsEntity toEntity() const { return {name, contact, role, email}; }
};

struct SlotDetails {
    qint64 id = 0;
    qint64 scheduleTemplateId = 0;
    QString day;
    QString startTime;
    QString endTime;
    QString period;
    qint64 endsNextDay = 0;
    std::optional<QString> notes;
    bool isActive = false;
    // Just the two times and the notes go on; the times are still text and are parsed when the
    // entity is asked for them on a given day.
    [[nodiscard]] SlotDetailsEntity toEntity() const { return {startTime, endTime, notes}; }
};

struct AttendanceRecord {
    QString start;
    std::optional<QString> end;
    std::optional<QString> status;
    QString employeeId;
    qint64 userId = 0;
    QString date;
    UserDetails userDetails;
    std::optional<SlotDetails> slot;

    // Throws AttendanceDecodeError for a date that does not read.
    [[nodiscard]] AttendanceRecordEntity toEntity() const;
};

// One roster page; its decoding throws AttendanceDecodeError.
struct LocationAttendanceResponse {
    std::vector<AttendanceRecord> attendances;
    std::optional<QString> nextPageUrl;

    [[nodiscard]] static LocationAttendanceResponse fromJson(const Json& json);
    [[nodiscard]] Paginated<AttendanceRecordEntity> toPaginated() const;
};

struct EmployeeSearchResponse {
    QString status;
    std::vector<EmployeeEntity> employees;
    std::optional<QString> nextPageUrl;
    std::optional<qint64> currentPage;
    std::optional<qint64> total;

    [[nodiscard]] static EmployeeSearchResponse fromJson(const Json& json);
    // Passes on the employees and the next-page link; status, current page and total stay behind
    // in the wire model.
    [[nodiscard]] EmployeeSearchResult toEntity() const { return {employees, nextPageUrl}; }
};

} // namespace zarvo
