#pragma once

// One employee's attendance history by day, and the rules the attendance
// screens and the manager tools apply to it: which day is today and which
// yesterday, whether a shift is open and on which day, whether it is a night
// shift begun yesterday, when it began, which time a picker offers first and
// the status and slot texts of each record.
//
// Every rule that depends on the time reads the process clock (clock()) at
// each call and keeps nothing, so a history answers differently once local
// midnight or a slot's end has passed. "Now" is the device's local time, not
// the trusted time, and no zone is converted.

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zarvo {

// The status of a day, as the back-end sends it.
enum class AttendanceStatus { missingCheckout, complete, incomplete, absent, timeOff, holiday };
// The status of one attendance.
enum class AttendanceRecordStatus { onTime, lateArrival, attended, timeOff, holiday, absent };

struct AttendanceStatuses {
    // Exact, case-sensitive; any other text (or none) gives none.
    [[nodiscard]] static std::optional<AttendanceStatus> parse(const std::optional<QString>& text);
    [[nodiscard]] static std::optional<AttendanceRecordStatus> parseRecord(const std::optional<QString>& text);
};

// A text by language code ("en", "ar"), as the back-end names schedules and holidays.
using LanguageTexts = QMap<QString, QString>;

// A date-time text in ISO-8601 form (a date, optionally a time with "T" or a
// space, optionally "Z" or an offset). Without an offset it is a local time;
// with one it is that instant in UTC, so its hour is the UTC hour. None when
// the text is no such date-time.
[[nodiscard]] std::optional<QDateTime> readAttendanceDateTime(const QString& text);
// The same text read as its parts, with no look at the device's time zone:
// the written date and time, and the offset in seconds when one is written.
struct AttendanceWallTime {
    QDate date;
    QTime time;
    std::optional<int> offsetSeconds;
};
[[nodiscard]] std::optional<AttendanceWallTime> readAttendanceWallTime(const QString& text);
// A day key "yyyy-MM-dd" read as the local date at 00:00; none otherwise.
[[nodiscard]] std::optional<QDate> parseDayKey(const QString& key);
// The day key of a date, with Western digits.
[[nodiscard]] QString dayKeyOf(const QDate& date);

// The date at 00:00 local, and the date at an hour and minute local.
[[nodiscard]] QDateTime dayStart(const QDateTime& value);
[[nodiscard]] QDateTime atHM(const QDateTime& day, int hour, int minute);

struct HourMinute {
    int hour = 0;
    int minute = 0;
    bool operator==(const HourMinute&) const = default;
};
// "HH:mm:ss" when the whole text has that shape, else "HH:mm"; none when it
// is neither.
[[nodiscard]] std::optional<HourMinute> parseHM(const QString& text);

// 16:05:00 → "4:05 PM"; none for a text that is no time of day.
[[nodiscard]] std::optional<QString> formatToAmPm(const QString& timeOfDay);
// U+202A first " → " second U+202C.
[[nodiscard]] QString formatLtrTimeRange(const QString& first, const QString& second);
// Words split at single spaces, empty ones dropped, each capitalised.
[[nodiscard]] QString capitalizeWords(const QString& text);
// Whole seconds from `from` to `to`, never below 0 (a clock set back, or a
// start a little ahead of the device's clock, counts 0).
[[nodiscard]] qint64 elapsedSeconds(const QDateTime& from, const QDateTime& to);
// hours:minutes:seconds, each at least two digits: 02:05:09, 125:00:00.
[[nodiscard]] QString formatElapsed(qint64 seconds);
// Used against allowed break time in whole minutes, the fraction dropped:
// 900, 3600 and "m" give "15m / 60m".
[[nodiscard]] QString breakUsageLabel(qint64 usedSec, qint64 allowedSec, const QString& unit);
// A number in a value's text form, or "null" when there is none.
[[nodiscard]] QString numberOrNull(const std::optional<qint64>& value);

// ---- schedules ----

class ScheduleBase {
public:
    enum class Kind { fixed, flexible };
    virtual ~ScheduleBase() = default;
    [[nodiscard]] virtual Kind kind() const = 0;
    [[nodiscard]] virtual bool equals(const ScheduleBase& other) const = 0;

    qint64 id = 0;
    LanguageTexts name;
    QString type;
};

class FixedSchedule final : public ScheduleBase {
public:
    [[nodiscard]] Kind kind() const override { return Kind::fixed; }
    [[nodiscard]] bool equals(const ScheduleBase& other) const override;
    qint64 gracePeriodMinutes = 0;
};

class FlexibleSchedule final : public ScheduleBase {
public:
    [[nodiscard]] Kind kind() const override { return Kind::flexible; }
    // Leaves out totalUsedBreakSec.
    [[nodiscard]] bool equals(const ScheduleBase& other) const override;
    qint64 daysOff = 0;
    qint64 requiredAttendanceSec = 0;
    qint64 allowedBreakSec = 0;
    qint64 totalUsedBreakSec = 0;
    qint64 totalAttendedSec = 0;
};

struct Holiday {
    qint64 id = 0;
    LanguageTexts name;
    QString start;
    QString end;
    bool operator==(const Holiday&) const = default;
};

struct Break {
    qint64 id = 0;
    QString start;
    std::optional<QString> end;
    std::optional<qint64> durationSec;
    // Leaves out the id.
    bool operator==(const Break& other) const { return start == other.start && end == other.end && durationSec == other.durationSec; }
};

struct Slot {
    qint64 id = 0;
    QString start;
    QString end;
    qint64 endsNextDay = 0;
    QString period;
    std::optional<QString> notes;
    bool operator==(const Slot&) const = default;
};

// ---- the check-in and check-out of a record ----

class BaseAttendance {
public:
    enum class Kind { fixed, flexible, adHoc };
    virtual ~BaseAttendance() = default;
    [[nodiscard]] virtual Kind kind() const = 0;
    // Leaves out the status.
    [[nodiscard]] virtual bool equals(const BaseAttendance& other) const;

    qint64 id = 0;
    QString scannedFrom;
    std::optional<QString> start;
    std::optional<QString> end;
    std::optional<QString> status;

protected:
    [[nodiscard]] bool sameBase(const BaseAttendance& other) const;
};

class FixedAttendance final : public BaseAttendance {
public:
    [[nodiscard]] Kind kind() const override { return Kind::fixed; }
    [[nodiscard]] bool equals(const BaseAttendance& other) const override;
    std::optional<qint64> lateByMin;
};

class FlexibleAttendance final : public BaseAttendance {
public:
    [[nodiscard]] Kind kind() const override { return Kind::flexible; }
    [[nodiscard]] bool equals(const BaseAttendance& other) const override;
    std::optional<double> attendedDurationSec;
    std::optional<qint64> usedBreakSec;
    std::optional<qint64> exceededBreakSec;
};

class AdHocAttendance final : public BaseAttendance {
public:
    [[nodiscard]] Kind kind() const override { return Kind::adHoc; }
};

// ---- records ----

class BaseAttendanceRecord {
public:
    enum class Kind { fixed, flexible, adHoc };
    virtual ~BaseAttendanceRecord() = default;
    [[nodiscard]] virtual Kind kind() const = 0;
    [[nodiscard]] virtual bool equals(const BaseAttendanceRecord& other) const;

    [[nodiscard]] std::optional<AttendanceRecordStatus> recordStatus() const;
    [[nodiscard]] bool isAbsent() const { return recordStatus() == AttendanceRecordStatus::absent; }
    [[nodiscard]] bool isTimeOff() const { return recordStatus() == AttendanceRecordStatus::timeOff; }
    [[nodiscard]] bool isHoliday() const { return recordStatus() == AttendanceRecordStatus::holiday; }
    [[nodiscard]] bool isInActive() const { return isAbsent() || isTimeOff() || isHoliday(); }
    // The record's day is the device's current date.
    [[nodiscard]] bool isToday() const;
    // Whether the attendance's end has passed (false without an end or with one
    // that does not read).
    [[nodiscard]] virtual bool currentTimePassed() const;
    [[nodiscard]] virtual QString shiftStatus() const = 0;
    // The time of day this record sorts by within its day: the check-in's
    // written time (its UTC time when it names an offset), else the local time
    // of day of the Unix epoch.
    [[nodiscard]] virtual QTime sortTime() const;
    // The record's day at its sortTime, local.
    [[nodiscard]] QDateTime sortKey() const { return QDateTime(date.date(), sortTime()); }

    QString type;
    std::shared_ptr<const BaseAttendance> attendance;
    // The record's day at 00:00 local.
    QDateTime date;
};

class FixedAttendanceRecord final : public BaseAttendanceRecord {
public:
    [[nodiscard]] Kind kind() const override { return Kind::fixed; }
    [[nodiscard]] bool equals(const BaseAttendanceRecord& other) const override;
    // Against the slot's end on the current date (the next one for a night slot).
    [[nodiscard]] bool currentTimePassed() const override;
    [[nodiscard]] QString shiftStatus() const override;
    // The slot's start when there is a slot; a start that is no time of day
    // throws std::invalid_argument.
    [[nodiscard]] QTime sortTime() const override;
    // U+202A "8:00 AM - 4:00 PM" U+202C; empty without a slot.
    [[nodiscard]] QString shiftSlotString() const;
    // " Morning shift (…)" with the marks, see shiftSlotString.
    [[nodiscard]] QString shiftDuration() const;

    std::optional<Slot> slot;
};

class FlexibleAttendanceRecord final : public BaseAttendanceRecord {
public:
    [[nodiscard]] Kind kind() const override { return Kind::flexible; }
    [[nodiscard]] bool equals(const BaseAttendanceRecord& other) const override;
    [[nodiscard]] QString shiftStatus() const override;
    // The last break while it has no end.
    [[nodiscard]] std::optional<Break> openedBreak() const;

    std::vector<Break> breaks;
};

class AdhocAttendanceRecord final : public BaseAttendanceRecord {
public:
    [[nodiscard]] Kind kind() const override { return Kind::adHoc; }
    [[nodiscard]] QString shiftStatus() const override;
};

using AttendanceRecordPtr = std::shared_ptr<const BaseAttendanceRecord>;

// ---- days ----

struct DayRecord {
    QString dayOfWeek;
    std::shared_ptr<const ScheduleBase> schedule;
    // Sorted by each record's sortKey.
    std::vector<AttendanceRecordPtr> attendanceRecords;
    std::optional<QString> status;
    std::optional<Holiday> holiday;

    [[nodiscard]] std::optional<AttendanceStatus> statusEnum() const { return AttendanceStatuses::parse(status); }
    [[nodiscard]] bool isAbsent() const { return statusEnum() == AttendanceStatus::absent; }
    [[nodiscard]] bool isTimeOff() const { return statusEnum() == AttendanceStatus::timeOff; }
    [[nodiscard]] bool isHoliday() const { return statusEnum() == AttendanceStatus::holiday; }
    [[nodiscard]] bool isInActive() const { return isAbsent() || isTimeOff() || isHoliday(); }
    // The last record that is not absent, time off or holiday.
    [[nodiscard]] AttendanceRecordPtr lastOpened() const;
    [[nodiscard]] bool noOpenShifts() const;
    // An open night slot (a fixed record whose slot ends the next day).
    [[nodiscard]] bool hasNightShift() const;
    [[nodiscard]] qint64 recordedBreakUsedSec() const;

    bool operator==(const DayRecord& other) const;
};

struct AttendanceStatusCounts {
    qint64 missingCheckout = 0;
    qint64 complete = 0;
    qint64 incomplete = 0;
    qint64 absent = 0;
    qint64 timeOff = 0;
    qint64 holiday = 0;
    bool operator==(const AttendanceStatusCounts&) const = default;
};

struct PaginationAtt {
    std::optional<QString> nextPageUrl;
    std::optional<QString> prevPageUrl;
    bool operator==(const PaginationAtt&) const = default;
};

// The open shift as the rules resolve it: its day, record and schedule.
struct OpenShift {
    const DayRecord* day = nullptr;
    AttendanceRecordPtr record;
    std::shared_ptr<const ScheduleBase> schedule;
};

class EmpAttendanceHist {
public:
    QString status;
    // In the document's order; keys "yyyy-MM-dd".
    std::vector<std::pair<QString, DayRecord>> attendanceRecords;
    AttendanceStatusCounts statusCounts;
    PaginationAtt pagination;

    [[nodiscard]] const DayRecord* day(const QString& key) const;
    [[nodiscard]] const DayRecord* todayRecord() const;
    [[nodiscard]] const DayRecord* yesterdayRecord() const;
    [[nodiscard]] bool todayHasAttendance() const;
    [[nodiscard]] bool hasNightShift() const;
    [[nodiscard]] OpenShift resolveOpenShift() const;
    // The record that end-shift and break actions act on, or none.
    [[nodiscard]] AttendanceRecordPtr openShiftBaseAtt() const { return resolveOpenShift().record; }
    [[nodiscard]] const DayRecord* lastOpenedShift() const;
    // Never none: an empty day when today has no record.
    [[nodiscard]] const DayRecord& currentShift() const;
    [[nodiscard]] QDateTime checkInTimeDate() const;
    [[nodiscard]] QString checkInTime() const { return formatTime(checkInTimeDate()); }
    [[nodiscard]] static QString formatTime(const QDateTime& value);
    // The time a picker for ending the shift or a break offers first; now
    // when the chosen text does not read.
    [[nodiscard]] QDateTime initialTimePicker() const;

    // The key of the current local date, and of the date before it (the
    // previous calendar date, not 24 hours ago: a spring-forward day is 23 hours).
    [[nodiscard]] static QString todayKey();
    [[nodiscard]] static QString yesterdayKey();

    // Compares status, days, the absent, complete and incomplete counts,
    // pagination (the day keys of both sides are the same clock's).
    bool operator==(const EmpAttendanceHist& other) const;
    [[nodiscard]] QString toString() const;

    // The empty day currentShift gives when today has none.
    static const DayRecord& emptyDayRecord();
};

} // namespace zarvo
