#pragma once

// The Tasks tab of a ticket: the ticket's tasks as cards, the next page
// asked for as the list nears its end, "Create Task" for those who may
// create tasks, and a task opened inside the tab (its details from the
// tasks side). The list is the ticket holder's; the opened task is the
// tasks holder's selection, which the tab follows.

#include "features/task_management/domain/entities/task_entity.h"
#include "core/helpers/subscription.h"
#include "ui/widgets/kit_tap_target.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppFeedbackState;
class AppSpinner;
class KitLabel;
class TasksEntry;
class TicketChatBloc;

struct TicketTasksTabDeps {
    std::shared_ptr<TicketChatBloc> bloc;
    // May create tasks: "Create Task" shows in the list, the empty view and
    // the error view.
    bool canCreate = false;
    // Opens the create form over `context`; `onDone` runs once a task was made.
    std::function<void(QWidget* context, std::function<void()> onDone)> createTask;
    // The tasks holder, which selects the task a card opens; without it
    // (or without `taskDetails`) cards open nothing.
    std::shared_ptr<TasksEntry> tasks;
    // The selected task's details, made under the given parent.
    std::function<QWidget*(QWidget* parent)> taskDetails;
};

// One task of the list: a task glyph, its name over its status (`status`,
// the task's status in the screen's language), a chevron to the reading end.
class TicketTaskCard final : public KitTapTarget {
    Q_OBJECT
public:
    TicketTaskCard(const TaskEntity& task, const QString& status, std::function<void()> onOpen, QWidget* parent = nullptr);
    [[nodiscard]] const TaskEntity& task() const { return m_task; }
    [[nodiscard]] KitLabel* nameLabel() const { return m_name; }
    [[nodiscard]] KitLabel* statusLabel() const { return m_status; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TaskEntity m_task;
    KitLabel* m_name = nullptr;
    KitLabel* m_status = nullptr;
};

class TicketTasksTab final : public QWidget {
    Q_OBJECT
public:
    // The next page is asked for within this many pixels of the list's end.
    static constexpr int kLoadMoreBand = 240;

    TicketTasksTab(TicketTasksTabDeps deps, qint64 ticketId, QWidget* parent = nullptr);
    ~TicketTasksTab() override;

    [[nodiscard]] qint64 ticketId() const { return m_ticketId; }
    // Another ticket: the opened task closes and the first page is asked for.
    void setTicketId(qint64 ticketId);

    // What shows now: the spinner, the feedback (empty or error), the list,
    // or the opened task.
    enum class View { loading, feedback, list, task };
    [[nodiscard]] View view() const;
    [[nodiscard]] QScrollArea* list() const { return m_scroll; }
    [[nodiscard]] std::vector<TicketTaskCard*> cards() const;
    // The spinner row below the cards while a further page loads.
    [[nodiscard]] AppSpinner* moreSpinner() const { return m_moreSpinner; }
    [[nodiscard]] AppFeedbackState* feedback() const { return m_feedback; }
    // "Create Task" of the view shown; none without the right.
    [[nodiscard]] AppActionButton* createButton() const;
    [[nodiscard]] const std::optional<TaskEntity>& openedTask() const { return m_opened; }
    [[nodiscard]] KitTapTarget* backButton() const { return m_back; }
    [[nodiscard]] KitLabel* taskTitle() const { return m_taskTitle; }

    void openTask(const TaskEntity& task);
    void closeTask();

private:
    void fetch();
    void onScroll();
    void render();
    void renderList();
    void renderFeedback();
    void renderTaskHeader();
    void followSelection();
    [[nodiscard]] std::vector<Json> statusOptions() const;
    [[nodiscard]] AppActionButton* makeCreateButton(QWidget* parent);
    void createTask();

    // What the list was drawn from, to draw again only when it changes.
    struct Drawn {
        std::vector<TaskEntity> tasks;
        bool loading = false;
        bool loadingMore = false;
        bool hasError = false;
        // The tasks side's statuses, whose labels the cards show.
        std::vector<Json> statuses;
        bool operator==(const Drawn&) const = default;
    };

    TicketTasksTabDeps m_deps;
    qint64 m_ticketId = 0;
    std::optional<Drawn> m_drawn;
    std::optional<TaskEntity> m_opened;
    // The tasks holder has shown the opened task selected since it opened.
    bool m_openedSeen = false;
    Subscription m_selection;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_loadingPage = nullptr;
    AppSpinner* m_spinner = nullptr;
    QWidget* m_feedbackPage = nullptr;
    QVBoxLayout* m_feedbackColumn = nullptr;
    AppFeedbackState* m_feedback = nullptr;
    AppActionButton* m_feedbackCreate = nullptr;
    QWidget* m_listPage = nullptr;
    AppActionButton* m_listCreate = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_cards = nullptr;
    AppSpinner* m_moreSpinner = nullptr;
    QWidget* m_taskPage = nullptr;
    QVBoxLayout* m_taskColumn = nullptr;
    KitTapTarget* m_back = nullptr;
    KitLabel* m_taskTitle = nullptr;
    QWidget* m_details = nullptr;
};

} // namespace zarvo
