/*
 * Walks a history document from the top down: attendanceHistoryFromJson reads the body, dayOf one
 * day, recordOf one record, and attendanceOf, slotOf and breakOf the parts of a record. The
 * readers in attendance_json fetch single keys, and their errors name the key. One LocalWallTimes
 * travels by reference from the body down to attendanceOf, so what is learnt about a date serves
 * the whole history. A decode error is not caught on the way, so the first one ends the reading
 * and no partial history is returned.
 */
#include "features/attendance/data/attendance_history_decoder.h"

#include "core/error/bilingual_text.h"
#include "core/helpers/json_reader.h"

#include <algorithm>
#include <map>

namespace zarvo {

namespace attendance_json {

namespace {

[[noreturn]] void fail(const std::string& what) { throw AttendanceDecodeError(what); }

// The optional readers come through here too, so even an optional key fails when its container is
// a list or a text.
const Json* presentValue(const Json& object, const char* key)
{
    if (!object.is_object()) {
        fail(std::string("expected an object holding \"") + key + "\"");
    }
    return json_reader::present(object, key);
}

// Returns a filled optional or throws, which is why requiredInt may dereference the result
// unchecked. The number test comes first so that a text such as "abc" is reported as no number and
// not as out of range.
std::optional<qint64> intOf(const Json& value, const char* key)
{
    if (!json_reader::lenientNumber(value)) {
        fail(std::string("\"") + key + "\" is no number: " + value.dump());
    }
    const std::optional<qint64> whole = json_reader::lenientInteger(value);
    if (!whole) {
        fail(std::string("\"") + key + "\" is out of range: " + value.dump());
    }
    return whole;
}

} // namespace

qint64 requiredInt(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    if (!value) {
        fail(std::string("required \"") + key + "\" is missing");
    }
    return *intOf(*value, key);
}

std::optional<qint64> optionalInt(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    return value ? intOf(*value, key) : std::nullopt;
}

std::optional<double> optionalNumber(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    if (!value) {
        return std::nullopt;
    }
    const std::optional<double> number = json_reader::lenientNumber(*value);
    if (!number) {
        fail(std::string("\"") + key + "\" is no number: " + value->dump());
    }
    return number;
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    // No value type is refused, so a number 5 under "type" becomes "5" and is turned down only
    // where the kinds are compared.
    const Json* value = presentValue(object, key);
    return value ? std::optional<QString>(jsonAsText(*value)) : std::nullopt;
}

QString requiredText(const Json& object, const char* key)
{
    std::optional<QString> text = optionalText(object, key);
    if (!text) {
        fail(std::string("required \"") + key + "\" is missing");
    }
    return *text;
}

bool requiredBool(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    // No leniency here: 1 and the text "true" both fail, unlike the number readers, which take a
    // number held in a text.
    if (!value || !value->is_boolean()) {
        fail(std::string("required \"") + key + "\" is no boolean");
    }
    return value->get<bool>();
}

// The reference points into the caller's document, so it is valid only while that document lives
// unchanged.
const Json& requiredObject(const Json& object, const char* key)
{
    const Json* value = presentValue(object, key);
    if (!value || !value->is_object()) {
        fail(std::string("required \"") + key + "\" is no object");
    }
    return *value;
}

} // namespace attendance_json

namespace {

using namespace attendance_json;

// Whether a check-in without an offset names a time the device's zone has
// (a spring-forward gap has none). A day whose midnights are 24 hours apart
// has every wall time, so each date is looked up in the zone once per
// history, not once per record: a look-up reads the zone's file.
class LocalWallTimes {
public:
    // Goes from the cheapest check to the dearest: an offset in the text, then the remembered day,
    // then a full reading in the zone for a day that did not pass as whole.
    bool has(const QString& text, const AttendanceWallTime& wall)
    {
        if (wall.offsetSeconds) {
            return true;
        }
        auto [day, added] = m_wholeDays.try_emplace(wall.date, false);
        if (added) {
            const QDateTime start(wall.date, QTime(0, 0));
            const QDateTime next(wall.date.addDays(1), QTime(0, 0));
            // A spring-forward day of 23 hours gives 82800 and a 25-hour day 90000, so both are
            // stored as false and each of their check-ins without an offset is read in full.
            day->second = start.isValid() && next.isValid() && start.secsTo(next) == 86400;
        }
        return day->second || readAttendanceDateTime(text).has_value();
    }

private:
    std::map<QDate, bool> m_wholeDays;
};

[[noreturn]] void failType(const char* model, const Json& object)
{
    // Uses find, not present, so that a null type is shown as null and only an absent one as none.
    const Json* type = object.is_object() ? json_reader::find(object, "type") : nullptr;
    throw AttendanceDecodeError(std::string(model) + ": unknown \"type\": " + (type ? type->dump() : "none"));
}

LanguageTexts textsOf(const Json& object, const char* key)
{
    const Json& map = requiredObject(object, key);
    LanguageTexts texts;
    for (const auto& [language, value] : map.items()) {
        // A null name stays in the map with a null QString, so {"en": "Day", "ar": null} gives two
        // entries; a value such as 5 is kept as the text "5".
        texts.insert(QString::fromStdString(language),
                     value.is_string() ? QString::fromStdString(value.get<std::string>())
                                       : (value.is_null() ? QString() : QString::fromStdString(value.dump())));
    }
    return texts;
}

std::shared_ptr<const ScheduleBase> scheduleOf(const Json& value)
{
    if (value.is_null()) {
        return nullptr;
    }
    if (!value.is_object()) {
        throw AttendanceDecodeError("schedule is no object");
    }
    // An absent type matches neither kind and ends in failType, which does not return, so `type`
    // holds a value when it is dereferenced below.
    const std::optional<QString> type = optionalText(value, "type");
    std::shared_ptr<ScheduleBase> schedule;
    if (type == QLatin1String("fixed")) {
        auto fixed = std::make_shared<FixedSchedule>();
        fixed->gracePeriodMinutes = requiredInt(value, "grace_period_minutes");
        schedule = fixed;
    } else if (type == QLatin1String("flexible")) {
        auto flex = std::make_shared<FlexibleSchedule>();
        flex->daysOff = requiredInt(value, "days_off");
        flex->requiredAttendanceSec = requiredInt(value, "required_attendance_sec");
        flex->allowedBreakSec = requiredInt(value, "allowed_break_sec");
        flex->totalUsedBreakSec = requiredInt(value, "total_used_break_sec");
        (void)requiredInt(value, "total_exceeded_break_sec");
        flex->totalAttendedSec = requiredInt(value, "total_attended_sec");
        schedule = flex;
    } else {
        failType("ScheduleBaseModel", value);
    }
    schedule->id = requiredInt(value, "id");
    schedule->name = textsOf(value, "name");
    schedule->type = *type;
    return schedule;
}

std::shared_ptr<const BaseAttendance> attendanceOf(const Json& value, LocalWallTimes& wallTimes)
{
    if (!value.is_object()) {
        throw AttendanceDecodeError("required \"attendance\" is no object");
    }
    const std::optional<QString> type = optionalText(value, "type");
    std::shared_ptr<BaseAttendance> attendance;
    if (type == QLatin1String("fixed")) {
        auto fixed = std::make_shared<FixedAttendance>();
        fixed->lateByMin = optionalInt(value, "late_by_min");
        attendance = fixed;
    } else if (type == QLatin1String("flexible")) {
        auto flex = std::make_shared<FlexibleAttendance>();
        // The attended time keeps its fraction while the break totals are whole seconds: 90.5
        // stays 90.5 here but would be stored as 91 in usedBreakSec.
        flex->attendedDurationSec = optionalNumber(value, "attended_duration_sec");
        flex->usedBreakSec = optionalInt(value, "used_break_sec");
        flex->exceededBreakSec = optionalInt(value, "exceeded_break_sec");
        attendance = flex;
    } else if (type == QLatin1String("ad-hoc")) {
        attendance = std::make_shared<AdHocAttendance>();
    } else {
        failType("BaseAttendanceModel", value);
    }
    attendance->id = requiredInt(value, "id");
    attendance->scannedFrom = requiredText(value, "scanned_from");
    attendance->start = optionalText(value, "start");
    attendance->end = optionalText(value, "end");
    attendance->status = optionalText(value, "status");
    // A check-in that is present must be a date-time: the day's order reads it.
    if (attendance->start) {
        // The text must parse as a wall time, and that time must exist in the device's zone; the
        // first test also guards the dereference of `wall`. If clocks jump from 02:00 to 03:00, a
        // start of 02:30 without an offset passes the first test and fails the second.
        const std::optional<AttendanceWallTime> wall = readAttendanceWallTime(*attendance->start);
        if (!wall || !wallTimes.has(*attendance->start, *wall)) {
            throw AttendanceDecodeError("attendance start is no date-time: " + attendance->start->toStdString());
        }
    }
    return attendance;
}

// Only the notes may be absent. A fixed record may come without a slot, but a slot that is there
// and lacks another key fails the whole document.
Slot slotOf(const Json& value)
{
    if (!value.is_object()) {
        throw AttendanceDecodeError("slot is no object");
    }
    Slot slot;
    slot.id = requiredInt(value, "id");
    slot.start = requiredText(value, "start");
    slot.end = requiredText(value, "end");
    slot.endsNextDay = requiredInt(value, "ends_next_day");
    slot.period = requiredText(value, "period");
    slot.notes = optionalText(value, "notes");
    return slot;
}

// The end and the duration may each be absent on their own; neither is derived from the other.
Break breakOf(const Json& value)
{
    if (!value.is_object()) {
        throw AttendanceDecodeError("break is no object");
    }
    Break one;
    one.id = requiredInt(value, "id");
    one.start = requiredText(value, "start");
    one.end = optionalText(value, "end");
    one.durationSec = optionalInt(value, "duration_sec");
    return one;
}

AttendanceRecordPtr recordOf(const Json& value, const QDateTime& date, LocalWallTimes& wallTimes)
{
    if (!value.is_object()) {
        throw AttendanceDecodeError("attendance record is no object");
    }
    const std::optional<QString> type = optionalText(value, "type");
    std::shared_ptr<BaseAttendanceRecord> record;
    if (type == QLatin1String("fixed")) {
        auto fixed = std::make_shared<FixedAttendanceRecord>();
        if (const Json* slot = json_reader::present(value, "slot")) {
            fixed->slot = slotOf(*slot);
        }
        record = fixed;
    } else if (type == QLatin1String("flexible")) {
        auto flex = std::make_shared<FlexibleAttendanceRecord>();
        // An empty list passes, but an absent or null one fails, so a flexible record without
        // breaks must still send [].
        const Json* breaks = json_reader::present(value, "breaks");
        if (!breaks || !breaks->is_array()) {
            throw AttendanceDecodeError("required \"breaks\" is no list");
        }
        for (const Json& one : *breaks) {
            flex->breaks.push_back(breakOf(one));
        }
        record = flex;
    } else if (type == QLatin1String("ad-hoc")) {
        record = std::make_shared<AdhocAttendanceRecord>();
    } else {
        failType("BaseAttendanceRecordModel", value);
    }
    record->type = *type;
    const Json* attendance = json_reader::present(value, "attendance");
    if (!attendance) {
        throw AttendanceDecodeError("required \"attendance\" is missing");
    }
    record->attendance = attendanceOf(*attendance, wallTimes);
    record->date = date;
    return record;
}

DayRecord dayOf(const QString& key, const Json& value, LocalWallTimes& wallTimes)
{
    const std::optional<QDate> date = parseDayKey(key);
    if (!date) {
        throw AttendanceDecodeError("day key is no date: " + key.toStdString());
    }
    if (!value.is_object()) {
        throw AttendanceDecodeError("day " + key.toStdString() + " is no object");
    }
    const QDateTime midnight(*date, QTime(0, 0));
    DayRecord day;
    day.dayOfWeek = requiredText(value, "dayOfWeek");
    // Uses find, not present, as scheduleOf handles null itself: an absent and a null schedule
    // both leave the pointer null.
    if (const Json* schedule = json_reader::find(value, "schedule")) {
        day.schedule = scheduleOf(*schedule);
    }
    const Json* records = json_reader::present(value, "attendance_records");
    if (!records || !records->is_array()) {
        throw AttendanceDecodeError("required \"attendance_records\" of a day is no list");
    }
    for (const Json& one : *records) {
        day.attendanceRecords.push_back(recordOf(one, midnight, wallTimes));
    }
    day.status = optionalText(value, "status");
    // An empty list stands for no holiday.
    if (const Json* holiday = json_reader::present(value, "holiday"); holiday && !holiday->is_array()) {
        if (!holiday->is_object()) {
            throw AttendanceDecodeError("holiday is no object");
        }
        day.holiday = Holiday{requiredInt(*holiday, "id"), textsOf(*holiday, "name"), requiredText(*holiday, "start"),
                              requiredText(*holiday, "end")};
    }
    // The records share the day, so they sort by time of day; each key is
    // computed once, and a slot start that is no time fails the day.
    std::vector<std::pair<QTime, AttendanceRecordPtr>> keyed;
    keyed.reserve(day.attendanceRecords.size());
    for (AttendanceRecordPtr& record : day.attendanceRecords) {
        try {
            // std::move only casts and emplace_back takes references, so sortTime has returned
            // before the pointer is taken over, whichever argument is evaluated first. If it
            // throws, the partly moved list is dropped together with the day.
            keyed.emplace_back(record->sortTime(), std::move(record));
        } catch (const std::invalid_argument& error) {
            throw AttendanceDecodeError(error.what());
        }
    }
    // Only the times are compared, and equal ones keep the document's order: 09:00 A, 08:00 B,
    // 09:00 C becomes B, A, C.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The pointers left in the list were moved from, so it is emptied before the sorted ones go
    // in.
    day.attendanceRecords.clear();
    for (auto& [sortKey, record] : keyed) {
        day.attendanceRecords.push_back(std::move(record));
    }
    return day;
}

} // namespace

EmpAttendanceHist attendanceHistoryFromJson(const Json& body)
{
    if (!body.is_object()) {
        throw AttendanceDecodeError("the history is no object");
    }
    EmpAttendanceHist history;
    history.status = requiredText(body, "status");
    const Json* days = json_reader::present(body, "attendance_records");
    if (!days) {
        throw AttendanceDecodeError("required \"attendance_records\" is missing");
    }
    // A list, such as the [] of a history without days, is accepted in place of the map and adds
    // no day; its elements are not read.
    if (days->is_object()) {
        history.attendanceRecords.reserve(days->size());
        // Lives for one document, so what it remembers about a date does not carry over to the
        // next history.
        LocalWallTimes wallTimes;
        for (const auto& [key, value] : days->items()) {
            const QString dayKey = QString::fromStdString(key);
            history.attendanceRecords.emplace_back(dayKey, dayOf(dayKey, value, wallTimes));
        }
    } else if (!days->is_array()) {
        throw AttendanceDecodeError("\"attendance_records\" is no map");
    }
    const Json& counts = requiredObject(body, "status_counts");
    // The values are positional, so their order must match the fields they fill. A status left out
    // counts as 0: {"complete": 3} gives one 3 and five zeros, while a count that holds no number
    // still fails.
    history.statusCounts = AttendanceStatusCounts{optionalInt(counts, "missing-checkout").value_or(0),
                                        optionalInt(counts, "complete").value_or(0),
                                        optionalInt(counts, "incomplete").value_or(0),
                                        optionalInt(counts, "absent").value_or(0),
                                        optionalInt(counts, "time-off").value_or(0),
                                        optionalInt(counts, "holiday").value_or(0)};
    const Json& pagination = requiredObject(body, "pagination");
    // Either link may be absent or null, which leaves its optional empty; the pagination object
    // itself is required.
    history.pagination = PaginationAtt{optionalText(pagination, "next_page_url"), optionalText(pagination, "prev_page_url")};
    return history;
}

} // namespace zarvo
