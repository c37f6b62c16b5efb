#pragma once

// The comment area of a task: the field (with "@" mentions of the task's
// reporter and responsible), the messages typed here until the back-end
// confirms them (a refused one reads "Not sent" with Resend and Delete), and
// the confirmed comments, newest first, paged by "Load more".

#include "features/task_management/domain/entities/task_entity.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class AppInput;
class AppToolbarIconButton;
class TasksBloc;
struct TasksFeaturesState;

class CommentCard : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString author;
        QString text;
        std::optional<QDateTime> time;
        bool isSending = false;
        bool isFailed = false;
        std::optional<QString> failedLabel;
        // The back-end's words for a refused comment.
        std::optional<QString> reason;
        std::function<void()> onResend;
        std::function<void()> onDelete;
    };
    explicit CommentCard(Args args, QWidget* parent = nullptr);
    [[nodiscard]] const Args& args() const { return m_args; }

private:
    Args m_args;
};

class CommentSection : public QWidget {
    Q_OBJECT
public:
    CommentSection(std::shared_ptr<TasksBloc> bloc, const TaskEntity& task, std::optional<QString> userName,
                   QWidget* parent = nullptr);
    [[nodiscard]] QList<CommentCard*> cards() const;
};

// Names to user ids, in the order offered (reporter, then responsible).
using Mentionables = QList<std::pair<QString, qint64>>;

class CommentField : public QWidget {
    Q_OBJECT
public:
    CommentField(std::shared_ptr<TasksBloc> bloc, qint64 taskId, Mentionables mentionables,
                 QWidget* parent = nullptr);

    [[nodiscard]] AppInput* input() const { return m_input; }
    [[nodiscard]] AppToolbarIconButton* sendButton() const { return m_send; }
    [[nodiscard]] const QStringList& suggestions() const { return m_suggestions; }
    [[nodiscard]] const std::vector<qint64>& selectedUsers() const { return m_selected; }
    void setTask(qint64 taskId, Mentionables mentionables);
    void chooseSuggestion(const QString& name);
    void submit();

private:
    void onTextChanged(const QString& text);
    void refresh();

    std::shared_ptr<TasksBloc> m_bloc;
    qint64 m_taskId;
    Mentionables m_mentionables;
    QStringList m_suggestions;
    std::vector<qint64> m_selected;
    AppInput* m_input = nullptr;
    AppToolbarIconButton* m_send = nullptr;
    QWidget* m_list = nullptr;
};

} // namespace zarvo
