#pragma once

// Creating a task of a support ticket. A ticket's tasks tab opens the form
// with CreateTaskModal::show; the form takes the ticket open when it starts
// and sends the new task through the TaskCreator the tickets feature
// registers (its ticket holder, which reloads the ticket's tasks once the
// back-end made it). Without a registered creator the form opens, names the
// missing ticket and sends nothing.

#include "core/helpers/api_response.h"
#include "core/use_case/result.h"
#include "features/task_management/domain/entities/task_entity.h"

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace zarvo {

// The ticket a new task belongs to: its id and who raised it (the task's
// reporter).
struct TaskTicketRef {
    qint64 id = 0;
    std::optional<qint64> creatorUserId;
    bool operator==(const TaskTicketRef&) const = default;
};

class TaskCreator {
public:
    virtual ~TaskCreator() = default;
    // The ticket open now; none when no ticket is open.
    [[nodiscard]] virtual std::optional<TaskTicketRef> openTicket() const = 0;
    // Sends the task and answers once the back-end has: its envelope, or why
    // it refused.
    virtual QCoro::Task<Result<ApiResponse>> createTask(TaskParams params) = 0;
};

class CreateTaskModal {
public:
    virtual ~CreateTaskModal() = default;
    // Opens the form over `context`'s window and returns at once. `onDone`
    // runs once a task was created, before the form closes; never when the
    // form is closed by hand.
    virtual void show(QWidget* context, std::function<void()> onDone) = 0;
};

} // namespace zarvo
