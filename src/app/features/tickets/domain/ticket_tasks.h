#pragma once

// A ticket's tasks as the ticket holder reaches them: listed a page at a
// time and created, both through the tasks feature's repository (the tasks
// are that feature's; the ticket only names them).

#include "features/task_management/domain/tasks_repository.h"

#include <memory>
#include <optional>

namespace zarvo {

class RelatedTasksUsecase {
public:
    explicit RelatedTasksUsecase(std::shared_ptr<TasksRepository> repository) : m_repository(std::move(repository)) {}
    // The first page of the ticket's tasks, or the one after `cursor`.
    QCoro::Task<Result<TasksResult>> operator()(qint64 ticketId, std::optional<QString> cursor) const
    {
        PageRequest page;
        page.cursor = std::move(cursor);
        return m_repository->getTicketTasks(ticketId, std::move(page));
    }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

class CreateTaskFromTicketUsecase {
public:
    explicit CreateTaskFromTicketUsecase(std::shared_ptr<TasksRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<ApiResponse>> operator()(TaskParams params) const
    {
        return m_repository->createTaskFromTicket(std::move(params));
    }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

} // namespace zarvo
