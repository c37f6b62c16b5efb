/*
 * Passes calls on to a TasksBloc that it holds only weakly, and passes that object's state changes
 * back to watchers. Commands and decoded frames become events through add(), apart from
 * refreshLandingPriority() and ensureDropdowns(), which call the holder directly; the queries read
 * its current state. The holder is locked for the length of a call, so before attach() or after
 * the holder's destruction a command does nothing and a query answers null, false or none. The
 * watcher list is separate shared storage, so watch() also works before attach().
 */
#include "features/task_management/application/tasks_realtime_relay.h"

#include "core/logging/logger.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/data/task_wire.h"

namespace zarvo {

namespace E = TasksEvents;

namespace {

// The path "task" heads the error text, so a frame without an id logs "TaskModel at task.id:
// missing required key". Only WireDecodeException is turned into none; other exceptions reach the
// caller.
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

TasksRealtimeRelay::TasksRealtimeRelay() : m_watchers(std::make_shared<Watchers>()) {}

// A null holder detaches the relay. Call this once per holder: each call adds a connection, so
// attaching the same one twice would run the watchers twice per change.
void TasksRealtimeRelay::attach(const std::shared_ptr<TasksBloc>& holder)
{
    m_holder = holder;
    if (holder) {
        // The holder is also the context object, so the connection ends with it. The lambda
        // captures the watcher list and not the relay, which may therefore be destroyed first.
        QObject::connect(holder.get(), &TasksBloc::stateChanged, holder.get(), [watchers = m_watchers] {
            // Erasing from the map being walked would invalidate the iterator. Because of the
            // copy, a watcher removed during a round can still be called once in that round, and
            // one added waits for the next change.
            const auto calls = watchers->calls; // a call may end its own subscription
            for (const auto& [id, call] : calls) {
                call();
            }
        });
    }
}

void TasksRealtimeRelay::initialEvent()
{
    if (const std::shared_ptr<TasksBloc> holder = m_holder.lock()) {
        holder->add(E::InitialEvent{});
    }
}

void TasksRealtimeRelay::refreshLandingPriority()
{
    if (const std::shared_ptr<TasksBloc> holder = m_holder.lock()) {
        holder->refreshLandingPriority();
    }
}

void TasksRealtimeRelay::ensureDropdowns()
{
    if (const std::shared_ptr<TasksBloc> holder = m_holder.lock()) {
        holder->ensureDropdowns();
    }
}

LandingFeed<TaskEntity>* TasksRealtimeRelay::landingPriority()
{
    const std::shared_ptr<TasksBloc> holder = m_holder.lock();
    // The pointer leads into the holder and does not keep it alive, so callers must not use it
    // after the holder is gone.
    return holder ? &holder->landingPriority() : nullptr;
}

std::optional<DropdownsLists> TasksRealtimeRelay::dropdownsLists() const
{
    const std::shared_ptr<TasksBloc> holder = m_holder.lock();
    // Null both without a holder and while the lists are not loaded. The lists are copied out
    // below while the lock still keeps the state alive.
    const DropdownsLists* lists = holder ? holder->state().dropdownsLists() : nullptr;
    return lists ? std::optional<DropdownsLists>(*lists) : std::nullopt;
}

void TasksRealtimeRelay::selectTask(TaskEntity task, bool fromDeepLink, bool emitFetch)
{
    if (const std::shared_ptr<TasksBloc> holder = m_holder.lock()) {
        holder->add(E::SelectTask{std::move(task), fromDeepLink, emitFetch});
    }
}

void TasksRealtimeRelay::selectTaskById(qint64 taskId)
{
    if (const std::shared_ptr<TasksBloc> holder = m_holder.lock()) {
        holder->add(E::SelectTaskById{taskId});
    }
}

std::optional<TaskEntity> TasksRealtimeRelay::selectedTask() const
{
    const std::shared_ptr<TasksBloc> holder = m_holder.lock();
    return holder ? holder->state().selectedTask : std::nullopt;
}

bool TasksRealtimeRelay::isSelectionLoading() const
{
    const std::shared_ptr<TasksBloc> holder = m_holder.lock();
    return holder && holder->state().taskSelection.isLoading();
}

std::optional<Failure> TasksRealtimeRelay::selectionFailure() const
{
    const std::shared_ptr<TasksBloc> holder = m_holder.lock();
    return holder && holder->state().taskSelection.isError() ? holder->state().taskSelection.failure : std::nullopt;
}

Subscription TasksRealtimeRelay::watch(std::function<void()> changed)
{
    // Ids start at 1 and only grow, so the map's order is the order of subscription.
    const int id = ++m_watchers->next;
    m_watchers->calls.emplace(id, std::move(changed));
    // The weak pointer lets a subscription outlive the list; ending it then does nothing.
    return Subscription([weak = std::weak_ptr<Watchers>(m_watchers), id] {
        if (const std::shared_ptr<Watchers> watchers = weak.lock()) {
            watchers->calls.erase(id);
        }
    });
}

void TasksRealtimeRelay::taskInsert(std::optional<qint64> taskId, const Json& task, const std::optional<Json>& message)
{
    // Checked before decoding, so a frame nobody can receive costs no decoding and logs nothing.
    const std::shared_ptr<TasksBloc> holder = m_holder.lock();
    if (!holder) {
        return;
    }
    if (std::optional<TaskEntity> decoded = decodedTask(task)) {
        // The frame's taskId travels beside the decoded task as it came; the two are not compared
        // here.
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
    // Stays empty when the frame carries no comment, and the event is still sent. A comment that
    // is there but does not decode drops the whole frame.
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
