// Due-date urgency by calendar days in the device's zone, its texts in both
// languages with their plural forms, and the tones of statuses and priorities.

#include "features/task_management/domain/entities/task_urgency.h"

#include "core/constant/app_localizations.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Builds an open task by default, so a test varies just the due date; a status of "completed"
// makes it done.
TaskEntity dueAt(const QDateTime& due, const char* status = "To Do")
{
    TaskEntity task;
    task.id = 1;
    task.status = QString::fromLatin1(status);
    task.dueDate = due;
    return task;
}

TEST(TaskUrgency, OnlyCalendarDatesCountInEveryZone)
{
    // Riyadh keeps no daylight saving; Berlin moves its clocks on 29 March 2026.
    for (const char* name : {"Asia/Riyadh", "UTC", "Europe/Berlin"}) {
        const QTimeZone zone(name);
        // Stops the test at once if the platform's zone data lacks this name, since dates built in
        // an invalid zone would make the later failures misleading.
        ASSERT_TRUE(zone.isValid()) << name;
        const auto at = [&](int month, int day, int hour, int minute) {
            return QDateTime(QDate(2026, month, day), QTime(hour, minute), zone);
        };
        const QDateTime justAfterMidnight = at(3, 29, 0, 1);
        // Two minutes apart but across midnight, so the answer is -1; dividing elapsed time by 24
        // hours would give 0.
        EXPECT_EQ(TaskUrgency::daysToDue(dueAt(at(3, 28, 23, 59)), justAfterMidnight, zone), -1) << name;
        // Berlin's 29 March lasts 23 hours, yet both moments share one date, so the result stays
        // 0.
        EXPECT_EQ(TaskUrgency::daysToDue(dueAt(at(3, 29, 23, 59)), justAfterMidnight, zone), 0) << name;
        // One minute ahead is already a full calendar day, because the date changes.
        EXPECT_EQ(TaskUrgency::daysToDue(dueAt(at(3, 30, 0, 0)), at(3, 29, 23, 59), zone), 1) << name;
        // 29 March to 2 April is 4 dates: two to reach 31 March and two more into April.
        EXPECT_EQ(TaskUrgency::daysToDue(dueAt(at(4, 2, 9, 0)), justAfterMidnight, zone), 4) << name;
    }
    // The due date is read in the device's zone: 21:30 UTC is the next day in Riyadh.
    const QDateTime dueUtc(QDate(2026, 5, 10), QTime(21, 30), QTimeZone::utc());
    // Noon in Riyadh is 09:00 UTC, so "now" falls on 10 May in both zones. Just the due date
    // moves, to 00:30 on 11 May in Riyadh, which gives 1 there and 0 in UTC.
    const QDateTime noonRiyadh(QDate(2026, 5, 10), QTime(12, 0), QTimeZone("Asia/Riyadh"));
    EXPECT_EQ(TaskUrgency::daysToDue(dueAt(dueUtc), noonRiyadh, QTimeZone("Asia/Riyadh")), 1);
    EXPECT_EQ(TaskUrgency::daysToDue(dueAt(dueUtc), noonRiyadh, QTimeZone::utc()), 0);
}

TEST(TaskUrgency, ADoneTaskOrOneWithoutADueDateHasNoUrgency)
{
    const QDateTime now(QDate(2026, 5, 10), QTime(12, 0), QTimeZone::utc());
    // An open task with this date would count as -3, so the empty results below come from the done
    // state or the absent date.
    const QDateTime past = now.addDays(-3);
    EXPECT_FALSE(TaskUrgency::daysToDue(dueAt(past, "completed"), now, QTimeZone::utc()).has_value());
    TaskEntity flagged = dueAt(past);
    // The status stays "To Do" here: the flag alone is enough to end urgency, just as the status
    // alone is above.
    flagged.isCompleted = true;
    EXPECT_FALSE(TaskUrgency::daysToDue(flagged, now, QTimeZone::utc()).has_value());
    TaskEntity undated = dueAt(past);
    undated.dueDate.reset();
    EXPECT_FALSE(TaskUrgency::daysToDue(undated, now, QTimeZone::utc()).has_value());
    // The empty day count can be passed straight on: it gives a neutral tone and no label.
    EXPECT_EQ(TaskUrgency::dueTone(std::nullopt), TaskTone::neutral);
    EXPECT_FALSE(TaskUrgency::dueLabel(std::nullopt, AppLocalizations::english()).has_value());
}

TEST(TaskUrgency, LabelsAndTonesByDaysLeft)
{
    struct Case {
        int days;
        TaskTone tone;
        bool soon;
        const char* english;
        const char* arabic;
    };
    // Tone and soon both switch between 3 and 4 days, and overdue tasks still count as soon.
    // Labels drop the minus sign. The Arabic rows cover each noun form: 1 and 2 carry no numeral,
    // 3 to 10 take the plural, 11 to 99 the accusative singular, and 100 the plain singular.
    const Case cases[] = {
        {-12, TaskTone::danger, true, "12 days overdue", "متأخرة 12 يومًا"},
        {-1, TaskTone::danger, true, "1 day overdue", "متأخرة يومًا"},
        {0, TaskTone::warning, true, "Due today", "مستحقة اليوم"},
        {2, TaskTone::warning, true, "2 days left", "متبقي يومان"},
        {3, TaskTone::warning, true, "3 days left", "متبقي 3 أيام"},
        {4, TaskTone::neutral, false, "4 days left", "متبقي 4 أيام"},
        {5, TaskTone::neutral, false, "5 days left", "متبقي 5 أيام"},
        {11, TaskTone::neutral, false, "11 days left", "متبقي 11 يومًا"},
        {100, TaskTone::neutral, false, "100 days left", "متبقي 100 يوم"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskUrgency::dueTone(c.days), c.tone) << c.days;
        EXPECT_EQ(TaskUrgency::isDueSoon(c.days), c.soon) << c.days;
        EXPECT_EQ(TaskUrgency::dueLabel(c.days, AppLocalizations::english()), QString::fromUtf8(c.english)) << c.days;
        EXPECT_EQ(TaskUrgency::dueLabel(c.days, AppLocalizations::arabic()), QString::fromUtf8(c.arabic)) << c.days;
    }
}

TEST(TaskUrgency, StatusAndPriorityTonesIgnoreLetterCase)
{
    EXPECT_EQ(taskStatusTone(QStringLiteral("IN PROGRESS")), TaskTone::info);
    EXPECT_EQ(taskStatusTone(QStringLiteral("completed")), TaskTone::success);
    EXPECT_EQ(taskStatusTone(QStringLiteral("To Do")), TaskTone::neutral);
    // A status outside the known ones falls back to neutral instead of failing.
    EXPECT_EQ(taskStatusTone(QStringLiteral("Waiting")), TaskTone::neutral);
    EXPECT_EQ(taskPriorityTone(QStringLiteral("HiGh")), TaskTone::danger);
    EXPECT_EQ(taskPriorityTone(QStringLiteral("Normal")), TaskTone::warning);
    EXPECT_EQ(taskPriorityTone(QStringLiteral("Low")), TaskTone::neutral);
}

} // namespace
} // namespace zarvo
