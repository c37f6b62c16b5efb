// Date and time pickers and the month calendar: range taps, the default
// window, the year grid's clamp, pill texts in Arabic, Sunday-first weeks in
// both directions, picking by keyboard, picked days that stay their day west
// of UTC, and the day-state rules.

#include "ui/common/date_helpers.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/calendar/app_calendar_day_state.h"
#include "ui/widgets/calendar/app_date_picker_dialog.h"
#include "ui/widgets/calendar/app_month_calendar.h"
#include "ui/widgets/calendar/app_time_picker_dialog.h"
#include "ui/widgets/calendar/month_grid.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/modal_host.h"

#include "../kit_fixture.h"

#include <QAccessible>
#include <QTest>
#include <QTimeZone>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

// Pickers take and report a day as midnight UTC. Every bound and start date in these tests is
// built this way, so the machine's own zone does not enter into it.
QDateTime utc(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

// The cell's rectangle is in the grid's coordinates, but the click goes to the days widget inside
// it, so that widget's position is subtracted: a centre at (100, 90) with the days at (0, 40) is
// clicked at (100, 50). The day's month must be the one on show. A failed ASSERT leaves just this
// helper, and the calling test runs on.
void clickDay(MonthGrid* grid, QDate day)
{
    const QRect cell = grid->dayRect(day);
    ASSERT_FALSE(cell.isEmpty()) << day.toString(Qt::ISODate).toStdString();
    QTest::mouseClick(grid->daysWidget(), Qt::LeftButton, {}, cell.center() - grid->daysWidget()->pos());
}

class PickersTest : public KitTest {};

TEST_F(PickersTest, RangeTapsOrderTheEndsAndARepeatedDayKeepsOnlyTheStart)
{
    struct Case {
        const char* name;
        QList<int> taps;
        std::optional<int> start;
        std::optional<int> end;
        bool startPillActive;
    };
    // Tapping 10 and then 3 gives 3 to 10, because the earlier day always becomes the start. A
    // repeated day leaves the end empty instead of making a range of one day, and a tap after a
    // full range drops both ends and starts at 7. A lone start leaves the start pill active, a
    // full range the end pill.
    const QList<Case> cases = {
        {"later then earlier", {10, 3}, 3, 10, false},
        {"earlier then later", {3, 10}, 3, 10, false},
        {"the same day twice", {3, 3}, 3, std::nullopt, true},
        {"a third tap starts again", {3, 10, 7}, 7, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitWindow w;
        auto* picker = w.add(new AppDatePickerDialog({.mode = AppDateMode::range, .start = std::nullopt,
                                                       .end = std::nullopt, .firstDay = utc(2025, 1, 1),
                                                       .lastDay = utc(2025, 12, 31)}));
        w.show();
        // The picker need not open on November, and clickDay() can reach a day only in the month
        // on show.
        picker->calendar()->setFocusedMonth(QDate(2025, 11, 1));
        for (const int day : c.taps) {
            clickDay(picker->calendar(), QDate(2025, 11, day));
        }
        const DatePickerResult result = picker->result();
        // An end that was never picked stays nullopt through the conversion, so it can be compared
        // with the table directly.
        EXPECT_EQ(result.start ? std::optional(dateOnly(*result.start).day()) : std::nullopt, c.start);
        EXPECT_EQ(result.end ? std::optional(dateOnly(*result.end).day()) : std::nullopt, c.end);
        EXPECT_EQ(picker->startPill()->isActive(), c.startPillActive);
        EXPECT_EQ(picker->endPill()->isActive(), !c.startPillActive);
    }
}

TEST_F(PickersTest, WithoutBoundsTheWindowRunsFrom2020ToAYearAfterOpening)
{
    // The clock is set before the picker is built because the default window and the focused day
    // are both worked out from the present time.
    clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC));
    KitWindow w;
    auto* picker = w.add(new AppDatePickerDialog({}));
    w.show();
    EXPECT_EQ(dateOnly(picker->firstDay()), QDate(2020, 1, 1));
    // From 10 March 2026, 365 days lead to 10 March 2027. That is why the year grid below runs
    // from 2020 to 2027.
    EXPECT_EQ(dateOnly(picker->lastDay()), deviceNow().addDays(365).date());
    EXPECT_EQ(picker->focusedDay(), deviceNow().date());
    // Today is focused but not selected, so confirming without a tap would report no day.
    EXPECT_FALSE(picker->result().start.has_value());

    QTest::mouseClick(picker->calendar()->titleButton(), Qt::LeftButton);
    ASSERT_TRUE(picker->showingYears());
    QStringList years;
    for (KitTapTarget* cell : picker->yearCells()) {
        years << cell->accessibleName();
    }
    EXPECT_EQ(years.first(), QStringLiteral("2020"));
    EXPECT_EQ(years.last(), QStringLiteral("2027"));
}

TEST_F(PickersTest, AYearWhoseMonthStartsBeforeTheWindowFocusesTheFirstDay)
{
    KitWindow w;
    // The window cuts into both outer years: 2024 begins in the middle of June and 2026 ends on 10
    // February. The start lies in March 2025, inside the year between.
    auto* picker = w.add(new AppDatePickerDialog({.start = utc(2025, 3, 20), .firstDay = utc(2024, 6, 15),
                                                   .lastDay = utc(2026, 2, 10)}));
    w.show();
    picker->showYears();
    // March 2024 lies before the window, so the focus moves up to the first allowed day, 15 June
    // 2024.
    picker->selectYear(2024);
    EXPECT_EQ(picker->focusedDay(), QDate(2024, 6, 15));
    EXPECT_EQ(picker->calendar()->focusedMonth(), QDate(2024, 6, 1));
    picker->showYears();
    // The focus now stands in June, and June 2026 is past the window, so it comes back to the last
    // allowed day, 10 February 2026.
    picker->selectYear(2026);
    EXPECT_EQ(picker->focusedDay(), QDate(2026, 2, 10));
    EXPECT_EQ(dateOnly(*picker->result().start), QDate(2025, 3, 20)) << "the selection does not move";
}

TEST_F(PickersTest, PillsReadStartAndEndThenTheDaysWithWesternDigitsInArabic)
{
    KitWindow w(true);
    auto* picker = w.add(new AppDatePickerDialog({.mode = AppDateMode::range, .firstDay = utc(2025, 1, 1),
                                                   .lastDay = utc(2025, 12, 31)}));
    w.show();
    // With nothing picked, the pills show their captions. Each is replaced by a date once its end
    // is set.
    EXPECT_EQ(picker->startPill()->label(), QStringLiteral("بدأت"));
    EXPECT_EQ(picker->endPill()->label(), QStringLiteral("انتهت"));
    picker->calendar()->setFocusedMonth(QDate(2025, 11, 1));
    picker->tapDay(QDate(2025, 11, 5));
    picker->tapDay(QDate(2025, 11, 9));
    // The day reads as two digits, month and year in that order. The digits must stay Western
    // although the window is Arabic, where a locale's own formatting could give others.
    EXPECT_EQ(picker->startPill()->label(), QStringLiteral("05-11-2025"));
    EXPECT_EQ(picker->endPill()->label(), QStringLiteral("09-11-2025"));
    // No day gives an empty text, not the caption, so falling back to the caption is left to the
    // pill.
    EXPECT_EQ(pickerDayText(std::nullopt), QString());
}

TEST_F(PickersTest, WeeksStartOnSundayAtTheReadingStart)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        KitWindow w(arabic);
        auto* picker = w.add(new AppDatePickerDialog({.start = utc(2025, 6, 4), .firstDay = utc(2025, 1, 1),
                                                       .lastDay = utc(2025, 12, 31)}));
        w.show();
        MonthGrid* grid = picker->calendar();
        const QRect sunday = grid->dayRect(QDate(2025, 6, 1));    // a Sunday
        const QRect saturday = grid->dayRect(QDate(2025, 6, 7)); // the same week's Saturday
        const QRect monday = grid->dayRect(QDate(2025, 6, 2));
        // Arabic reads from the right, so the first day of the week has the largest left edge.
        // Monday is checked as well as Saturday because the whole row has to be mirrored, not just
        // its ends.
        if (arabic) {
            EXPECT_GT(sunday.left(), saturday.left());
            EXPECT_GT(sunday.left(), monday.left());
        } else {
            EXPECT_LT(sunday.left(), saturday.left());
            EXPECT_LT(sunday.left(), monday.left());
        }
        // Equal tops put 1 and 7 June in one row. With weeks starting on Monday, Sunday the 1st
        // would fall in the row above.
        EXPECT_EQ(sunday.top(), saturday.top());
        // The chevrons point outwards.
        const bool previousAtLeft = grid->previousButton()->geometry().left() < grid->nextButton()->geometry().left();
        // The previous button sits where reading starts, which is at the left in English and at
        // the right in Arabic.
        EXPECT_EQ(previousAtLeft, !arabic);
        EXPECT_EQ(grid->titleText().contains(QStringLiteral("2025")), true);
        EXPECT_EQ(grid->titleText().contains(arabic ? QStringLiteral("يونيو") : QStringLiteral("June")), true)
            << grid->titleText().toStdString();
    }
}

TEST_F(PickersTest, TheKeyboardMovesTheCursorInReadingOrderAndEnterPicks)
{
    struct Case {
        const char* name;
        bool arabic;
        QList<int> keys;
        QDate picked;
    };
    // All cases start from 10 June. Left and Right follow the reading direction, so Left is the
    // next day in Arabic, while Up and Down mean a week in either language. In the last case Page
    // Up gives 10 May and Up then gives 3 May, which shows that moves add up across months.
    const QList<Case> cases = {
        {"right is the next day", false, {Qt::Key_Right}, QDate(2025, 6, 11)},
        {"left is the next day in Arabic", true, {Qt::Key_Left}, QDate(2025, 6, 11)},
        {"down is a week on", false, {Qt::Key_Down}, QDate(2025, 6, 17)},
        {"page down is a month on", false, {Qt::Key_PageDown}, QDate(2025, 7, 10)},
        {"page up, then up", true, {Qt::Key_PageUp, Qt::Key_Up}, QDate(2025, 5, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitWindow w(c.arabic);
        auto* picker = w.add(new AppDatePickerDialog({.start = utc(2025, 6, 10), .firstDay = utc(2025, 1, 1),
                                                       .lastDay = utc(2025, 12, 31)}));
        w.show();
        picker->calendar()->setCursor(QDate(2025, 6, 10));
        QWidget* days = picker->calendar()->daysWidget();
        days->setFocus();
        for (const int key : c.keys) {
            QTest::keyClick(days, Qt::Key(key));
        }
        // The arrows move the cursor, and Return turns its day into the selection. The picker
        // starts with 10 June selected, so a Return that did nothing would show as the wrong day
        // below.
        QTest::keyClick(days, Qt::Key_Return);
        ASSERT_TRUE(picker->selected().has_value());
        EXPECT_EQ(dateOnly(*picker->selected()), c.picked);
        // The grid has to follow the cursor: after Page Down it shows July, although the picker
        // opened with a day in June.
        EXPECT_EQ(picker->calendar()->focusedMonth(), QDate(c.picked.year(), c.picked.month(), 1));
    }
}

TEST_F(PickersTest, APickedDayStaysItsDayInAZoneWestOfUtc)
{
    // The zone is a setting of the whole process, so the old value is kept and put back at the end
    // for the tests that follow.
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "America/Los_Angeles");
    // The C library takes up a changed TZ when tzset() is called. The application's own device
    // zone is held separately and is set on the next line, so that both agree.
    tzset();
    setDeviceTimeZone(QTimeZone("America/Los_Angeles"));
    {
        // The window and its picker live in this inner block, so they are gone before the zone is
        // changed back.
        KitWindow w;
        std::optional<QDateTime> told;
        auto* picker = w.add(new AppDatePickerDialog({.start = std::nullopt, .firstDay = utc(2025, 1, 1),
                                                       .lastDay = utc(2025, 12, 31), .embedded = true,
                                                       .onChanged = [&](const QDateTime& day) { told = day; }}));
        w.show();
        picker->calendar()->setFocusedMonth(QDate(2025, 11, 1));
        clickDay(picker->calendar(), QDate(2025, 11, 10));
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(dateOnly(*told), QDate(2025, 11, 10));
        // Midnight UTC on 10 November is 16:00 on the 9th in Los Angeles, eight hours behind.
        // Reading the day through local time would lose a day, while dateOnly() keeps the 10th.
        EXPECT_EQ(told->toLocalTime().date(), QDate(2025, 11, 9)) << "the instant is midnight UTC";
        // The window is the single day 10 November, so a shift by one day in either direction
        // would make the picked day unselectable.
        EXPECT_TRUE(appCalendarDayIsSelectable(*told, utc(2025, 11, 10), utc(2025, 11, 10), AppCalendarDayState::none));
    }
    setDeviceTimeZone(std::nullopt);
    // qgetenv() gives an empty value when the variable is not set, so in that case TZ is removed
    // again instead of being set to an empty text.
    if (previous.isEmpty()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", previous);
    }
    tzset();
}

TEST_F(PickersTest, ConfirmAndCloseResolveTheDialogAndClearLeavesItOpen)
{
    struct Case {
        const char* name;
        std::function<void(AppDatePickerDialog*)> act;
        bool resolved;
        // The outer optional tells a dismissal from an answer: nullopt means the dialog was left
        // without one, while a DatePickerResult with no start means "no day" was confirmed.
        std::optional<DatePickerResult> result;
    };
    // The dialog opens on 20 April, so picking the 2nd proves that the new day is returned and not
    // the old one. Clearing empties the choice but gives no answer until it is confirmed. Escape
    // is sent to the focused widget, so the focus has to be inside the dialog by then.
    const QList<Case> cases = {
        {"confirm a day", [](AppDatePickerDialog* p) { p->tapDay(QDate(2025, 4, 2)); p->confirm(); }, true,
         DatePickerResult{utc(2025, 4, 2), std::nullopt}},
        {"clear then confirm", [](AppDatePickerDialog* p) { p->clear(); p->confirm(); }, true, DatePickerResult{}},
        {"clear alone", [](AppDatePickerDialog* p) { p->clear(); }, false, std::nullopt},
        {"escape", [](AppDatePickerDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitWindow w;
        w.show();
        test::StartedTask<std::optional<DatePickerResult>> task(AppDatePickerDialog::show(
            w.window.get(), {.start = utc(2025, 4, 20), .firstDay = utc(2025, 1, 1), .lastDay = utc(2025, 12, 31)}));
        // The clock and the event queue move only when told to, so the dialog is given time to
        // open before it is searched for, and time to close before the task is checked.
        clock.advance(std::chrono::milliseconds(400));
        test::drainEvents();
        auto* picker = w.window->findChild<AppDatePickerDialog*>();
        ASSERT_NE(picker, nullptr);
        c.act(picker);
        clock.advance(std::chrono::milliseconds(400));
        test::drainEvents();
        EXPECT_EQ(task.done(), c.resolved);
        // The result is taken only from a finished task. In the "clear alone" case the dialog is
        // still open and there is nothing to take.
        if (c.resolved) {
            EXPECT_EQ(task.take(), c.result);
        }
    }
}

TEST_F(PickersTest, TheTimeWheelsOpenAtNineRunLeftToRightAndStepByKey)
{
    KitWindow w(true);
    w.show();
    test::StartedTask<std::optional<QTime>> task(AppTimePickerDialog::show(w.window.get(), {}));
    clock.advance(std::chrono::milliseconds(400));
    test::drainEvents();
    auto* picker = w.window->findChild<AppTimePickerDialog*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->time(), QTime(9, 0));
    // The window is Arabic, but the hour still stands to the left of the minute, so the wheels
    // keep their own direction instead of taking the window's.
    EXPECT_EQ(picker->wheels()->layoutDirection(), Qt::LeftToRight);
    // Global positions are compared because the two wheels need not share a parent, and x() alone
    // is relative to the parent.
    EXPECT_LT(picker->hourWheel()->mapToGlobal(QPoint()).x(), picker->minuteWheel()->mapToGlobal(QPoint()).x());
    picker->hourWheel()->setFocus();
    QTest::keyClick(picker->hourWheel(), Qt::Key_Down);
    // Down moves the hour from 9 to 10, and Up moves the minute from 0 round to 59. The wrap does
    // not carry into the hour, so the time is 10:59 and not 9:59.
    QTest::keyClick(picker->minuteWheel(), Qt::Key_Up);
    EXPECT_EQ(picker->time(), QTime(10, 59));
    picker->confirm();
    clock.advance(std::chrono::milliseconds(400));
    test::drainEvents();
    ASSERT_TRUE(task.done());
    EXPECT_EQ(task.take(), QTime(10, 59));
}

TEST_F(PickersTest, ControlsAreNamedForScreenReadersAndTabFollowsTheLayout)
{
    KitWindow w(true);
    w.show();
    test::StartedTask<std::optional<QTime>> task(AppTimePickerDialog::show(w.window.get(), {}));
    clock.advance(std::chrono::milliseconds(400));
    test::drainEvents();
    auto* time = w.window->findChild<AppTimePickerDialog*>();
    ASSERT_NE(time, nullptr);
    const QList<QWidget*> chain = ModalHost::focusChain(ModalRoute::of(time)->panel());
    const auto at = [&](QWidget* widget) { return chain.indexOf(widget); };
    // indexOf() gives -1 for a widget that is not in the chain, and -1 would pass the "less than"
    // check below. The hour wheel must therefore be shown to be in the chain first.
    EXPECT_GE(at(time->hourWheel()), 0);
    EXPECT_LT(at(time->hourWheel()), at(time->minuteWheel()));
    EXPECT_LT(at(time->minuteWheel()), at(time->confirmButton()));
    EXPECT_EQ(time->hourWheel()->accessibleName(), QStringLiteral("الساعة"));
    KitGlyphButton* close = time->findChild<KitGlyphButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibleName(), QStringLiteral("إغلاق"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(close);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Button);
    // The time dialog is closed before the embedded picker is looked at, so that no modal is left
    // open over it.
    ModalRoute::of(time)->close();

    auto* picker = w.add(new AppDatePickerDialog({.start = utc(2025, 6, 4), .firstDay = utc(2025, 1, 1),
                                                   .lastDay = utc(2025, 12, 31), .embedded = true}));
    test::drainEvents();
    EXPECT_EQ(picker->calendar()->previousButton()->accessibleName(), QStringLiteral("الشهر السابق"));
    EXPECT_EQ(picker->calendar()->nextButton()->accessibleName(), QStringLiteral("الشهر التالي"));
    // Only the presence of a name is required here, so its wording can change without touching
    // this test.
    EXPECT_FALSE(picker->calendar()->daysWidget()->accessibleName().isEmpty());
}

// The day-state rules are plain functions that need no window or clock, so this uses TEST without
// the fixture.
TEST(CalendarDayStateTest, OnlyNoneFreeAndFullAreSelectableAndEachHasItsMark)
{
    struct Case {
        AppCalendarDayState state;
        const char* text;
        bool selectable;
        bool dot;
        bool struck;
    };
    // The marks and the permission to pick are separate matters: a full day is struck through and
    // can still be picked, while closed, past and beyondWindow have no mark and cannot.
    const QList<Case> cases = {
        {AppCalendarDayState::none, "AppCalendarDayState.none", true, false, false},
        {AppCalendarDayState::free, "AppCalendarDayState.free", true, true, false},
        {AppCalendarDayState::full, "AppCalendarDayState.full", true, false, true},
        {AppCalendarDayState::closed, "AppCalendarDayState.closed", false, false, false},
        {AppCalendarDayState::past, "AppCalendarDayState.past", false, false, false},
        {AppCalendarDayState::beyondWindow, "AppCalendarDayState.beyondWindow", false, false, false},
    };
    const QDateTime first = utc(2025, 5, 1);
    const QDateTime last = utc(2025, 5, 31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toString(c.state), QLatin1String(c.text));
        EXPECT_EQ(isSelectable(c.state), c.selectable);
        EXPECT_EQ(showsFreeMarker(c.state), c.dot);
        EXPECT_EQ(isStruckThrough(c.state), c.struck);
        // Time of day never matters: the last day at 23:59 is in.
        EXPECT_EQ(appCalendarDayIsSelectable(QDateTime(QDate(2025, 5, 31), QTime(23, 59), Qt::UTC), first, last, c.state),
                  c.selectable);
        // One day past the end is refused whatever the state, so a state that allows picking does
        // not override the window.
        EXPECT_FALSE(appCalendarDayIsSelectable(utc(2025, 6, 1), first, last, c.state));
    }
    // A day outside moves to the nearer end: 9 March becomes 1 May and 9 August becomes 31 May. A
    // day inside keeps its date, even with a time of 18:30.
    EXPECT_EQ(dateOnly(appCalendarClamp(utc(2025, 3, 9), first, last)), QDate(2025, 5, 1));
    EXPECT_EQ(dateOnly(appCalendarClamp(utc(2025, 8, 9), first, last)), QDate(2025, 5, 31));
    EXPECT_EQ(dateOnly(appCalendarClamp(QDateTime(QDate(2025, 5, 9), QTime(18, 30), Qt::UTC), first, last)),
              QDate(2025, 5, 9));
}

TEST_F(PickersTest, TheMonthCalendarTakesTapsOnSelectableDaysOnlyAndClampsItsMonth)
{
    KitWindow w;
    QList<QDate> tapped;
    // The states are keyed by the day of the month. The 9th has no entry and falls back to none,
    // so it can be tapped like any plain day.
    const QHash<int, AppCalendarDayState> states = {{5, AppCalendarDayState::closed}, {6, AppCalendarDayState::past},
                                                    {7, AppCalendarDayState::full}, {8, AppCalendarDayState::free}};
    auto* calendar = w.add(new AppMonthCalendar(
        {.focusedMonth = utc(2024, 1, 1),
         .firstDay = utc(2025, 5, 1),
         .lastDay = utc(2025, 7, 31),
         .onDaySelected = [&](const QDateTime& day) { tapped << dateOnly(day); },
         .dayState = [&](const QDateTime& day) { return states.value(dateOnly(day).day(), AppCalendarDayState::none); }}));
    w.show();
    EXPECT_EQ(calendar->grid()->focusedMonth(), QDate(2025, 5, 1)) << "a month before the window shows the first";
    for (const int day : {5, 6, 7, 8, 9}) {
        clickDay(calendar->grid(), QDate(2025, 5, day));
    }
    // The taps on the 5th, closed, and the 6th, past, never reach the callback. The 7th is full
    // and is still reported.
    EXPECT_EQ(tapped, (QList<QDate>{QDate(2025, 5, 7), QDate(2025, 5, 8), QDate(2025, 5, 9)}));
    // Setting a month later is clamped just like the one given at the start: January 2030 becomes
    // July 2025, the last month of the window, and there is nothing further to go forward to.
    calendar->setFocusedMonth(utc(2030, 1, 1));
    EXPECT_EQ(calendar->grid()->focusedMonth(), QDate(2025, 7, 1));
    EXPECT_FALSE(calendar->grid()->canGoForward());
}

} // namespace
} // namespace zarvo
