// The day detail panel and the live shift block over histories read by the
// real decoder, in English and Arabic, on the virtual clock: the texts and
// numbers each shows, the colours that carry a status, the counters that
// move each second only while the block is shown, and the progress bar that
// is redrawn every 30 seconds.

#include "features/attendance/data/attendance_history_decoder.h"
#include "features/attendance/domain/attendance_entities.h"
#include "features/attendance/view/attendance_calendar_grid.h"
#include "features/attendance/view/attendance_scroll_pager.h"
#include "features/attendance/view/attendance_view_text.h"
#include "features/attendance/view/day_detail_panel.h"
#include "features/attendance/view/live_shift_block.h"
#include "features/attendance/view/location_attendance_cards.h"
#include "features/attendance/view/location_attendance_screen.h"
#include "core/helpers/outside_text.h"
#include "support/reading_order.h"
#include "ui/common/text_helpers.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/calendar/month_grid.h"
#include "ui/widgets/kit_fixture.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/modal_host.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Builds small attendance histories as JSON, reads them with the real decoder and hands the result
// to the day panel, the live shift block and the cards, whose shown or painted texts are then
// compared. Times are fixed and the clock is virtual, so a test moves time itself and knows each
// counter's value to the second. A scoped language switch lets many tests run the same figures in
// English and in Arabic. Direction is checked by where the figures come to stand and not by the
// characters alone. The last tests scroll real lists to see when the next page is asked for.
Json detailFlexAttendance(const char* start, const char* end, std::optional<int> used, std::optional<int> exceeded, Json breaks)
{
    // A null start or end becomes a JSON null. An attendance whose end is null is one still
    // running.
    Json attendance{{"type", "flexible"}, {"id", 88}, {"scanned_from", "Main branch"},
                    {"start", start ? Json(start) : Json(nullptr)}, {"end", end ? Json(end) : Json(nullptr)}, {"status", nullptr}};
    // Without a value the key is left out and not written as null, so the decoder also meets
    // records that lack it.
    if (used) {
        attendance["used_break_sec"] = *used;
    }
    if (exceeded) {
        attendance["exceeded_break_sec"] = *exceeded;
    }
    return Json{{"type", "flexible"}, {"breaks", std::move(breaks)}, {"attendance", attendance}};
}

// The figures are in seconds. Only the three that the tests vary are parameters; the schedule's
// own break totals stay 0, so used breaks shown by the panel must come from the records.
Json detailFlexSchedule(int required, int allowed, int attended)
{
    return Json{{"id", 5}, {"name", {{"en", "Flexible day"}, {"ar", "يوم مرن"}}}, {"type", "flexible"}, {"days_off", 0},
                {"required_attendance_sec", required}, {"allowed_break_sec", allowed}, {"total_used_break_sec", 0},
                {"total_exceeded_break_sec", 0}, {"total_attended_sec", attended}};
}

// The end may be null for a shift still open. The start goes into the JSON unchecked and must be a
// real string.
Json detailAdhoc(const char* start, const char* end, const char* status)
{
    return Json{{"type", "ad-hoc"},
                {"attendance",
                 {{"type", "ad-hoc"}, {"id", 61}, {"scanned_from", ""}, {"start", start}, {"end", end ? Json(end) : Json(nullptr)},
                  {"status", status}}}};
}

// A history of the given days, read by the real decoder.
EmpAttendanceHist detailHistory(std::vector<std::pair<std::string, Json>> days)
{
    // Starting from an object keeps an empty list of days an empty map and not a JSON null.
    Json records = Json::object();
    for (auto& [key, day] : days) {
        records[key] = std::move(day);
    }
    // Both page links are null, so the history stands as a single page.
    return attendanceHistoryFromJson(Json{{"status", "success"},
                                          {"attendance_records", records},
                                          {"status_counts", Json::object()},
                                          {"pagination", {{"next_page_url", nullptr}, {"prev_page_url", nullptr}}}});
}

// Every day is marked Monday here, while the test for 2026-02-10 expects Tuesday, so the weekday
// shown must come from the date and not from this field. A null schedule and an empty holiday
// array stand for a day that has neither.
Json detailDay(const char* status, Json records, Json schedule = nullptr, Json holiday = Json::array())
{
    return Json{{"dayOfWeek", "Monday"}, {"schedule", std::move(schedule)}, {"attendance_records", std::move(records)},
                {"status", status ? Json(status) : Json(nullptr)}, {"holiday", std::move(holiday)}};
}

// Switches the language of the whole program for one scope. The destructor puts the former one
// back even when an assertion leaves the test early, so the next test does not inherit Arabic.
struct DetailLanguage {
    // The old locale is read in the initialiser, before the body replaces it.
    explicit DetailLanguage(bool arabic) : previous(ApplicationScopes::locale())
    {
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
    }
    ~DetailLanguage() { ApplicationScopes::setLocale(previous); }
    QLocale previous;
};

// Checks the panel's text functions by themselves, without a window, so a wrong figure here is a
// formatting matter and not one of layout.
TEST(AttendanceDayDetail, TimesDurationsAndTypeLabels)
{
    struct TimeCase {
        std::optional<QString> text;
        const char* english;
        const char* arabic;
    };
    // A time without an offset keeps its own figures. One with an offset is converted: 23:59 at
    // +03:00 is 20:59 UTC and reads 8:59 PM. Midnight and noon read as 12, and an unreadable or
    // missing time gives a dash.
    for (const TimeCase& c : std::vector<TimeCase>{
             {QStringLiteral("2024-05-01 13:05:00"), "1:05 PM", "1:05 م"},
             {QStringLiteral("2024-05-01 00:30:00"), "12:30 AM", "12:30 ص"},
             {QStringLiteral("2024-05-01T12:00:00"), "12:00 PM", "12:00 م"},
             {QStringLiteral("2024-05-01T23:59:00+03:00"), "8:59 PM", "8:59 م"},
             {QStringLiteral("not a time"), "—", "—"},
             {std::nullopt, "—", "—"},
         }) {
        EXPECT_EQ(DayDetailPanel::fmtTime(c.text, false), QString::fromUtf8(c.english)) << c.text.value_or(QStringLiteral("none")).toStdString();
        EXPECT_EQ(DayDetailPanel::fmtTime(c.text, true), QString::fromUtf8(c.arabic)) << c.text.value_or(QStringLiteral("none")).toStdString();
    }
    struct HmCase {
        qint64 seconds;
        const char* english;
        const char* arabic;
    };
    // Seconds are dropped, not rounded: 3725 s is 1 h 2 min 5 s and reads 1h:02m. Minutes take two
    // digits, and hours run on past a day, so 125 h stays 125h.
    for (const HmCase& c : std::vector<HmCase>{{3725, "1h:02m", "1س 02د"}, {0, "0h:00m", "0س 00د"}, {28800, "8h:00m", "8س 00د"},
                                               {30000, "8h:20m", "8س 20د"}, {3600 * 125 + 59, "125h:00m", "125س 00د"}}) {
        EXPECT_EQ(DayDetailPanel::fmtHm(c.seconds, false), QString::fromLatin1(c.english)) << c.seconds;
        EXPECT_EQ(DayDetailPanel::fmtHm(c.seconds, true), QString::fromUtf8(c.arabic)) << c.seconds;
    }
    struct BreakCase {
        std::optional<qint64> duration;
        const char* english;
        const char* arabic;
    };
    // Below a minute the seconds are shown; from 60 s on whole minutes are, so 119 s reads 1m.
    // Minutes are not turned into hours: 3600 s reads 60m. A break without a duration keeps the
    // unit behind a "-".
    for (const BreakCase& c : std::vector<BreakCase>{
             {59, "59s", "59ث"}, {60, "1m", "1د"}, {119, "1m", "1د"}, {3600, "60m", "60د"}, {std::nullopt, "-m", "-د"}}) {
        EXPECT_EQ(DayDetailPanel::breakDuration(Break{.durationSec = c.duration}, false), QString::fromLatin1(c.english));
        EXPECT_EQ(DayDetailPanel::breakDuration(Break{.durationSec = c.duration}, true), QString::fromUtf8(c.arabic));
    }
    // As a reader meets them: in English left to right; in Arabic from the
    // right, the worked time before the required one, each figure before its
    // unit's letter, and "-" before "د".
    struct SeenCase {
        QString text;
        Qt::LayoutDirection direction;
        const char* seen; // from left to right on the line
    };
    // The first two cases put the same English figures on a right-to-left and a left-to-right line
    // and expect the same sight, so the text must carry its own direction and not take the line's.
    for (const SeenCase& c : {SeenCase{DayDetailPanel::progressFigures(3600, 28800, false), Qt::RightToLeft, "1h:00m / 8h:00m"},
                              SeenCase{DayDetailPanel::progressFigures(3600, 28800, false), Qt::LeftToRight, "1h:00m / 8h:00m"},
                              SeenCase{DayDetailPanel::progressFigures(3725, 28800, true), Qt::RightToLeft, "د00 س8 / د02 س1"},
                              SeenCase{DayDetailPanel::breakDuration(Break{}, true), Qt::RightToLeft, "د-"},
                              SeenCase{DayDetailPanel::breakDuration(Break{.durationSec = 59}, true), Qt::RightToLeft, "ث59"}}) {
        EXPECT_EQ(test::seenLeftToRight(c.text, c.direction), QString::fromUtf8(c.seen)) << c.text.toStdString();
    }
    for (const bool arabic : {false, true}) {
        EXPECT_EQ(DayDetailPanel::breakRange(Break{.start = QStringLiteral("2026-02-11 12:00:00")}, arabic),
                  formatLtrTimeRange(isolated(arabic ? QStringLiteral("12:00 م") : QStringLiteral("12:00 PM")), QStringLiteral("…")))
            << "an open break ends in an ellipsis";
    }
    struct TypeCase {
        const char* type;
        const char* english;
        const char* arabic;
    };
    // The type is matched without regard to case, and both spellings of ad hoc are known. An
    // unknown type such as "shift" is shown capitalised in both languages, and an empty one stays
    // empty.
    for (const TypeCase& c : std::vector<TypeCase>{{"fixed", "Fixed", "ثابت"},
                                                   {"FLEXIBLE", "Flexible", "مرن"},
                                                   {"adhoc", "Adhoc", "مؤقت"},
                                                   {"ad-hoc", "Adhoc", "مؤقت"},
                                                   {"shift", "Shift", "Shift"},
                                                   {"", "", ""}}) {
        EXPECT_EQ(DayDetailPanel::localizedType(QString::fromUtf8(c.type), false), QString::fromUtf8(c.english)) << c.type;
        EXPECT_EQ(DayDetailPanel::localizedType(QString::fromUtf8(c.type), true), QString::fromUtf8(c.arabic)) << c.type;
    }
}

// Each case builds a new window and panel, because the attended and required seconds are part of
// the history that the panel is made from.
TEST(AttendanceDayDetail, FlexibleDayShowsProgressBreakLimitAndUsedBreaksInBothLanguages)
{
    test::VirtualClock clock(QDateTime(QDate(2026, 2, 11), QTime(18, 0)));
    struct ProgressCase {
        int attended;
        int required;
        double share;
        const char* colourOf; // the status whose colour the bar takes
        const char* figures;
        const char* arabicFigures;
        const char* arabicSeen; // as painted, from left to right
    };
    for (const bool arabic : {false, true}) {
        const DetailLanguage language(arabic);
        // The share is attended over required, held at 1: 30000 of 28800 gives 1.0. Exactly half
        // still takes the "absent" colour, and one second more, 14401, takes "incomplete". With 0
        // required the share is 0.0 and nothing is divided. The figures drop seconds, so 14401 s
        // still reads 4h:00m.
        for (const ProgressCase& c : std::vector<ProgressCase>{{30000, 28800, 1.0, "complete", "8h:20m / 8h:00m", "8س 20د / 8س 00د", "د00 س8 / د20 س8"},
                                                               {14400, 28800, 0.5, "absent", "4h:00m / 8h:00m", "4س 00د / 8س 00د", "د00 س8 / د00 س4"},
                                                               {14401, 28800, 14401.0 / 28800, "incomplete", "4h:00m / 8h:00m", "4س 00د / 8س 00د", "د00 س8 / د00 س4"},
                                                               {600, 0, 0.0, "absent", "0h:10m / 0h:00m", "0س 10د / 0س 00د", "د00 س0 / د10 س0"}}) {
            test::KitWindow window(arabic, false, QSize(480, 900));
            // Two attendances on one day, the second with no exceeded figure, so the panel has to
            // add up the breaks across records and count a missing figure as nothing.
            const EmpAttendanceHist history = detailHistory(
                {{"2026-02-10",
                  detailDay("incomplete",
                            Json::array({detailFlexAttendance("2026-02-10 08:00:00", "2026-02-10 12:00:00", 1800, 120,
                                                              Json::array({{{"id", 1}, {"start", "2026-02-10 10:00:00"}, {"end", "2026-02-10 10:30:00"}, {"duration_sec", 1800}}})),
                                         detailFlexAttendance("2026-02-10 13:00:00", "2026-02-10 16:00:00", 900, std::nullopt, Json::array())}),
                            detailFlexSchedule(c.required, 3599, c.attended))}});
            const DayRecord& day = *history.day(QStringLiteral("2026-02-10"));
            auto* panel = window.add(new DayDetailPanel(DayDetailPanel::Args{.dayKey = QStringLiteral("2026-02-10"), .day = day}));
            window.show();
            const std::optional<std::pair<double, QColor>> bar = panel->progressBar();
            // Stops here if there is no bar, since the next lines read its share and its colour.
            ASSERT_TRUE(bar.has_value());
            EXPECT_DOUBLE_EQ(bar->first, c.share) << c.attended << "/" << c.required;
            EXPECT_EQ(bar->second, attendanceStatusColor(QString::fromLatin1(c.colourOf), panel)) << c.attended << "/" << c.required;
            const QStringList texts = panel->shownTexts();
            // The English figures are wrapped in a left-to-right isolate and the Arabic ones are
            // not, so the two are compared in different forms.
            EXPECT_TRUE(texts.contains(arabic ? QString::fromUtf8(c.arabicFigures) : ltrIsolate(QString::fromLatin1(c.figures))))
                << texts.join(u'|').toStdString();
            // As painted, from left to right: in Arabic the worked time stands
            // at the right, where the reader begins, each figure before its letter.
            for (KitLabel* label : panel->findChildren<KitLabel*>()) {
                // The slash picks out the label of worked and required time, which has no name of
                // its own to be found by.
                if (label->fullText().contains(u'/')) {
                    test::PaintedTextDevice device(label->size());
                    label->render(&device);
                    // The marks that steer direction have no shape of their own, so they are
                    // removed before the painted order is compared with plain text.
                    EXPECT_EQ(test::withoutDirectionMarks(device.textLeftToRight(0, label->height())),
                              QString::fromUtf8(arabic ? c.arabicSeen : c.figures));
                }
            }
            // 3599 s allowed is 59 whole minutes; 1800 + 120 + 900 used is 47.
            EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("حد الاستراحة: 59د") : QStringLiteral("Break limit: 59m"))) << texts.join(u'|').toStdString();
            EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("مستخدم: 47د") : QStringLiteral("Used: 47m"))) << texts.join(u'|').toStdString();
            // 2026-02-10 is a Tuesday, although the day's own dayOfWeek field says Monday.
            EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("الثلاثاء") : QStringLiteral("Tuesday")));
            EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("يوم مرن") : QStringLiteral("Flexible day")));
            EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("سجلات الحضور (2)") : QStringLiteral("ATTENDANCE RECORDS (2)")));
            EXPECT_TRUE(texts.contains(DayDetailPanel::breakRange(
                Break{.start = QStringLiteral("2026-02-10 10:00:00"), .end = QStringLiteral("2026-02-10 10:30:00")}, arabic)));
            // The single break's own length, 1800 s, beside the 47 minutes used on the whole day.
            EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("30د") : QStringLiteral("30m")));
        }
    }
}

// An Arabic reader meets each time's figures before its "ص" or "م": the
// check-in and check-out of each record and both ends of a break.
TEST(AttendanceDayDetail, InArabicEachTimeReadsItsFiguresBeforeItsMarker)
{
    test::VirtualClock clock(QDateTime(QDate(2026, 2, 11), QTime(18, 0)));
    const DetailLanguage language(true);
    test::KitWindow window(true, false, QSize(480, 900));
    const EmpAttendanceHist history = detailHistory(
        {{"2026-02-10",
          detailDay("incomplete",
                    Json::array({detailFlexAttendance("2026-02-10 08:00:00", "2026-02-10 12:00:00", 1800, 0,
                                                      Json::array({{{"id", 1}, {"start", "2026-02-10 10:00:00"}, {"end", "2026-02-10 10:30:00"}, {"duration_sec", 1800}}})),
                                 detailFlexAttendance("2026-02-10 13:00:00", "2026-02-10 16:00:00", 0, std::nullopt, Json::array())}),
                    detailFlexSchedule(28800, 3600, 25200))}});
    auto* panel = window.add(new DayDetailPanel(DayDetailPanel::Args{.dayKey = QStringLiteral("2026-02-10"), .day = *history.day(QStringLiteral("2026-02-10"))}));
    window.show();
    // Every Arabic time found in any shown text is collected, so a time that went missing or
    // turned up twice fails the comparison below just as a wrong one does.
    QStringList read;
    for (const QString& text : panel->shownTexts()) {
        for (const test::ArabicTimeReading& time : test::arabicTimesIn(text, Qt::RightToLeft)) {
            read << time.time;
            EXPECT_TRUE(time.figuresFirst) << "the marker reads before " << time.time.toStdString() << " in " << text.toStdString();
        }
    }
    // Sorting makes the result independent of where the panel puts each time. The order is by
    // character and ":" comes after the digits, which is why "12:00" stands before "1:00" in the
    // expected list.
    read.sort();
    EXPECT_EQ(read, (QStringList{QStringLiteral("10:00"), QStringLiteral("10:30"), QStringLiteral("12:00"), QStringLiteral("1:00"),
                                 QStringLiteral("4:00"), QStringLiteral("8:00")}))
        << "the day's times in Arabic: " << panel->shownTexts().join(u'|').toStdString();
}

// Looks at the two sources of a record's status: the one that was sent, and the one worked out
// when the text is empty.
TEST(AttendanceDayDetail, StatusStripAndLabelsOfRecordsAndEmptyDays)
{
    test::VirtualClock clock(QDateTime(QDate(2026, 2, 11), QTime(18, 0)));
    struct RecordCase {
        const char* what;
        Json record;
        const char* stripStatus; // none: the neutral grey
        const char* english;
        const char* arabic;
    };
    // With an empty status the end decides: a finished ad hoc record counts as attended, an open
    // one as incomplete. A status that was sent, such as "late", is kept although the record has
    // an end.
    const std::vector<RecordCase> cases{
        {"ad hoc with an end, no status", detailAdhoc("2026-02-10 08:00:00", "2026-02-10 12:00:00", ""), "attended", "Attended", "حاضر"},
        {"ad hoc still open, no status", detailAdhoc("2026-02-10 08:00:00", nullptr, ""), "incomplete", "in-complete", "غير مكتمل"},
        {"late arrival", detailAdhoc("2026-02-10 08:00:00", "2026-02-10 12:00:00", "late"), "late", "Late", "متأخر"},
    };
    for (const bool arabic : {false, true}) {
        const DetailLanguage language(arabic);
        for (const RecordCase& c : cases) {
            test::KitWindow window(arabic, false, QSize(480, 800));
            const EmpAttendanceHist history = detailHistory({{"2026-02-10", detailDay("complete", Json::array({c.record}))}});
            auto* panel = window.add(new DayDetailPanel(
                DayDetailPanel::Args{.dayKey = QStringLiteral("2026-02-10"), .day = *history.day(QStringLiteral("2026-02-10"))}));
            window.show();
            // The colour is optional, so its presence is asserted before it is read.
            ASSERT_TRUE(panel->firstStripColor().has_value()) << c.what;
            EXPECT_EQ(*panel->firstStripColor(), attendanceStatusColor(QString::fromLatin1(c.stripStatus), panel)) << c.what;
            const QStringList texts = panel->shownTexts();
            EXPECT_TRUE(texts.contains(QString::fromUtf8(arabic ? c.arabic : c.english))) << c.what << ": " << texts.join(u'|').toStdString();
            EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("مؤقت") : QStringLiteral("Adhoc"))) << c.what;
            EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("8:00 ص") : QStringLiteral("8:00 AM"))) << c.what;
        }
        // A day with nothing recorded, no status and a holiday.
        test::KitWindow window(arabic, false, QSize(480, 800));
        // The holiday is an object here, while the other days carry an empty array, so the decoder
        // meets both forms.
        const EmpAttendanceHist history = detailHistory(
            {{"2026-02-09", detailDay(nullptr, Json::array(), nullptr,
                                      Json{{"id", 1}, {"name", {{"en", "Founding day"}, {"ar", "يوم التأسيس"}}}, {"start", "2026-02-09"}, {"end", "2026-02-09"}})}});
        auto* panel = window.add(new DayDetailPanel(DayDetailPanel::Args{.dayKey = QStringLiteral("2026-02-09"), .day = *history.day(QStringLiteral("2026-02-09"))}));
        window.show();
        const QStringList texts = panel->shownTexts();
        // A day without records has no strip to colour, so the answer must be empty and not some
        // default colour.
        EXPECT_FALSE(panel->firstStripColor().has_value());
        EXPECT_FALSE(panel->progressBar().has_value()) << "no schedule, no progress";
        EXPECT_TRUE(texts.contains(QStringLiteral("—"))) << "a day without status";
        EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("يوم التأسيس") : QStringLiteral("Founding day")));
        EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("سجلات الحضور (0)") : QStringLiteral("ATTENDANCE RECORDS (0)")));
        EXPECT_TRUE(texts.contains(arabic ? QStringLiteral("لا توجد سجلات.") : QStringLiteral("No records found.")));
    }
}

// The day sheet of a complete day, opened over a window of its own on the
// test clock.
struct OpenedDaySheet {
    // The clock comes first in the initialiser list and among the members, so virtual time is in
    // force before the window and the sheet exist and stays in force until they are gone.
    explicit OpenedDaySheet(bool arabic = false)
        : clock(QDateTime(QDate(2026, 2, 11), QTime(18, 0))), window(arabic, false, QSize(900, 800))
    {
        anchor = window.add(new QWidget);
        window.show();
        // The history is a member with its own initialiser, so it is already filled when the
        // constructor's body reads the day from it.
        panel = DayDetailPanel::openSheet(anchor, QStringLiteral("2026-02-10"), *history.day(QStringLiteral("2026-02-10")));
        route = panel ? ModalRoute::of(panel) : nullptr;
    }
    // Until the sheet shows and has ended its way in.
    [[nodiscard]] bool open()
    {
        // The sheet's way in runs on the virtual clock, so the wait has to move that clock itself;
        // without the 50 ms steps the phase would never reach open. Gives false when no sheet or
        // route was made.
        return panel && route && test::waitUntil([&] {
                   clock.advance(50ms);
                   return panel->isVisible() && route->phase() == ModalRoute::Phase::open;
               });
    }

    test::VirtualClock clock;
    test::KitWindow window;
    QWidget* anchor = nullptr;
    const EmpAttendanceHist history = detailHistory({{"2026-02-10", detailDay("complete", Json::array())}});
    // Becomes null once the panel is deleted, so a test can assert that the sheet still stands
    // after a key or a drag.
    QPointer<DayDetailPanel> panel;
    ModalRoute* route = nullptr;
};

TEST(AttendanceDayDetail, TheSheetClosesFromThePanelsCloseButton)
{
    OpenedDaySheet sheet;
    ASSERT_TRUE(sheet.open());
    bool closed = false;
    // The closed signal marks the end of the way out, not the click. The anchor is the
    // connection's context, so the connection ends with it.
    QObject::connect(sheet.route, &ModalRoute::closed, sheet.anchor, [&] { closed = true; });
    EXPECT_FALSE(sheet.panel->closeButton()->accessibleName().isEmpty());
    sheet.panel->closeButton()->activate();
    // The sheet's way out runs on the clock.
    EXPECT_TRUE(test::waitUntil([&] {
        sheet.clock.advance(50ms);
        return closed;
    }));
}

// The handle works from the keyboard as well: Tab reaches it, Up and Down
// move the sheet a tenth, Page Up and Page Down to the ends of its range,
// never past them; it is named for a screen reader in both languages.
TEST(AttendanceDayDetail, TheSheetsHandleResizesItFromTheKeyboardAndIsNamed)
{
    // Each language gets its own sheet, so both runs of keys start from the opening share of 0.6.
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        const DetailLanguage language(arabic);
        OpenedDaySheet sheet(arabic);
        ASSERT_TRUE(sheet.open());
        const QPointer<DayDetailPanel>& panel = sheet.panel;
        ModalRoute* route = sheet.route;
        QWidget* handle = panel->sheetHandle();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->accessibleName(), arabic ? QStringLiteral("تغيير حجم لوحة اليوم") : QStringLiteral("Resize the day's sheet"));
        EXPECT_TRUE(handle->focusPolicy() & Qt::TabFocus) << "Tab reaches it";
        // Key events go to the handle that has the focus, and the focus arrives through the event
        // loop, so it is waited for before the first key.
        handle->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(test::waitUntil([&] { return handle->hasFocus(); }));
        // Each press goes on from where the one before ended: 0.6 and Up is 0.7, Page Up 0.9, Up
        // again stays at 0.9, Down 0.8, Page Down 0.4, Down stays at 0.4, Up 0.5. The second Up
        // and the second Down are the presses that try the limits.
        const struct {
            Qt::Key key;
            double share;
        } presses[] = {{Qt::Key_Up, 0.7}, {Qt::Key_PageUp, 0.9}, {Qt::Key_Up, 0.9}, {Qt::Key_Down, 0.8},
                       {Qt::Key_PageDown, 0.4}, {Qt::Key_Down, 0.4}, {Qt::Key_Up, 0.5}};
        for (const auto& press : presses) {
            SCOPED_TRACE(QKeySequence(press.key).toString().toStdString());
            QTest::keyClick(handle, press.key);
            test::drainEvents();
            ASSERT_TRUE(panel);
            // The share the panel reports and the height the sheet really has are checked apart.
            // The height gets the wider tolerance because it is a whole number of pixels.
            EXPECT_NEAR(*panel->sheetShare(), press.share, 0.001);
            EXPECT_NEAR(double(route->panel()->height()) / sheet.window.window->height(), press.share, 0.01);
            EXPECT_FALSE(route->isClosing());
        }
        // The sheet is dismissed while its window and language still stand, before the next round
        // builds its own.
        AppModal::dismiss(panel);
        test::drainEvents();
    }
}

// The day sheet opens at 0.6 of the window's height and its handle drags it
// anywhere between 0.4 and 0.9, never past them.
TEST(AttendanceDayDetail, TheSheetsHandleResizesItBetweenFourAndNineTenthsOfTheWindow)
{
    OpenedDaySheet sheet;
    ASSERT_TRUE(sheet.open());
    const QPointer<DayDetailPanel>& panel = sheet.panel;
    ModalRoute* route = sheet.route;
    test::KitWindow& window = sheet.window;
    ASSERT_NE(route->panel(), nullptr);
    // The sheet's height as a part of the window's, measured from the widgets and not from the
    // panel's own figure.
    const auto sheetHeight = [&] { return double(route->panel()->height()) / window.window->height(); };
    EXPECT_NEAR(sheetHeight(), 0.6, 0.01);
    ASSERT_TRUE(panel->sheetShare().has_value());
    EXPECT_DOUBLE_EQ(*panel->sheetShare(), 0.6);

    QWidget* handle = panel->sheetHandle();
    ASSERT_NE(handle, nullptr);
    // Drags by the pointer's travel, in the window's pixels.
    const auto drag = [&](int dy) {
        // The pointer moves on the screen; the handle moves with the sheet.
        const QPoint from = handle->rect().center();
        // The start is kept in screen coordinates. The handle moves with the sheet during the
        // drag, so a point held in the handle's own coordinates would drift away from the pointer.
        const QPointF startOnScreen = handle->mapToGlobal(QPointF(from));
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        // The travel is split into four moves, as a real drag sends several: -80 becomes -20, -40,
        // -60 and -80. Each is counted from the start, so no rounding adds up.
        for (int step = 1; step <= 4; ++step) {
            const QPointF onScreen = startOnScreen + QPointF(0, dy * step / 4);
            // A move names no button of its own but lists the left one as held. The local point is
            // worked out anew from the screen point, because the handle may have moved since the
            // last step.
            QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(onScreen), onScreen, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(startOnScreen + QPointF(0, dy)).toPoint());
        test::drainEvents();
    };
    // The window is 800 pixels high, so 80 pixels are a tenth. From 0.6, -80 gives 0.7; -400 would
    // give 1.2 and stops at 0.9; 240 gives 0.6; 600 would fall below zero and stops at 0.4. The
    // third step also shows that the travel beyond the top is not remembered.
    const struct {
        const char* what;
        int dy;
        double share;
    } steps[] = {{"up by a tenth", -80, 0.7}, {"up past the top", -400, 0.9}, {"down by three tenths", 240, 0.6}, {"down past the bottom", 600, 0.4}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        drag(step.dy);
        ASSERT_TRUE(panel);
        EXPECT_NEAR(*panel->sheetShare(), step.share, 0.001);
        EXPECT_NEAR(sheetHeight(), step.share, 0.01);
        EXPECT_FALSE(route->isClosing()) << "resizing never closes the sheet";
    }
}

// The open flexible shift: 2 hours in, a break open for 5 min 30 s, 900 s of
// breaks recorded, 3600 attended before this attendance, 8 hours required.
EmpAttendanceHist liveFlexHistory(const QDateTime& now, const char* breakStart = nullptr)
{
    // The stamp has no offset and is precise to the second, so the counters can be checked to the
    // second.
    const auto stamp = [](const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(); };
    // The attendance begins 1800 s before now. With the 3600 s attended earlier the block starts
    // from 5400 s, which reads 01:30:00.
    const std::string start = stamp(now.addSecs(-30 * 60));
    // A caller may give the break's start as text of its own, even one that is no time. Otherwise
    // the break began 330 s before now and has no end, so it grows with the clock.
    Json breaks = Json::array({{{"id", 9}, {"start", breakStart ? std::string(breakStart) : stamp(now.addSecs(-330))}, {"end", nullptr}}});
    return detailHistory({{now.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString(),
                           detailDay(nullptr, Json::array({detailFlexAttendance(start.c_str(), nullptr, 900, 0, breaks)}),
                                     detailFlexSchedule(28800, 3600, 3600))}});
}

// Three counters with different steps are followed here: the clocks move each second, the break
// minutes when a whole minute is full, and the bar at its own interval.
TEST(AttendanceLiveShift, FlexibleShiftCountsBreaksAndHoursEachSecondAndTheBarEveryThirty)
{
    for (const bool arabic : {false, true}) {
        const DetailLanguage language(arabic);
        const QDateTime now(QDate(2026, 2, 11), QTime(10, 0));
        // The same instant sets the clock and the history, so the elapsed time starts at exactly
        // 30 minutes.
        test::VirtualClock clock(now);
        test::KitWindow window(arabic, false, QSize(480, 900));
        auto* block = window.add(new LiveShiftBlock(liveFlexHistory(now)));
        window.show();
        const QString breaks = arabic ? QStringLiteral("الاستراحات:") : QStringLiteral("Breaks:");
        const QString attended = arabic ? QStringLiteral("ساعات الحضور") : QStringLiteral("Attended HR\u2019S");
        const QString unit = arabic ? QStringLiteral("د") : QStringLiteral("m");
        // The figures stand left to right with the Latin unit, in the sentence's direction with the Arabic one.
        const auto usage = [arabic](const QString& text) { return arabic ? text : ltrIsolate(text); };
        // The labels are compared as a whole list, so a missing, added or moved row fails as well
        // as a wrong text.
        EXPECT_EQ(block->rowLabels(),
                  (QStringList{arabic ? QStringLiteral("الوردية الحالية") : QStringLiteral("Current Shift"),
                               arabic ? QStringLiteral("وقت الدخول") : QStringLiteral("CLOCKED IN"), breaks,
                               arabic ? QStringLiteral("8.0 ساعات مستحقة ") : QStringLiteral("8.0 Hours Required"), attended}));
        EXPECT_EQ(block->rowValue(block->rowLabels().front()),
                  arabic ? QStringLiteral("يوم مرن · مرن") : QStringLiteral("Flexible day · Flexible"));
        EXPECT_EQ(block->elapsedText(), QStringLiteral("00:30:00"));
        // 900 recorded + 330 open = 20 whole minutes.
        EXPECT_EQ(block->rowValue(breaks), usage(QStringLiteral("20%1 / 60%1").arg(unit)));
        // This row counts the 3600 s attended before as well, while the elapsed text above it
        // covers the running attendance alone.
        EXPECT_EQ(block->rowValue(attended), ltrIsolate(QStringLiteral("01:30:00")));
        ASSERT_TRUE(block->progress().has_value());
        // 5400 of 28800 seconds is 0.1875, which a double holds exactly.
        EXPECT_DOUBLE_EQ(*block->progress(), 0.1875);
        EXPECT_EQ(block->progressText(), arabic ? QStringLiteral("1س 30د / 8س 00د") : ltrIsolate(QStringLiteral("1h:30m / 8h:00m")));
        EXPECT_TRUE(block->pulsingDot()->isPulsing());
        EXPECT_EQ(block->pulsingDot()->pulseFade(), 1900ms);

        // The open break is now 359 s, and 900 + 359 = 1259 s is still 20 whole minutes. The next
        // second makes 1260 s, which is 21.
        clock.advance(29s);
        EXPECT_EQ(block->rowValue(breaks), usage(QStringLiteral("20%1 / 60%1").arg(unit)));
        EXPECT_EQ(block->elapsedText(), QStringLiteral("00:30:29"));
        EXPECT_EQ(block->rowValue(attended), ltrIsolate(QStringLiteral("01:30:29")));
        EXPECT_DOUBLE_EQ(*block->progress(), 0.1875) << "the bar waits for its 30 seconds";
        clock.advance(1s);
        EXPECT_EQ(block->rowValue(breaks), usage(QStringLiteral("21%1 / 60%1").arg(unit)));
        // At 30 seconds the bar catches up with all the time that has passed, 5430 s, and not just
        // with one second.
        EXPECT_DOUBLE_EQ(*block->progress(), (5400.0 + 30) / 28800);

        // Hidden, nothing ticks; shown again, it is current at once.
        block->hide();
        EXPECT_FALSE(block->isTicking());
        // A minute passes unseen and the text stays at 00:30:30. On showing it jumps to 00:31:30,
        // so the time is taken from the clock and not counted up tick by tick; a counter would
        // have lost the minute.
        clock.advance(60s);
        EXPECT_EQ(block->elapsedText(), QStringLiteral("00:30:30"));
        block->show();
        EXPECT_TRUE(block->isTicking());
        EXPECT_EQ(block->elapsedText(), QStringLiteral("00:31:30"));
    }
}

// A night shift begun yesterday at 22:00 (its slot 22:00 to 06:00), still
// open today.
EmpAttendanceHist nightShiftHistory()
{
    // The end lies before the start on the clock, and ends_next_day says that it belongs to the
    // following day.
    const Json nightSlot{{"id", 31}, {"start", "22:00:00"}, {"end", "06:00:00"}, {"ends_next_day", 1}, {"period", "night"}, {"notes", nullptr}};
    const Json night{{"type", "fixed"},
                     {"slot", nightSlot},
                     {"attendance",
                      {{"type", "fixed"}, {"id", 71}, {"scanned_from", ""}, {"start", "2026-02-10 22:00:00"}, {"end", nullptr}, {"status", "on-time"}}}};
    const Json nightSchedule{{"id", 7}, {"name", {{"en", "Night shift"}, {"ar", "الوردية الليلية"}}}, {"type", "fixed"}, {"grace_period_minutes", 10}};
    // Today has a day of its own without records, so a block that looked only under today's key
    // would find no shift. The open one is stored under the day on which it began.
    return detailHistory({{"2026-02-10", detailDay(nullptr, Json::array({night}), nightSchedule)}, {"2026-02-11", detailDay(nullptr, Json::array())}});
}

// A fixed record's slot heads its card in the page's language: the kind of
// shift the program names, the times as the other attendance times are
// written. In Arabic the range reads right to left, its start first, and
// each time its figures before its "ص" or "م".
TEST(AttendanceDayDetail, ASlotsKindAndTimesReadInThePagesLanguage)
{
    struct SlotCase {
        const char* period;
        const char* start;
        const char* end;
        const char* english;
        const char* arabic;
        const char* arabicStart; // the figures of the start and the end, in Arabic
        const char* arabicEnd;
    };
    // The kind is trimmed and matched without regard to case, as " evening " and "Morning" show,
    // and times are read with or without seconds. An empty kind leaves just the word for shift. An
    // unknown one, "split week", is kept: in capitals in English, and with a capital for each word
    // in Arabic.
    for (const SlotCase& c : std::vector<SlotCase>{
             {"night", "22:00:00", "06:00:00", "NIGHT SHIFT (10:00 PM - 6:00 AM)", "الوردية الليلية (10:00 م - 6:00 ص)", "10:00", "6:00"},
             {"Morning", "08:00", "16:30", "MORNING SHIFT (8:00 AM - 4:30 PM)", "الوردية الصباحية (8:00 ص - 4:30 م)", "8:00", "4:30"},
             {" evening ", "16:00:00", "23:59:00", "EVENING SHIFT (4:00 PM - 11:59 PM)", "الوردية المسائية (4:00 م - 11:59 م)", "4:00", "11:59"},
             {"day", "12:00:00", "00:00:00", "DAY SHIFT (12:00 PM - 12:00 AM)", "الوردية النهارية (12:00 م - 12:00 ص)", "12:00", "12:00"},
             {"", "09:00:00", "17:00:00", "SHIFT (9:00 AM - 5:00 PM)", "الوردية (9:00 ص - 5:00 م)", "9:00", "5:00"},
             {"split week", "07:05:00", "15:00:00", "SPLIT WEEK SHIFT (7:05 AM - 3:00 PM)", "وردية Split Week (7:05 ص - 3:00 م)", "7:05", "3:00"},
         }) {
        FixedAttendanceRecord record;
        // The slot is filled directly and does not pass through the decoder, so only the making of
        // the text is tested here.
        record.slot = Slot{1, QString::fromLatin1(c.start), QString::fromLatin1(c.end), 0, QString::fromLatin1(c.period), {}};
        EXPECT_EQ(test::withoutDirectionMarks(attendanceSlotText(record, false)), QString::fromUtf8(c.english)) << c.period;
        const QString arabic = attendanceSlotText(record, true);
        EXPECT_EQ(test::withoutDirectionMarks(arabic), QString::fromUtf8(c.arabic)) << c.period;
        const std::vector<test::ArabicTimeReading> times = test::arabicTimesIn(arabic, Qt::RightToLeft);
        // Both times are read by index below, so their number is asserted first.
        ASSERT_EQ(times.size(), 2u) << c.period;
        EXPECT_EQ(times[0].time, QString::fromLatin1(c.arabicStart)) << c.period;
        EXPECT_EQ(times[1].time, QString::fromLatin1(c.arabicEnd)) << c.period;
        for (const test::ArabicTimeReading& time : times) {
            EXPECT_TRUE(time.figuresFirst) << "the marker reads before " << time.time.toStdString() << " in " << c.period;
        }
        // Compares places on the line: in a right-to-left range the left edge of the start must
        // lie beyond the right edge of the end.
        EXPECT_GT(times[0].figures.left(), times[1].figures.right()) << "the start reads first, on the right: " << c.period;
    }
    // A record without a slot is a valid one and gets an empty heading.
    EXPECT_TRUE(attendanceSlotText(FixedAttendanceRecord{}, true).isEmpty()) << "no slot, no heading";

    // On the day sheet of a night shift, in Arabic no Latin letter is left.
    test::VirtualClock clock(QDateTime(QDate(2026, 2, 11), QTime(1, 0)));
    const DetailLanguage language(true);
    test::KitWindow window(true, false, QSize(480, 900));
    const EmpAttendanceHist history = nightShiftHistory();
    auto* panel = window.add(new DayDetailPanel(DayDetailPanel::Args{.dayKey = QStringLiteral("2026-02-10"), .day = *history.day(QStringLiteral("2026-02-10"))}));
    window.show();
    const QStringList texts = panel->shownTexts();
    EXPECT_TRUE(std::ranges::any_of(texts, [](const QString& text) {
        return test::withoutDirectionMarks(text) == QStringLiteral("الوردية الليلية (10:00 م - 6:00 ص)");
    })) << texts.join(u'|').toStdString();
    // The sweep runs over every text of the sheet, so a label left untranslated anywhere on it is
    // caught, not just one in the slot's heading.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const QString& text : texts) {
        EXPECT_FALSE(latin.match(text).hasMatch()) << "English on the Arabic day sheet: " << text.toStdString();
    }
}

// One block is given three histories in turn, so the rows and the counting have to follow
// setHistory and not just the constructor.
TEST(AttendanceLiveShift, FixedNightShiftAdHocAndNoShift)
{
    const QDateTime now(QDate(2026, 2, 11), QTime(1, 0));
    test::VirtualClock clock(now);
    test::KitWindow window(false, false, QSize(480, 900));
    auto* block = window.add(new LiveShiftBlock(nightShiftHistory()));
    window.show();
    // From 22:00 on the 10th to 01:00 on the 11th is three hours; the count runs on across
    // midnight.
    EXPECT_EQ(block->elapsedText(), QStringLiteral("03:00:00"));
    EXPECT_EQ(block->rowLabels(), (QStringList{QStringLiteral("Current Shift"), QStringLiteral("CLOCKED IN"), QStringLiteral("Check in"),
                                               QStringLiteral("Check Out")}));
    EXPECT_EQ(block->rowValue(QStringLiteral("Current Shift")), QStringLiteral("Night shift · Fixed")) << "yesterday's schedule";
    EXPECT_EQ(block->rowValue(QStringLiteral("Check in")), QStringLiteral("10:00 PM"));
    // The attendance has no end yet, so this 6:00 AM can only be the slot's planned end. The two
    // check rows show the slot, while the elapsed time comes from the attendance.
    EXPECT_EQ(block->rowValue(QStringLiteral("Check Out")), QStringLiteral("6:00 AM"));
    EXPECT_FALSE(block->progress().has_value()) << "a fixed shift has no progress";

    // An ad hoc shift today shows only when it began.
    block->setHistory(detailHistory({{"2026-02-11", detailDay(nullptr, Json::array({detailAdhoc("2026-02-11 00:15:00", nullptr, "")}))}}));
    // The new history has no schedule and no slot, so the rows that depended on them are gone and
    // not left over from the night shift.
    EXPECT_EQ(block->rowLabels(), QStringList{QStringLiteral("CLOCKED IN")});
    EXPECT_EQ(block->elapsedText(), QStringLiteral("00:45:00"));

    // Clocked out: the block draws nothing and stops counting.
    block->setHistory(detailHistory({{"2026-02-11", detailDay("complete", Json::array({detailAdhoc("2026-02-11 00:15:00", "2026-02-11 00:50:00", "")}))}}));
    EXPECT_TRUE(block->isBlank());
    // With no open shift there is nothing to count, so the ticking stops although the block has
    // not been hidden.
    EXPECT_FALSE(block->isTicking());
    EXPECT_TRUE(block->rowLabels().isEmpty());
}

// In Arabic the slot's times and the running clock are Arabic times whose
// figures a right-to-left reader meets before their "ص" or "م".
TEST(AttendanceLiveShift, InArabicTheSlotAndTheClockReadTheirFiguresFirst)
{
    // The five seconds show that the running clock keeps its seconds, as 1:00:05, while the slot's
    // times have none.
    const QDateTime now(QDate(2026, 2, 11), QTime(1, 0, 5));
    test::VirtualClock clock(now);
    const DetailLanguage language(true);
    test::KitWindow window(true, false, QSize(480, 900));
    auto* block = window.add(new LiveShiftBlock(nightShiftHistory()));
    window.show();
    struct Case {
        QString text;
        const char* time;
    };
    for (const Case& c : {Case{block->clockText(), "1:00:05"}, Case{block->rowValue(QStringLiteral("الحضور")), "10:00"},
                          Case{block->rowValue(QStringLiteral("الإنصراف")), "6:00"}}) {
        const std::vector<test::ArabicTimeReading> times = test::arabicTimesIn(c.text, Qt::RightToLeft);
        // Exactly one time is expected in each text. With none, the check of its order would have
        // nothing to look at.
        ASSERT_EQ(times.size(), 1u) << "no Arabic time in " << c.text.toStdString();
        EXPECT_EQ(times.front().time, QString::fromLatin1(c.time));
        EXPECT_TRUE(times.front().figuresFirst) << "the marker reads first in " << c.text.toStdString();
    }
}

TEST(AttendanceLiveShift, RequiredHoursInShortestFormAndUnreadableTimes)
{
    // The hours are a double written in the shortest digits that read back the same: 26400 / 3600
    // gives 7.333333333333333. A whole number keeps one decimal, so 28800 s is 8.0 and not 8.
    for (const auto& [seconds, shown] : std::vector<std::pair<qint64, const char*>>{
             {28800, "8.0"}, {27000, "7.5"}, {26400, "7.333333333333333"}, {0, "0.0"}, {3600 * 125, "125.0"}}) {
        EXPECT_EQ(LiveShiftBlock::requiredHours(seconds), QString::fromLatin1(shown)) << seconds;
    }
    // A break start that does not read keeps the recorded figure.
    const QDateTime now(QDate(2026, 2, 11), QTime(10, 0));
    test::VirtualClock clock(now);
    test::KitWindow window(false, false, QSize(480, 900));
    // The open break starts at "soon", which is no time, so just the recorded 900 s count and read
    // 15m.
    auto* block = window.add(new LiveShiftBlock(liveFlexHistory(now, "soon")));
    window.show();
    EXPECT_EQ(block->rowValue(QStringLiteral("Breaks:")), ltrIsolate(QStringLiteral("15m / 60m")));
    // After 90 s a readable open break would have added at least one minute. The figure stays, so
    // the unreadable one is left out of the ticking as well.
    clock.advance(90s);
    EXPECT_EQ(block->rowValue(QStringLiteral("Breaks:")), ltrIsolate(QStringLiteral("15m / 60m")));
}

TEST(AttendanceLiveShift, TodaysCalendarCellPulsesBesideItsNumberInTheReadingDirection)
{
    test::VirtualClock clock(QDateTime(QDate(2026, 2, 11), QTime(9, 30)));
    for (const bool arabic : {false, true}) {
        const DetailLanguage language(arabic);
        test::KitWindow window(arabic, false, QSize(700, 760));
        EmpAttendanceHist history;
        // Yesterday has an empty record and today has none, so the dot can depend only on the
        // clock's date and not on a record for today.
        history.attendanceRecords.emplace_back(QStringLiteral("2026-02-10"), DayRecord{});
        auto* calendar = window.add(new AttendanceCalendarGrid(AttendanceCalendarGrid::Args{.history = history}));
        window.show();
        AppPulseDot* dot = calendar->todayDot();
        ASSERT_NE(dot, nullptr) << "today is in the month shown";
        EXPECT_TRUE(dot->isPulsing());
        EXPECT_EQ(dot->pulseFade(), 1900ms);
        MonthGrid* grid = calendar->grid();
        // The day's rectangle is shifted by the position of the days' widget, which brings it into
        // the same coordinates as the dot's geometry.
        const QRect cell = grid->dayRect(QDate(2026, 2, 11)).translated(-grid->daysWidget()->pos());
        ASSERT_FALSE(cell.isEmpty());
        EXPECT_TRUE(cell.contains(dot->geometry())) << "inside today's cell";
        // After the number: right of it in English, left of it in Arabic.
        if (arabic) {
            // The number stands at the cell's leading edge, which is the right one in Arabic. The
            // dot must leave it 20 pixels and still stay in that half of the cell; the English
            // branch mirrors both limits.
            EXPECT_LT(dot->geometry().right(), cell.right() - 20);
            EXPECT_GT(dot->geometry().left(), cell.center().x());
        } else {
            EXPECT_GT(dot->geometry().left(), cell.left() + 20);
            EXPECT_LT(dot->geometry().right(), cell.center().x());
        }
        // The dot goes when the month changes, so a pointer taken before must not be used after
        // this call.
        calendar->prev();
        EXPECT_EQ(calendar->todayDot(), nullptr) << "no dot in a month without today";
    }
}

// The search's employee card: its initials and the line under the name.
TEST(AttendanceEmployeeCard, InitialsAndTheLineUnderTheName)
{
    struct Initials {
        const char* name;
        const char* initials;
    };
    // Blanks around and between words do not count. Two or more words give the first letters of
    // the first two, so "layla al harbi" is LA; a single word gives up to two of its own letters,
    // in capitals. A name of nothing but blanks gives "?".
    for (const Initials& c : {Initials{"  layla   al  harbi ", "LA"}, Initials{"sultan", "SU"}, Initials{"x", "X"},
                              Initials{"", "?"}, Initials{" \t ", "?"}, Initials{"سلطان الحربي", "سا"}}) {
        EXPECT_EQ(employeeInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
    }

    test::KitWindow en(false);
    test::KitWindow ar(true);
    struct Subtitle {
        std::optional<QString> role;
        std::optional<QString> employeeId;
        QString en;
        QString ar;
    };
    // The separator appears only when both parts do. A role of one space and an empty id count as
    // missing, just like values that were not sent. The id stands in a left-to-right isolate, so
    // it keeps its order on an Arabic line, where the role itself is translated.
    const std::vector<Subtitle> subtitles{
        {QStringLiteral("Driver"), QStringLiteral("E-104"), QStringLiteral("Driver · ") + ltrIsolate(QStringLiteral("E-104")),
         QStringLiteral("سائق · ") + ltrIsolate(QStringLiteral("E-104"))},
        {std::nullopt, QStringLiteral("E-104"), ltrIsolate(QStringLiteral("E-104")), ltrIsolate(QStringLiteral("E-104"))},
        {QStringLiteral(" "), QString(), QString(), QString()},
        {std::nullopt, std::nullopt, QString(), QString()},
    };
    for (const Subtitle& c : subtitles) {
        EmployeeEntity employee;
        employee.name = QStringLiteral("Layla");
        employee.role = c.role;
        employee.employeeId = c.employeeId;
        // An address is set for every case, even the one with neither role nor id, so a fallback
        // to it would show up.
        employee.email = QStringLiteral("employee@demo.test");
        SCOPED_TRACE(c.en.toStdString());
        EXPECT_EQ(employeeCardSubtitle(en.window.get(), employee), c.en) << "role and id only, never the e-mail";
        EXPECT_EQ(employeeCardSubtitle(ar.window.get(), employee), c.ar);
    }
}

// A back-end's message in the page's language, else its English, else the
// map's first text, else nothing.
TEST(AttendanceViewText, ABackEndMessageInThePagesLanguageOrTheNearestItHas)
{
    test::KitWindow en(false);
    test::KitWindow ar(true);
    struct Case {
        const char* message;
        const char* en;
        const char* ar;
    };
    // A value that is not text is passed over: with "en" as the number 7, even the English page
    // falls to the French text. A bare string is no map of languages and gives nothing, although
    // it could be read.
    for (const Case& c : {Case{R"({"en":"Ended","ar":"انتهى"})", "Ended", "انتهى"}, Case{R"({"ar":"انتهى"})", "انتهى", "انتهى"},
                          Case{R"({"en":"Ended"})", "Ended", "Ended"}, Case{R"({"fr":"Terminé"})", "Terminé", "Terminé"},
                          Case{R"({"en":7,"fr":"Terminé"})", "Terminé", "Terminé"}, Case{"{}", "", ""}, Case{R"("Ended")", "", ""}}) {
        const Json message = Json::parse(c.message);
        EXPECT_EQ(backendMessageText(en.window.get(), message), QString::fromUtf8(c.en)) << c.message;
        EXPECT_EQ(backendMessageText(ar.window.get(), message), QString::fromUtf8(c.ar)) << c.message;
    }
}

TEST(AttendanceRosterCards, TimesChipsAndOrderOfTheRoster)
{
    struct TimeCase {
        QTime time;
        const char* english;
        const char* arabic;
    };
    // The cards write the hour with two digits, 09:05, unlike the day panel, which writes 8:00.
    // 00:15 becomes 12:15 AM.
    for (const TimeCase& c : std::vector<TimeCase>{{QTime(0, 15), "12:15 AM", "12:15 ص"},
                                                   {QTime(12, 0), "12:00 PM", "12:00 م"},
                                                   {QTime(9, 5), "09:05 AM", "09:05 ص"},
                                                   {QTime(23, 59), "11:59 PM", "11:59 م"}}) {
        const QDateTime at(QDate(2026, 2, 11), c.time);
        EXPECT_EQ(attendanceCardTime(at, false), QString::fromUtf8(c.english));
        EXPECT_EQ(attendanceCardTime(at, true), QString::fromUtf8(c.arabic));
    }
    // Builds one roster record that starts at 00:15 and, if an hour is given, ends on that full
    // hour. The worked hours come from the program's own calculation, so they agree with the
    // times.
    const auto record = [](const char* name, std::optional<int> endHour, const char* status, std::optional<QString> role) {
        AttendanceRecordEntity one;
        one.start = QDateTime(QDate(2026, 2, 11), QTime(0, 15));
        if (endHour) {
            one.end = QDateTime(QDate(2026, 2, 11), QTime(*endHour, 0));
        }
        one.status = QString::fromLatin1(status);
        one.userDetails.name = QString::fromLatin1(name);
        one.userDetails.role = std::move(role);
        one.workingHours = AttendanceRecordEntity::calculateHours(one.start, one.end);
        return one;
    };
    // Still clocked in first, each group in the order the back-end sent it.
    const std::vector<AttendanceRecordEntity> ordered = LocationAttendanceScreen::rosterOrder(
        {record("Ended A", 8, "", {}), record("Open B", {}, "", {}), record("Ended C", 9, "", {}), record("Open D", {}, "", {})});
    QStringList names;
    // Only the names are compared, which is enough to show both rules: the open ones come first,
    // and B before D and A before C keep the order they came in.
    for (const AttendanceRecordEntity& one : ordered) {
        names << one.userDetails.name;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Open B"), QStringLiteral("Open D"), QStringLiteral("Ended A"), QStringLiteral("Ended C")}));

    for (const bool arabic : {false, true}) {
        test::KitWindow window(arabic);
        QWidget* context = window.add(new QWidget);
        const LocAttendanceCompany company{QStringLiteral("Demo Trading"), QStringLiteral("ديمو للتجارة")};
        // The card's texts come as a list read by position: 0 is the initials, 2 the state and 3
        // the line of role and company.
        const QStringList open = ActiveAttendanceCard::texts(record("Layla Employee", {}, "", QStringLiteral("Driver")), context, company);
        EXPECT_EQ(open[0], QStringLiteral("LE"));
        EXPECT_EQ(open[2], arabic ? QStringLiteral("نشط") : QStringLiteral("ACTIVE"));
        EXPECT_EQ(open[3], arabic ? QStringLiteral("سائق • ديمو للتجارة") : QStringLiteral("Driver • Demo Trading"));
        const QStringList ended = ActiveAttendanceCard::texts(record("Layla Employee", 8, "", {}), context, company);
        EXPECT_EQ(ended[2], arabic ? QStringLiteral("منتهي") : QStringLiteral("ENDED"));
        EXPECT_EQ(ended[3], arabic ? QStringLiteral(" • ديمو للتجارة") : QStringLiteral(" • Demo Trading")) << "a missing role is empty";
        struct ChipCase {
            const char* status;
            const char* english;
            const char* arabic;
        };
        // In the history card "late" is the status with a chip of its own; the empty one, "on
        // time" and "attended" all read as on time.
        for (const ChipCase& c : std::vector<ChipCase>{{"late", "Late", "متأخر"}, {"", "On Time", "في الوقت"}, {"on time", "On Time", "في الوقت"},
                                                                 {"attended", "On Time", "في الوقت"}}) {
            // The record has no end, so the worked hours at 5 and the check-out at 9 have nothing
            // to show yet, while the check-in at 7 does.
            const QStringList card = AttendanceHistoryCard::texts(record("Sami Staff", {}, c.status, {}), context);
            EXPECT_EQ(card[3], QString::fromUtf8(arabic ? c.arabic : c.english)) << c.status;
            EXPECT_EQ(card[5], QStringLiteral("--")) << "worked hours while running";
            EXPECT_EQ(card[7], arabic ? QStringLiteral("12:15 ص") : QStringLiteral("12:15 AM"));
            EXPECT_EQ(card[9], QStringLiteral("--")) << "no check-out yet";
        }
        // The details dialog names a known status in the page's language; one
        // the program does not know stays as the back-end sent it.
        for (const ChipCase& c : std::vector<ChipCase>{{"late", "Late", "متأخر"},
                                                       {"on time", "On Time", "في الوقت"},
                                                       {"excused", "excused", "\u2068excused\u2069"}}) {
            LocAttendanceModalContent* details =
                LocAttendanceDetailsModal::show(context, record("Sami Staff", 8, c.status, {}), company);
            test::drainEvents();
            const auto* chip = details->findChild<KitLabel*>(QStringLiteral("locAttendanceStatus"));
            ASSERT_NE(chip, nullptr);
            // In Arabic the unknown status is wrapped in an isolate, U+2068 before and U+2069
            // after, so the foreign word cannot upset the order of the line around it. The text
            // itself is not changed.
            EXPECT_EQ(chip->fullText(), QString::fromUtf8(arabic ? c.arabic : c.english)) << c.status;
            // The dialog is dismissed before the next status opens its own.
            AppModal::dismiss(details);
            test::drainEvents();
        }
    }
}

// In Arabic a roster card's check-in and check-out and its details' schedule
// are Arabic times whose figures a right-to-left reader meets before their
// "ص" or "م".
TEST(AttendanceRosterCards, InArabicTheCardsAndTheScheduleReadEachTimesFiguresFirst)
{
    const DetailLanguage language(true);
    test::KitWindow window(true, false, QSize(900, 800));
    QWidget* context = window.add(new QWidget);
    window.show();
    AttendanceRecordEntity record;
    record.date = QDateTime(QDate(2026, 2, 11), QTime(0, 0));
    record.start = QDateTime(QDate(2026, 2, 11), QTime(9, 5));
    record.end = QDateTime(QDate(2026, 2, 11), QTime(16, 40));
    record.status = QStringLiteral("late");
    record.userDetails.name = QStringLiteral("Sami Staff");
    record.workingHours = AttendanceRecordEntity::calculateHours(record.start, record.end);
    // The slot differs from the recorded check-in and check-out, so the schedule's times cannot be
    // mistaken for theirs.
    record.slot = SlotDetailsEntity{QStringLiteral("09:00:00"), QStringLiteral("17:30:00"), std::nullopt};

    // The card is painted at the narrowest width it allows, where a time would be the first to
    // lose its place.
    const int width = AttendanceHistoryCard::minimumCellWidth(context);
    // The device keeps the painted texts in place of pixels, so the check below reads what the
    // card really drew.
    test::PaintedTextDevice device(QSize(width, AttendanceHistoryCard::kHeight));
    QPainter painter(&device);
    // As on the list's viewport: the painter takes the page's direction.
    painter.setLayoutDirection(Qt::RightToLeft);
    AttendanceHistoryCard::paint(painter, QRectF(0, 0, width, AttendanceHistoryCard::kHeight), record, context);
    // Painting is ended before the device is read.
    painter.end();
    QStringList painted;
    for (const test::ArabicTimeReading& time : test::arabicTimesPainted(device)) {
        painted << time.time;
        EXPECT_TRUE(time.figuresFirst) << "the card's marker reads before " << time.time.toStdString();
    }
    // 16:40 is painted as 04:40, with the card's two-digit hour. The card may hold other times
    // too, so these two are looked for and the list is not compared as a whole.
    EXPECT_TRUE(painted.contains(QStringLiteral("09:05")) && painted.contains(QStringLiteral("04:40")))
        << "check-in and check-out: " << painted.join(u'|').toStdString();

    LocAttendanceModalContent* details = LocAttendanceDetailsModal::show(context, record, {QStringLiteral("Demo"), QStringLiteral("ديمو")});
    test::drainEvents();
    const auto* slot = details->findChild<KitLabel*>(QStringLiteral("locAttendanceSlot"));
    ASSERT_NE(slot, nullptr);
    const std::vector<test::ArabicTimeReading> schedule = test::arabicTimesIn(slot->fullText(), Qt::RightToLeft);
    ASSERT_EQ(schedule.size(), 2u) << slot->fullText().toStdString();
    for (const test::ArabicTimeReading& time : schedule) {
        EXPECT_TRUE(time.figuresFirst) << "the schedule's marker reads before " << time.time.toStdString();
    }
    // The schedule in the dialog is written without the leading zero that the card uses for its
    // times.
    EXPECT_EQ(schedule[0].time, QStringLiteral("9:00")) << "the range still runs from its start";
    AppModal::dismiss(details);
    test::drainEvents();
}

// The lists' paging as they are scrolled: armed near the end, once for a
// settled scroll, sent only when the list can load more at the moment it
// falls due, never after the list is gone.
TEST(AttendanceScrollPaging, AsksForTheNextPageOnceTheScrollingSettlesNearTheEnd)
{
    // One movement of the list followed by a wait; the count is checked when the wait is over.
    struct Step {
        const char* what;
        double to;       // a fraction of the largest offset, or an offset from the last when `by`
        bool by;
        std::chrono::milliseconds wait;
        bool canLoad;
        int sent;        // requests sent so far
    };
    struct Case {
        const char* name;
        bool roster;
        std::vector<Step> steps;
    };
    // The history asks from 90 % of the way and the roster from 80 %, both 500 ms after the
    // scroll: at 499 ms nothing is sent, one more millisecond sends it. In the scrolls within the
    // wait the request has gone 400 ms after the last move, so that move does not start a new full
    // wait. After a request a move of 95 pixels sends nothing, and a further 96 sends the second.
    const Case cases[] = {
        {"history below 90 %", false, {{"to 89 %", 0.89, false, 600ms, true, 0}}},
        {"history at 90 %", false, {{"to 90 %, not yet due", 0.90, false, 499ms, true, 0}, {"due", 0, true, 1ms, true, 1}}},
        {"roster at 80 %", true, {{"to 80 %", 0.80, false, 500ms, true, 1}}},
        {"roster below 80 %", true, {{"to 79 %", 0.79, false, 600ms, true, 0}}},
        {"scrolls within the wait", false,
         {{"to 90 %", 0.90, false, 100ms, true, 0}, {"on by 200", 200, true, 100ms, true, 0}, {"on by 200 again", 200, true, 400ms, true, 1}}},
        {"a small move after a request", false,
         {{"to 90 %", 0.90, false, 500ms, true, 1}, {"on by 95", 95, true, 600ms, true, 1}, {"on by 96", 96, true, 500ms, true, 2}}},
        {"cannot load more when due", false, {{"to 100 %", 1.0, false, 500ms, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own clock, list and pager, so no pending wait or remembered offset
        // passes from one to the next.
        test::VirtualClock clock;
        test::KitWindow window(false, false, QSize(400, 300));
        auto* list = window.add(new QListWidget);
        // Makes the bar count pixels and not rows, as the steps of 95, 96 and 200 need.
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        for (int i = 0; i < 400; ++i) {
            list->addItem(QStringLiteral("row %1").arg(i));
        }
        window.show();
        QScrollBar* bar = list->verticalScrollBar();
        // With more than 1000 pixels of travel, 89 % and 90 % lie more than 10 pixels apart, so
        // the cases on each side of a limit are really different places.
        ASSERT_GT(bar->maximum(), 1000);
        int sent = 0;
        bool canLoad = true;
        // Captures the flag by reference, so the pager sees its value at the moment it asks and
        // not the one from when it was made.
        const auto can = [&] { return canLoad; };
        const auto more = [&] { ++sent; };
        // The pager is tied to the list and no pointer to it is kept here; the two callbacks are
        // all that the test sees of it.
        new AttendanceScrollPager(list, c.roster ? AttendanceScrollPager::roster(can, more) : AttendanceScrollPager::history(can, more));
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            canLoad = step.canLoad;
            if (step.by) {
                bar->setValue(bar->value() + int(step.to));
            } else {
                // Rounded up so that the offset does not fall short of the named fraction: with a
                // largest offset of 1234, 90 % is 1110.6 and the bar goes to 1111.
                bar->setValue(int(std::ceil(step.to * bar->maximum())));
            }
            // The clock is moved first and the events drained after, so a request that falls due
            // in this wait is counted in this step.
            clock.advance(step.wait);
            test::drainEvents();
            EXPECT_EQ(sent, step.sent);
        }
    }
}

TEST(AttendanceScrollPaging, ARequestNotYetDueIsDroppedWithItsList)
{
    test::VirtualClock clock;
    test::KitWindow window(false, false, QSize(400, 300));
    auto* list = window.add(new QListWidget);
    for (int i = 0; i < 400; ++i) {
        list->addItem(QStringLiteral("row %1").arg(i));
    }
    window.show();
    int sent = 0;
    new AttendanceScrollPager(list, AttendanceScrollPager::history([] { return true; }, [&] { ++sent; }));
    // Scrolling to the very end arms a request, which would be sent 500 ms later while the list
    // stands.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // The list is deleted while the request is pending. The clock then runs well past the wait, so
    // a timer that outlived the list would fire and be counted.
    delete list;
    clock.advance(1s);
    test::drainEvents();
    EXPECT_EQ(sent, 0);
}

} // namespace
} // namespace zarvo
