#pragma once

// The list of one tab: placeholder cards while it loads, the empty words
// ("You don't have a team" on a team tab without members), the back-end's
// words with Re-try on a failure, else one card per task, paged near the
// end of the list and by its "Load more" footer. Tapping a card selects its
// task; on a compact window the details page opens.

#include "core/state/paged_async.h"
#include "features/task_management/domain/entities/task_entity.h"

#include <QPointF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class AppPagedList;
class TasksBloc;

class TasksView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::shared_ptr<TasksBloc> bloc;
        TaskTab tab = TaskTab::assigned;
        int membersCount = 0;
        // The wide list pane marks the selected card; compact lists do not.
        bool markSelection = false;
        std::function<void()> onLoadMore;
        std::function<void()> onRetry;
        // A card was tapped (its task is selected already).
        std::function<void(const TaskEntity&)> onOpen;
        // The pending-action tile of a card was tapped (selected already).
        std::function<void(const TaskEntity&)> onOpenApproval;
    };
    explicit TasksView(Args args, QWidget* parent = nullptr);
    ~TasksView() override;

    [[nodiscard]] AppPagedList* list() const { return m_list; }
    // Renders the tab's list and the selection from the holder's state.
    void render();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activate(int row, std::optional<QPointF> at);
    [[nodiscard]] const TaskEntity* taskAt(int row) const;

    Args m_args;
    AppPagedList* m_list = nullptr;
    std::optional<qint64> m_selectedId;
    std::optional<QPointF> m_pressAt;
};

// Four placeholder cards, the assignee line only off the assigned tab.
class TaskListSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit TaskListSkeleton(bool showAssignee, QWidget* parent = nullptr);
};

} // namespace zarvo
