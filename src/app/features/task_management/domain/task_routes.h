#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The task lists and, on a compact window, the details of the selected task.
struct TasksRoutes {
    static constexpr AppRoute tasksLanding{"tasksLanding", "/landing/tasks-landing"};
    static constexpr AppRoute taskDetails{"taskDetails", "/landing/tasks-landing/task-details"};
};

} // namespace zarvo
