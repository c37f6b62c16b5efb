/*
 * Shows one tab of tasks at a time with its status strip and list, and on wide windows a details
 * pane beside them. What the user does becomes an event for the shared bloc, and the answer comes
 * back through onState. That compares shellKey() with the key of the last build: a difference
 * builds the whole scaffold again, otherwise only the details pane is brought in line. The page
 * itself remembers the tab, the last selected task and what the pane shows; tasks and filters stay
 * in the bloc. A compact window has no pane and opens details through the callbacks in m_deps.
 */
#include "features/task_management/view/tasks_page.h"

#include "core/constant/shared_enums.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/view/task_details_page.h"
#include "features/task_management/view/task_filter_modal.h"
#include "features/task_management/view/task_glyphs.h"
#include "features/task_management/view/task_status_actions.h"
#include "features/task_management/view/task_view_texts.h"
#include "features/task_management/view/tasks_view.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_filter_strip.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_page_view.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/settings/more_entries.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QTimer>

namespace zarvo {

namespace {

// Given to the strip as its selection when the filter is more than one status chip can express. It
// must differ from the status texts, so that no chip is marked, and from nullopt, which means
// "all".
const QString kModalOnly = QStringLiteral("Filter");

BilingualText tabLabel(TaskTab tab)
{
    switch (tab) {
    case TaskTab::reporter:
        return TaskTexts::reporterView();
    case TaskTab::leader:
        return TaskTexts::teamTasks();
    case TaskTab::assigned:
        break;
    }
    return TaskTexts::myTasks();
}

// The way back from nameOf, for the string keys of the tab bar. An unknown key gives nullopt, and
// the press is ignored.
std::optional<TaskTab> tabNamed(const QString& name)
{
    for (const TaskTab tab : {TaskTab::reporter, TaskTab::assigned, TaskTab::leader}) {
        if (nameOf(tab) == name) {
            return tab;
        }
    }
    return std::nullopt;
}

// The statuses the strip has chips for; statusSelection() uses them to tell whether a filter can
// be shown as a chip.
const QStringList& statusTexts()
{
    static const QStringList texts{TaskStatusLocalization::statusText(TaskStatusEnum::toDo),
                                   TaskStatusLocalization::statusText(TaskStatusEnum::inProgress),
                                   TaskStatusLocalization::statusText(TaskStatusEnum::completed)};
    return texts;
}

} // namespace

TasksPage::TasksPage(TaskScreenDeps deps, std::optional<TasksLandingArgs> args, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_args(std::move(args))
{
    setObjectName(QStringLiteral("tasksPage"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    TasksBloc* bloc = m_deps.bloc.get();
    // Opening: a waiting deep link shows the holder's tab (and, compact, the
    // task's own page); else the assigned tab, with the caller's filter.
    if (bloc->takeDeepLinkNav()) {
        m_tab = bloc->currentTab();
        // Waits for the event loop, as the page isn't in its window during construction and
        // isCompact() goes by the window's width. With this as the context, the call is dropped if
        // the page is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (isCompact() && m_deps.replaceWithDetails) {
                m_deps.replaceWithDetails();
            }
        });
    } else if (m_args) {
        // Both flags false means the assigned tab, as in selectStatus().
        bloc->add(TasksEvents::UpdateFilter{.filter = m_args->filter, .isLeader = false, .isReporter = false});
    } else {
        bloc->add(TasksEvents::SelectedSection{TaskTab::assigned});
    }
    // The chips' labels and the team's size come with the dropdown lists.
    bloc->ensureDropdowns();
    // Set before connecting, so a task that is already selected isn't taken by the first onState
    // for a new selection.
    m_lastSelectedId = bloc->state().selectedTask ? std::optional<qint64>(bloc->state().selectedTask->id) : std::nullopt;
    connect(bloc, &BlocBase::stateChanged, this, &TasksPage::onState);
    connect(bloc, &TasksBloc::selectedTaskDeleted, this, &TasksPage::onSelectedDeleted);
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            // A language switch changes the labels without any change in the bloc, so the shell is
            // built at once instead of at the next state or resize.
            m_shellKey.clear();
            buildShell();
        }
    });
    buildShell();
}

// The bloc is shared and may outlive the page. QObject would cut the connections only after the
// page's own members are gone, so they are cut here first.
TasksPage::~TasksPage()
{
    if (m_deps.bloc) {
        disconnect(m_deps.bloc.get(), nullptr, this, nullptr);
    }
}

TasksView* TasksPage::list() const { return m_list; }
AppFilterButton* TasksPage::filterButton() const { return m_filterButton; }
AppDetailPane* TasksPage::detailPane() const { return m_pane; }

// The right to the team tab is asked anew at each call. The number of tabs is part of shellKey(),
// so gaining or losing the right builds a new tab bar at the next state.
QList<TaskTab> TasksPage::tabs() const
{
    QList<TaskTab> shown{TaskTab::assigned, TaskTab::reporter};
    if (m_deps.canManageTeamTasks()) {
        shown << TaskTab::leader;
    }
    return shown;
}

// Goes by the window, not by the page, which may be narrower than its window. A width of exactly
// kWideFrom counts as wide.
bool TasksPage::isCompact() const
{
    const QWidget* w = window();
    return (w ? w->width() : width()) < kWideFrom;
}

// Zero stands both for an empty department and for dropdown lists that haven't arrived; the team
// tab shows no filters in either case.
int TasksPage::membersCount() const
{
    const DropdownsLists* lists = m_deps.bloc->state().dropdownsLists();
    return lists ? int(lists->departmentMembers.size()) : 0;
}

bool TasksPage::showsFilters() const { return m_tab != TaskTab::leader || membersCount() != 0; }

TaskFilter TasksPage::filter() const { return m_deps.bloc->filterOf(m_tab).value_or(TaskFilter()); }

// Has three results: nullopt for no filter, a status text when that status is the whole filter,
// and kModalOnly for the rest. Only "completed" set marks its chip; "completed" with a priority,
// or two statuses, gives kModalOnly.
std::optional<QString> TasksPage::statusSelection() const
{
    const TaskFilter current = filter();
    if (current.isEmpty()) {
        return std::nullopt;
    }
    if (current.statusFilter().size() == 1 && current.priorityFilter().empty() && current.typesFilter().empty()
        && current.team().empty() && statusTexts().contains(current.statusFilter().front())) {
        return current.statusFilter().front();
    }
    return kModalOnly;
}

// Joins what decides the look of the shell, so that equal keys mean the built one can stay.
// Something new that buildShell() reads must be added here too, or a change in it won't show until
// another part differs. Of the team's size only zero or not counts: from 0 to 1 member builds
// again, from 3 to 4 doesn't.
QString TasksPage::shellKey() const
{
    QStringList parts{nameOf(m_tab), isCompact() ? QStringLiteral("compact") : QStringLiteral("wide"),
                      QString::number(showsFilters()), QString::number(filter().counter()),
                      statusSelection().value_or(QStringLiteral("-")), zarvo::locale(this),
                      QString::number(tabs().size()), QString::number(membersCount() == 0)};
    // Chip labels follow the dropdown lists once they arrive.
    parts << QString::number(m_deps.bloc->state().dropdownsLists() != nullptr);
    return parts.join(u'|');
}

void TasksPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Dragging the window's edge sends many resizes; only one that crosses the wide limit changes
    // the key and builds again.
    if (shellKey() != m_shellKey) {
        buildShell();
    }
}

void TasksPage::onState()
{
    const TasksFeaturesState& state = m_deps.bloc->state();
    // The team tab is offered only with either right.
    if (m_tab == TaskTab::leader && !m_deps.canManageTeamTasks() && !m_guardPending) {
        // More states may come before the timer fires, and the flag keeps it to one queued switch.
        // The switch itself waits so that no event is added and no shell built while the bloc is
        // still announcing this state.
        m_guardPending = true;
        QTimer::singleShot(0, this, [this] {
            m_guardPending = false;
            selectTab(TaskTab::assigned);
        });
    }
    const std::optional<qint64> selected = state.selectedTask ? std::optional<qint64>(state.selectedTask->id) : std::nullopt;
    if (selected != m_lastSelectedId) {
        // Stored before selectTab(), whose event can lead back into onState; the same selection
        // must not be handled twice.
        m_lastSelectedId = selected;
        // A deep link asked for this task: show its tab.
        if (selected && m_deps.bloc->pendingTaskId() == selected) {
            selectTab(m_deps.bloc->currentTab());
        }
    }
    if (shellKey() != m_shellKey) {
        buildShell();
    } else {
        // Needed only here, since buildShell() ends with the same call.
        syncPane();
    }
}

// A tab pressed by the user. On a wide window it first drops the selected task, or the error in
// its place, so the pane doesn't go on showing a task of the tab just left. Switches made by the
// page itself use selectTab() and keep the selection, which a deep link depends on.
void TasksPage::pickTab(TaskTab tab)
{
    if (tab == m_tab) {
        return;
    }
    const TasksFeaturesState& state = m_deps.bloc->state();
    if (!isCompact() && (state.selectedTask || state.taskSelection.isError())) {
        m_deps.bloc->add(TasksEvents::UnSelectTask{.emitFetch = false});
    }
    selectTab(tab);
}

void TasksPage::selectTab(TaskTab tab)
{
    if (tab == m_tab) {
        return;
    }
    // Changed before the event is added, so an onState that it sets off already sees the new tab.
    m_tab = tab;
    m_deps.bloc->add(TasksEvents::SelectedSection{tab});
    buildShell();
}

// A chip replaces the tab's whole filter, including priorities, types and team members set in the
// modal. With a priority set, picking "completed" leaves "completed" alone; nullopt sends an empty
// filter.
void TasksPage::selectStatus(const std::optional<QString>& status)
{
    if (status == statusSelection()) {
        return;
    }
    TaskFilter next;
    if (status) {
        next = TaskFilter({}, {}, {*status}, {}).applyFilters();
    }
    m_deps.bloc->add(TasksEvents::UpdateFilter{
        .filter = next, .isLeader = m_tab == TaskTab::leader, .isReporter = m_tab == TaskTab::reporter});
}

void TasksPage::reloadTab()
{
    // A tab without a filter sends no query.
    const std::optional<TaskQuery> query = m_deps.bloc->filterOf(m_tab) ? m_deps.bloc->filterOf(m_tab)->query() : std::nullopt;
    switch (m_tab) {
    case TaskTab::assigned:
        m_deps.bloc->add(TasksEvents::GetUserTasks{
            .query = query, .isNextPage = false, .emitLoading = true, .reload = true, .reread = true});
        break;
    case TaskTab::reporter:
        m_deps.bloc->add(TasksEvents::GetReporterTasks{.query = query, .isNextPage = false, .reload = true, .reread = true});
        break;
    case TaskTab::leader:
        m_deps.bloc->add(TasksEvents::GetTeamTasks{.query = query, .isNextPage = false, .reload = true, .reread = true});
        break;
    }
}

// Asks for the next page of the current tab. Unlike reloadTab() it passes no query.
void TasksPage::loadMore()
{
    switch (m_tab) {
    case TaskTab::assigned:
        m_deps.bloc->add(TasksEvents::GetUserTasks{.isNextPage = true, .emitLoading = true, .reload = false, .reread = true});
        break;
    case TaskTab::reporter:
        m_deps.bloc->add(TasksEvents::GetReporterTasks{.isNextPage = true, .reload = false, .reread = true});
        break;
    case TaskTab::leader:
        m_deps.bloc->add(TasksEvents::GetTeamTasks{.isNextPage = true, .reload = false, .reread = true});
        break;
    }
}

void TasksPage::openFilter()
{
    TaskFilterModal::show(this, m_deps.bloc, m_tab, textIn(this, tabLabel(m_tab)));
}

// The filter button is made only for the wide layout; a compact page opens the same modal through
// params.onFilter. The row has no parent yet: the caller places it.
QWidget* TasksPage::buildStatusRow(bool withFilterButton)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const DropdownsLists* lists = m_deps.bloc->state().dropdownsLists();
    QList<AppFilterNode<QString>> nodes;
    for (const TaskStatusEnum member : {TaskStatusEnum::toDo, TaskStatusEnum::inProgress, TaskStatusEnum::completed}) {
        const QString status = TaskStatusLocalization::statusText(member);
        const QString fallback = TaskStatusLocalization::localized(member, loc(this));
        // The app's own word stands in until the lists arrive, and also when their label is blank,
        // so a chip never comes out empty.
        const QString label = lists ? TaskEntity::getLocalizedValue(status, lists->statuses, fallback, isAr(this)) : fallback;
        nodes << AppFilterNode<QString>{.value = status,
                                        .label = label.isEmpty() ? fallback : label,
                                        .leadingDot = taskToneColors(this, taskStatusTone(status)).foreground};
    }
    auto* strip = new AppFilterStrip<QString>({.nodes = nodes,
                                               .selected = statusSelection(),
                                               .onSelected = [this](std::optional<QString> value) { selectStatus(value); },
                                               .allLabel = TaskStatusLocalization::localized(TaskStatusEnum::all, loc(this))});
    strip->setObjectName(QStringLiteral("tasksStatusStrip"));
    line->addWidget(strip, 1);
    if (withFilterButton) {
        m_filterButton = new AppFilterButton([this] { openFilter(); }, filter().counter(), false);
        m_filterButton->setObjectName(QStringLiteral("tasksFilterButton"));
        line->addWidget(m_filterButton);
    }
    return row;
}

// Makes a new scaffold from the current state and then retires the old one. The parts are created
// without a parent and handed over through params; only the details page is carried across.
void TasksPage::buildShell()
{
    // Taken first, so that it describes the state this build is made from.
    m_shellKey = shellKey();
    const bool compact = isCompact();
    const bool filters = showsFilters();
    // The old button goes away with the old scaffold. The pointer stays null when this build makes
    // no button: on compact windows, or while filters are hidden.
    m_filterButton = nullptr;

    QList<AppStatusTab> tabItems;
    for (const TaskTab tab : tabs()) {
        tabItems << AppStatusTab{nameOf(tab), textIn(this, tabLabel(tab))};
    }
    const auto onTab = [this](const QString& key) {
        if (const std::optional<TaskTab> tab = tabNamed(key)) {
            pickTab(*tab);
        }
    };
    // The callbacks that capture this pointer do nothing once the page has been destroyed.
    const QPointer<TasksPage> self(this);
    auto* list = new TasksView({.bloc = m_deps.bloc,
                                .tab = m_tab,
                                .membersCount = membersCount(),
                                .markSelection = !compact,
                                .onLoadMore = [this] { loadMore(); },
                                .onRetry = [this] { reloadTab(); },
                                .onOpen =
                                    [self](const TaskEntity&) {
                                        // Only compact windows go to another page here; on wide
                                        // ones the pane follows the selection through syncPane().
                                        if (self && self->isCompact() && self->m_deps.openDetails) {
                                            self->m_deps.openDetails();
                                        }
                                    },
                                .onOpenApproval =
                                    [self](const TaskEntity& task) {
                                        if (!self) {
                                            return;
                                        }
                                        // A compact window goes to the task's own page for the
                                        // decision, a wide one asks in a modal over the list.
                                        if (self->isCompact()) {
                                            if (self->m_deps.openDetails) {
                                                self->m_deps.openDetails();
                                            }
                                        } else {
                                            ApprovalModal::show(self, self->m_deps.bloc, task);
                                        }
                                    }});
    list->setObjectName(nameOf(m_tab) + (compact ? QStringLiteral("-page") : QStringLiteral("-pane")));
    m_list = list;

    AdaptivePageParams params;
    params.title = textIn(this, TaskTexts::tasks());
    params.showLogo = false;
    params.onBack = [this] {
        if (m_deps.back) {
            m_deps.back();
        }
    };
    params.resizeToAvoidBottomInset = false;
    params.showSearch = !compact;
    params.showLanguage = true;
    params.showDarkMode = true;
    MoreEntryGroup group;
    group.title = textIn(this, TaskTexts::tasks());
    group.entries = {MoreEntry{.label = textIn(this, TaskTexts::reload()),
                               .onTap = [self] {
                                   if (self) {
                                       self->reloadTab();
                                   }
                               },
                               .icon = TaskGlyphs::circularArrow(),
                               .subtitle = textIn(this, TaskTexts::reloadHint()),
                               .actionLabel = textIn(this, TaskTexts::update())}};
    params.settingsGroups = QList<MoreEntryGroup>{group};
    if (compact) {
        params.tabItems = tabItems;
        params.tabSelected = nameOf(m_tab);
        params.onTabSelected = onTab;
        if (filters) {
            params.onFilter = [this] { openFilter(); };
            params.filterCount = filter().counter();
            params.filters = buildStatusRow(false);
        }
        params.list = list;
        params.onListRefresh = [this] { reloadTab(); };
    } else {
        params.wideHeaderTitle = textIn(this, TaskTexts::tasks());
        params.wideHeaderTabItems = tabItems;
        params.wideHeaderTabSelected = nameOf(m_tab);
        params.onWideHeaderTabSelected = onTab;
        auto* left = new QWidget;
        auto* column = new QVBoxLayout(left);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        if (filters) {
            column->addWidget(buildStatusRow(true));
        }
        column->addWidget(list, 1);
        // The details page outlives a shell built again (chip labels that
        // came with the dropdown lists, a language switch, a tab's count):
        // an edit it has on its way, and what is typed in it, stay with it.
        QWidget* kept = m_pane ? m_pane->child() : nullptr;
        // Read while m_pane is still the old one. Without a child the remembered id describes
        // nothing and is dropped.
        const std::optional<qint64> keptShows = kept ? m_paneShows : std::nullopt;
        m_pane = new AppDetailPane({.emptyMessage = textIn(this, TaskTexts::selectTask())});
        m_pane->setObjectName(QStringLiteral("tasksDetailPane"));
        // The new pane starts empty, so the record must be empty too, or syncPane() would take the
        // task for shown already.
        m_paneShows.reset();
        if (kept && keptShows) {
            // Has to happen before the old scaffold is deleted below, which would take the page
            // with it. With m_paneShows put back, say to 7, syncPane() leaves the page alone while
            // task 7 is selected and makes a new one for task 8.
            m_pane->setChild(kept);
            m_paneShows = keptShows;
        }
        params.widePadding = EdgeInsets{};
        params.wideView = AppSplitView{.leftPane = left, .rightPane = m_pane, .rightPanePadding = EdgeInsets{}};
    }

    AppPageScaffold* previous = m_scaffold;
    m_scaffold = AppPageScaffold::adaptive(this, std::move(params));
    m_scaffold->setObjectName(QStringLiteral("tasksScaffold"));
    layout()->addWidget(m_scaffold);
    // The build may have been started by a press on a tab of this very scaffold, so it is hidden
    // now and deleted only once control is back in the event loop.
    if (previous) {
        layout()->removeWidget(previous);
        previous->hide();
        previous->deleteLater();
    }
    if (compact) {
        // The pane went with the old scaffold. m_paneShows may keep its last id; the next wide
        // build ignores it, as there is no child to keep.
        m_pane = nullptr;
    }
    syncPane();
}

// Brings the pane in line with the bloc's selection: a details page for a task or a failed
// selection, the empty message for neither. It can be called at any state, since an unchanged
// selection returns early and leaves the page, with what is typed in it, as it is.
void TasksPage::syncPane()
{
    if (!m_pane) {
        return;
    }
    const TasksFeaturesState& state = m_deps.bloc->state();
    std::optional<qint64> shows;
    if (state.taskSelection.isError()) {
        // A failed selection has no task id here, so -1 stands for it. It also picks the object
        // name below.
        shows = -1;
    } else if (state.selectedTask) {
        shows = state.selectedTask->id;
    }
    // The second half covers an empty selection: it is settled only if the pane has no child; one
    // still there has to be cleared.
    if (shows == m_paneShows && (shows || !m_pane->child())) {
        return;
    }
    m_paneShows = shows;
    if (!shows) {
        m_pane->setChild(nullptr);
        return;
    }
    // Another task, a fresh details page.
    auto* details = new TaskDetailsPage(m_deps, {.embedded = true});
    details->setObjectName(*shows < 0 ? QStringLiteral("task-detail-error")
                                      : QStringLiteral("task-detail-") + QString::number(*shows));
    m_pane->setChild(details);
}

// Runs when the selected task is gone from under the user. The order matters: popups close first,
// then the details page is left, then the message is shown over this page. On a compact window
// with no details page on top, the popups stay.
void TasksPage::onSelectedDeleted(const std::optional<BilingualText>& message)
{
    const bool onDetails = m_deps.detailsOnTop && m_deps.detailsOnTop();
    if (onDetails || !isCompact()) {
        // The popups over the page go; a paged sheet is a flow of its own
        // and stops the closing, with whatever stands below it.
        if (ModalHost* host = ModalHost::of(this)) {
            while (ModalRoute* top = host->top()) {
                if (top->panel() && top->panel()->findChild<PagedModal*>(QString(), Qt::FindDirectChildrenOnly)) {
                    break;
                }
                // A modal that refuses to close ends the loop; trying the same one again would
                // never finish.
                if (!top->close()) {
                    break;
                }
            }
        }
    }
    if (onDetails && m_deps.back) {
        // The page is still used after this call, so the callback must not destroy it on the spot.
        m_deps.back();
    }
    if (message) {
        const QString text = textIn(this, *message).trimmed();
        if (!text.isEmpty()) {
            AppFlash::show(this, AppFlashStatus::warning, text);
        }
    }
    // Done here too, so the pane doesn't depend on a further state to let go of the deleted task.
    syncPane();
}

} // namespace zarvo
