#pragma once

// Hands the realtime link's task and comment frames to the tasks holder the
// shell shares: decoded by the task wire rules, turned into its events. A
// frame that arrives while no holder is attached, or whose task or comment
// does not decode, is dropped with a log line; the lists' own paging
// recovers what was missed.

#include "core/networking/realtime/realtime_receivers.h"

#include <memory>

namespace zarvo {

class TasksBloc;

class TasksRealtimeRelay final : public TasksRealtimeReceiver {
public:
    void attach(const std::shared_ptr<TasksBloc>& holder) { m_holder = holder; }

    void taskInsert(std::optional<qint64> taskId, const Json& task, const std::optional<Json>& message) override;
    void taskUpdate(std::optional<qint64> taskId, const Json& task, const std::optional<Json>& message,
                    const std::optional<QString>& relatedTo) override;
    void taskDelete(std::optional<qint64> taskId, const std::optional<Json>& message,
                    const std::optional<QString>& relatedTo) override;
    void receiveComment(std::optional<qint64> taskId, std::optional<qint64> commentId, const std::optional<Json>& comment,
                        const QString& opt, const std::optional<Json>& message) override;

private:
    std::weak_ptr<TasksBloc> m_holder;
};

} // namespace zarvo
