#include "features/task_management/application/tasks_realtime_relay.h"

#include "core/logging/logger.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/data/task_wire.h"

namespace zarvo {

namespace E = TasksEvents;

namespace {

std::optional<TaskEntity> decodedTask(const Json& task)
{
    try {
        return task_wire::taskFromMap(task, QStringLiteral("task"));
    } catch (const wire::WireDecodeException& error) {
        logger().warning(QStringLiteral("task frame dropped: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

} // namespace

void TasksRealtimeRelay::taskInsert(std::optional<qint64> taskId, const Json& task, const std::optional<Json>& message)
{
    const std::shared_ptr<TasksBloc> holder = m_holder.lock();
    if (!holder) {
        return;
    }
    if (std::optional<TaskEntity> decoded = decodedTask(task)) {
        holder->add(E::TaskInsert{taskId, std::move(*decoded), message});
    }
}

void TasksRealtimeRelay::taskUpdate(std::optional<qint64> taskId, const Json& task, const std::optional<Json>& message,
                                    const std::optional<QString>& relatedTo)
{
    const std::shared_ptr<TasksBloc> holder = m_holder.lock();
    if (!holder) {
        return;
    }
    if (std::optional<TaskEntity> decoded = decodedTask(task)) {
        holder->add(E::TaskUpdate{taskId, std::move(*decoded), message, relatedTo});
    }
}

void TasksRealtimeRelay::taskDelete(std::optional<qint64> taskId, const std::optional<Json>& message,
                                    const std::optional<QString>& relatedTo)
{
    if (const std::shared_ptr<TasksBloc> holder = m_holder.lock()) {
        holder->add(E::TaskDelete{taskId, message, relatedTo});
    }
}

void TasksRealtimeRelay::receiveComment(std::optional<qint64> taskId, std::optional<qint64> commentId,
                                        const std::optional<Json>& comment, const QString& opt,
                                        const std::optional<Json>& message)
{
    const std::shared_ptr<TasksBloc> holder = m_holder.lock();
    if (!holder) {
        return;
    }
    std::optional<CommentEntity> decoded;
    if (comment) {
        try {
            decoded = task_wire::commentFromMap(*comment, QStringLiteral("comment"));
        } catch (const wire::WireDecodeException& error) {
            logger().warning(QStringLiteral("comment frame dropped: ") + QString::fromUtf8(error.what()));
            return;
        }
    }
    holder->add(E::ReceiveComment{taskId, commentId, std::move(decoded), opt, message});
}

} // namespace zarvo
