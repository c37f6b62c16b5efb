/*
 * Builds the row of status buttons from the task it is given, and sends status and approval edits
 * through the bloc. What the row shows follows from m_args and m_sending: setArgs, advance and the
 * end of a save change one of them and then call build(), which discards the old widgets and makes
 * new ones. The small predicates read m_args and decide which buttons exist and which statuses may
 * be sent. A press runs advance, which awaits saveTaskEdit; the two answers of the approval modal
 * await the same coroutine.
 */
#include "features/task_management/view/task_status_actions.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/view/task_glyphs.h"
#include "features/task_management/view/task_view_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/inputs/app_edit_modal.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>

namespace zarvo {

// The parameters are taken by value because they must live in the coroutine's frame across the
// wait; a reference could dangle once the caller has returned.
QCoro::Task<std::optional<QString>> saveTaskEdit(QPointer<QWidget> context, std::shared_ptr<TasksBloc> bloc,
                                                 TaskParams params, QString key)
{
    const bool arabic = context && isAr(context);
    // Picked before the wait, while the widget can still tell its language; it may be destroyed by
    // the time the edit is answered.
    const QString fallback = arabic ? TaskTexts::somethingWrong().ar : TaskTexts::somethingWrong().en;
    const std::optional<Failure> failure = co_await editAndWait(std::move(bloc), std::move(params), std::move(key));
    if (!failure) {
        co_return std::nullopt;
    }
    // The QPointer is tested again here: it turns null if the widget died during the wait, and
    // then only the words picked earlier can be used.
    co_return context ? taskFailureText(context, *failure) : fallback;
}

TaskStatusActions::TaskStatusActions(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("taskStatusActions"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    build();
}

// m_sending is left alone, so a row given a fresh task in the middle of a save keeps its buttons
// disabled until that save ends.
void TaskStatusActions::setArgs(Args args)
{
    m_args = std::move(args);
    build();
}

// Compares the task's status text with the wire form of the three statuses. A text that matches
// none gives nullopt: then there is no next step, locked() is false and the menu marks no item.
std::optional<TaskStatus> TaskStatusActions::current() const
{
    for (const TaskStatus status : {TaskStatus::toDo, TaskStatus::inProgress, TaskStatus::completed}) {
        if (m_args.task.status == TaskStatuses::wire(status)) {
            return status;
        }
    }
    return std::nullopt;
}

// A completed task stays completed when it refers to something else or is an approval; other
// completed tasks may be moved back through the menu.
bool TaskStatusActions::locked() const
{
    return current() == TaskStatus::completed && (m_args.task.referenceableId.has_value() || m_args.task.isApproval);
}

// An approval without a decision can't be completed by hand. As soon as isApproved holds a value,
// true or false, this turns false. next(), choices() and advance() all ask it, so the button, the
// menu and the sending agree.
bool TaskStatusActions::hideComplete() const
{
    return m_args.task.isApproval && !m_args.task.isApproved.has_value() && current() != TaskStatus::completed;
}

std::optional<TaskStatus> TaskStatusActions::next() const
{
    if (current() == TaskStatus::toDo) {
        return TaskStatus::inProgress;
    }
    if (current() == TaskStatus::inProgress && !hideComplete()) {
        return TaskStatus::completed;
    }
    return std::nullopt;
}

QList<TaskStatus> TaskStatusActions::choices() const
{
    QList<TaskStatus> list{TaskStatus::toDo, TaskStatus::inProgress};
    if (!hideComplete()) {
        list << TaskStatus::completed;
    }
    return list;
}

// canEdit has three states. True allows the change, false refuses it, and unset allows it unless
// the task was opened from a ticket. Approval tasks skip this test and depend on isActionNeeded
// alone. For example, canEdit unset with fromTicket true and isActionNeeded false gives false, and
// the row hides.
bool TaskStatusActions::canChange() const
{
    const TaskEntity& task = m_args.task;
    if ((task.canEdit.value_or(false) || (!task.canEdit && !m_args.fromTicket)) && !task.isApproval) {
        return true;
    }
    return m_args.isActionNeeded;
}

// When this is true, isActionNeeded is too, so canChange() also holds and the status menu stands
// beside the approval button.
bool TaskStatusActions::awaitsDecision() const
{
    return m_args.task.isApproval && m_args.isActionNeeded && !m_args.task.isApproved.has_value();
}

void TaskStatusActions::build()
{
    QLayout* row = layout();
    // takeAt hands over the layout item but not its widget, so both are disposed of here. The
    // widget goes through deleteLater because build() can run inside the press of one of these
    // very buttons; hiding it keeps it from showing until then.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Cleared before the early return, so mainButton() and menu() don't hand out widgets that are
    // about to be deleted.
    m_main = nullptr;
    m_menu = nullptr;
    if (!awaitsDecision() && !canChange()) {
        hide();
        return;
    }
    show();
    const bool idle = !m_sending.has_value();
    if (awaitsDecision()) {
        m_main = new AppActionButton({.label = textIn(this, TaskTexts::approvalActions()),
                                      .icon = TaskGlyphs::clipboardCheck(),
                                      .onTap = [this] {
                                          if (m_args.onApprovalActions) {
                                              m_args.onApprovalActions();
                                          }
                                      }});
    } else if (const std::optional<TaskStatus> step = next()) {
        const bool finishing = *step == TaskStatus::completed;
        // The spinner shows only when the status on its way is this button's own step. With a task
        // in progress and "to do" picked from the menu, m_sending differs from step: the button is
        // disabled but doesn't spin.
        m_main = new AppActionButton({.label = textIn(this, finishing ? TaskTexts::completeTask() : TaskTexts::start()),
                                      .icon = finishing ? AppGlyphs::check() : TaskGlyphs::play(),
                                      .onTap = [this, step] { advance(*step); },
                                      .loading = m_sending == step,
                                      .enabled = idle});
    }
    if (m_main) {
        m_main->setObjectName(QStringLiteral("taskStatusMain"));
        row->addWidget(m_main);
    }
    if (canChange()) {
        QList<AppMenuButton<int>::Item> items;
        const DropdownsLists* lists = m_args.bloc->state().dropdownsLists();
        for (const TaskStatus status : choices()) {
            const QString text = TaskStatuses::wire(status);
            // The wire text is both the key looked up in the dropdown lists and the label used
            // until they arrive.
            items << AppMenuButton<int>::Item{int(status), lists ? TaskEntity::getLocalizedValue(text, lists->statuses, text, isAr(this)) : text};
        }
        const std::optional<TaskStatus> now = current();
        auto* menu = new AppMenuButton<int>(
            {.items = items,
             .selected = now ? std::optional<int>(int(*now)) : std::nullopt,
             .onSelected = [this](const int& value) { advance(TaskStatus(value)); },
             .enabled = idle && !locked(),
             .triggerBuilder = [this, idle](QWidget*, std::function<void()> open) -> QWidget* {
                 auto* trigger = new AppActionButton({.label = textIn(this, TaskTexts::changeStatus()),
                                                      .icon = AppGlyphs::chevronDown(),
                                                      .onTap = [open] {
                                                          if (open) {
                                                              open();
                                                          }
                                                      },
                                                      .primary = false,
                                                      .enabled = idle && !locked()});
                 trigger->setObjectName(QStringLiteral("taskChangeStatus"));
                 return trigger;
             }});
        m_menu = menu;
        row->addWidget(menu);
    }
}

// Checks the rules again instead of relying on disabled buttons, since this is public and the menu
// calls it directly.
void TaskStatusActions::advance(TaskStatus status)
{
    if (m_sending || locked() || status == current() || (status == TaskStatus::completed && hideComplete())) {
        return;
    }
    // Set before build(), so the new buttons come up disabled and a second call returns at the
    // top.
    m_sending = status;
    build();
    TaskParams params;
    params.taskId = m_args.task.id;
    params.status = TaskStatuses::wire(status);
    // The lambda captures nothing and gets its values as parameters: captures would live in the
    // temporary closure, which is gone before the coroutine resumes.
    fireAndForget([](TaskStatusActions* self, std::shared_ptr<TasksBloc> bloc, TaskParams params) -> QCoro::Task<void> {
        // Two optionals are nested here: an empty outer one means there is no result to act on,
        // and self is not touched; an empty inner one means the edit was saved.
        const auto error = co_await guardedQuietly(self, saveTaskEdit(QPointer<QWidget>(self), std::move(bloc), std::move(params), QStringLiteral("status")));
        if (!error) {
            co_return;
        }
        // Cleared after success as well as failure. The row then goes by m_args.task, which
        // changes only through setArgs.
        self->m_sending.reset();
        self->build();
        if (*error) {
            AppFlash::show(self, AppFlashStatus::error, **error);
        }
    }(this, m_args.bloc, std::move(params)));
}

void ApprovalModal::show(QWidget* context, const std::shared_ptr<TasksBloc>& bloc, const TaskEntity& task)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QString creator = task.creator ? task.creator->name.trimmed() : QString();
    auto* who = new KitLabel(creator.isEmpty() ? textIn(context, TaskTexts::undefined()) : creator, TextRole::titleSmall);
    // Plain text keeps a name with angle brackets in it from being read as rich text.
    who->setTextFormat(Qt::PlainText);
    column->addWidget(who);
    if (task.createdAt) {
        column->addWidget(new KitLabel(taskShortDate(context, *task.createdAt), TextRole::bodySmall));
    }
    auto* name = new KitLabel(task.name, TextRole::bodyLarge);
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    column->addWidget(name);
    if (task.description && !task.description->trimmed().isEmpty()) {
        auto* description = new KitLabel(task.description->trimmed(), TextRole::bodySmall);
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        column->addWidget(description);
    }
    if (task.dueDate) {
        column->addWidget(new KitLabel(textIn(context, TaskTexts::dueDate()) + QStringLiteral(": ") + taskShortDate(context, *task.dueDate),
                                       TextRole::labelMedium));
    }
    const QPointer<QWidget> opener(context);
    // Makes the save action for one answer. It holds copies of the id and the bloc pointer because
    // the task reference need not outlive show(), and the opener is a QPointer because it may be
    // gone when the answer is pressed.
    const auto answer = [opener, bloc, id = task.id](bool approve) {
        return [opener, bloc, id, approve]() -> QCoro::Task<SaveOutcome> {
            TaskParams params;
            params.taskId = id;
            params.isApproved = approve;
            co_return co_await saveTaskEdit(opener, bloc, std::move(params), QStringLiteral("isApproved"));
        };
    };
    AppEditModal::openDecide(context, textIn(context, TaskTexts::approvalActions()), body,
                             AppEditAnswer{.label = textIn(context, TaskTexts::reject()), .onSave = answer(false), .destructive = true},
                             AppEditAnswer{.label = textIn(context, TaskTexts::approve()), .onSave = answer(true)});
}

} // namespace zarvo
