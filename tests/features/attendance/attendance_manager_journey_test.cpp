// The manager's tools in the composed program against the development
// back-end: hr@demo.test, whose home offers no way there, opens the employee
// management route, finds the night-shift employee at one in the morning,
// sees the shift begun yesterday at 22:00 three hours in, and ends it at 01:00
// through the program's own date and time pickers: one request with that
// time, then "Not clocked in" over the month read again.

#include "features/composed_app.h"

#include "features/attendance/domain/attendance_routes.h"
#include "features/attendance/view/attendance_calendar_grid.h"
#include "features/attendance/view/employee_management_entry.h"
#include "features/attendance/view/live_shift_block.h"
#include "features/attendance/view/manager_monthly_summary_block.h"
#include "features/landing/view/landing_screen.h"
#include "support/backend/attendance_desk.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/calendar/app_date_picker_dialog.h"
#include "ui/widgets/calendar/app_time_picker_dialog.h"

#include <QLabel>

namespace zarvo {
namespace {

using devbackend::AttendanceDesk;

// Sets the program and the back-end to the same moment before the program is composed, then works
// it through its widgets with keys, clicks and dialogs. Each step waits until the page, dialog or
// text it needs is there, and what the page shows is then compared with what the back-end counted
// and stored. The helpers look the page up again at each call and read its buttons by their text.
class ManagerJourney : public test::ComposedAppTest {
public:
    static QDateTime one() { return QDateTime(QDate(2026, 2, 11), QTime(1, 0)); }
    void beforeCompose() override
    {
        // Both clocks must agree, or the end confirmed at 01:00 could count as a time ahead of
        // now.
        backend->attendanceDesk().setNow(one());
        clock.setNow(one());
    }
    // Null until the page is open, so it is awaited first; the helpers below use it without a
    // check.
    EmployeeManagementEntry* entry() const { return page<EmployeeManagementEntry>(); }
    // Keeps the order of the buttons, so comparing the whole list also proves that no other action
    // is offered.
    QStringList labels() const
    {
        QStringList out;
        for (AppActionButton* button : entry()->actionButtons()) {
            out << button->text();
        }
        return out;
    }
    // Returns null when no button has exactly this text; the test compares the labels before it
    // clicks.
    AppActionButton* button(const QString& label) const
    {
        for (AppActionButton* button : entry()->actionButtons()) {
            if (button->text() == label) {
                return button;
            }
        }
        return nullptr;
    }
};

TEST_F(ManagerJourney, TheManagerEndsANightShiftBegunYesterdayAtOneInTheMorning)
{
    signInByKeyboard(QStringLiteral("hr@demo.test"));
    // Waits for the transition to end as well, so that the next route is not pushed during the
    // page change.
    ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr && !view->isTransitioning(); }))
        << router->location().toStdString();

    fireAndForget(router->push(resolvePath(AttendanceRoutes::employeeManagement)));
    ASSERT_TRUE(untilWithClock([this] { return entry() && !view->isTransitioning(); })) << router->location().toStdString();
    EXPECT_EQ(router->location(), QStringLiteral("/landing/employee-management"));

    // Found by name as typed; a tap on the card opens the employee.
    entry()->searchBar()->setFocus();
    QTest::keyClicks(entry()->searchBar(), QStringLiteral("layla"));
    AppPagedList* list = entry()->employeeList();
    ASSERT_TRUE(untilWithClock([&] { return list->showing() == AppPagedList::Showing::rows; }));
    AppPagedListView* rows = list->listView();
    // With exactly one row, the row clicked below can only be the employee searched for.
    ASSERT_EQ(rows->model()->rowCount(), 1);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(0, 0)).center());
    // The history arrives after the detail opens, so the live shift and the buttons are awaited
    // too before they are read.
    ASSERT_TRUE(untilWithClock([this] { return entry()->showsDetail() && entry()->liveShift() && !labels().isEmpty(); }));

    // Yesterday's 22:00 night shift, three hours in, on yesterday's schedule.
    const QString live = entry()->liveText();
    EXPECT_TRUE(live.contains(QStringLiteral("22:00"))) << live.toStdString();
    // The seconds are left out, since the clock may move on while the page loads.
    EXPECT_TRUE(entry()->liveShift()->elapsedText().startsWith(QStringLiteral("03:00:"))) << entry()->liveShift()->elapsedText().toStdString();
    EXPECT_TRUE(live.contains(QStringLiteral("Night shift"))) << live.toStdString();
    EXPECT_EQ(labels(), QStringList{QStringLiteral("End attendance")});
    ASSERT_NE(entry()->calendar(), nullptr);
    EXPECT_EQ(entry()->calendar()->titleText(), QStringLiteral("February 2026"));

    const QString histories = QStringLiteral("/api/employee/attendance/hist");
    const QString end = QStringLiteral("/api/manager/attendance/end");
    // Taken once the month has been read, so that a larger number later means it was read again.
    const int before = backend->countRequests(histories);
    // Reads the label at each call, so the same lambda gives the number before and after the shift
    // is ended.
    const auto completeDays = [this] { return entry()->summary()->countLabel(ManagerMonthlySummaryBlock::Row::complete)->text().toInt(); };
    const int complete = completeDays();

    // End attendance asks for the day (opened at the shift's start, nothing
    // after today), then the hour.
    button(QStringLiteral("End attendance"))->click();
    AppDatePickerDialog* day = nullptr;
    ASSERT_TRUE(untilWithClock([&] { return (day = openModal<AppDatePickerDialog>()) != nullptr; }));
    EXPECT_EQ(day->selected()->date(), QDate(2026, 2, 10));
    EXPECT_EQ(day->lastDay().date(), QDate(2026, 2, 11));
    // The dialog opens on the 10th, the day the shift began. The day has to be moved by hand,
    // because choosing an hour past midnight does not change it.
    day->tapDay(QDate(2026, 2, 11));
    day->confirm();
    AppTimePickerDialog* time = nullptr;
    ASSERT_TRUE(untilWithClock([&] { return (time = openModal<AppTimePickerDialog>()) != nullptr; }));
    EXPECT_EQ(time->time(), QTime(22, 0));
    // Three steps down from 22 pass 23 and 0 and stop at 1, so the wheel runs on across midnight.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(time->hourWheel(), Qt::Key_Down);
    }
    ASSERT_EQ(time->time(), QTime(1, 0));
    EXPECT_EQ(backend->countRequests(end), 0) << "nothing is sent before the time is confirmed";
    time->confirm();

    ASSERT_TRUE(untilWithClock([this] { return entry()->liveText() == QStringLiteral("Not clocked in"); })) << entry()->liveText().toStdString();
    EXPECT_EQ(backend->countRequests(end), 1);
    EXPECT_EQ(backend->attendanceDesk().operationsOn(end), 1);
    // Date and hour come from two dialogs and are joined here: the 11th from the first, 01:00 from
    // the second.
    EXPECT_EQ(backend->attendanceDesk().operations().back().body["end_time"], "2026-02-11 01:00:00");
    // The record stays under the 10th, the day the shift began, although its end falls on the
    // 11th.
    EXPECT_EQ(backend->attendanceDesk().day(AttendanceDesk::kNightShift, QDate(2026, 2, 10))["attendance_records"][0]["attendance"]["end"],
              "2026-02-11T01:00:00");
    // The buttons are awaited separately from the text above, as they need not change in the same
    // moment.
    ASSERT_TRUE(untilWithClock([&] { return labels() == QStringList{QStringLiteral("Start attendance"), QStringLiteral("Ad-hoc start")}; }));
    // Only an increase is asked for, so the number of times the month is read stays open.
    EXPECT_GT(backend->countRequests(histories), before) << "the month read again";
    EXPECT_FALSE(flashes().isEmpty()) << "the back-end's word on the ended shift";
    EXPECT_TRUE(entry()->summaryText().contains(QStringLiteral("MONTHLY SUMMARY February"))) << entry()->summaryText().toStdString();
    // Exactly one more than before: the shift counts once, although it touches two days.
    EXPECT_EQ(completeDays(), complete + 1) << "yesterday's shift is complete in the summary read again";
    ASSERT_NE(entry()->calendar(), nullptr);
    EXPECT_EQ(entry()->calendar()->titleText(), QStringLiteral("February 2026"));
}

} // namespace
} // namespace zarvo
