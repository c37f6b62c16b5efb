/*
 * Counts the calendar days to a task's due date and turns that count, a status or a priority into
 * a tone or a label. dueTone and dueLabel take the optional that daysToDue returns, so a missing
 * date or a done task carries through as neutral and no label. Nothing here keeps state.
 */
#include "features/task_management/domain/entities/task_urgency.h"

#include "core/constant/app_localizations.h"

namespace zarvo {

std::optional<int> TaskUrgency::daysToDue(const TaskEntity& task, const QDateTime& now, const QTimeZone& zone)
{
    if (!task.dueDate || !task.dueDate->isValid()) {
        return std::nullopt;
    }
    // Either sign of completion is enough: the flag, or the status text in any letter case.
    if (task.isCompleted || task.status.compare(kTaskCompleted, Qt::CaseInsensitive) == 0) {
        return std::nullopt;
    }
    // Calendar dates only, so a daylight-saving shift cannot cut a day short.
    const QDate due = task.dueDate->toTimeZone(zone).date();
    const QDate today = now.toTimeZone(zone).date();
    return int(today.daysTo(due));
}

TaskTone TaskUrgency::dueTone(std::optional<int> days)
{
    if (!days) {
        return TaskTone::neutral;
    }
    if (*days < 0) {
        return TaskTone::danger;
    }
    // Today (0) to day 3 warns; day 4 is neutral again.
    return *days <= 3 ? TaskTone::warning : TaskTone::neutral;
}

std::optional<QString> TaskUrgency::dueLabel(std::optional<int> days, const AppLocalizations& texts)
{
    if (!days) {
        return std::nullopt;
    }
    // The sign is dropped for the text: -2 is worded as 2 days overdue.
    if (*days < 0) {
        return texts.task_overdue_days(-*days);
    }
    if (*days == 0) {
        return texts.text(QStringLiteral("task_due_today"));
    }
    return texts.task_days_left(*days);
}

TaskTone taskStatusTone(const QString& status)
{
    if (status.compare(QLatin1String("In Progress"), Qt::CaseInsensitive) == 0) {
        return TaskTone::info;
    }
    if (status.compare(kTaskCompleted, Qt::CaseInsensitive) == 0) {
        return TaskTone::success;
    }
    return TaskTone::neutral;
}

TaskTone taskPriorityTone(const QString& priority)
{
    const QString lower = priority.toLower();
    if (lower == QLatin1String("high")) {
        return TaskTone::danger;
    }
    return lower == QLatin1String("normal") ? TaskTone::warning : TaskTone::neutral;
}

} // namespace zarvo
