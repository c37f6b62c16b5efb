#pragma once

// The tasks of the signed-in user in three tabs ("My Tasks", "Reporter
// View", and "Team Tasks" for a session that manages team tasks), each
// narrowed by a strip of status chips and by the filter modal; below 920
// wide the list alone (a tapped task opens its page), from 920 the list
// beside the selected task's details. The page keeps no task data: it sends
// the holder events and shows the holder's state.

#include "features/task_management/domain/entities/task_entity.h"
#include "features/task_management/domain/tasks_entry.h"
#include "core/helpers/subscription.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class AppDetailPane;
class AppFilterButton;
class AppPageScaffold;
class TasksBloc;
class TasksView;

// What the task screens read of the session and how they move on.
struct TaskScreenDeps {
    std::shared_ptr<TasksBloc> bloc;
    // Either right: the team's tab and its edits.
    std::function<bool()> canManageTeamTasks = [] { return false; };
    // The active tenant's user id; none without one.
    std::function<std::optional<qint64>()> currentActorId = [] { return std::nullopt; };
    // The signed-in user's name (the author of comments typed here).
    std::function<std::optional<QString>()> userName = [] { return std::nullopt; };
    // Pushes the compact details page.
    std::function<void()> openDetails;
    // Replaces the tasks page with the details page (a deep link, compact).
    std::function<void()> replaceWithDetails;
    // Whether the details page is the top page now.
    std::function<bool()> detailsOnTop = [] { return false; };
    // Pops the top page, else goes home.
    std::function<void()> back;
    // Shows an attached file (its address, name and extension).
    std::function<void(QWidget* context, const QString& url, const QString& name, const QString& extension)> openFile;
};

class TasksPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 920;

    TasksPage(TaskScreenDeps deps, std::optional<TasksLandingArgs> args = std::nullopt, QWidget* parent = nullptr);
    ~TasksPage() override;

    [[nodiscard]] TaskTab currentTab() const { return m_tab; }
    // The tabs offered, in order.
    [[nodiscard]] QList<TaskTab> tabs() const;
    [[nodiscard]] bool isCompact() const;
    [[nodiscard]] AppPageScaffold* scaffold() const { return m_scaffold; }
    [[nodiscard]] TasksView* list() const;
    // The wide layout's filter button; none on a compact window or where
    // filters are not shown.
    [[nodiscard]] AppFilterButton* filterButton() const;
    [[nodiscard]] AppDetailPane* detailPane() const;
    // Whether the status strip and the filter are offered on this tab.
    [[nodiscard]] bool showsFilters() const;
    // The tab's filter as the holder keeps it (empty when none).
    [[nodiscard]] TaskFilter filter() const;
    // The value of the highlighted status chip: none for "All Tasks",
    // "Filter" (no chip) while a filter of the modal is in force.
    [[nodiscard]] std::optional<QString> statusSelection() const;

    void pickTab(TaskTab tab);
    void selectStatus(const std::optional<QString>& status);
    void reloadTab();
    void openFilter();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onState();
    void buildShell();
    void syncPane();
    void selectTab(TaskTab tab);
    void loadMore();
    void onSelectedDeleted(const std::optional<BilingualText>& message);
    [[nodiscard]] QString shellKey() const;
    [[nodiscard]] int membersCount() const;
    [[nodiscard]] QWidget* buildStatusRow(bool withFilterButton);

    TaskScreenDeps m_deps;
    std::optional<TasksLandingArgs> m_args;
    TaskTab m_tab = TaskTab::assigned;
    AppPageScaffold* m_scaffold = nullptr;
    QPointer<TasksView> m_list;
    QPointer<AppFilterButton> m_filterButton;
    QPointer<AppDetailPane> m_pane;
    QString m_shellKey;
    // What the pane shows: the selected task's id, or -1 for a failed
    // selection, none for the invitation.
    std::optional<qint64> m_paneShows;
    std::optional<qint64> m_lastSelectedId;
    bool m_guardPending = false;
};

} // namespace zarvo
