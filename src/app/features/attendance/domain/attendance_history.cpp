/*
 * Works out what an employee's attendance history means at this moment: which shift is open, when
 * it began and how it is labelled. Texts from the back-end are parsed on demand by the readers in
 * the first half, which return none for what they cannot read. Records answer for themselves by
 * kind, a day looks at its last active record, and the history weighs today against yesterday,
 * since a night shift runs past midnight. Answers depend on the device clock, so the same history
 * can give another result later. Several methods return pointers or references into the history's
 * own days.
 */
#include "features/attendance/domain/attendance_history.h"

#include "core/helpers/clock.h"

#include <QRegularExpression>
#include <algorithm>

namespace zarvo {

namespace {

// Left-to-right embedding, which must be closed by the pop mark below. The pair keeps times and
// arrows in order inside right-to-left text.
const QChar kLre(0x202A);
const QChar kPdf(0x202C);

// The single place where this code takes the current time, so replacing the clock moves "today"
// and the tests for passed times together.
QDateTime now() { return clock().now(); }

bool sameRecords(const std::vector<AttendanceRecordPtr>& a, const std::vector<AttendanceRecordPtr>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Same pointer first, which also covers two nulls; then both must be set and equal by
        // value. One null against a record is a difference.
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
    // A start that does not parse is treated like a missing one, so the caller gets today at 00:00
    // and not an error.
    return readAttendanceDateTime(*record->attendance->start).value_or(zeroHourToday());
}

} // namespace

// ---- statuses ----

std::optional<AttendanceStatus> AttendanceStatuses::parse(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    // Two spellings can mean one status: "full" reads as complete and "partially_attended" as
    // incomplete. An unknown text gives none and does not throw.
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
    // Kept apart from the table for days because the words differ: "late" has a meaning here
    // alone, "missing-checkout" there alone.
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

namespace {

// A reader over the text's UTF-16 units, ASCII digits and spaces only.
struct WallTimeReader {
    // Both pointers borrow the text's buffer, so the text must outlive the reader and stay
    // unchanged.
    const QChar* at;
    const QChar* end;

    [[nodiscard]] bool done() const { return at == end; }
    [[nodiscard]] bool is(char c) const { return at != end && *at == QLatin1Char(c); }
    [[nodiscard]] bool digitAt(qsizetype offset = 0) const
    {
        // The bound is tested before the character is read, so looking ahead past the end is false
        // and touches no memory there.
        return end - at > offset && at[offset] >= QLatin1Char('0') && at[offset] <= QLatin1Char('9');
    }
    bool take(char c)
    {
        if (!is(c)) {
            return false;
        }
        ++at;
        return true;
    }
    void skipSpaces()
    {
        while (at != end && (*at == QLatin1Char(' ') || (at->unicode() >= 0x09 && at->unicode() <= 0x0D))) {
            ++at;
        }
    }
    // Exactly `count` digits, or none taken.
    std::optional<int> digits(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (!digitAt(i)) {
                return std::nullopt;
            }
        }
        int value = 0;
        for (int i = 0; i < count; ++i, ++at) {
            value = value * 10 + (at->unicode() - '0');
        }
        return value;
    }
    // Two digits after an optional ':', or nothing taken.
    std::optional<int> field()
    {
        // Looks past the colon before taking it. In "07:5" the ":5" stays unread, and the final
        // check for leftovers then refuses the text.
        const qsizetype colon = is(':') ? 1 : 0;
        if (!digitAt(colon) || !digitAt(colon + 1)) {
            return std::nullopt;
        }
        at += colon;
        return digits(2);
    }
};

} // namespace

// Reads once from left to right; what no step takes makes the check at the end fail.
// "2025-03-09T07:05:00.5+03:00" gives 07:05:00.500 with an offset of 10,800 seconds. The offset is
// reported beside the time and not applied to it.
std::optional<AttendanceWallTime> readAttendanceWallTime(const QString& text)
{
    // date [T|space time [.fraction]] [Z | ±hh[:mm]], spaces around
    WallTimeReader in{text.constData(), text.constData() + text.size()};
    in.skipSpaces();
    int sign = 1;
    if (in.take('-')) {
        sign = -1;
    } else {
        in.take('+');
    }
    int yearDigits = 0;
    // Counted before being taken, because the year may have four to six digits. A compact
    // "20250309" counts eight and is refused. The count also proves that digits() below will
    // succeed.
    while (in.digitAt(yearDigits)) {
        ++yearDigits;
    }
    if (yearDigits < 4 || yearDigits > 6) {
        return std::nullopt;
    }
    const int year = sign * *in.digits(yearDigits);
    if (!in.take('-')) {
        return std::nullopt;
    }
    const std::optional<int> month = in.digits(2);
    if (!month || !in.take('-')) {
        return std::nullopt;
    }
    const std::optional<int> day = in.digits(2);
    if (!day) {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    // The separator is taken only with two digits behind it, so trailing spaces after a plain date
    // are left for skipSpaces. Minutes and seconds are optional: "2025-03-09T07" is 07:00:00.
    if ((in.is('T') || in.is(' ')) && in.digitAt(1) && in.digitAt(2)) {
        ++in.at;
        hour = *in.digits(2);
        if (const std::optional<int> m = in.field()) {
            minute = *m;
            if (const std::optional<int> s = in.field()) {
                second = *s;
                if ((in.is('.') || in.is(',')) && in.digitAt(1)) {
                    ++in.at;
                    int count = 0;
                    // Nine digits are accepted and the first three kept, cut and not rounded:
                    // ".9999" is 999 ms. A tenth digit stays unread and fails the text.
                    while (in.digitAt() && count < 9) {
                        if (count < 3) {
                            msec = msec * 10 + (in.at->unicode() - '0');
                        }
                        ++in.at;
                        ++count;
                    }
                    // Fills up to milliseconds: ".07" has read 7 after two digits and becomes 70.
                    for (int i = count; i < 3; ++i) {
                        msec *= 10;
                    }
                }
            }
        }
    }
    in.skipSpaces();
    // None differs from zero: none means the text named no zone and is read as local time later,
    // while "Z" gives zero.
    std::optional<int> offset;
    if (in.take('Z') || in.take('z')) {
        offset = 0;
    } else if (in.is('+') || in.is('-')) {
        const int offsetSign = in.is('-') ? -1 : 1;
        ++in.at;
        const std::optional<int> hours = in.digits(2);
        if (!hours) {
            return std::nullopt;
        }
        // Takes both "+05:30" and "+0530", each 5 * 3600 + 30 * 60 = 19,800 seconds; "+05" alone
        // has zero minutes.
        const int minutes = in.field().value_or(0);
        if (*hours > 23 || minutes > 59) {
            return std::nullopt;
        }
        offset = offsetSign * (*hours * 3600 + minutes * 60);
    }
    in.skipSpaces();
    if (!in.done()) {
        return std::nullopt;
    }
    const QDate date(year, *month, *day);
    const QTime time(hour, minute, second, msec);
    // The digits had the right shape, but 30 February or 24:00 is refused here.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return AttendanceWallTime{date, time, offset};
}

// Turns the wall time into an instant by taking the offset away: 07:05 at +03:00 is 04:05 UTC. The
// result is then a UTC value, while a text without an offset gives a local one, so code that needs
// the calendar day converts to local first, as dayStart and atHM do.
std::optional<QDateTime> readAttendanceDateTime(const QString& text)
{
    const std::optional<AttendanceWallTime> wall = readAttendanceWallTime(text);
    if (!wall) {
        return std::nullopt;
    }
    if (!wall->offsetSeconds) {
        const QDateTime local(wall->date, wall->time);
        return local.isValid() ? std::optional<QDateTime>(local) : std::nullopt;
    }
    // The wall time at that offset, as the instant in UTC.
    return QDateTime(wall->date, wall->time, Qt::UTC).addSecs(-*wall->offsetSeconds);
}

std::optional<QDate> parseDayKey(const QString& key)
{
    // Strict on width, so "2025-3-9" is none. "2025-02-30" fits the pattern but fails the date
    // check below.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})$)"));
    const QRegularExpressionMatch m = pattern.match(key);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// The zero padding matters: EmpAttendanceHist::day compares keys as text, so 9 March 2025 must
// come out as "2025-03-09" to be found.
QString dayKeyOf(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// The local date decides. At UTC+03:00, 22:30 UTC on 9 March is already 01:30 on the 10th, so the
// result is 00:00 on the 10th.
QDateTime dayStart(const QDateTime& value) { return QDateTime(value.toLocalTime().date(), QTime(0, 0)); }

// Expects an hour from 0 to 23 and a minute from 0 to 59, as parseHM delivers them; nothing is
// checked here.
QDateTime atHM(const QDateTime& day, int hour, int minute)
{
    return QDateTime(day.toLocalTime().date(), QTime(hour, minute));
}

std::optional<HourMinute> parseHM(const QString& text)
{
    static const QRegularExpression full(QStringLiteral(R"(^(\d{2}):(\d{2}):(\d{2})$)"));
    // One digit is enough in the short form, so "7:5" is 07:05. With seconds, both digits are
    // required and "7:05:00" is none.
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
    // The third group exists in the full form alone, so its index is tested before the seconds are
    // read. Seconds must be in range but are not returned.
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
    // Hours 0 and 12 both show as 12: "00:05" gives "12:05 AM", "12:00" gives "12:00 PM" and
    // "13:30" gives "1:30 PM".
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
    // Skipping empty pieces drops outer spaces and joins runs of them into one. Letters after the
    // first keep their case: "night  OFF" becomes "Night OFF".
    for (const QString& piece : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        words << piece.left(1).toUpper() + piece.mid(1);
    }
    return words.join(QLatin1Char(' '));
}

qint64 elapsedSeconds(const QDateTime& from, const QDateTime& to)
{
    // Zero when `to` lies before `from`, for example when a check-in is ahead of the device clock.
    return std::max<qint64>(0, from.secsTo(to));
}

QString formatElapsed(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    // 3,725 seconds give "01:02:05". Hours have no upper limit, so 360,000 seconds give
    // "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString breakUsageLabel(qint64 usedSec, qint64 allowedSec, const QString& unit)
{
    // Both sides are cut to whole minutes: 1,530 of 3,600 seconds with the unit "m" reads "25m /
    // 60m".
    return QString::number(usedSec / 60) + unit + QStringLiteral(" / ") + QString::number(allowedSec / 60) + unit;
}

QString numberOrNull(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

// ---- schedules and attendances ----

bool FixedSchedule::equals(const ScheduleBase& other) const
{
    // The cast gives null for another kind of schedule, which makes the two unequal before a field
    // is compared.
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
    // The part shared by the kinds of attendance. The fixed and flexible versions call it and then
    // add their own fields, so a new common field belongs here.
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
    // The attendance may be null and may be shared: the same pointer is enough, otherwise both
    // must be set and equal by value.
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
    // Measured against the recorded check-out. Without one, or with a text that does not parse,
    // the answer is no; the fixed record measures against its slot instead.
    if (!attendance || !attendance->end) {
        return false;
    }
    const std::optional<QDateTime> end = readAttendanceDateTime(*attendance->end);
    return end && now() > *end;
}

QTime BaseAttendanceRecord::sortTime() const
{
    if (attendance && attendance->start) {
        if (const std::optional<AttendanceWallTime> wall = readAttendanceWallTime(*attendance->start)) {
            // With an offset, the UTC time of day counts, so 07:05 at +03:00 sorts as 04:05.
            // Without one, the time is used as written.
            return wall->offsetSeconds ? QDateTime(wall->date, wall->time, Qt::UTC).addSecs(-*wall->offsetSeconds).time()
                                       : wall->time;
        }
    }
    return epochTimeOfDay();
}

bool FixedAttendanceRecord::equals(const BaseAttendanceRecord& other) const
{
    const auto* o = dynamic_cast<const FixedAttendanceRecord*>(&other);
    return o && BaseAttendanceRecord::equals(other) && slot == o->slot;
}

bool FixedAttendanceRecord::currentTimePassed() const
{
    // A record without a usable slot end is reported as not passed, so shiftStatus then goes by
    // the date and the check-out.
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
    // Before the slot's end on the record's own day the back-end's status stands, even with no
    // check-out yet.
    if (!passed && isToday()) {
        return label;
    }
    const bool hasEnd = attendance && attendance->end;
    const bool hasStart = attendance && attendance->start;
    // From here on the status needs a check-out, unless the record is an absence. Someone marked
    // "late" who has no check-out when a 17:00 slot has passed reads "incomplete" at 18:00.
    if ((passed && hasEnd) || (hasEnd && hasStart) || isAbsent()) {
        return label;
    }
    return QStringLiteral("incomplete");
}

QTime FixedAttendanceRecord::sortTime() const
{
    if (!slot) {
        return BaseAttendanceRecord::sortTime();
    }
    const QString start = slot->start.trimmed();
    // "HH:mm:ss", read by hand: this runs for every fixed record decoded.
    const auto digit = [&start](int i) { return start[i] >= QLatin1Char('0') && start[i] <= QLatin1Char('9'); };
    // The length is tested first, and the `&&` chain then keeps the index reads inside the text.
    if (start.size() == 8 && start[2] == QLatin1Char(':') && start[5] == QLatin1Char(':') && digit(0) && digit(1) &&
        digit(3) && digit(4) && digit(6) && digit(7)) {
        const auto two = [&start](int i) { return (start[i].unicode() - '0') * 10 + (start[i + 1].unicode() - '0'); };
        const QTime time(two(0), two(3), two(6));
        // "25:00:00" has the right shape but is no time. It falls through to parseHM, which
        // refuses it too, and the call ends in the exception below.
        if (time.isValid()) {
            return time;
        }
    }
    const std::optional<HourMinute> hm = parseHM(start);
    if (!hm) {
        // Thrown, not sorted to a default place, so code that orders fixed records must expect it.
        // A record with no slot at all does not get here.
        throw std::invalid_argument("slot start is no time of day: " + start.toStdString());
    }
    return QTime(hm->hour, hm->minute);
}

QString FixedAttendanceRecord::shiftSlotString() const
{
    if (!slot) {
        return {};
    }
    const auto text = [](const QString& value) {
        const std::optional<QString> formatted = formatToAmPm(value);
        if (!formatted) {
            // Unreadable slot times throw, while a missing slot gave an empty text above.
            // "09:00:00" and "17:30" give "9:00 AM - 5:30 PM".
            throw std::invalid_argument("slot time is no time of day: " + value.toStdString());
        }
        return *formatted;
    };
    return kLre + text(slot->start) + QStringLiteral(" - ") + text(slot->end) + kPdf;
}

QString FixedAttendanceRecord::shiftDuration() const
{
    // The slot text brings its own pair of direction marks, nested in this one so that the
    // brackets stay around it. The result starts with a space, as in " Morning shift (9:00 AM -
    // 5:30 PM)", and unreadable slot times throw from here as well.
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
    // Has no exception for today as the fixed record does: the status is shown once a start and an
    // end exist, the time has passed or the record is an absence.
    if (currentTimePassed() || (hasEnd && hasStart) || isAbsent()) {
        return label;
    }
    return QStringLiteral("incomplete");
}

std::optional<Break> FlexibleAttendanceRecord::openedBreak() const
{
    // Looks at the last break alone, so breaks must be stored in the order they were taken. The
    // caller gets a copy.
    if (breaks.empty() || breaks.back().end) {
        return std::nullopt;
    }
    return breaks.back();
}

QString AdhocAttendanceRecord::shiftStatus() const
{
    // The back-end's status is not consulted; the check-out alone decides.
    return attendance && attendance->end ? QStringLiteral("attended") : QStringLiteral("incomplete");
}

// ---- days ----

AttendanceRecordPtr DayRecord::lastOpened() const
{
    // Searches from the back for a record that is neither null nor inactive. The one found may
    // already have its check-out, so callers test the end themselves.
    for (auto it = attendanceRecords.rbegin(); it != attendanceRecords.rend(); ++it) {
        if (*it && !(*it)->isInActive()) {
            return *it;
        }
    }
    return nullptr;
}

bool DayRecord::noOpenShifts() const
{
    // A day with nothing recorded, or one that is itself inactive, has nothing to close.
    if (attendanceRecords.empty() || isInActive()) {
        return true;
    }
    const AttendanceRecordPtr last = lastOpened();
    if (!last) {
        return false;
    }
    // A shift not yet started also has no end and counts as not closed. That is why the history
    // asks todayHasAttendance as well.
    return last->attendance && last->attendance->end.has_value();
}

bool DayRecord::hasNightShift() const
{
    if (attendanceRecords.empty()) {
        return false;
    }
    const AttendanceRecordPtr last = lastOpened();
    const auto* fixed = dynamic_cast<const FixedAttendanceRecord*>(last.get());
    // True only while the check-out is missing; once a night shift is ended the day no longer
    // reports one.
    return fixed && fixed->slot && fixed->slot->endsNextDay == 1 && !fixed->isInActive() && fixed->attendance &&
           !fixed->attendance->end;
}

qint64 DayRecord::recordedBreakUsedSec() const
{
    qint64 total = 0;
    for (const AttendanceRecordPtr& record : attendanceRecords) {
        if (record && record->kind() == BaseAttendanceRecord::Kind::flexible) {
            if (const auto* flex = dynamic_cast<const FlexibleAttendance*>(record->attendance.get())) {
                // Used and exceeded time are separate amounts and are added: 1,800 and 300 seconds
                // give 2,100. A missing amount counts as zero.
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

// Steps back by calendar date and not by 24 hours, so a clock change cannot skip or repeat a day.
QString EmpAttendanceHist::yesterdayKey() { return dayKeyOf(now().date().addDays(-1)); }

// The first entry with the key wins. The pointer leads into this history's own days, so it holds
// only while the history lives and its days are not changed.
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
        // A start is enough, so this stays true after the check-out. Inactive records do not
        // count.
        return r && !r->isInActive() && r->attendance && r->attendance->start.has_value();
    });
}

bool EmpAttendanceHist::hasNightShift() const
{
    const DayRecord* today = todayRecord();
    const DayRecord* yesterday = yesterdayRecord();
    // Yesterday's unfinished night shift counts until something is started today; after that,
    // today takes over.
    return (today && today->hasNightShift()) || (yesterday && yesterday->hasNightShift() && !todayHasAttendance());
}

OpenShift EmpAttendanceHist::resolveOpenShift() const
{
    const bool night = hasNightShift();
    const DayRecord* today = todayRecord();
    const DayRecord* yesterday = yesterdayRecord();
    // A day missing from the history counts as closed, so below a day that is not closed is known
    // to be non-null.
    const bool todayClosed = !today || today->noOpenShifts();
    const bool todayAttended = todayHasAttendance();
    const bool yesterdayClosed = !yesterday || yesterday->noOpenShifts();

    const DayRecord* chosen = nullptr;
    if (night) {
        chosen = !todayClosed ? today : yesterday;
    } else if (todayAttended && !todayClosed) {
        // Both tests are needed: a day that is merely planned is not closed either, and without
        // the attendance test it would hide a shift still open from yesterday.
        chosen = today;
    } else if (yesterdayClosed || todayAttended) {
        // Reached with an attended today only when today is closed. A finished day therefore gives
        // no open shift, even if yesterday's check-out is still missing.
        chosen = nullptr;
    } else {
        // Nothing was started today and yesterday has no check-out, so yesterday's shift is the
        // one still to be ended.
        chosen = yesterday;
    }
    if (!chosen) {
        return {};
    }
    // The record can be null although a day was chosen, when that day's records are all inactive.
    return OpenShift{chosen, chosen->lastOpened(), chosen->schedule};
}

const DayRecord* EmpAttendanceHist::lastOpenedShift() const
{
    // Goes by attendance alone and does not ask whether the shift is closed. Null when nothing was
    // started today and yesterday is not in the history.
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
    // A reference must refer to something that outlives the call, hence the shared empty day when
    // today is missing.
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
    // Comes first so that after midnight the count goes on from yesterday: at 02:00, a night shift
    // begun at 22:00 gives 22:00 of the day before.
    if (night && !yesterdayClosed && !todayAttended) {
        return parseDTOrZero(yesterday);
    }
    // Includes a finished today, whose check-in is still returned. A today that has not been
    // started gives 00:00 through parseDTOrZero.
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
    // Prints the value's own hour and minute without changing its zone; values read from texts
    // with an offset are in UTC.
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
        // Breaks move the starting point only if the schedule allows any. After a 09:00 check-in,
        // an open break since 12:00 gives 12:00, and one that ended at 12:30 gives 12:30;
        // otherwise it stays 09:00.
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
    // Days are compared through DayRecord's operator, which looks at what the shared pointers
    // hold. Two histories decoded separately from the same data can therefore be equal.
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
    // Made once and shared by later calls; it lives until the program ends, so references to it
    // stay valid.
    static const DayRecord empty{};
    return empty;
}

} // namespace zarvo
