#pragma once

// The filter of one tab, edited on a draft in a side sheet (wide) or a
// bottom sheet (compact) and handed to the holder only on Apply; Reset clears
// the tab's filter at once. Team tabs also filter by assignee.

#include "core/helpers/json.h"
#include "features/task_management/domain/entities/task_entity.h"

#include <memory>

class QWidget;

namespace zarvo {

class TasksBloc;
struct DynamicFilterField;

struct TaskFilterValues {
    // The sheet's starting values for `filter`.
    [[nodiscard]] static Json from(const TaskFilter& filter, bool isLeader);
    // The filter a submitted value map stands for: the current filter's
    // people first, then the members, each id once; ids that match no one
    // are dropped; off the team tab the current team stays.
    [[nodiscard]] static TaskFilter toFilter(const Json& values, const TaskFilter& current, bool isLeader,
                                             const std::vector<User>& members);
};

struct TaskFilterModal {
    // The fields in order: "team" (team tab only), "priority", "status", "type".
    [[nodiscard]] static QList<DynamicFilterField> fields(const QWidget* context, const DropdownsLists* lists,
                                                          bool isLeader, const TaskFilter& current);
    static void show(QWidget* context, const std::shared_ptr<TasksBloc>& bloc, TaskTab tab, const QString& subtitle);
};

} // namespace zarvo
