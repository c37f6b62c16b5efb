/*
 * Shows one tab's slot of the bloc's state through an AppPagedList and turns a click or Enter on a
 * row into a selection. Each stateChanged runs render, which copies the selected id and hands the
 * slot to the list; the row callbacks then read the bloc again whenever a card is measured,
 * painted or spoken. A press is caught first by the event filter, so that activate can tell a tap
 * on the pending tile from a tap on the rest of the card.
 */
#include "features/task_management/view/tasks_view.h"

#include "core/helpers/clock.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/view/task_card.h"
#include "features/task_management/view/task_view_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_skeleton.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace zarvo {

TasksView::TasksView(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Settled once, when the view is built: a later change in the number of members needs a new
    // view to switch the empty words and picture.
    const bool noTeam = m_args.tab == TaskTab::leader && m_args.membersCount == 0;
    AppPagedListOptions options;
    // Built afresh for every call, so the height, the painting and the spoken text share one
    // recipe. The input points into the row's std::any and is valid only while that row lives.
    const auto inputOf = [this](const std::any& row) {
        const auto& task = std::any_cast<const TaskEntity&>(row);
        const TasksFeaturesState& state = m_args.bloc->state();
        return TaskCardInput{.task = &task,
                             .isAssigned = m_args.tab == TaskTab::assigned,
                             .selected = m_args.markSelection && m_selectedId == task.id,
                             .lists = state.dropdownsLists(),
                             .now = clock().now()};
    };
    options.row.height = [this, inputOf](const std::any& row, int, int width) {
        return TaskCard::height(this, inputOf(row), width);
    };
    options.row.paint = [this, inputOf](QPainter* painter, const QStyleOptionViewItem& option, const std::any& row, int) {
        TaskCardInput input = inputOf(row);
        input.hovered = option.state & QStyle::State_MouseOver;
        TaskCard::paint(*painter, this, QRectF(option.rect), input);
    };
    options.row.text = [this, inputOf](const std::any& row) { return TaskCard::spokenText(this, inputOf(row)); };
    options.keyOf = [](const std::any& row) { return QString::number(std::any_cast<const TaskEntity&>(row).id); };
    options.skeleton = [tab = m_args.tab] { return new TaskListSkeleton(tab != TaskTab::assigned); };
    options.emptyMessage = textIn(this, noTeam ? TaskTexts::noTeam() : TaskTexts::noTasks());
    options.emptyLottie = noTeam ? QStringLiteral("assets/icons/motif/avatars_hierarchy.json")
                                 : QStringLiteral("assets/icons/motif/clipboard_questionnaire.json");
    options.errorLottie = QStringLiteral("assets/icons/motif/warning_circle.json");
    options.onRetry = m_args.onRetry;
    options.onLoadMore = m_args.onLoadMore;
    options.showLoadMoreAction = true;
    options.emptyScrolls = true;
    options.lottieHeight = 100;
    m_list = new AppPagedList(std::move(options), this);
    m_list->setObjectName(QStringLiteral("tasksList-") + nameOf(m_args.tab));
    column->addWidget(m_list);
    auto* view = m_list->listView();
    view->setAccessibleName(textIn(this, TaskTexts::tasks()));
    // The filter sits on the viewport, so the stored press is in viewport coordinates, the same
    // ones visualRect uses in activate.
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { activate(index.row(), m_pressAt); });
    connect(view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // Enter on a card opens it; a click already did.
        if (!m_pressAt) {
            activate(index.row(), std::nullopt);
        }
    });
    connect(m_args.bloc.get(), &BlocBase::stateChanged, this, &TasksView::render);
    // The signal reports later changes only; the state held now has to be drawn here.
    render();
}

TasksView::~TasksView()
{
    // Cut before the members go: QObject would drop the connection only in its own destructor, and
    // a change in between would call render on a half-destroyed view.
    if (m_args.bloc) {
        disconnect(m_args.bloc.get(), nullptr, this, nullptr);
    }
}

bool TasksView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressAt = static_cast<QMouseEvent*>(event)->position();
    } else if (event->type() == QEvent::KeyPress) {
        m_pressAt.reset();
    }
    return QWidget::eventFilter(watched, event);
}

void TasksView::render()
{
    const TasksFeaturesState& state = m_args.bloc->state();
    const std::optional<qint64> selected = state.selectedTask ? std::optional<qint64>(state.selectedTask->id) : std::nullopt;
    // The mark is painted from m_selectedId and is not part of the row, so a new selection asks
    // for a repaint itself.
    if (selected != m_selectedId) {
        m_selectedId = selected;
        m_list->listView()->viewport()->update();
    }
    m_list->setState<TaskEntity>(state.slot(m_args.tab));
}

// The pointer leads into the model's row, so it must not be kept across a change of the model.
// Null for a row out of range.
const TaskEntity* TasksView::taskAt(int row) const
{
    AppPagedListModel* model = m_list->listView()->pagedModel();
    if (row < 0 || row >= model->rows()) {
        return nullptr;
    }
    return std::any_cast<TaskEntity>(&model->row(row));
}

void TasksView::activate(int row, std::optional<QPointF> at)
{
    const TaskEntity* found = taskAt(row);
    if (!found) {
        return;
    }
    // A copy, because adding the event below can lead to render, which may replace the rows that
    // found points into.
    const TaskEntity task = *found;
    bool approval = false;
    // Without a press position, as with Enter, the card as a whole is opened.
    if (at) {
        const QRect rect = m_list->listView()->visualRect(m_list->listView()->pagedModel()->index(row));
        const TaskCardInput input{.task = &task, .isAssigned = m_args.tab == TaskTab::assigned};
        approval = TaskCard::pendingTile(this, QRectF(rect), input).contains(*at);
    }
    m_pressAt.reset();
    m_args.bloc->add(TasksEvents::SelectTask{.task = task, .fromDeepLink = false, .emitFetch = false});
    // A tap on the tile falls back to onOpen when no approval callback was given.
    if (approval && m_args.onOpenApproval) {
        m_args.onOpenApproval(task);
    } else if (m_args.onOpen) {
        m_args.onOpen(task);
    }
}

TaskListSkeleton::TaskListSkeleton(bool showAssignee, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (int i = 0; i < 4; ++i) {
        auto* card = new QWidget;
        auto* rows = new QVBoxLayout(card);
        rows->setContentsMargins(16, 16, 16, 16);
        rows->setSpacing(12);
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        top->addWidget(AppSkeleton::box(40, 40, 8));
        top->addWidget(AppSkeleton::line(12, 60));
        top->addStretch(1);
        top->addWidget(AppSkeleton::box(72, 22, 11));
        rows->addLayout(top);
        rows->addWidget(AppSkeleton::line(16));
        auto* partial = new QHBoxLayout;
        // Stretches of 6 and 4 make this line about 60% of the card's inner width.
        partial->addWidget(AppSkeleton::line(12), 6);
        partial->addStretch(4);
        rows->addLayout(partial);
        if (showAssignee) {
            rows->addWidget(AppSkeleton::avatar(28, true));
        }
        column->addWidget(AppSkeleton::wrap(card));
    }
    column->addStretch(1);
}

} // namespace zarvo
