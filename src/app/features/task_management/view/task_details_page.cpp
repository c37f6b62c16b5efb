/*
 * Shows one task in full, as a page of its own or embedded, and lets a team lead edit it in place.
 * State changes of the TasksBloc run through showSelection, which puts up the skeleton, a failure
 * or the content built from m_task, the page's copy of the selected task. Task part and comments
 * are rebuilt separately, each when its own data changes, so a new comment does not redraw the
 * facts. Edits go the other way: a modal's save callback fills TaskParams and awaits saveEdit,
 * which passes them on with the bloc.
 */
#include "features/task_management/view/task_details_page.h"

#include "core/error/rest_client_exception.h"
#include "core/helpers/file_intake.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/view/task_card.h"
#include "features/task_management/view/task_glyphs.h"
#include "features/task_management/view/task_status_actions.h"
#include "features/task_management/view/task_view_texts.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/inputs/app_edit_modal.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>

namespace zarvo {

namespace {

// Works on a copy, so the caller's task keeps its comments. buildTaskPart stores and compares this
// stripped form; otherwise each new comment would redraw the whole task part.
TaskEntity withoutComments(TaskEntity task)
{
    task.comments = {};
    return task;
}

// A due date is chosen by day, so it goes out as that day's midnight, with 00:00:00 for the time.
QString formatDueDay(const QDate& day) { return QDateTime(day, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A person whose name is empty or only spaces is shown like no person at all, with the "undefined"
// text and no avatar.
QWidget* personView(const QWidget* context, const std::optional<User>& person)
{
    const QString name = person ? person->name.trimmed() : QString();
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (name.isEmpty()) {
        row->addWidget(new KitLabel(textIn(context, TaskTexts::undefined()), TextRole::bodyMedium));
    } else {
        row->addWidget(new AppInitialsAvatar(name, 28));
        auto* label = new KitLabel(name, TextRole::bodyMedium);
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label, 1);
    }
    return box;
}

} // namespace

TaskDetailsPage::TaskDetailsPage(TaskScreenDeps deps, Options options, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_options(options)
{
    setObjectName(QStringLiteral("taskDetailsPage"));
    const TasksFeaturesState& state = m_deps.bloc->state();
    m_task = state.selectedTask;
    m_isTeamLead = m_deps.bloc->currentTab() == TaskTab::leader;
    // Starting from the present kind keeps onState from flashing an error that was already in the
    // state before this page opened.
    m_commentKind = state.comment.kind;

    auto* body = new QWidget;
    m_stack = new QStackedLayout(body);
    m_skeleton = new QWidget;
    {
        auto* column = new QVBoxLayout(m_skeleton);
        column->setContentsMargins(16, m_options.embedded ? 12 : 16, 16, 0);
        column->setSpacing(16);
        auto* top = new QHBoxLayout;
        top->addWidget(AppSkeleton::box(50, 50));
        auto* lines = new QVBoxLayout;
        lines->addWidget(AppSkeleton::line(16, 180));
        lines->addWidget(AppSkeleton::line(12, 140));
        top->addLayout(lines);
        top->addStretch(1);
        column->addLayout(top);
        auto* chips = new QHBoxLayout;
        chips->addWidget(AppSkeleton::box(80, 24, 12));
        chips->addWidget(AppSkeleton::box(64, 24, 12));
        chips->addWidget(AppSkeleton::box(92, 24, 12));
        chips->addStretch(1);
        column->addLayout(chips);
        auto* boxes = new QHBoxLayout;
        boxes->addWidget(AppSkeleton::box(std::nullopt, 56, 8));
        boxes->addWidget(AppSkeleton::box(std::nullopt, 56, 8));
        column->addLayout(boxes);
        column->addWidget(AppSkeleton::box(std::nullopt, 160, 12));
        column->addWidget(AppSkeleton::box(std::nullopt, 96, 12));
        column->addStretch(1);
    }
    // Must be the first page added: showSelection brings the skeleton back by index 0, as the
    // stack holds the wrapper and not m_skeleton itself.
    m_stack->addWidget(AppSkeleton::wrap(m_skeleton));

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("taskDetailsScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The kit's bars; a page of controls is no Tab stop of its own.
    useKitScrollBars(m_scroll);
    m_paging = new AppPaginationScrollController(
        [this] {
            // The state is read afresh at each call. The loading check keeps further scrolling at
            // the end from queuing another request while one is under way.
            const TasksFeaturesState& now = m_deps.bloc->state();
            if (m_task && m_task->comments.pagination.hasMorePages && !now.comment.isLoading()) {
                m_deps.bloc->add(TasksEvents::GetComments{});
            }
        },
        this);
    // setVerticalScrollBar deletes the bar it replaces and takes ownership of the new one. This
    // has to be the last bar installed, or the paging controller would be left with a deleted one.
    m_scroll->setVerticalScrollBar(m_paging->scrollBar());
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_content = new QVBoxLayout(content);
    // Embedded, the top margin is 0 here because buildTaskPart puts 12 inside the task part;
    // standalone it is 16 here and 0 there.
    m_content->setContentsMargins(16, m_options.embedded ? 0 : 16, 16, 20);
    m_content->setSpacing(16);
    m_scroll->setWidget(content);
    m_stack->addWidget(m_scroll);

    if (m_options.embedded) {
        auto* root = new QVBoxLayout(this);
        root->setContentsMargins(0, 0, 0, 0);
        root->addWidget(body);
    } else {
        auto* root = new QVBoxLayout(this);
        root->setContentsMargins(0, 0, 0, 0);
        AdaptivePageParams params;
        params.title = textIn(this, TaskTexts::taskDetails());
        params.showLogo = false;
        params.wideHeaderTitle = textIn(this, TaskTexts::taskDetails());
        params.onBack = [this] {
            if (m_deps.back) {
                m_deps.back();
            }
        };
        params.resizeToAvoidBottomInset = false;
        params.padding = EdgeInsets{};
        params.child = body;
        root->addWidget(AppPageScaffold::adaptive(this, std::move(params)));
    }
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &TaskDetailsPage::onState);
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            // Emptying both caches makes the comparisons in buildTaskPart and buildComments fail,
            // so both draw again in the new language. The comment field is not rebuilt and swaps
            // its own words, so a draft survives.
            m_builtTask.reset();
            m_builtComments.reset();
            showSelection();
        }
    });
    showSelection();
}

TaskStatusActions* TaskDetailsPage::statusActions() const { return m_status.data(); }

TaskDetailsPage::~TaskDetailsPage()
{
    if (m_deps.bloc) {
        // The bloc is shared and can outlive the page. Cutting the connection first keeps a late
        // stateChanged from reaching onState while the members are being destroyed; QObject itself
        // would drop it only at the end of destruction.
        disconnect(m_deps.bloc.get(), nullptr, this, nullptr);
    }
    if (m_paging) {
        m_paging->dispose();
    }
}

bool TaskDetailsPage::isActionNeeded() const
{
    const std::optional<qint64> actor = m_deps.currentActorId();
    // The actor is tested first because two empty optionals compare equal: without the test, an
    // unknown user would count as responsible for an unassigned task.
    return m_task && actor && m_task->responsibleId() == actor;
}

// Runs on each state change, so the stored kind is what tells a new failure from a repeat: going
// from loading to error flashes once, and later changes that leave the error in place stay quiet.
void TaskDetailsPage::onState()
{
    const TasksFeaturesState& state = m_deps.bloc->state();
    // A refused comment is told once, as it happens.
    if (state.comment.kind != m_commentKind) {
        m_commentKind = state.comment.kind;
        if (state.comment.isError() && state.comment.failure) {
            AppFlash::show(this, AppFlashStatus::error, taskFailureText(this, *state.comment.failure));
        }
    }
    showSelection();
}

// Picks one of three pages for the stack, tested in this order: failure, skeleton, content. It is
// called for each state change, so it keeps the widgets it has wherever their data is the same.
void TaskDetailsPage::showSelection()
{
    const TasksFeaturesState& state = m_deps.bloc->state();
    const TasksState& selection = state.taskSelection;
    if (selection.isError() && selection.failure) {
        const RestClientException& cause = selection.failure->exception();
        BilingualText message = TaskTexts::somethingWrong();
        QString animation = QStringLiteral("assets/icons/motif/warning_circle.json");
        // The 403 test comes first. After it, a failure whose English message is "Resource not
        // found" counts as missing whatever its status code.
        if (cause.statusCode() == 403) {
            message = TaskTexts::noAccess();
            animation = QStringLiteral("assets/icons/motif/lock.json");
        } else if (cause.statusCode() == 404 || cause.message().en == QLatin1String("Resource not found")) {
            message = TaskTexts::gone();
            animation = QStringLiteral("assets/icons/motif/magnifier.json");
        }
        // somethingWrong doubles as a marker here: while `message` still equals it, neither
        // special case applied and the text is taken from the failure itself.
        const QString text = message == TaskTexts::somethingWrong() ? taskFailureText(this, *selection.failure) : textIn(this, message);
        // The widget is kept while its text stays the same; otherwise each state change would swap
        // it and start its animation over.
        if (!m_failure || m_failure->message() != text) {
            if (m_failure) {
                m_stack->removeWidget(m_failure);
                m_failure->deleteLater();
            }
            m_failure = new AppFeedbackState({.message = text, .lottie = animation, .isError = true, .lottieHeight = 100});
            m_failure->setObjectName(QStringLiteral("taskDetailsFailure"));
            m_stack->addWidget(m_failure);
        }
        m_stack->setCurrentWidget(m_failure);
        return;
    }
    if (m_failure) {
        m_stack->removeWidget(m_failure);
        m_failure->deleteLater();
        m_failure = nullptr;
    }
    // A loaded selection replaces the task outright. In any other phase the state's task is taken
    // only if it has the id already held.
    if (selection.isLoaded() && state.selectedTask) {
        m_task = state.selectedTask;
    } else if (state.selectedTask && m_task && state.selectedTask->id == m_task->id) {
        // Edits, comments and realtime changes of the shown task.
        m_task = state.selectedTask;
    }
    if (!selection.isLoaded() || !m_task) {
        m_stack->setCurrentIndex(0);
        return;
    }
    buildTaskPart();
    buildComments();
    m_stack->setCurrentWidget(m_scroll);
}

void TaskDetailsPage::buildTaskPart()
{
    const DropdownsLists* lists = m_deps.bloc->state().dropdownsLists();
    const TaskEntity bare = withoutComments(*m_task);
    // The lists are compared by address, which is null until they load, so their arrival redraws
    // the labels. canEdit is tested beside the == so that a change of that right alone redraws as
    // well.
    if (m_builtTask && *m_builtTask == bare && m_builtTask->canEdit == bare.canEdit && m_builtLists == lists) {
        return;
    }
    m_builtTask = bare;
    m_builtLists = lists;
    if (m_taskPart) {
        m_content->removeWidget(m_taskPart);
        m_taskPart->hide();
        // The deletion has to be deferred: the old part is still the parent of m_status, which may
        // be moved into the new part further down.
        m_taskPart->deleteLater();
    }
    m_taskPart = new QWidget;
    auto* column = new QVBoxLayout(m_taskPart);
    column->setContentsMargins(0, m_options.embedded ? 12 : 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(header());
    const TaskEntity task = *m_task;
    const QPointer<TaskDetailsPage> self(this);
    TaskStatusActions::Args statusArgs{.bloc = m_deps.bloc,
                                       .task = task,
                                       .isActionNeeded = isActionNeeded(),
                                       .fromTicket = m_options.fromTicket,
                                       .onApprovalActions = [self, task] {
                                           if (self) {
                                               ApprovalModal::show(self, self->m_deps.bloc, task);
                                           }
                                       }};
    // The status actions outlive the rest of the task's part (drawn again
    // for new dropdown lists or a language switch): an edit on its way keeps
    // its spinner and its guard against a second press.
    if (m_status && m_status->taskId() == task.id) {
        m_status->setArgs(std::move(statusArgs));
    } else {
        m_status = new TaskStatusActions(std::move(statusArgs));
    }
    // Adding m_status here takes it out of the old part, which would otherwise delete it as its
    // child. When a new one was made for another task, the old one stays behind and goes with the
    // old part.
    column->addWidget(m_status);
    column->addWidget(factsCard());
    column->addWidget(descriptionCard());
    // Index 0 keeps the task above the comments card, which stays in the layout between rebuilds.
    m_content->insertWidget(0, m_taskPart);
}

QWidget* TaskDetailsPage::header()
{
    const TaskEntity& task = *m_task;
    const DropdownsLists* lists = m_deps.bloc->state().dropdownsLists();
    QStringList subtitle;
    const QString creator = task.creator ? task.creator->name.trimmed() : QString();
    if (!creator.isEmpty()) {
        subtitle << textIn(this, TaskTexts::createdBy()) + u' ' + creator;
    }
    if (task.createdAt) {
        subtitle << taskShortDate(this, *task.createdAt);
    }
    auto* chips = new QWidget;
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QColor statusTone = taskToneColors(this, taskStatusTone(task.status)).foreground;
    auto* status = new AppStatusChip({.label = TaskCard::statusLabel(this, task, lists), .color = statusTone});
    status->setObjectName(QStringLiteral("taskStatusChip"));
    row->addWidget(status);
    const QColor priorityTone = taskToneColors(this, taskPriorityTone(task.priority)).foreground;
    AppStatusChip::Args priorityArgs{.label = TaskCard::priorityLabel(this, task, lists), .color = priorityTone};
    // m_isTeamLead is read from the bloc's current tab once, in the constructor. For others the
    // chip gets no pencil and no tap, so it is plain display.
    if (m_isTeamLead) {
        priorityArgs.leading = new StrokeIconWidget(TaskGlyphs::pencil(), 12, priorityTone);
        priorityArgs.onTap = [this] { editPriority(); };
    }
    auto* priority = new AppStatusChip(priorityArgs);
    priority->setObjectName(QStringLiteral("taskPriorityChip"));
    priority->setAccessibleName(textIn(this, TaskTexts::priority()).trimmed() + QStringLiteral(": ") + priorityArgs.label);
    row->addWidget(priority);
    if (task.isApproval) {
        // isApproved has three states: empty is pending, true approved, false rejected. It is
        // dereferenced only after `undecided` has ruled out the empty one.
        const bool undecided = !task.isApproved.has_value();
        const TaskTone tone = undecided ? TaskTone::warning : (*task.isApproved ? TaskTone::success : TaskTone::danger);
        const BilingualText label = undecided ? TaskTexts::pendingAction() : (*task.isApproved ? TaskTexts::approved() : TaskTexts::rejected());
        row->addWidget(new AppStatusChip({.label = textIn(this, label), .color = taskToneColors(this, tone).foreground}));
    }
    const std::optional<int> days = TaskUrgency::daysToDue(task, deviceNow(), deviceTimeZone());
    if (const std::optional<QString> due = TaskUrgency::dueLabel(days, loc(this))) {
        auto* chip = new AppStatusChip({.label = *due, .color = taskToneColors(this, TaskUrgency::dueTone(days)).foreground});
        chip->setObjectName(QStringLiteral("taskDueChip"));
        row->addWidget(chip);
    }
    row->addStretch(1);
    AppDetailHeaderArgs args{.title = task.name, .chips = chips, .titleMaxWidth = std::nullopt, .titleMaxLines = 2};
    // Missing parts leave no stray separator: a creator and a date are joined by " · ", one of
    // them stands alone, and with neither the subtitle stays unset.
    if (!subtitle.isEmpty()) {
        args.subtitle = subtitle.join(QStringLiteral(" · "));
    }
    auto* header = new AppDetailHeader(args);
    header->setObjectName(QStringLiteral("taskDetailHeader"));
    return header;
}

QWidget* TaskDetailsPage::factsCard()
{
    const TaskEntity& task = *m_task;
    const DropdownsLists* lists = m_deps.bloc->state().dropdownsLists();
    // Takes a pointer to one of the edit methods and binds it to this page. For anyone but a team
    // lead it returns an empty function, which leaves the cell without an edit action.
    const auto edit = [this](void (TaskDetailsPage::*editor)()) -> std::function<void()> {
        if (!m_isTeamLead) {
            return {};
        }
        return [this, editor] { (this->*editor)(); };
    };
    QList<QWidget*> cells;
    cells << new AppFieldCell({.label = textIn(this, TaskTexts::assignTo()),
                               .child = personView(this, task.responsible),
                               .onEdit = edit(&TaskDetailsPage::editAssignee)});
    cells << new AppFieldCell({.label = textIn(this, TaskTexts::dueDate()),
                               .value = task.dueDate ? taskShortDate(this, *task.dueDate) : QString(),
                               .onEdit = edit(&TaskDetailsPage::editDueDate)});
    cells << new AppFieldCell({.label = textIn(this, TaskTexts::reporter()),
                               .child = personView(this, task.reporter),
                               .onEdit = edit(&TaskDetailsPage::editReporter)});
    // A set referenceableId or an approval decided either way locks the type, even for a team
    // lead; the other three cells have no such lock.
    const bool typeEditable = !task.referenceableId && !task.isApproved.has_value();
    cells << new AppFieldCell({.label = textIn(this, TaskTexts::type()).trimmed(),
                               .value = taskOptionLabel(this, task.type, lists ? &lists->types : nullptr),
                               .onEdit = typeEditable ? edit(&TaskDetailsPage::editType) : std::function<void()>{}});
    // The names go by position, so a cell added or moved above needs its index changed here too.
    cells[0]->setObjectName(QStringLiteral("taskAssigneeCell"));
    cells[1]->setObjectName(QStringLiteral("taskDueDateCell"));
    cells[2]->setObjectName(QStringLiteral("taskReporterCell"));
    cells[3]->setObjectName(QStringLiteral("taskTypeCell"));
    return AppSectionCard::titled({.title = textIn(this, TaskTexts::details()),
                                   .body = new AppFieldGrid(cells),
                                   .collapsible = false,
                                   .shadow = m_options.embedded,
                                   .tinted = true});
}

QWidget* TaskDetailsPage::descriptionCard()
{
    const TaskEntity& task = *m_task;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QString text = task.description.value_or(QString()).trimmed();
    // A description of spaces alone counts as none and shows the dash. Plain text keeps markup
    // typed by users from being rendered.
    auto* description = new KitLabel(text.isEmpty() ? QStringLiteral("—") : text, TextRole::bodyMedium);
    description->setObjectName(QStringLiteral("taskDescription"));
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    column->addWidget(description);
    for (const FileEntity& file : task.attachedFile) {
        const QString name = displayFileName(file.fileName);
        const QString extension = fileExtensionOf(file.fileName);
        // The tap callback holds copies of the file, its name and its extension, so it does not
        // depend on m_task, which a state change may replace while the tile is on screen.
        const QPointer<TaskDetailsPage> self(this);
        column->addWidget(new AppFileTile({.name = name, .mime = extension, .isValid = true, .onTap = [self, file, name, extension] {
                                               if (self && self->m_deps.openFile) {
                                                   self->m_deps.openFile(self, file.viewUrl, name, extension);
                                               }
                                           }}));
    }
    if (task.attachedFile.empty()) {
        auto* none = new QHBoxLayout;
        none->setSpacing(6);
        none->addWidget(new StrokeIconWidget(TaskGlyphs::paperclip(), 16, colorScheme(this).outline));
        none->addWidget(new KitLabel(textIn(this, TaskTexts::noAttachments()), TextRole::bodySmall,
                                     [](const QWidget* w) { return colorScheme(w).outline; }),
                        1);
        column->addLayout(none);
    }
    QWidget* trailing = nullptr;
    if (m_isTeamLead) {
        auto* edit = new AppToolbarIconButton({.icon = TaskGlyphs::pencil(),
                                               .tooltip = textIn(this, TaskTexts::edit()),
                                               .color = colorScheme(this).primary,
                                               .onTap = [this] { editDescription(); }});
        edit->setObjectName(QStringLiteral("taskEditDescription"));
        edit->setAccessibleName(textIn(this, TaskTexts::edit()));
        trailing = edit;
    }
    return AppSectionCard::titled({.title = textIn(this, TaskTexts::description()),
                                   .body = body,
                                   .trailing = trailing,
                                   .collapsible = false,
                                   .shadow = m_options.embedded,
                                   .tinted = true});
}

Mentionables TaskDetailsPage::mentionables() const
{
    Mentionables names;
    const auto add = [&names](const std::optional<User>& person) {
        if (!person || !person->id || person->name.trimmed().isEmpty()) {
            return;
        }
        // A repeated name keeps its place and takes the later id: a reporter Sara with id 4 and a
        // responsible Sara with id 9 leave one entry, Sara with 9. CommentField matches by name,
        // so two entries of one name could not be told apart.
        for (auto& [name, id] : names) {
            if (name == person->name) {
                id = *person->id;
                return;
            }
        }
        names.append({person->name, *person->id});
    };
    add(m_task->reporter);
    add(m_task->responsible);
    return names;
}

void TaskDetailsPage::buildComments()
{
    const TasksFeaturesState& state = m_deps.bloc->state();
    // When the page comes from a ticket, commenting needs canEdit to be true, and an unset canEdit
    // counts as no. This hides the field alone; the comments are still listed.
    const bool canComment = !m_options.fromTicket || m_task->canEdit.value_or(false);
    // Card and field are made once and kept, which is what carries a half-typed comment through
    // later refreshes. The stretch goes in once as well, below the card, so short content stays at
    // the top.
    if (!m_commentsCard) {
        auto* body = new QWidget;
        m_commentsBody = new QVBoxLayout(body);
        m_commentsBody->setContentsMargins(0, 0, 0, 0);
        m_commentsBody->setSpacing(8);
        m_field = new CommentField(m_deps.bloc, m_task->id, mentionables());
        m_commentsBody->addWidget(m_field);
        m_commentsCard = AppSectionCard::titled({.title = textIn(this, TaskTexts::comments()),
                                                 .body = body,
                                                 .collapsible = false,
                                                 .shadow = m_options.embedded,
                                                 .tinted = true});
        m_commentsCard->setObjectName(QStringLiteral("taskComments"));
        m_content->addWidget(m_commentsCard);
        m_content->addStretch(1);
    }
    // Done ahead of the early return below, since the reporter and the responsible can change when
    // the comments do not.
    m_field->setTask(m_task->id, mentionables());
    m_field->setVisible(canComment);
    const bool loading = state.comment.isLoading();
    // The loading flag counts beside the comments, because the section reads it when built to
    // choose between the spinner and "Load more".
    if (m_builtComments && *m_builtComments == m_task->comments && m_builtCommentLoading == loading) {
        return;
    }
    m_builtComments = m_task->comments;
    m_builtCommentLoading = loading;
    if (m_section) {
        m_commentsBody->removeWidget(m_section);
        m_section->hide();
        m_section->deleteLater();
    }
    m_section = new CommentSection(m_deps.bloc, *m_task, m_deps.userName());
    m_commentsBody->addWidget(m_section);
    if (m_updated) {
        m_content->removeWidget(m_updated);
        m_updated->deleteLater();
        m_updated = nullptr;
    }
    if (m_task->updatedAt) {
        auto* updated = new KitLabel(textIn(this, TaskTexts::updatedAt()) + QStringLiteral(": ") + taskShortDate(this, *m_task->updatedAt),
                                     TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).outline; });
        updated->setAlignment(Qt::AlignCenter);
        m_updated = updated;
        // Placed right after the card and so above the stretch; a plain addWidget would put it
        // below the stretch, at the foot of the page.
        m_content->insertWidget(m_content->indexOf(m_commentsCard) + 1, m_updated);
    }
}

// ---- in-place edits ----

QCoro::Task<std::optional<QString>> TaskDetailsPage::saveEdit(TaskParams params, QString key)
{
    return saveTaskEdit(QPointer<QWidget>(this), m_deps.bloc, std::move(params), std::move(key));
}

void TaskDetailsPage::editOptions(const QString& title, const QString& current, const std::vector<Json>& list,
                                  const QString& key, bool colouredByPriority)
{
    QList<AppEditOption<QString>> options;
    std::optional<QString> selected;
    for (const Json& entry : list) {
        // Tested in this order so that at() is reached only on an object that holds the key. A
        // malformed entry is left out and the rest are still offered.
        if (!entry.is_object() || !entry.contains("en") || !entry.at("en").is_string()) {
            continue;
        }
        const QString en = jsonAsText(entry.at("en"));
        // The English text is the value saved, whatever language the label is shown in. A list of
        // this one entry limits the label's lookup to it.
        AppEditOption<QString> option{.value = en,
                                      .label = TaskEntity::getLocalizedValue(en, {entry}, en, isAr(this))};
        if (colouredByPriority) {
            option.color = taskToneColors(this, taskPriorityTone(en)).foreground;
        }
        // The first match wins and case is ignored: a task with "high" selects the entry "High",
        // in the list's own spelling. Without a match nothing is preselected.
        if (!selected && en.compare(current, Qt::CaseInsensitive) == 0) {
            selected = en;
        }
        options << option;
    }
    // The id is taken when the modal opens: if m_task changes before the user saves, the edit
    // still goes to the task it was opened for. The other editors do the same.
    const qint64 id = m_task->id;
    const QPointer<TaskDetailsPage> self(this);
    const std::function<QCoro::Task<SaveOutcome>(QString)> save = [self, id, key](QString value) -> QCoro::Task<SaveOutcome> {
        if (!self) {
            co_return std::nullopt;
        }
        TaskParams params;
        params.taskId = id;
        // Any key but "priority" lands in the type, so a third kind of option needs a branch of
        // its own here.
        if (key == QLatin1String("priority")) {
            params.priority = value;
        } else {
            params.type = value;
        }
        co_return co_await self->saveEdit(std::move(params), key);
    };
    AppEditModal::openOptions(this, title, AppEditModal::erase<QString>(selected, save, options));
}

void TaskDetailsPage::editPriority()
{
    const DropdownsLists* lists = m_deps.bloc->state().dropdownsLists();
    editOptions(textIn(this, TaskTexts::priority()), m_task->priority, lists ? lists->priorities : std::vector<Json>{},
                QStringLiteral("priority"), true);
}

void TaskDetailsPage::editType()
{
    const DropdownsLists* lists = m_deps.bloc->state().dropdownsLists();
    editOptions(textIn(this, TaskTexts::type()), m_task->type, lists ? lists->types : std::vector<Json>{},
                QStringLiteral("type"), false);
}

void TaskDetailsPage::editUser(const QString& title, std::optional<qint64> current, const QString& key)
{
    const DropdownsLists* lists = m_deps.bloc->state().dropdownsLists();
    QList<AppEditOption<qint64>> options;
    // Without lists the loop runs over an empty temporary, which the range-for keeps alive to its
    // end. Members without an id are left out, as the id is the value saved.
    for (const User& member : lists ? lists->departmentMembers : std::vector<User>{}) {
        if (member.id) {
            options << AppEditOption<qint64>{.value = *member.id, .label = member.name};
        }
    }
    const qint64 id = m_task->id;
    const QPointer<TaskDetailsPage> self(this);
    const std::function<QCoro::Task<SaveOutcome>(qint64)> save = [self, id, key](qint64 user) -> QCoro::Task<SaveOutcome> {
        if (!self) {
            co_return std::nullopt;
        }
        co_return co_await self->saveEdit(TasksBloc::userEditParams(id, key, user), key);
    };
    AppEditModal::openOptions(this, title, AppEditModal::erase<qint64>(current, save, options, true));
}

void TaskDetailsPage::editAssignee()
{
    editUser(textIn(this, TaskTexts::assignTo()), m_task->responsibleId(), QStringLiteral("assigned"));
}

void TaskDetailsPage::editReporter()
{
    editUser(textIn(this, TaskTexts::reporter()), m_task->reporterId(), QStringLiteral("reporter"));
}

void TaskDetailsPage::editDueDate()
{
    const QDate today = deviceNow().date();
    const std::optional<QDate> due = m_task->dueDate ? std::optional<QDate>(toDeviceTime(*m_task->dueDate).date()) : std::nullopt;
    // The range is stretched to take in the present due date: a task three days overdue can go
    // back three days before today, and one due beyond the end of next year moves the last day out
    // to its own date. Otherwise the picker would open on a day outside its limits.
    const QDate first = due && *due < today ? *due : today;
    QDate last(today.year() + 1, 12, 31);
    if (due && *due > last) {
        last = *due;
    }
    const qint64 id = m_task->id;
    const QPointer<TaskDetailsPage> self(this);
    AppEditModal::openDate(
        this, textIn(this, TaskTexts::dueDate()),
        m_task->dueDate ? std::optional<QDateTime>(toDeviceTime(*m_task->dueDate)) : std::nullopt, QDateTime(first, QTime(0, 0)),
        [self, id](QDateTime day) -> QCoro::Task<SaveOutcome> {
            if (!self) {
                co_return std::nullopt;
            }
            TaskParams params;
            params.taskId = id;
            params.dueDate = formatDueDay(day.date());
            co_return co_await self->saveEdit(std::move(params), QStringLiteral("dueDate"));
        },
        QDateTime(last, QTime(0, 0)));
}

void TaskDetailsPage::editDescription()
{
    const qint64 id = m_task->id;
    const QPointer<TaskDetailsPage> self(this);
    AppEditModal::openText(this, textIn(this, TaskTexts::description()), m_task->description.value_or(QString()),
                           [self, id](QString text) -> QCoro::Task<SaveOutcome> {
                               if (!self) {
                                   co_return std::nullopt;
                               }
                               TaskParams params;
                               params.taskId = id;
                               // The text goes out as the modal returns it, without trimming, and
                               // an emptied description is still set on the params as an empty
                               // string.
                               params.description = text;
                               co_return co_await self->saveEdit(std::move(params), QStringLiteral("description"));
                           });
}

} // namespace zarvo
