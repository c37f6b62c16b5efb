#include "features/attendance/domain/attendance_history.h"

#include "core/helpers/clock.h"

#include <QRegularExpression>
#include <algorithm>

namespace zarvo {

namespace {

const QChar kLre(0x202A);
const QChar kPdf(0x202C);

QDateTime now() { return clock().now(); }

bool sameRecords(const std::vector<AttendanceRecordPtr>& a, const std::vector<AttendanceRecordPtr>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && (!a[i] || !b[i] || !a[i]->equals(*b[i]))) {
            return false;
        }
    }
    return true;
}

bool sameSchedule(const std::shared_ptr<const ScheduleBase>& a, const std::shared_ptr<const ScheduleBase>& b)
{
    return a == b || (a && b && a->equals(*b));
}

// The local time of day of the Unix epoch (03:00:00 at UTC+03:00): where a
// record without a check-in sorts.
QTime epochTimeOfDay() { return QDateTime::fromMSecsSinceEpoch(0).time(); }

QDateTime zeroHourToday() { return dayStart(now()); }

// The check-in of a day: its last opened record's start, or today at 00:00.
QDateTime parseDTOrZero(const DayRecord* day)
{
    if (!day) {
        return zeroHourToday();
    }
    const AttendanceRecordPtr record = day->lastOpened();
    if (!record || !record->attendance || !record->attendance->start || record->attendance->start->isEmpty()) {
        return zeroHourToday();
    }
    return readAttendanceDateTime(*record->attendance->start).value_or(zeroHourToday());
}

} // namespace

// ---- statuses ----

std::optional<AttendanceStatus> AttendanceStatuses::parse(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    static const std::vector<std::pair<const char*, AttendanceStatus>> table{
        {"missing-checkout", AttendanceStatus::missingCheckout}, {"complete", AttendanceStatus::complete},
        {"full", AttendanceStatus::complete},                    {"incomplete", AttendanceStatus::incomplete},
        {"partially_attended", AttendanceStatus::incomplete},    {"absent", AttendanceStatus::absent},
        {"time-off", AttendanceStatus::timeOff},                 {"holiday", AttendanceStatus::holiday}};
    for (const auto& [wire, status] : table) {
        if (*text == QLatin1String(wire)) {
            return status;
        }
    }
    return std::nullopt;
}

std::optional<AttendanceRecordStatus> AttendanceStatuses::parseRecord(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    static const std::vector<std::pair<const char*, AttendanceRecordStatus>> table{
        {"on-time", AttendanceRecordStatus::onTime},   {"late", AttendanceRecordStatus::lateArrival},
        {"attended", AttendanceRecordStatus::attended}, {"time-off", AttendanceRecordStatus::timeOff},
        {"holiday", AttendanceRecordStatus::holiday},   {"absent", AttendanceRecordStatus::absent}};
    for (const auto& [wire, status] : table) {
        if (*text == QLatin1String(wire)) {
            return status;
        }
    }
    return std::nullopt;
}

// ---- texts and times ----

std::optional<QDateTime> readAttendanceDateTime(const QString& text)
{
    // date [T|space time [.fraction]] [Z | ±hh[:mm]]
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d{1,9}))?)?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) {
        return std::nullopt;
    }
    int msec = 0;
    if (!m.captured(7).isEmpty()) {
        msec = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    }
    const QTime time(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(), m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt(), msec);
    if (!time.isValid()) {
        return std::nullopt;
    }
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        const QDateTime local(date, time);
        return local.isValid() ? std::optional<QDateTime>(local) : std::nullopt;
    }
    int offsetSeconds = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        const QString digits = QString(zone).remove(QLatin1Char(':'));
        const int sign = digits.startsWith(QLatin1Char('-')) ? -1 : 1;
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.size() > 3 ? digits.mid(3, 2).toInt() : 0;
        if (hours > 23 || minutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = sign * (hours * 3600 + minutes * 60);
    }
    // The wall time at that offset, as the instant in UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

std::optional<QDate> parseDayKey(const QString& key)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})$)"));
    const QRegularExpressionMatch m = pattern.match(key);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString dayKeyOf(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDateTime dayStart(const QDateTime& value) { return QDateTime(value.toLocalTime().date(), QTime(0, 0)); }

QDateTime atHM(const QDateTime& day, int hour, int minute)
{
    return QDateTime(day.toLocalTime().date(), QTime(hour, minute));
}

std::optional<HourMinute> parseHM(const QString& text)
{
    static const QRegularExpression full(QStringLiteral(R"(^(\d{2}):(\d{2}):(\d{2})$)"));
    static const QRegularExpression shortForm(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})$)"));
    QRegularExpressionMatch m = full.match(text);
    if (!m.hasMatch()) {
        m = shortForm.match(text);
    }
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    if (hour > 23 || minute > 59 || (m.lastCapturedIndex() == 3 && m.captured(3).toInt() > 59)) {
        return std::nullopt;
    }
    return HourMinute{hour, minute};
}

std::optional<QString> formatToAmPm(const QString& timeOfDay)
{
    const std::optional<HourMinute> hm = parseHM(timeOfDay);
    if (!hm) {
        return std::nullopt;
    }
    const int twelve = hm->hour % 12 == 0 ? 12 : hm->hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(twelve)
        .arg(hm->minute, 2, 10, QLatin1Char('0'))
        .arg(hm->hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString formatLtrTimeRange(const QString& first, const QString& second)
{
    return kLre + first + QStringLiteral(" → ") + second + kPdf;
}

QString capitalizeWords(const QString& text)
{
    QStringList words;
    for (const QString& piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        words << piece.left(1).toUpper() + piece.mid(1);
    }
    return words.join(QLatin1Char(' '));
}

qint64 elapsedSeconds(const QDateTime& from, const QDateTime& to)
{
    return std::max<qint64>(0, from.secsTo(to));
}

QString formatElapsed(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// ---- schedules and attendances ----

bool FixedSchedule::equals(const ScheduleBase& other) const
{
    const auto* o = dynamic_cast<const FixedSchedule*>(&other);
    return o && id == o->id && name == o->name && type == o->type && gracePeriodMinutes == o->gracePeriodMinutes;
}

bool FlexibleSchedule::equals(const ScheduleBase& other) const
{
    const auto* o = dynamic_cast<const FlexibleSchedule*>(&other);
    return o && id == o->id && name == o->name && type == o->type && daysOff == o->daysOff &&
           requiredAttendanceSec == o->requiredAttendanceSec && allowedBreakSec == o->allowedBreakSec &&
           totalAttendedSec == o->totalAttendedSec;
}

bool BaseAttendance::sameBase(const BaseAttendance& other) const
{
    return kind() == other.kind() && id == other.id && scannedFrom == other.scannedFrom && start == other.start &&
           end == other.end;
}

bool BaseAttendance::equals(const BaseAttendance& other) const { return sameBase(other); }

bool FixedAttendance::equals(const BaseAttendance& other) const
{
    const auto* o = dynamic_cast<const FixedAttendance*>(&other);
    return o && sameBase(other) && lateByMin == o->lateByMin;
}

bool FlexibleAttendance::equals(const BaseAttendance& other) const
{
    const auto* o = dynamic_cast<const FlexibleAttendance*>(&other);
    return o && sameBase(other) && attendedDurationSec == o->attendedDurationSec && usedBreakSec == o->usedBreakSec &&
           exceededBreakSec == o->exceededBreakSec;
}

// ---- records ----

bool BaseAttendanceRecord::equals(const BaseAttendanceRecord& other) const
{
    const bool sameAttendance =
        attendance == other.attendance || (attendance && other.attendance && attendance->equals(*other.attendance));
    return kind() == other.kind() && type == other.type && date == other.date && sameAttendance;
}

std::optional<AttendanceRecordStatus> BaseAttendanceRecord::recordStatus() const
{
    return AttendanceStatuses::parseRecord(attendance ? attendance->status : std::nullopt);
}

bool BaseAttendanceRecord::isToday() const { return date.toLocalTime().date() == now().date(); }

bool BaseAttendanceRecord::currentTimePassed() const
{
    if (!attendance || !attendance->end) {
        return false;
    }
    const std::optional<QDateTime> end = readAttendanceDateTime(*attendance->end);
    return end && now() > *end;
}

QDateTime BaseAttendanceRecord::sortKey() const
{
    if (attendance && attendance->start) {
        const std::optional<QDateTime> start = readAttendanceDateTime(*attendance->start);
        if (start) {
            return QDateTime(date.date(), start->time());
        }
    }
    return QDateTime(date.date(), epochTimeOfDay());
}

bool FixedAttendanceRecord::equals(const BaseAttendanceRecord& other) const
{
    const auto* o = dynamic_cast<const FixedAttendanceRecord*>(&other);
    return o && BaseAttendanceRecord::equals(other) && slot == o->slot;
}

bool FixedAttendanceRecord::currentTimePassed() const
{
    if (!slot || slot->end.isEmpty()) {
        return false;
    }
    const std::optional<HourMinute> hm = parseHM(slot->end);
    if (!hm) {
        return false;
    }
    // Measured on the current date, not the record's: a night slot ends on
    // the day after whichever day it is now.
    QDate base = now().date();
    if (slot->endsNextDay == 1) {
        base = base.addDays(1);
    }
    return now() > QDateTime(base, QTime(hm->hour, hm->minute));
}

QString FixedAttendanceRecord::shiftStatus() const
{
    const QString label = attendance && attendance->status ? *attendance->status : QStringLiteral("N/A");
    const bool passed = currentTimePassed();
    if (!passed && isToday()) {
        return label;
    }
    const bool hasEnd = attendance && attendance->end;
    const bool hasStart = attendance && attendance->start;
    if ((passed && hasEnd) || (hasEnd && hasStart) || isAbsent()) {
        return label;
    }
    return QStringLiteral("incomplete");
}

QDateTime FixedAttendanceRecord::sortKey() const
{
    if (!slot) {
        return BaseAttendanceRecord::sortKey();
    }
    const QString start = slot->start.trimmed();
    static const QRegularExpression full(QStringLiteral(R"(^(\d{2}):(\d{2}):(\d{2})$)"));
    if (const QRegularExpressionMatch m = full.match(start); m.hasMatch()) {
        const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (time.isValid()) {
            return QDateTime(date.date(), time);
        }
    }
    const std::optional<HourMinute> hm = parseHM(start);
    if (!hm) {
        throw std::invalid_argument("slot start is no time of day: " + start.toStdString());
    }
    return QDateTime(date.date(), QTime(hm->hour, hm->minute));
}

QString FixedAttendanceRecord::shiftSlotString() const
{
    if (!slot) {
        return {};
    }
    const auto text = [](const QString& value) {
        const std::optional<QString> formatted = formatToAmPm(value);
        if (!formatted) {
            throw std::invalid_argument("slot time is no time of day: " + value.toStdString());
        }
        return *formatted;
    };
    return kLre + text(slot->start) + QStringLiteral(" - ") + text(slot->end) + kPdf;
}

QString FixedAttendanceRecord::shiftDuration() const
{
    return QStringLiteral(" ") + capitalizeWords(slot ? slot->period : QString()) + QStringLiteral(" shift ") + kLre +
           QStringLiteral("(") + shiftSlotString() + QStringLiteral(")") + kPdf;
}

bool FlexibleAttendanceRecord::equals(const BaseAttendanceRecord& other) const
{
    const auto* o = dynamic_cast<const FlexibleAttendanceRecord*>(&other);
    return o && BaseAttendanceRecord::equals(other) && breaks == o->breaks;
}

QString FlexibleAttendanceRecord::shiftStatus() const
{
    const QString label = attendance && attendance->status ? *attendance->status : QStringLiteral("incomplete");
    const bool hasEnd = attendance && attendance->end;
    const bool hasStart = attendance && attendance->start;
    if (currentTimePassed() || (hasEnd && hasStart) || isAbsent()) {
        return label;
    }
    return QStringLiteral("incomplete");
}

std::optional<Break> FlexibleAttendanceRecord::openedBreak() const
{
    if (breaks.empty() || breaks.back().end) {
        return std::nullopt;
    }
    return breaks.back();
}

QString AdhocAttendanceRecord::shiftStatus() const
{
    return attendance && attendance->end ? QStringLiteral("attended") : QStringLiteral("incomplete");
}

// ---- days ----

AttendanceRecordPtr DayRecord::lastOpened() const
{
    for (auto it = attendanceRecords.rbegin(); it != attendanceRecords.rend(); ++it) {
        if (*it && !(*it)->isInActive()) {
            return *it;
        }
    }
    return nullptr;
}

bool DayRecord::noOpenShifts() const
{
    if (attendanceRecords.empty() || isInActive()) {
        return true;
    }
    const AttendanceRecordPtr last = lastOpened();
    if (!last) {
        return false;
    }
    return last->attendance && last->attendance->end.has_value();
}

bool DayRecord::hasNightShift() const
{
    if (attendanceRecords.empty()) {
        return false;
    }
    const AttendanceRecordPtr last = lastOpened();
    const auto* fixed = dynamic_cast<const FixedAttendanceRecord*>(last.get());
    return fixed && fixed->slot && fixed->slot->endsNextDay == 1 && !fixed->isInActive() && fixed->attendance &&
           !fixed->attendance->end;
}

qint64 DayRecord::recordedBreakUsedSec() const
{
    qint64 total = 0;
    for (const AttendanceRecordPtr& record : attendanceRecords) {
        if (record && record->kind() == BaseAttendanceRecord::Kind::flexible) {
            if (const auto* flex = dynamic_cast<const FlexibleAttendance*>(record->attendance.get())) {
                total += flex->usedBreakSec.value_or(0) + flex->exceededBreakSec.value_or(0);
            }
        }
    }
    return total;
}

bool DayRecord::operator==(const DayRecord& other) const
{
    return dayOfWeek == other.dayOfWeek && sameSchedule(schedule, other.schedule) &&
           sameRecords(attendanceRecords, other.attendanceRecords) && status == other.status && holiday == other.holiday;
}

// ---- the history ----

QString EmpAttendanceHist::todayKey() { return dayKeyOf(now().date()); }

QString EmpAttendanceHist::yesterdayKey() { return dayKeyOf(now().date().addDays(-1)); }

const DayRecord* EmpAttendanceHist::day(const QString& key) const
{
    for (const auto& [dayKey, record] : attendanceRecords) {
        if (dayKey == key) {
            return &record;
        }
    }
    return nullptr;
}

const DayRecord* EmpAttendanceHist::todayRecord() const { return day(todayKey()); }

const DayRecord* EmpAttendanceHist::yesterdayRecord() const { return day(yesterdayKey()); }

bool EmpAttendanceHist::todayHasAttendance() const
{
    const DayRecord* today = todayRecord();
    if (!today) {
        return false;
    }
    return std::any_of(today->attendanceRecords.begin(), today->attendanceRecords.end(), [](const AttendanceRecordPtr& r) {
        return r && !r->isInActive() && r->attendance && r->attendance->start.has_value();
    });
}

bool EmpAttendanceHist::hasNightShift() const
{
    const DayRecord* today = todayRecord();
    const DayRecord* yesterday = yesterdayRecord();
    return (today && today->hasNightShift()) || (yesterday && yesterday->hasNightShift() && !todayHasAttendance());
}

OpenShift EmpAttendanceHist::resolveOpenShift() const
{
    const bool night = hasNightShift();
    const DayRecord* today = todayRecord();
    const DayRecord* yesterday = yesterdayRecord();
    const bool todayClosed = !today || today->noOpenShifts();
    const bool todayAttended = todayHasAttendance();
    const bool yesterdayClosed = !yesterday || yesterday->noOpenShifts();

    const DayRecord* chosen = nullptr;
    if (night) {
        chosen = !todayClosed ? today : yesterday;
    } else if (todayAttended && !todayClosed) {
        chosen = today;
    } else if (yesterdayClosed || todayAttended) {
        chosen = nullptr;
    } else {
        chosen = yesterday;
    }
    if (!chosen) {
        return {};
    }
    return OpenShift{chosen, chosen->lastOpened(), chosen->schedule};
}

const DayRecord* EmpAttendanceHist::lastOpenedShift() const
{
    return todayHasAttendance() ? todayRecord() : yesterdayRecord();
}

const DayRecord& EmpAttendanceHist::currentShift() const
{
    const DayRecord* yesterday = yesterdayRecord();
    if (yesterday && yesterday->hasNightShift() && !yesterday->attendanceRecords.empty() &&
        !yesterday->attendanceRecords.back()->currentTimePassed()) {
        return *yesterday;
    }
    const DayRecord* today = todayRecord();
    return today ? *today : emptyDayRecord();
}

QDateTime EmpAttendanceHist::checkInTimeDate() const
{
    const bool night = hasNightShift();
    const DayRecord* today = todayRecord();
    const DayRecord* yesterday = yesterdayRecord();
    const bool todayClosed = !today || today->noOpenShifts();
    const bool todayAttended = todayHasAttendance();
    const bool yesterdayClosed = !yesterday || yesterday->noOpenShifts();
    if (night && !yesterdayClosed && !todayAttended) {
        return parseDTOrZero(yesterday);
    }
    if (!todayClosed || todayAttended) {
        return parseDTOrZero(today);
    }
    if (yesterdayClosed) {
        return zeroHourToday();
    }
    return parseDTOrZero(yesterday);
}

QString EmpAttendanceHist::formatTime(const QDateTime& value)
{
    return QStringLiteral("%1:%2").arg(value.time().hour(), 2, 10, QLatin1Char('0')).arg(value.time().minute(), 2, 10, QLatin1Char('0'));
}

QDateTime EmpAttendanceHist::initialTimePicker() const
{
    const AttendanceRecordPtr record = openShiftBaseAtt();
    if (!record) {
        return now();
    }
    std::optional<QString> chosen = record->attendance ? record->attendance->start : std::nullopt;
    if (const auto* flex = dynamic_cast<const FlexibleAttendanceRecord*>(record.get())) {
        const DayRecord* shiftDay = lastOpenedShift();
        const auto* schedule = shiftDay ? dynamic_cast<const FlexibleSchedule*>(shiftDay->schedule.get()) : nullptr;
        if (schedule && schedule->allowedBreakSec > 0 && !flex->breaks.empty()) {
            if (const std::optional<Break> open = flex->openedBreak()) {
                chosen = open->start;
            } else if (flex->breaks.back().end) {
                chosen = flex->breaks.back().end;
            }
        }
    }
    if (!chosen) {
        return now();
    }
    // A text that does not read opens the picker at now rather than nowhere.
    return readAttendanceDateTime(*chosen).value_or(now());
}

bool EmpAttendanceHist::operator==(const EmpAttendanceHist& other) const
{
    return status == other.status && attendanceRecords == other.attendanceRecords &&
           statusCounts.absent == other.statusCounts.absent && statusCounts.complete == other.statusCounts.complete &&
           statusCounts.incomplete == other.statusCounts.incomplete && pagination == other.pagination;
}

QString EmpAttendanceHist::toString() const
{
    return QStringLiteral("EmpAttendanceHist(status: %1, days: %2, complete: %3, incomplete: %4, absent: %5)")
        .arg(status)
        .arg(attendanceRecords.size())
        .arg(statusCounts.complete)
        .arg(statusCounts.incomplete)
        .arg(statusCounts.absent);
}

const DayRecord& EmpAttendanceHist::emptyDayRecord()
{
    static const DayRecord empty{};
    return empty;
}

} // namespace zarvo
