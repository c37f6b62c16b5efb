#pragma once

// The form that creates a task of the open ticket: title, description, due
// date, type, status, category, priority and assignee, every one required.
// The four lists and the assignees come from one load of the task lists; a
// failed load shows its reason with "Re-try" and leaves the rest usable.
// Send goes once per press however the press arrives (a double click, a
// held Enter): while a request is out nothing else is sent. A refusal shows
// the back-end's words in a banner with every value kept; a success runs
// `onDone` and closes the form once it is the topmost layer.

#include "core/use_case/result.h"
#include "features/task_management/domain/create_task_modal.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zarvo {

class AppActionButton;
class TimerHandle;

class TaskPageContent final : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        // The task lists (GET of the tasks' info route).
        std::function<QCoro::Task<Result<TaskDropdownResults>>()> loadLists;
        std::shared_ptr<TaskCreator> creator;
        std::function<void()> onDone;
        // Closes the modal the form sits in.
        std::function<void()> close;
        // Whether the modal is the topmost layer (no popup or modal above it).
        std::function<bool()> isTopmost;
    };
    explicit TaskPageContent(Deps deps, QWidget* parent = nullptr);
    ~TaskPageContent() override;

    // The controls, for the views and tests.
    [[nodiscard]] QLineEdit* title() const { return m_title; }
    [[nodiscard]] QPlainTextEdit* description() const { return m_description; }
    [[nodiscard]] QPushButton* dueDateField() const { return m_dueDate; }
    [[nodiscard]] QComboBox* type() const { return m_type; }
    [[nodiscard]] QComboBox* status() const { return m_status; }
    [[nodiscard]] QComboBox* category() const { return m_category; }
    [[nodiscard]] QComboBox* priority() const { return m_priority; }
    [[nodiscard]] QComboBox* assignee() const { return m_assignee; }
    [[nodiscard]] AppActionButton* sendButton() const { return m_send; }
    [[nodiscard]] QPushButton* retryButton() const { return m_retry; }
    // What the form says now: each field's message, the banner, the lists'
    // load failure ("" for none).
    [[nodiscard]] QStringList fieldErrors() const;
    [[nodiscard]] QString bannerText() const;
    [[nodiscard]] QString listsError() const;
    [[nodiscard]] bool isListsLoading() const { return m_listsLoading; }
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] std::optional<QDateTime> dueDate() const { return m_dueDateValue; }

    // Whether every field holds a value (Send enables on it).
    [[nodiscard]] bool isComplete() const;
    void setDueDate(const QDateTime& day);
    // The picker's bounds: today and 31 December of next year, device time.
    [[nodiscard]] static QDate firstDueDay();
    [[nodiscard]] static QDate lastDueDay();
    // What Send does: validate, then send one request.
    void submit();
    void retryLists();

private:
    struct FieldRow;
    QCoro::Task<void> loadLists();
    QCoro::Task<void> pickDueDate();
    QCoro::Task<void> send(TaskParams params);
    void fillLists();
    void fillStatuses();
    void onTypeChosen();
    void finish();
    void update();
    [[nodiscard]] std::optional<Json> chosen(QComboBox* box, const std::vector<Json>& options) const;
    [[nodiscard]] const std::vector<Json>& statusChoices() const;
    [[nodiscard]] bool approvalChosen() const;

    Deps m_deps;
    std::optional<TaskTicketRef> m_ticket;
    std::optional<TaskDropdownResults> m_lists;
    std::vector<Json> m_shownStatuses;
    std::optional<QDateTime> m_dueDateValue;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPushButton* m_dueDate = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_priority = nullptr;
    QComboBox* m_assignee = nullptr;
    std::vector<QLabel*> m_errors;
    QLabel* m_listsError = nullptr;
    QPushButton* m_retry = nullptr;
    QLabel* m_banner = nullptr;
    AppActionButton* m_send = nullptr;
    quint64 m_listsGeneration = 0;
    bool m_listsLoading = false;
    bool m_sending = false;
    bool m_done = false;
    bool m_picking = false;
    std::shared_ptr<TimerHandle> m_waitTopmost;
};

// Opens the form as an adaptive modal: a side sheet 0.48 of the window wide
// from 920 on, else a bottom sheet with a drag handle.
void showCreateTaskForm(QWidget* context, TaskPageContent::Deps deps);

} // namespace zarvo
