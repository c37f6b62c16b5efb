#pragma once

// How close a task's due date is, by calendar days in the device's time
// zone, and the tones of its status and priority.

#include "features/task_management/domain/entities/task_entity.h"

#include <QDateTime>
#include <QTimeZone>
#include <optional>

namespace zarvo {

class AppLocalizations;

// The theme's status tones a task screen colours with.
enum class TaskTone { neutral, info, success, warning, danger };

struct TaskUrgency {
    // Whole calendar days from `now` to the due date (negative when
    // overdue; 23:59 yesterday is −1 at 00:01 today), both read in `zone`;
    // none without a due date or for a done task.
    [[nodiscard]] static std::optional<int> daysToDue(const TaskEntity& task, const QDateTime& now,
                                                      const QTimeZone& zone = QTimeZone::systemTimeZone());
    // Overdue, due today or within three days.
    [[nodiscard]] static bool isDueSoon(std::optional<int> days) { return days && *days <= 3; }
    [[nodiscard]] static TaskTone dueTone(std::optional<int> days);
    // "Due today", "3 days left", "1 day overdue", … in the table's language;
    // none without days.
    [[nodiscard]] static std::optional<QString> dueLabel(std::optional<int> days, const AppLocalizations& texts);
};

// "In Progress" info, "Completed" success, anything else neutral (any case).
[[nodiscard]] TaskTone taskStatusTone(const QString& status);
// "high" danger, "normal" warning, anything else neutral (any case).
[[nodiscard]] TaskTone taskPriorityTone(const QString& priority);

} // namespace zarvo
