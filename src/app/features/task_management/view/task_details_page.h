#pragma once

// One task in full: its header and chips, the status row, the "Details"
// facts, the description with its attachments and the comments. Opened from
// the team tab, a lead edits priority, type, assignee, reporter, due date
// and description in place; a refused edit keeps its editor open with the
// back-end's words. A page of its own below 920 wide; embedded in the tasks
// page's pane (and a ticket's tasks tab) otherwise.

#include "features/task_management/application/tasks_state.h"
#include "features/task_management/view/task_comments.h"
#include "features/task_management/view/tasks_page.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace zarvo {

class AppFeedbackState;
class AppPaginationScrollController;
class TaskStatusActions;

class TaskDetailsPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool embedded = false;
        bool fromTicket = false;
    };
    TaskDetailsPage(TaskScreenDeps deps, Options options, QWidget* parent = nullptr);
    ~TaskDetailsPage() override;

    [[nodiscard]] const std::optional<TaskEntity>& task() const { return m_task; }
    [[nodiscard]] bool isTeamLead() const { return m_isTeamLead; }
    [[nodiscard]] bool isActionNeeded() const;
    [[nodiscard]] TaskStatusActions* statusActions() const;
    [[nodiscard]] CommentField* commentField() const { return m_field; }
    [[nodiscard]] CommentSection* commentSection() const { return m_section; }
    // The failure shown in place of the task, none otherwise.
    [[nodiscard]] AppFeedbackState* failureView() const { return m_failure; }

    // The in-place editors of a lead.
    void editPriority();
    void editType();
    void editAssignee();
    void editReporter();
    void editDueDate();
    void editDescription();

private:
    void onState();
    void showSelection();
    void buildTaskPart();
    void buildComments();
    [[nodiscard]] QWidget* header();
    [[nodiscard]] QWidget* factsCard();
    [[nodiscard]] QWidget* descriptionCard();
    [[nodiscard]] Mentionables mentionables() const;
    void editOptions(const QString& title, const QString& current, const std::vector<Json>& list, const QString& key,
                     bool colouredByPriority);
    void editUser(const QString& title, std::optional<qint64> current, const QString& key);
    QCoro::Task<std::optional<QString>> saveEdit(TaskParams params, QString key);

    TaskScreenDeps m_deps;
    Options m_options;
    std::optional<TaskEntity> m_task;
    bool m_isTeamLead = false;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_skeleton = nullptr;
    AppFeedbackState* m_failure = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_taskPart = nullptr;
    QPointer<TaskStatusActions> m_status;
    QWidget* m_commentsCard = nullptr;
    CommentField* m_field = nullptr;
    CommentSection* m_section = nullptr;
    QVBoxLayout* m_commentsBody = nullptr;
    QWidget* m_updated = nullptr;
    AppPaginationScrollController* m_paging = nullptr;
    // What the two parts were last built from.
    std::optional<TaskEntity> m_builtTask;
    const void* m_builtLists = nullptr;
    std::optional<Comments> m_builtComments;
    bool m_builtCommentLoading = false;
    TasksState::Kind m_commentKind = TasksState::Kind::initial;
};

} // namespace zarvo
