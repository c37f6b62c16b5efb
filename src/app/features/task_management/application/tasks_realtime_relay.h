#pragma once

// Speaks to the tasks holder the shell shares on behalf of those who cannot
// hold it: the realtime link, whose task and comment frames it decodes by
// the task wire rules and turns into the holder's events, and the other
// features (TasksEntry). A frame that arrives while no holder is attached,
// or whose task or comment does not decode, is dropped with a log line;
// the lists' own paging recovers what was missed.

#include "core/networking/realtime/realtime_receivers.h"
#include "features/task_management/domain/tasks_entry.h"

#include <map>
#include <memory>

namespace zarvo {

class TasksBloc;

class TasksRealtimeRelay final : public TasksRealtimeReceiver, public TasksEntry {
public:
    TasksRealtimeRelay();
    void attach(const std::shared_ptr<TasksBloc>& holder);

    void initialEvent() override;
    void refreshLandingPriority() override;
    void ensureDropdowns() override;
    LandingFeed<TaskEntity>* landingPriority() override;
    std::optional<DropdownsLists> dropdownsLists() const override;
    void selectTask(TaskEntity task, bool fromDeepLink, bool emitFetch) override;
    void selectTaskById(qint64 taskId) override;
    std::optional<TaskEntity> selectedTask() const override;
    bool isSelectionLoading() const override;
    std::optional<Failure> selectionFailure() const override;
    Subscription watch(std::function<void()> changed) override;

    void taskInsert(std::optional<qint64> taskId, const Json& task, const std::optional<Json>& message) override;
    void taskUpdate(std::optional<qint64> taskId, const Json& task, const std::optional<Json>& message,
                    const std::optional<QString>& relatedTo) override;
    void taskDelete(std::optional<qint64> taskId, const std::optional<Json>& message,
                    const std::optional<QString>& relatedTo) override;
    void receiveComment(std::optional<qint64> taskId, std::optional<qint64> commentId, const std::optional<Json>& comment,
                        const QString& opt, const std::optional<Json>& message) override;

private:
    struct Watchers {
        std::map<int, std::function<void()>> calls;
        int next = 0;
    };
    std::weak_ptr<TasksBloc> m_holder;
    std::shared_ptr<Watchers> m_watchers;
};

} // namespace zarvo
