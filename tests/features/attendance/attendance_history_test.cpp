// The attendance history as it decodes and as its shift rules answer, on the
// virtual clock in three time zones: the document's lenient and strict keys,
// the night shift across midnight, the day after a spring-forward day, the
// open shift, the picker's first time and the record texts; and the request
// values the actions build.

#include "features/attendance/data/attendance_history_decoder.h"
#include "features/attendance/domain/attendance_entities.h"
#include "features/attendance/domain/attendance_history.h"
#include "support/virtual_clock.h"

#include <ctime>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// The process's zone for one scope (the rules read local time).
class ZoneScope {
public:
    // The old value is read in the initializer list, before the body overwrites TZ, so the
    // destructor has something to go back to.
    explicit ZoneScope(const char* zone) : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps its own copy of the zone rules, so changing the variable alone may
        // leave conversions on the former zone until tzset reads it again.
        tzset();
    }
    ~ZoneScope()
    {
        // qgetenv gives an empty array for a variable that is not set. Writing that back as an
        // empty TZ would pick UTC on POSIX systems instead of the system's default zone, so the
        // variable is removed.
        if (m_previous.isEmpty()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", m_previous);
        }
        // Needed on both branches, or the next test would still compute with this scope's zone.
        tzset();
    }

private:
    QByteArray m_previous;
};

// Builds a QDateTime in the process's zone, so the same numbers mean another instant under another
// TZ. Tests that need a zone therefore declare their ZoneScope before the VirtualClock and before
// any value made here.
QDateTime local(int y, int m, int d, int h, int min, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }

// One day's entry. A null status becomes a JSON null, because a null char pointer can't be read as
// a string. The weekday is the same text whatever date the day is filed under, so no test may lean
// on it.
Json day(const char* status, Json records, Json schedule = nullptr)
{
    return Json{{"dayOfWeek", "Monday"}, {"schedule", std::move(schedule)}, {"attendance_records", std::move(records)},
                {"status", status ? Json(status) : Json(nullptr)}};
}

// A record of type "fixed" around an attendance of type "fixed". The type stands twice, on the
// record and on the attendance inside it, and tests change one without the other to see which
// class each of them selects. Null texts become JSON nulls.
Json fixedRecord(const char* start, const char* end, const char* status, Json slot)
{
    Json attendance{{"type", "fixed"}, {"id", 77}, {"scanned_from", ""}, {"start", start ? Json(start) : Json(nullptr)},
                    {"end", end ? Json(end) : Json(nullptr)}, {"status", status ? Json(status) : Json(nullptr)}};
    Json record{{"type", "fixed"}, {"attendance", attendance}};
    // A null slot leaves the key out altogether, so "no slot" is tested as a missing key and not
    // as a null value.
    if (!slot.is_null()) {
        record["slot"] = std::move(slot);
    }
    return record;
}

// A slot from 22:00 to 06:00. The end is earlier on the clock than the start, and ends_next_day is
// what places it on the following date; the parameter lets a test pass a value other than 1.
Json nightSlot(int endsNextDay = 1)
{
    return Json{{"id", 31}, {"start", "22:00:00"}, {"end", "06:00:00"}, {"ends_next_day", endsNextDay},
                {"period", "night"}, {"notes", nullptr}};
}

// The breaks sit on the record, beside the attendance and not inside it. A null end is a shift
// still running; a null start is a record with no check-in.
Json flexRecord(const char* start, const char* end, Json breaks, const char* status = "attended")
{
    return Json{{"type", "flexible"},
                {"breaks", std::move(breaks)},
                {"attendance",
                 {{"type", "flexible"}, {"id", 88}, {"scanned_from", ""}, {"start", start ? Json(start) : Json(nullptr)},
                  {"end", end ? Json(end) : Json(nullptr)}, {"status", status ? Json(status) : Json(nullptr)}}}};
}

// A flexible schedule of 28800 seconds, which is 8 hours. Just the allowed break varies, since the
// time picker's rule turns on whether it is zero.
Json flexSchedule(int allowedBreakSec)
{
    return Json{{"id", 5}, {"name", {{"en", "Flexible"}, {"ar", "مرن"}}}, {"type", "flexible"}, {"days_off", 0},
                {"required_attendance_sec", 28800}, {"allowed_break_sec", allowedBreakSec}, {"total_used_break_sec", 0},
                {"total_exceeded_break_sec", 0}, {"total_attended_sec", 0}};
}

// The envelope around the days. They are normally an object keyed by date, but an empty array is
// passed too, and the decoder must take both.
Json document(Json days)
{
    return Json{{"status", "success"},
                {"attendance_records", std::move(days)},
                {"status_counts", Json::object()},
                {"pagination", {{"next_page_url", nullptr}, {"prev_page_url", nullptr}}}};
}

// Throws AttendanceDecodeError when the body can't be read; the failure tests below rely on that
// type and on its message.
EmpAttendanceHist decode(const Json& body) { return attendanceHistoryFromJson(body); }

// ---- decoding ----

TEST(AttendanceDecode, EdgeDocumentsDecodeOrFailWhole)
{
    test::VirtualClock clock(local(2026, 1, 5, 9, 0));
    // A history without days may arrive as an empty list or as an empty object; both decode to no
    // days and neither is an error.
    EXPECT_TRUE(decode(document(Json::array())).attendanceRecords.empty());
    EXPECT_TRUE(decode(document(Json::object())).attendanceRecords.empty());

    Json withHoliday = day("holiday", Json::array());
    // An empty list in place of a holiday object must read as no holiday, the same as the second
    // day, which has no such key.
    withHoliday["holiday"] = Json::array();
    const EmpAttendanceHist holidays = decode(document(Json{{"2026-01-04", withHoliday}, {"2026-01-05", day(nullptr, Json::array())}}));
    ASSERT_EQ(holidays.attendanceRecords.size(), 2u);
    EXPECT_FALSE(holidays.attendanceRecords[0].second.holiday);
    EXPECT_FALSE(holidays.attendanceRecords[1].second.holiday);
    // An empty status_counts object gives the same value as default-constructed counts.
    EXPECT_EQ(holidays.statusCounts, AttendanceStatusCounts{});

    // A fixed record without a slot, carrying a flexible attendance.
    Json mixed = fixedRecord("2026-01-05T08:00:00", nullptr, "on-time", nullptr);
    // The record's own type stays "fixed", so the result must be a fixed record holding a flexible
    // attendance: the two types are decoded independently.
    mixed["attendance"]["type"] = "flexible";
    // Numbers are read leniently. The attended duration keeps its fraction, the used break is
    // rounded to a whole second (60.5 gives 61), and a number written as text is accepted ("75"
    // gives 75).
    mixed["attendance"]["attended_duration_sec"] = 3600.5;
    mixed["attendance"]["used_break_sec"] = 60.5;
    mixed["attendance"]["exceeded_break_sec"] = "75";
    // This is 2^53 + 1, the first whole number a double can't hold; a detour through one would end
    // in 2 instead of 3.
    mixed["attendance"]["id"] = "9007199254740993";
    const EmpAttendanceHist history = decode(document(Json{{"2026-01-05", day(nullptr, Json::array({mixed}))}}));
    const AttendanceRecordPtr record = history.attendanceRecords[0].second.attendanceRecords.at(0);
    ASSERT_EQ(record->kind(), BaseAttendanceRecord::Kind::fixed);
    EXPECT_FALSE(static_cast<const FixedAttendanceRecord&>(*record).slot);
    // The attendance is held through its base type, so the cast doubles as the check that the
    // inner type chose the class. The assertion after it stops the test before a null pointer is
    // read.
    const auto* flex = dynamic_cast<const FlexibleAttendance*>(record->attendance.get());
    ASSERT_NE(flex, nullptr);
    EXPECT_EQ(flex->attendedDurationSec, 3600.5);
    EXPECT_EQ(flex->usedBreakSec, 61);
    EXPECT_EQ(flex->exceededBreakSec, 75);
    EXPECT_EQ(flex->id, 9007199254740993) << "a whole text past 2^53 is read as written, not through a double";

    // A body that must be refused, with a piece of text the error message has to contain, so that
    // a failure for some other reason doesn't pass.
    struct Bad {
        const char* name;
        Json body;
        const char* names;
    };
    Json flexWithoutBreaks = flexRecord("2026-01-05T08:00:00", nullptr, Json::array());
    // For a flexible record the key itself is required: an empty list decodes, a missing one
    // doesn't.
    flexWithoutBreaks.erase("breaks");
    Json oddSlot = fixedRecord("2026-01-05T22:00:00", nullptr, "on-time", nightSlot());
    // Text is accepted for a number only when it reads as one, so "x" fails although "75" above is
    // fine.
    oddSlot["slot"]["ends_next_day"] = "x";
    Json badSchedule = day(nullptr, Json::array(), Json{{"id", 1}, {"name", Json::object()}, {"type", "rotating"}});
    Json badRecord = fixedRecord("2026-01-05T08:00:00", nullptr, "on-time", nullptr);
    badRecord["type"] = "remote";
    Json badAttendance = fixedRecord("2026-01-05T08:00:00", nullptr, "on-time", nullptr);
    badAttendance["attendance"]["type"] = "remote";
    Json badStart = fixedRecord("yesterday", nullptr, "on-time", nullptr);
    const std::vector<Bad> bad{
        {"flexible without breaks", document(Json{{"2026-01-05", day(nullptr, Json::array({flexWithoutBreaks}))}}), "breaks"},
        {"ends_next_day x", document(Json{{"2026-01-05", day(nullptr, Json::array({oddSlot}))}}), "ends_next_day"},
        {"schedule type", document(Json{{"2026-01-05", badSchedule}}), "ScheduleBaseModel"},
        {"record type", document(Json{{"2026-01-05", day(nullptr, Json::array({badRecord}))}}), "BaseAttendanceRecordModel"},
        {"attendance type", document(Json{{"2026-01-05", day(nullptr, Json::array({badAttendance}))}}), "BaseAttendanceModel"},
        {"day key", document(Json{{"2026-13-45", day(nullptr, Json::array())}}), "day key"},
        {"start", document(Json{{"2026-01-05", day(nullptr, Json::array({badStart}))}}), "start"},
        {"no status", Json{{"attendance_records", Json::array()}, {"status_counts", Json::object()}, {"pagination", Json::object()}}, "status"},
    };
    for (const Bad& row : bad) {
        // A plain try block instead of EXPECT_THROW, because the message has to be inspected as
        // well. ADD_FAILURE records the miss and lets the loop go on to the remaining rows.
        try {
            (void)decode(row.body);
            ADD_FAILURE() << row.name << " decoded";
        } catch (const AttendanceDecodeError& error) {
            // A substring search, so the wording around the named key or model may change without
            // breaking the test.
            EXPECT_NE(std::string(error.what()).find(row.names), std::string::npos) << row.name << ": " << error.what();
        }
    }
    // A null schedule is a day without one.
    EXPECT_FALSE(decode(document(Json{{"2026-01-05", day(nullptr, Json::array())}})).attendanceRecords[0].second.schedule);
}

TEST(AttendanceDecode, RecordsSortByPlannedSlotOrActualCheckIn)
{
    const ZoneScope zone("Asia/Riyadh");
    test::VirtualClock clock(local(2026, 1, 5, 9, 0));
    // The slot's start is written with spaces around it and without seconds, and still has to be
    // read as 08:00.
    Json slotAtEight{{"id", 1}, {"start", " 08:00 "}, {"end", "16:00"}, {"ends_next_day", 0}, {"period", "day"}};
    // Given in the reverse of the expected order. The sort keys are 08:00 from the slot (not the
    // 09:00 check-in), 07:30 from the flexible check-in and 03:00 for the record without one, so
    // the result is third, second, first.
    const Json records = Json::array({fixedRecord("2026-01-05T09:00:00", nullptr, "on-time", slotAtEight),
                                      flexRecord("2026-01-05T07:30:00", nullptr, Json::array()),
                                      flexRecord(nullptr, nullptr, Json::array())});
    const EmpAttendanceHist history = decode(document(Json{{"2026-01-05", day(nullptr, records)}}));
    const auto& sorted = history.attendanceRecords[0].second.attendanceRecords;
    ASSERT_EQ(sorted.size(), 3u);
    // No check-in sorts at the epoch's local time of day (03:00 in Riyadh).
    EXPECT_FALSE(sorted[0]->attendance->start.has_value());
    EXPECT_EQ(sorted[1]->kind(), BaseAttendanceRecord::Kind::flexible);
    EXPECT_EQ(sorted[2]->kind(), BaseAttendanceRecord::Kind::fixed);
}

TEST(AttendanceDecode, CheckInTextsReadInEveryWrittenFormAndNoneOther)
{
    struct Row {
        const char* text;
        // yyyy-MM-ddTHH:mm:ss.zzz, and the offset in seconds (or none); null when refused.
        const char* wall;
        // No value means the text carried no offset, which is different from 0, the offset of a
        // written "Z".
        std::optional<int> offset;
    };
    // Accepted: a date alone, a space or T before the time, minutes and seconds left out, with or
    // without colons, a dot or comma before the fraction. Digits past the millisecond are cut, so
    // .123456789 gives .123. Offsets become seconds: +0330 is 3 * 3600 + 30 * 60 = 12600 and -03
    // is -10800. Refused: single-digit parts, a separator with nothing after it, hour 24, ten
    // fraction digits and an offset of 24 hours.
    const std::vector<Row> rows{
        {"2026-01-05", "2026-01-05T00:00:00.000", std::nullopt},
        {"2026-01-05T08", "2026-01-05T08:00:00.000", std::nullopt},
        {" 2026-01-05 0830 ", "2026-01-05T08:30:00.000", std::nullopt},
        {"2026-01-05T08:30:15.5", "2026-01-05T08:30:15.500", std::nullopt},
        {"2026-01-05T08:30:15,123456789Z", "2026-01-05T08:30:15.123", 0},
        {"2026-01-05T08:30:15+0330", "2026-01-05T08:30:15.000", 12600},
        {"2026-01-05T083015-03", "2026-01-05T08:30:15.000", -10800},
        {"2026-01-05 Z", "2026-01-05T00:00:00.000", 0},
        {"+2026-01-05T08:00:00", "2026-01-05T08:00:00.000", std::nullopt},
        {"yesterday", nullptr, std::nullopt},
        {"2026-1-05", nullptr, std::nullopt},
        {"2026-02-30", nullptr, std::nullopt},
        {"2026-01-05T", nullptr, std::nullopt},
        {"2026-01-05T8:00", nullptr, std::nullopt},
        {"2026-01-05T08:", nullptr, std::nullopt},
        {"2026-01-05T08:30:1", nullptr, std::nullopt},
        {"2026-01-05T24:00:00", nullptr, std::nullopt},
        {"2026-01-05T08:30:15.", nullptr, std::nullopt},
        {"2026-01-05T08:30:15.1234567890", nullptr, std::nullopt},
        {"2026-01-05T08:30:15+24:00", nullptr, std::nullopt},
        {"2026-01-05T08:30:15+03:0", nullptr, std::nullopt},
        {"1234567-01-05", nullptr, std::nullopt},
        // Arabic-Indic digits are no date here.
        {"\u0662\u0660\u0662\u0666-01-05", nullptr, std::nullopt},
    };
    for (const Row& row : rows) {
        const std::optional<AttendanceWallTime> wall = readAttendanceWallTime(QString::fromUtf8(row.text));
        if (!row.wall) {
            EXPECT_FALSE(wall) << row.text;
            // A refused text has no date or time to compare.
            continue;
        }
        ASSERT_TRUE(wall) << row.text;
        // UTC has no clock changes, so the parsed date and time are printed exactly as read. The
        // same value taken as local time could be moved if it fell into a gap.
        EXPECT_EQ(QDateTime(wall->date, wall->time, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")),
                  QString::fromUtf8(row.wall))
            << row.text;
        EXPECT_EQ(wall->offsetSeconds, row.offset) << row.text;
    }

    // 29 March 2026 has no 02:30 in Berlin: a check-in then fails the
    // history, the same time a day later or with its offset does not.
    const ZoneScope zone("Europe/Berlin");
    test::VirtualClock clock(local(2026, 3, 31, 9, 0));
    // The 01:00 record is the same in each document, so whether decoding succeeds turns on the
    // second record's start alone. The day key stays 2026-03-29 even when that start is on the
    // 30th.
    const auto startingAt = [](const char* start) {
        return document(Json{{"2026-03-29", day(nullptr, Json::array({flexRecord("2026-03-29T01:00:00", nullptr, Json::array()),
                                                                       flexRecord(start, nullptr, Json::array())}))}});
    };
    EXPECT_THROW((void)decode(startingAt("2026-03-29T02:30:00")), AttendanceDecodeError);
    // With an offset the text names an instant, 01:30 UTC, and no longer depends on Berlin having
    // such a time on its clocks.
    EXPECT_NO_THROW((void)decode(startingAt("2026-03-29T02:30:00+01:00")));
    EXPECT_NO_THROW((void)decode(startingAt("2026-03-30T02:30:00")));
}

// ---- the night shift ----

// Yesterday's night slot left open at 22:00; today nothing yet.
EmpAttendanceHist nightOpenSince(const QDate& started)
{
    // No offset is written, so the check-in is 22:00 in whichever zone is active when the history
    // is decoded.
    const QString start = started.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T22:00:00");
    // The byte array from toUtf8 lives until the end of this whole statement, so the pointer taken
    // from it is still valid while fixedRecord copies the text into its Json.
    return decode(document(Json{{dayKeyOf(started).toStdString(),
                                 day("missing-checkout",
                                     Json::array({fixedRecord(start.toUtf8().constData(), nullptr, "on-time", nightSlot())}))}}));
}

TEST(AttendanceNightShift, StaysOnItsDayAcrossMidnightInEveryZone)
{
    struct Moment {
        int dayOffset;
        int hour;
        int minute;
        const char* elapsed;
    };
    // Elapsed time counts from 22:00 on the first day: 14:00 on the next day is 2 hours to
    // midnight plus 14, so 16:00:00. The last two moments lie past the slot's 06:00 end, and the
    // shift must still be found, since it was not checked out.
    const std::vector<Moment> moments{{0, 23, 59, "01:59:00"}, {1, 0, 0, "02:00:00"}, {1, 1, 0, "03:00:00"},
                                      {1, 6, 1, "08:01:00"}, {1, 14, 0, "16:00:00"}};
    // None of these zones changes its clocks on 10 or 11 February, so one list of elapsed texts
    // holds for all three.
    for (const char* zoneName : {"Asia/Riyadh", "UTC", "Europe/Berlin"}) {
        const ZoneScope zone(zoneName);
        const QDate started(2026, 2, 10);
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::string(zoneName) + " +" + std::to_string(m.dayOffset) + "d " + std::to_string(m.hour) + ":" +
                         std::to_string(m.minute));
            // A fresh clock for each moment, in place before the history is decoded and asked
            // anything.
            test::VirtualClock clock(QDateTime(started.addDays(m.dayOffset), QTime(m.hour, m.minute)));
            const EmpAttendanceHist history = nightOpenSince(started);
            EXPECT_TRUE(history.hasNightShift());
            const OpenShift open = history.resolveOpenShift();
            ASSERT_NE(open.record, nullptr);
            // The resolved day must be the history's own entry for the start date, not today's,
            // even once midnight has passed.
            EXPECT_EQ(open.day, history.day(dayKeyOf(started)));
            EXPECT_EQ(history.checkInTime(), QStringLiteral("22:00"));
            EXPECT_EQ(formatElapsed(elapsedSeconds(history.checkInTimeDate(), clock.now())), QString::fromLatin1(m.elapsed));
            // The slot's end is measured on the current date plus one day.
            EXPECT_EQ(&history.currentShift(), history.day(dayKeyOf(started)));
        }
    }
}

TEST(AttendanceNightShift, YesterdayIsThePreviousDateAfterASpringForwardDay)
{
    // 29 March 2026: Berlin's clocks go from 02:00 to 03:00, a 23-hour day.
    const ZoneScope zone("Europe/Berlin");
    test::VirtualClock clock(local(2026, 3, 30, 0, 30));
    // Half past midnight less 24 hours would be 23:30 on the 28th, because the 29th had just 23
    // hours. The key must come from the calendar date, not from subtracting 86400 seconds.
    EXPECT_EQ(EmpAttendanceHist::yesterdayKey(), QStringLiteral("2026-03-29"));
    const EmpAttendanceHist history = nightOpenSince(QDate(2026, 3, 29));
    ASSERT_NE(history.openShiftBaseAtt(), nullptr);
    EXPECT_EQ(history.checkInTime(), QStringLiteral("22:00"));
    // Both ends lie after the jump at 02:00, so the lost hour doesn't enter the count: 22:00 to
    // 00:30 is two and a half hours.
    EXPECT_EQ(formatElapsed(elapsedSeconds(history.checkInTimeDate(), clock.now())), QStringLiteral("02:30:00"));
}

TEST(AttendanceNightShift, EndsNextDayOtherThanOneNewCheckInAndClosedDays)
{
    const ZoneScope zone("Asia/Riyadh");
    test::VirtualClock clock(local(2026, 2, 11, 1, 0));
    // A check-in today ends the night shift's hold: the open shift is today's.
    Json days{{"2026-02-10", day("missing-checkout", Json::array({fixedRecord("2026-02-10T22:00:00", nullptr, "on-time", nightSlot())}))},
              {"2026-02-11", day(nullptr, Json::array({flexRecord("2026-02-11T00:45:00", nullptr, Json::array())}))}};
    const EmpAttendanceHist checkedIn = decode(document(days));
    // Yesterday's slot is still open at 01:00, yet a record for today is enough to turn this off,
    // and the check-in time follows to 00:45.
    EXPECT_FALSE(checkedIn.hasNightShift());
    ASSERT_NE(checkedIn.openShiftBaseAtt(), nullptr);
    EXPECT_EQ(checkedIn.openShiftBaseAtt()->kind(), BaseAttendanceRecord::Kind::flexible);
    EXPECT_EQ(checkedIn.checkInTime(), QStringLiteral("00:45"));

    // ends_next_day 2 is no night slot; the open day still resolves by rule 5.
    const EmpAttendanceHist two = decode(document(
        Json{{"2026-02-10", day(nullptr, Json::array({fixedRecord("2026-02-10T22:00:00", nullptr, "on-time", nightSlot(2))}))}}));
    // The night rule asks for exactly 1, not for any value other than zero. Losing it doesn't lose
    // the shift: yesterday's record without an end is still offered.
    EXPECT_FALSE(two.hasNightShift());
    EXPECT_NE(two.openShiftBaseAtt(), nullptr);

    // A day absent by its own status has no open shift, whatever its records say.
    const DayRecord absent =
        decode(document(Json{{"2026-02-10", day("absent", Json::array({fixedRecord("2026-02-10T08:00:00", nullptr, nullptr, nullptr)}))}}))
            .attendanceRecords[0]
            .second;
    // The record has a start and no end, which would otherwise look like a running shift; the
    // day's own status outranks it.
    EXPECT_TRUE(absent.noOpenShifts());
    // An incomplete day of time-off records only: not closed, but nothing to act on.
    const EmpAttendanceHist timeOff = decode(document(
        Json{{"2026-02-10", day("incomplete", Json::array({fixedRecord("2026-02-10T08:00:00", nullptr, "time-off", nullptr)}))}}));
    EXPECT_FALSE(timeOff.attendanceRecords[0].second.noOpenShifts());
    // The two answers differ on purpose here: the day does not count as closed, but a time-off
    // record is not a shift that could be ended.
    EXPECT_EQ(timeOff.openShiftBaseAtt(), nullptr);

    // Nothing today or yesterday.
    const EmpAttendanceHist empty = decode(document(Json::array()));
    EXPECT_FALSE(empty.todayHasAttendance());
    EXPECT_EQ(empty.openShiftBaseAtt(), nullptr);
    // With no day to return, the current shift is still a usable empty day, so callers need no
    // null check on it. The check-in text falls back to "00:00" and the picker to the present
    // moment.
    EXPECT_TRUE(empty.currentShift().attendanceRecords.empty());
    EXPECT_TRUE(empty.currentShift().dayOfWeek.isEmpty());
    EXPECT_EQ(empty.checkInTime(), QStringLiteral("00:00"));
    EXPECT_EQ(empty.initialTimePicker(), clock.now());
}

TEST(AttendanceNightShift, ElapsedNeverRunsBelowZeroAndAnOffsetReadsInUtc)
{
    const ZoneScope zone("Asia/Riyadh");
    test::VirtualClock clock(local(2026, 1, 5, 9, 0));
    // The check-in is ten minutes ahead of the clock; the difference would be -600 and is held at
    // 0.
    EXPECT_EQ(elapsedSeconds(local(2026, 1, 5, 9, 10), clock.now()), 0);
    // Hours are not wrapped into days, so 125 hours stay 125.
    EXPECT_EQ(formatElapsed(125 * 3600), QStringLiteral("125:00:00"));
    // 08:30 at +03:00 is 05:30 UTC. Riyadh is itself at +03:00, so a conversion to local time
    // would show 08:30 and the two readings can't be confused.
    const EmpAttendanceHist history = decode(document(
        Json{{"2026-01-05", day(nullptr, Json::array({flexRecord("2026-01-05T08:30:00+03:00", nullptr, Json::array())}))}}));
    EXPECT_EQ(history.checkInTime(), QStringLiteral("05:30")) << "an offset time is read in UTC";
}

// ---- the picker's first time and the texts ----

TEST(AttendanceRules, PickerOpensAtTheLatestEventOfTheShift)
{
    const ZoneScope zone("UTC");
    test::VirtualClock clock(local(2026, 1, 5, 11, 0));
    // A null secondEnd is a break still running.
    struct Row {
        int allowed;
        const char* secondEnd;
        QDateTime expected;
    };
    // With an allowance of 1800 the latest event wins: the running break's start at 10:00, or its
    // end at 10:20 once it has one. With an allowance of 0 the breaks are passed over and the
    // picker goes back to the 07:00 check-in. The clock's 11:00 is not used while a shift is open.
    const std::vector<Row> rows{{1800, nullptr, local(2026, 1, 5, 10, 0)},
                                {1800, "2026-01-05T10:20:00", local(2026, 1, 5, 10, 20)},
                                {0, nullptr, local(2026, 1, 5, 7, 0)},
                                {0, "2026-01-05T10:20:00", local(2026, 1, 5, 7, 0)}};
    for (const Row& row : rows) {
        const Json breaks = Json::array(
            {{{"id", 1}, {"start", "2026-01-05T08:00:00"}, {"end", "2026-01-05T08:15:00"}, {"duration_sec", 900}},
             {{"id", 2}, {"start", "2026-01-05T10:00:00"}, {"end", row.secondEnd ? Json(row.secondEnd) : Json(nullptr)}}});
        const EmpAttendanceHist history = decode(document(
            Json{{"2026-01-05", day(nullptr, Json::array({flexRecord("2026-01-05T07:00:00", nullptr, breaks)}), flexSchedule(row.allowed))}}));
        EXPECT_EQ(history.initialTimePicker(), row.expected) << row.allowed << " " << (row.secondEnd ? row.secondEnd : "open");
        // The cast gives null for a missing open shift as well as for a record of another kind, so
        // the one assertion below covers both.
        const auto* flex = dynamic_cast<const FlexibleAttendanceRecord*>(history.openShiftBaseAtt().get());
        ASSERT_NE(flex, nullptr);
        // Whether a break is open depends on its missing end alone; the allowance, which decides
        // the picker's time, plays no part.
        EXPECT_EQ(flex->openedBreak().has_value(), row.secondEnd == nullptr);
    }
}

TEST(AttendanceRules, StatusAndSlotTexts)
{
    const ZoneScope zone("UTC");
    test::VirtualClock clock(local(2026, 1, 5, 11, 0));
    // At the clock's 11:00 this slot is still running today, while the same slot on the 4th is
    // over. The period has two words so that the capitalising of each one shows in the shift text.
    Json daySlot{{"id", 1}, {"start", "08:00:00"}, {"end", "16:00:00"}, {"ends_next_day", 0}, {"period", "morning evening"}};
    struct Row {
        const char* name;
        const char* key;
        Json record;
        const char* expected;
    };
    // It has an end but no start, and a status of "late"; the expected text is "attended", so for
    // this kind the recorded status does not decide.
    Json adhoc{{"type", "ad-hoc"},
               {"attendance", {{"type", "ad-hoc"}, {"id", 3}, {"scanned_from", ""}, {"start", nullptr},
                               {"end", "2026-01-04T12:00:00"}, {"status", "late"}}}};
    // For a fixed record the missing check-out on a past day outranks "late", and the status shows
    // again once there is an end. Today's record without a status gives "N/A" because its slot
    // isn't over yet, not "incomplete".
    const std::vector<Row> rows{
        {"today, slot not over, no status", "2026-01-05", fixedRecord("2026-01-05T08:00:00", nullptr, nullptr, daySlot), "N/A"},
        {"yesterday, open, late", "2026-01-04", fixedRecord("2026-01-04T08:00:00", nullptr, "late", daySlot), "incomplete"},
        {"yesterday, closed, late", "2026-01-04", fixedRecord("2026-01-04T08:00:00", "2026-01-04T16:00:00", "late", daySlot), "late"},
        {"flexible, nothing", "2026-01-04", flexRecord(nullptr, nullptr, Json::array(), nullptr), "incomplete"},
        {"ad hoc with an end", "2026-01-04", adhoc, "attended"},
    };
    for (const Row& row : rows) {
        const EmpAttendanceHist history = decode(document(Json{{row.key, day(nullptr, Json::array({row.record}))}}));
        EXPECT_EQ(history.attendanceRecords[0].second.attendanceRecords[0]->shiftStatus(), QString::fromLatin1(row.expected))
            << row.name;
    }
    // Hour 0 is written as 12 AM, seconds may be present or missing in the input, and they are
    // dropped from the result.
    EXPECT_EQ(formatToAmPm(QStringLiteral("00:30")), QStringLiteral("12:30 AM"));
    EXPECT_EQ(formatToAmPm(QStringLiteral("23:59:59")), QStringLiteral("11:59 PM"));
    EXPECT_EQ(formatToAmPm(QStringLiteral("16:05:00")), QStringLiteral("4:05 PM"));
    // Outer spaces go, runs of spaces inside shrink to one, and each word gets a capital.
    EXPECT_EQ(capitalizeWords(QStringLiteral("  night  shift ")), QStringLiteral("Night Shift"));
    EXPECT_EQ(capitalizeWords(QString()), QString());
    FixedAttendanceRecord noSlot;
    // Without a slot the text is still put together from empty parts. U+202A and U+202C are the
    // Unicode marks that open and close a left-to-right run, which keeps a time range in order
    // inside Arabic text.
    EXPECT_EQ(noSlot.shiftDuration(), QStringLiteral(" ") + QStringLiteral(" shift ") + QChar(0x202A) + QStringLiteral("()") +
                                          QChar(0x202C));
    FixedAttendanceRecord withSlot;
    withSlot.slot = Slot{1, QStringLiteral("08:00:00"), QStringLiteral("16:00:00"), 0, QStringLiteral("morning evening"), {}};
    EXPECT_TRUE(withSlot.shiftDuration().contains(QStringLiteral("Morning Evening shift")));
    EXPECT_TRUE(withSlot.shiftDuration().contains(QStringLiteral("8:00 AM - 4:00 PM")));
}

TEST(AttendanceRules, RecordedBreaksAndComparison)
{
    test::VirtualClock clock(local(2026, 1, 5, 11, 0));
    Json used = flexRecord("2026-01-05T07:00:00", "2026-01-05T09:00:00", Json::array());
    // The used and the exceeded seconds are added up: 600 + 120 = 720, the total expected below.
    used["attendance"]["used_break_sec"] = 600;
    used["attendance"]["exceeded_break_sec"] = 120;
    Json fixedWithFlex = fixedRecord("2026-01-05T10:00:00", nullptr, "on-time", nullptr);
    fixedWithFlex["attendance"]["type"] = "flexible";
    // A flexible attendance inside a fixed record. Its 999 seconds must stay out of the sum, so
    // the record's kind decides what is counted, not the attendance's.
    fixedWithFlex["attendance"]["used_break_sec"] = 999;
    const Json records = Json::array({used, flexRecord("2026-01-05T09:30:00", nullptr, Json::array()), fixedWithFlex});
    Json body = document(Json{{"2026-01-05", day(nullptr, records)}});
    const EmpAttendanceHist history = decode(body);
    EXPECT_EQ(history.attendanceRecords[0].second.recordedBreakUsedSec(), 720);

    // The holiday count and a break's id take no part in the comparison.
    body["status_counts"]["holiday"] = 3;
    EXPECT_EQ(decode(body), history);
    // The holiday count set above is still in the body, so this difference comes from the absent
    // count alone.
    body["status_counts"]["absent"] = 1;
    EXPECT_NE(decode(body), history);
    // The inner parentheses keep the macro from splitting its arguments at the commas inside the
    // braces. The two breaks differ in their id alone.
    EXPECT_EQ((Break{1, QStringLiteral("a"), {}, {}}), (Break{2, QStringLiteral("a"), {}, {}}));
}

// ---- request values ----

TEST(AttendanceParams, BodiesInKeyOrder)
{
    UserAttendanceParams own;
    own.deviceUuid = QStringLiteral("uuid-1");
    own.attendanceToken = QStringLiteral("tok");
    // Bodies are compared as dumped text, so the order of the keys is checked along with their
    // values.
    EXPECT_EQ(own.startToJson().dump(), R"({"device_uuid":"uuid-1","attendance_token":"tok","allowAdhoc":false})");
    own.attendanceToken.reset();
    // An unset token is left out of the body, while an unset device id, on the next line, is sent
    // as null.
    EXPECT_EQ(own.startToJson().dump(), R"({"device_uuid":"uuid-1","allowAdhoc":false})");
    EXPECT_EQ(UserAttendanceParams{}.endToJson().dump(), R"({"device_uuid":null})");
    const UserAttendanceParams withToken{QStringLiteral("secret-token"), 1, false, {}};
    // The text form must not give the token away, for example in a log.
    EXPECT_FALSE(withToken.toString().contains(QStringLiteral("secret")));

    EmployeeStartParams start{9, QStringLiteral("2026-01-05 01:00:00"), std::nullopt, false};
    EXPECT_EQ(start.toJson().dump(), R"({"user_id":9,"start_time":"2026-01-05 01:00:00","allowAdhoc":false})");
    start.locationId = 11;
    // The location goes between the user and the start time when it is set, and is absent when it
    // isn't; it is not appended at the end.
    EXPECT_EQ(start.toJson().dump(), R"({"user_id":9,"location_id":11,"start_time":"2026-01-05 01:00:00","allowAdhoc":false})");
    // One value serves three requests. Its time is sent as end_time or start_time depending on the
    // action, 42 goes out as the attendance id, and 7 is used just for ending a break. Ending a
    // shift writes an unset location as null, unlike the start body above, which omits it.
    const EmployeeAttendanceParams action{9, QStringLiteral("t"), std::nullopt, 42, 7};
    EXPECT_EQ(action.endToJson().dump(), R"({"user_id":9,"location_id":null,"end_time":"t","attendance_id":42})");
    EXPECT_EQ(action.breakStartToJson().dump(), R"({"user_id":9,"start_time":"t","attendance_id":42})");
    EXPECT_EQ(action.breakEndToJson().dump(), R"({"user_id":9,"end_time":"t","break_id":7})");
}

TEST(AttendanceParams, ManagerTimeSearchQueryAndPagination)
{
    EXPECT_EQ(managerApiTime(local(2025, 3, 9, 7, 5)), QStringLiteral("2025-03-09 07:05:00"));
    EXPECT_EQ(managerApiTime(local(2026, 1, 1, 0, 0)), QStringLiteral("2026-01-01 00:00:00"));
    // Parsing undoes the formatting, but accepts a space between date and time and not the "T"
    // form.
    EXPECT_EQ(parseManagerTime(QStringLiteral("2026-01-01 00:00:00")), local(2026, 1, 1, 0, 0));
    EXPECT_FALSE(parseManagerTime(QStringLiteral("2026-01-01T00:00:00")));
    // The search text stays one value.
    EXPECT_EQ(employeeSearchQuery(QStringLiteral("a&user_id=9")), QStringLiteral("?search=a%26user_id%3D9&per_page=10"));

    struct Merge {
        std::optional<QString> url;
        const char* query;
        const char* expected;
    };
    // A URL that already has a query gets the new one joined with "&" in place of its "?". Without
    // a URL the route is used, and the query may come with or without its "?". An empty query
    // leaves the URL as it was.
    const std::vector<Merge> merges{{QStringLiteral("https://h/x?page=2"), "?a=1", "https://h/x?page=2&a=1"},
                                    {std::nullopt, "?a=1", "/route?a=1"},
                                    {std::nullopt, "a=1", "/route?a=1"},
                                    {QStringLiteral("https://h/x"), "", "https://h/x"}};
    for (const Merge& m : merges) {
        EXPECT_EQ((ApiPaginationParams{m.url, QString::fromLatin1(m.query)}.merged(QStringLiteral("/route"))),
                  QString::fromLatin1(m.expected));
    }
    // The URL is not part of the body, even when it is set.
    EXPECT_EQ((ApiPaginationParams{QStringLiteral("https://h/x"), QStringLiteral("?q=1")}.toJson().dump()), R"({"query":"?q=1"})");
    EXPECT_EQ((ApiPaginationParams{std::nullopt, QStringLiteral("?q=1")}.appended(QStringLiteral("/r"))), QStringLiteral("/r?q=1"));
}

TEST(AttendanceParams, LocationIdAndFutureTimesAreRefusedInBothLanguages)
{
    // The id and the refusal are separate answers because an empty field gives neither: the
    // location is optional.
    struct Row {
        QString text;
        std::optional<qint64> id;
        bool refused;
    };
    // Arabic-Indic and Persian digits count as digits, and surrounding spaces and direction marks
    // are ignored. Zero in any length, ten digits, letters and a sign are refused.
    const std::vector<Row> rows{{QString(), std::nullopt, false},
                                {QStringLiteral("  11 "), 11, false},
                                {QStringLiteral("١١"), 11, false},
                                {QStringLiteral("۱۲"), 12, false},
                                {QChar(0x202A) + QStringLiteral("11") + QChar(0x202C), 11, false},
                                {QStringLiteral("0"), std::nullopt, true},
                                {QStringLiteral("000"), std::nullopt, true},
                                {QStringLiteral("1234567890"), std::nullopt, true},
                                {QStringLiteral("11a"), std::nullopt, true},
                                {QStringLiteral("-3"), std::nullopt, true}};
    for (const Row& row : rows) {
        const LocationIdInput read = readLocationId(row.text);
        EXPECT_EQ(read.id, row.id) << row.text.toStdString();
        EXPECT_EQ(read.refusal.has_value(), row.refused) << row.text.toStdString();
        if (read.refusal) {
            EXPECT_EQ(read.refusal->en, QStringLiteral("Enter a valid location ID"));
            EXPECT_EQ(read.refusal->ar, QStringLiteral("أدخل معرّف موقع صحيحًا"));
        }
    }
    test::VirtualClock clock(local(2026, 1, 5, 9, 0));
    // The present moment itself is allowed; one minute later is refused.
    EXPECT_FALSE(futureTimeRefusal(local(2026, 1, 5, 9, 0)));
    const std::optional<BilingualText> ahead = futureTimeRefusal(local(2026, 1, 5, 9, 1));
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->en, QStringLiteral("The time can't be in the future"));
    EXPECT_EQ(ahead->ar, QStringLiteral("لا يمكن أن يكون الوقت في المستقبل"));
}

TEST(AttendanceParams, RosterRecordHoursAndColours)
{
    struct Row {
        qint64 seconds;
        const char* text;
    };
    const QDateTime start = local(2026, 1, 5, 8, 0);
    // Seconds are cut, not rounded, so 8:59:59 gives 08:59. Hours have at least two digits and run
    // past 24 without wrapping.
    for (const Row& row : std::vector<Row>{{7 * 3600 + 5 * 60, "07:05"}, {125 * 3600, "125:00"}, {8 * 3600 + 59 * 60 + 59, "08:59"}}) {
        EXPECT_EQ(AttendanceRecordEntity::calculateHours(start, start.addSecs(row.seconds)), QString::fromLatin1(row.text));
    }
    // A record with no end has no duration yet and shows a placeholder, not zero.
    EXPECT_EQ(AttendanceRecordEntity::calculateHours(start, std::nullopt), QStringLiteral("--"));
    struct Colour {
        const char* status;
        quint32 dark;
        quint32 light;
    };
    // Colours are 0xAARRGGBB. The status is matched exactly, with its case and its space, so "On
    // Time" and "on-time" fall to the neutral colour, which is the same in the dark and the light
    // theme.
    for (const Colour& c : std::vector<Colour>{{"on time", 0xFF26A69Au, 0xFFA5D6A7u},
                                               {"late", 0xFFFFC233u, 0xFFFFE082u},
                                               {"On Time", 0xFFEEEEEEu, 0xFFEEEEEEu},
                                               {"on-time", 0xFFEEEEEEu, 0xFFEEEEEEu},
                                               {"attended", 0xFFEEEEEEu, 0xFFEEEEEEu}}) {
        AttendanceRecordEntity record;
        record.status = QString::fromLatin1(c.status);
        EXPECT_EQ(record.colorArgb(true), c.dark) << c.status;
        EXPECT_EQ(record.colorArgb(false), c.light) << c.status;
    }
    // Times with and without seconds must read alike. The date comes from the argument and its
    // 08:00 is replaced, giving 09:00 on 5 January.
    const SlotDetailsEntity slot{QStringLiteral("09:00"), QStringLiteral("09:00:00"), {}};
    EXPECT_EQ(slot.startTime(start), slot.endTime(start));
    EXPECT_EQ(slot.startTime(start), local(2026, 1, 5, 9, 0));
}

} // namespace
} // namespace zarvo
