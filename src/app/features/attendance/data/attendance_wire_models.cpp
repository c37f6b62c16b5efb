/*
 * Roster and employee-search JSON is turned into typed values in two stages. Reading a page checks
 * that fields are present and of the right kind but leaves times as text; converting it to
 * entities parses those times and works out the hours. A failure at either stage is thrown out of
 * the loop over the records, so a caller gets a whole page or none of it. Search hits carry no
 * times, so their entities are built directly while the JSON is read.
 */
#include "features/attendance/data/attendance_wire_models.h"

#include "core/helpers/json_reader.h"
#include "core/state/page_meta.h"
#include "features/attendance/data/attendance_history_decoder.h"
#include "features/attendance/domain/attendance_history.h"

namespace zarvo {

using namespace attendance_json;

namespace {

// `what` is the field's name and goes into the error text, so a bad value shows up as "start is no
// date-time: ..." with the text that failed.
QDateTime dateTimeOf(const QString& text, const char* what)
{
    const std::optional<QDateTime> value = readAttendanceDateTime(text);
    if (!value) {
        throw AttendanceDecodeError(std::string(what) + " is no date-time: " + text.toStdString());
    }
    return *value;
}

} // namespace

AttendanceRecordEntity AttendanceRecord::toEntity() const
{
    AttendanceRecordEntity entity;
    entity.start = dateTimeOf(start, "start");
    // No end means still clocked in and stays empty. An end that is there but does not parse
    // throws, so a broken text is not mistaken for an open attendance.
    if (end) {
        entity.end = dateTimeOf(*end, "end");
    }
    entity.status = status.value_or(QStringLiteral("attended"));
    entity.employeeId = employeeId;
    entity.userId = userId;
    entity.date = dateTimeOf(date, "date");
    entity.userDetails = userDetails.toEntity();
    if (slot) {
        entity.slot = slot->toEntity();
    }
    // Needs start and end parsed above. 09:00 to 16:05 gives "07:05", and no end gives "--".
    entity.workingHours = AttendanceRecordEntity::calculateHours(entity.start, entity.end);
    return entity;
}

LocationAttendanceResponse LocationAttendanceResponse::fromJson(const Json& json)
{
    LocationAttendanceResponse page;
    // A reply without the list gives an empty page, while a value of another kind is an error.
    if (const Json* list = json_reader::present(json, "attendances")) {
        if (!list->is_array()) {
            throw AttendanceDecodeError("\"attendances\" is no list");
        }
        for (const Json& one : *list) {
            AttendanceRecord record;
            record.start = requiredText(one, "start");
            record.end = optionalText(one, "end");
            record.status = optionalText(one, "status");
            record.employeeId = requiredText(one, "employee_id");
            record.userId = requiredInt(one, "user_id");
            record.date = requiredText(one, "date");
            const Json& user = requiredObject(one, "user_details");
            // Filled by position: name, contact, role, email. EmployeeEntity below has email
            // before role, and as both are optional texts a swapped pair would still compile.
            record.userDetails = UserDetails{requiredText(user, "name"), optionalText(user, "contact"),
                                             optionalText(user, "role"), optionalText(user, "email")};
            if (const Json* slot = json_reader::present(one, "slot")) {
                SlotDetails details;
                details.id = requiredInt(*slot, "id");
                details.scheduleTemplateId = requiredInt(*slot, "schedule_template_id");
                details.day = requiredText(*slot, "day");
                details.startTime = requiredText(*slot, "start_time");
                details.endTime = requiredText(*slot, "end_time");
                details.period = requiredText(*slot, "period");
                details.endsNextDay = requiredInt(*slot, "ends_next_day");
                details.notes = optionalText(*slot, "notes");
                details.isActive = requiredBool(*slot, "is_active");
                record.slot = details;
            }
            page.attendances.push_back(std::move(record));
        }
    }
    const Json& pagination = requiredObject(json, "pagination");
    // Rethrown as the attendance error, so a caller has one exception type to catch for the
    // roster's decoding.
    try {
        page.nextPageUrl = PaginationModel::fromJson(pagination).nextPageUrl();
    } catch (const PaginationDecodeError& error) {
        throw AttendanceDecodeError(error.what());
    }
    return page;
}

Paginated<AttendanceRecordEntity> LocationAttendanceResponse::toPaginated() const
{
    Paginated<AttendanceRecordEntity> page;
    page.items.reserve(attendances.size());
    for (const AttendanceRecord& record : attendances) {
        page.items.push_back(record.toEntity());
    }
    page.meta = PageMeta::url(nextPageUrl);
    return page;
}

EmployeeSearchResponse EmployeeSearchResponse::fromJson(const Json& json)
{
    EmployeeSearchResponse answer;
    answer.status = requiredText(json, "status");
    if (const Json* list = json_reader::present(json, "employees")) {
        if (!list->is_array()) {
            throw AttendanceDecodeError("\"employees\" is no list");
        }
        for (const Json& one : *list) {
            // The braces fill EmployeeEntity in its member order, so reordering that struct's
            // fields means reordering these calls too.
            answer.employees.push_back(EmployeeEntity{requiredInt(one, "user_id"), requiredText(one, "name"),
                                                      optionalText(one, "contact"), optionalText(one, "email"),
                                                      optionalText(one, "role"), optionalText(one, "employee_id")});
        }
    }
    // Pagination is optional here, unlike in the roster. Without it the next-page link, current
    // page and total stay empty.
    if (const Json* pagination = json_reader::present(json, "pagination")) {
        answer.nextPageUrl = optionalText(*pagination, "next_page_url");
        answer.currentPage = optionalInt(*pagination, "current_page");
        answer.total = optionalInt(*pagination, "total");
    }
    return answer;
}

} // namespace zarvo
