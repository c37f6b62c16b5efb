#pragma once

// The status row of a task's details: the next step ("Start", "Complete
// task"), or "Approval Actions" for the responsible of an undecided
// approval, beside the "Change status" menu. One status is sent at a time;
// a press while one is on its way, or a pick of the current status, sends
// nothing. The approval modal decides an approval task.

#include "core/constant/shared_enums.h"
#include "features/task_management/domain/entities/task_entity.h"

#include <QPointer>
#include <qcoro/qcorotask.h>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class AppActionButton;
class TasksBloc;


class TaskStatusActions : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::shared_ptr<TasksBloc> bloc;
        TaskEntity task;
        bool isActionNeeded = false;
        bool fromTicket = false;
        std::function<void()> onApprovalActions;
    };
    explicit TaskStatusActions(Args args, QWidget* parent = nullptr);
    // The same task as it stands now; an edit on its way stays.
    void setArgs(Args args);
    [[nodiscard]] qint64 taskId() const { return m_args.task.id; }

    [[nodiscard]] std::optional<TaskStatus> current() const;
    [[nodiscard]] bool locked() const;
    [[nodiscard]] bool hideComplete() const;
    [[nodiscard]] std::optional<TaskStatus> next() const;
    [[nodiscard]] QList<TaskStatus> choices() const;
    [[nodiscard]] bool canChange() const;
    [[nodiscard]] bool awaitsDecision() const;
    // The main button, none when there is no next step.
    [[nodiscard]] AppActionButton* mainButton() const { return m_main; }
    [[nodiscard]] QWidget* menu() const { return m_menu; }
    [[nodiscard]] std::optional<TaskStatus> sending() const { return m_sending; }

    void advance(TaskStatus status);

private:
    void build();

    Args m_args;
    std::optional<TaskStatus> m_sending;
    AppActionButton* m_main = nullptr;
    QWidget* m_menu = nullptr;
};

struct ApprovalModal {
    // Opens the decision: "Reject" sends isApproved false, "Approve" true;
    // a failure keeps the modal open with the back-end's words.
    static void show(QWidget* context, const std::shared_ptr<TasksBloc>& bloc, const TaskEntity& task);
};

// Sends one edit and waits for it: none when saved, else the words to show.
[[nodiscard]] QCoro::Task<std::optional<QString>> saveTaskEdit(QPointer<QWidget> context, std::shared_ptr<TasksBloc> bloc,
                                                                TaskParams params, QString key);

} // namespace zarvo
