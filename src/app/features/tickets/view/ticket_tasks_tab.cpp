/*
 * Shows a ticket's related tasks on one of four stacked pages: loading, feedback, the list or one
 * opened task. fetch() and onScroll() ask the bloc for tasks, and render() draws the state that
 * comes back, skipping the work when its snapshot m_drawn is unchanged. An opened task takes
 * precedence over the other pages, so the ways back to the list reset m_opened and m_drawn before
 * they call render(). The optional tasks dependency supplies the status labels and the selected
 * task, which followSelection() watches to notice when the opened one is gone.
 */
#include "features/tickets/view/ticket_tasks_tab.h"

#include "core/error/rest_client_exception.h"
#include "features/task_management/domain/tasks_entry.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zarvo {

namespace E = TicketChatEvents;

namespace {

constexpr int kTaskCardRadius = 12;
constexpr int kTaskCardGap = 8;
constexpr int kTaskCardGlyph = 18;
constexpr int kTaskCardChevron = 18;
constexpr int kTaskMoreSpinner = 20;

QColor taskMuted(const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }

// A clipboard with two lines: the task glyph of the cards.
StrokeIcon taskGlyph()
{
    StrokeIcon icon;
    icon.name = QStringLiteral("ticket-task");
    StrokePath board;
    board.path.addRoundedRect(QRectF(5, 4, 14, 17), 2, 2);
    StrokePath clip;
    clip.path.addRoundedRect(QRectF(9, 2.5, 6, 3), 1, 1);
    StrokePath lines;
    lines.path.moveTo(8.5, 11);
    lines.path.lineTo(15.5, 11);
    lines.path.moveTo(8.5, 15);
    lines.path.lineTo(13.5, 15);
    // The board comes first in the list, with the clip and the text lines after it.
    icon.paths << board << clip << lines;
    return icon;
}

StrokeIcon taskPlusGlyph()
{
    StrokeIcon icon;
    icon.name = QStringLiteral("plus");
    // Two strokes of 14 that cross at (12, 12).
    StrokePath cross;
    cross.path.moveTo(12, 5);
    cross.path.lineTo(12, 19);
    cross.path.moveTo(5, 12);
    cross.path.lineTo(19, 12);
    icon.paths << cross;
    return icon;
}

// The failure's words in the window's language; the stock words where the
// back-end left that language empty.
QString tasksFailureText(const QWidget* context, const Failure& failure)
{
    const QString text = failure.text().of(zarvo::locale(context)).trimmed();
    return text.isEmpty() ? bilingualText(context, "Something went wrong!", "حدث خطأ ما !") : text;
}

// A view the tab no longer shows goes once the event at hand is done: a
// redraw may come from inside one of its own handlers (a tap, a change of
// the theme or language walking the widgets).
void discard(QWidget* widget)
{
    // Null is accepted, so callers need not check. Hiding comes first because deleteLater() waits
    // for the event loop, and until then the old view would stay visible beside its replacement.
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
}

// An optional without a value never equals 403, so a failure without a status is not taken for a
// refusal.
bool tasksRefusedOutright(const Failure& failure) { return failure.exception().statusCode() == 403; }

// A glyph painted at a fixed size, optionally mirrored in right-to-left text.
class TaskGlyphBox final : public QWidget {
public:
    // The colour comes as a function and is asked for at each paint, so a change of theme needs no
    // new widget, only a repaint.
    TaskGlyphBox(StrokeIcon glyph, int size, std::function<QColor(const QWidget*)> color, bool followsReading,
             QWidget* parent = nullptr)
        : QWidget(parent), m_glyph(std::move(glyph)), m_color(std::move(color)), m_followsReading(followsReading)
    {
        setFixedSize(size, size);
        // Lets a press on the glyph go through to the card beneath, which handles the tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StrokeIcon glyph = m_followsReading && isRightToLeft() ? mirrored(m_glyph) : m_glyph;
        paintStrokeIcon(p, QRectF(rect()), glyph, m_color(this), 1.6);
    }

private:
    StrokeIcon m_glyph;
    std::function<QColor(const QWidget*)> m_color;
    bool m_followsReading;
};

} // namespace

// ---- one card ----

TicketTaskCard::TicketTaskCard(const TaskEntity& task, const QString& status, std::function<void()> onOpen, QWidget* parent)
    : KitTapTarget(parent), m_task(task)
{
    //  ┌─ radius 12, border: outline at 18 % ─────────────────────────┐
    //  │ 14 [task 18] 12 [name, bold, two lines]      12 [chevron] 14 │
    //  │                 [status, small, muted]                        │
    //  └───────────────────────────────────────────────────────────────┘
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new TaskGlyphBox(taskGlyph(), kTaskCardGlyph, [](const QWidget* w) { return colorScheme(w).primary; }, false),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new KitLabel(task.name, TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).onSurface; });
    // Names are shown as typed: without this, a name such as "<b>x</b>" could be read as rich
    // text.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWeight(QFont::Bold);
    m_name->setWordWrap(true);
    m_name->setStandsAtReadingStart(true);
    // Caps the wrapped name at about two lines: with a line spacing of 20 the limit is 20 * 2 + 6
    // = 46.
    m_name->setMaximumHeight(m_name->fontMetrics().lineSpacing() * 2 + 6);
    texts->addWidget(m_name);
    // A blank status gets no label, so the name doesn't stand above an empty line.
    if (!status.trimmed().isEmpty()) {
        m_status = new KitLabel(status, TextRole::labelSmall, [](const QWidget* w) { return taskMuted(w); });
        m_status->setTextFormat(Qt::PlainText);
        m_status->setStandsAtReadingStart(true);
        texts->addWidget(m_status);
    }
    row->addLayout(texts, 1);
    // The chevron points to the reading end.
    row->addWidget(new TaskGlyphBox(AppGlyphs::chevronEnd(), kTaskCardChevron, [](const QWidget* w) { return taskMuted(w); }, true), 0,
                   Qt::AlignVCenter);
    // A screen reader hears name and status together, as in "Fix door, Open", or the name alone
    // when the status is blank.
    setAccessibleName(status.trimmed().isEmpty() ? task.name : task.name + QStringLiteral(", ") + status);
    setOnTap(std::move(onOpen));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TicketTaskCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    QColor border = scheme.outline;
    border.setAlphaF(0.18);
    p.setPen(QPen(border, 1));
    p.setBrush(scheme.isDark() ? scheme.surfaceContainerOr() : QColor(Qt::white));
    // Half a pixel in on each side, so the 1-wide border lies wholly inside the widget and is not
    // cut at its edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, kTaskCardRadius, kTaskCardRadius);
    // The wash is laid over the finished card in the same rounded box, so it keeps to the corners.
    // At level 0 nothing is added.
    if (const double ink = inkLevel(); ink > 0) {
        QColor wash = scheme.onSurface;
        wash.setAlphaF(ink);
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawRoundedRect(box, kTaskCardRadius, kTaskCardRadius);
    }
}

// ---- the tab ----

TicketTasksTab::TicketTasksTab(TicketTasksTabDeps deps, qint64 ticketId, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_ticketId(ticketId)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    column->addWidget(m_stack);

    m_loadingPage = new QWidget;
    auto* loadingColumn = new QVBoxLayout(m_loadingPage);
    m_spinner = new AppSpinner(AppSpinner::Args{.size = 28, .strokeWidth = 2.5});
    loadingColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(m_loadingPage);

    m_feedbackPage = new QWidget;
    m_feedbackColumn = new QVBoxLayout(m_feedbackPage);
    m_feedbackColumn->setContentsMargins(16, 16, 16, 16);
    m_feedbackColumn->setSpacing(12);
    m_stack->addWidget(m_feedbackPage);

    // The list: "Create Task" at the reading end above the cards.
    m_listPage = new QWidget;
    auto* listColumn = new QVBoxLayout(m_listPage);
    listColumn->setContentsMargins(12, 12, 12, 0);
    listColumn->setSpacing(8);
    // Without canCreate no button is made, here or on the feedback page.
    if (m_deps.canCreate) {
        m_listCreate = makeCreateButton(m_listPage);
        listColumn->addWidget(m_listCreate, 0, Qt::AlignTrailing);
    }
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useKitScrollBars(m_scroll);
    auto* cardsHost = new QWidget;
    m_cards = new QVBoxLayout(cardsHost);
    m_cards->setContentsMargins(0, 0, 0, 12);
    m_cards->setSpacing(kTaskCardGap);
    // Keeps a short list at the top. renderList() clears this stretch with the cards and adds a
    // new one at the end.
    m_cards->addStretch();
    m_scroll->setWidget(cardsHost);
    listColumn->addWidget(m_scroll, 1);
    m_stack->addWidget(m_listPage);
    // Asked on every change of the position or of the list's length.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { onScroll(); });

    // The opened task: Back and "Task #id" over the task's details.
    m_taskPage = new QWidget;
    m_taskColumn = new QVBoxLayout(m_taskPage);
    m_taskColumn->setContentsMargins(0, 0, 0, 0);
    m_taskColumn->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 12, 0);
    header->setSpacing(6);
    m_back = new KitGlyphButton(AppGlyphs::chevronEnd(), 20, 32, [](const QWidget* w) { return colorScheme(w).onSurface; });
    m_back->setOnTap([this] { closeTask(); });
    header->addWidget(m_back);
    m_taskTitle = new KitLabel(QString(), TextRole::titleSmall, [](const QWidget* w) { return colorScheme(w).onSurface; });
    m_taskTitle->setWeight(QFont::Bold);
    m_taskTitle->setElided(true);
    m_taskTitle->setStandsAtReadingStart(true);
    header->addWidget(m_taskTitle, 1);
    m_taskColumn->addLayout(header);
    m_stack->addWidget(m_taskPage);

    connect(m_deps.bloc.get(), &TicketChatBloc::stateChanged, this, [this] { render(); });
    onScopesChanged(this, [this] {
        // The snapshot holds neither language nor theme, so render() would see no change and keep
        // the old texts. The task header is not part of render() and is written separately.
        m_drawn.reset();
        render();
        renderTaskHeader();
    });
    if (m_deps.tasks) {
        // The statuses' labels in both languages come with the tasks side's
        // dropdown lists; the cards are drawn again once they arrive.
        m_selection = m_deps.tasks->watch([self = QPointer<TicketTasksTab>(this)] {
            // The watcher may be called after the tab is gone; the QPointer is null by then.
            if (self) {
                // Goes before render(): it may close an opened task that has disappeared, and
                // render() then draws the list.
                self->followSelection();
                self->render();
            }
        });
        // Asked only after the watcher is in place, so the arrival of the lists is not missed.
        m_deps.tasks->ensureDropdowns();
    }
    fetch();
    // Draws what the bloc holds now; later changes come through stateChanged.
    render();
}

TicketTasksTab::~TicketTasksTab() = default;

void TicketTasksTab::setTicketId(qint64 ticketId)
{
    // The same id again changes nothing, so an opened task stays open.
    if (ticketId == m_ticketId) {
        return;
    }
    m_ticketId = ticketId;
    // The opened task belonged to the former ticket. Left set, it would keep render() on the task
    // page.
    m_opened.reset();
    fetch();
    m_drawn.reset();
    render();
}

TicketTasksTab::View TicketTasksTab::view() const
{
    // Worked out from the page on show, so there is no second record to keep in step with the
    // stack.
    QWidget* shown = m_stack->currentWidget();
    if (shown == m_taskPage) {
        return View::task;
    }
    if (shown == m_listPage) {
        return View::list;
    }
    return shown == m_feedbackPage ? View::feedback : View::loading;
}

std::vector<TicketTaskCard*> TicketTasksTab::cards() const
{
    std::vector<TicketTaskCard*> out;
    for (int i = 0; i < m_cards->count(); ++i) {
        // The layout also holds a stretch, which has no widget, and at times a spinner. The cast
        // gives null for both, so only cards are returned.
        if (auto* card = qobject_cast<TicketTaskCard*>(m_cards->itemAt(i)->widget())) {
            out.push_back(card);
        }
    }
    return out;
}

AppActionButton* TicketTasksTab::createButton() const
{
    // The list and the feedback page each have a button of their own; this gives the one on show,
    // and null while loading or with a task open.
    switch (view()) {
    case View::list: return m_listCreate;
    case View::feedback: return m_feedbackCreate;
    default: return nullptr;
    }
}

std::vector<Json> TicketTasksTab::statusOptions() const
{
    // Empty without the tasks dependency and before its lists have arrived, which callers need not
    // tell apart.
    std::optional<DropdownsLists> lists = m_deps.tasks ? m_deps.tasks->dropdownsLists() : std::nullopt;
    return lists ? std::move(lists->statuses) : std::vector<Json>{};
}

// The flag is false to read the list anew; onScroll() passes true for a further page.
void TicketTasksTab::fetch() { m_deps.bloc->add(E::FetchRelatedTasks{m_ticketId, false}); }

void TicketTasksTab::onScroll()
{
    // A change of range lands here too. If a new page still leaves the position inside the band,
    // the next one is asked for without any scrolling.
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // A list that does not fill the tab asks for nothing more.
    if (view() != View::list || bar->maximum() <= 0) {
        return;
    }
    // Asked on every change inside the band: the holder turns away a page
    // asked while one is on its way or after the last.
    if (bar->value() >= bar->maximum() - kLoadMoreBand) {
        m_deps.bloc->add(E::FetchRelatedTasks{m_ticketId, true});
    }
}

void TicketTasksTab::render()
{
    // While a task is open, changes to the list are not drawn. Nothing is lost, as closing the
    // task clears m_drawn and draws the state held then.
    if (m_opened) {
        m_stack->setCurrentWidget(m_taskPage);
        return;
    }
    const TicketChatFeatureState& state = m_deps.bloc->state();
    // Holds the state the list pages are drawn from. A further value shown on a card or page has
    // to be added here, or a change in it alone goes undrawn.
    const Drawn now{.tasks = state.relatedTasks,
                    .loading = state.relatedTasksLoading,
                    .loadingMore = state.relatedTasksLoadingMore,
                    .hasError = state.relatedTasksError.has_value(),
                    .statuses = statusOptions()};
    // The bloc also reports changes that have nothing to do with tasks. Stopping here keeps the
    // cards, and the scroll position with them, instead of building them anew.
    if (m_drawn && *m_drawn == now) {
        return;
    }
    // Stored before the pages are built, because renderList() reads its tasks and labels from
    // m_drawn.
    m_drawn = now;
    // Tested before the error and the empty list, so neither shows while an answer is still
    // awaited.
    if (now.loading) {
        m_stack->setCurrentWidget(m_loadingPage);
        return;
    }
    if (now.hasError || now.tasks.empty()) {
        renderFeedback();
        m_stack->setCurrentWidget(m_feedbackPage);
        return;
    }
    renderList();
    m_stack->setCurrentWidget(m_listPage);
}

void TicketTasksTab::renderList()
{
    // Cards, then the spinner row while a further page loads, then the stretch.
    while (m_cards->count() > 0) {
        // takeAt() hands the item to the caller, which must delete it. The widget is not owned by
        // the item and goes separately through discard(), which does nothing for the stretch.
        QLayoutItem* item = m_cards->takeAt(0);
        discard(item->widget());
        delete item;
    }
    // The loop has just discarded the old spinner, so the pointer must not keep its address.
    m_moreSpinner = nullptr;
    for (const TaskEntity& task : m_drawn->tasks) {
        // The labels come from the snapshot's statuses. When these arrive late, the snapshot
        // differs and the cards are built again with them.
        const QString status = TaskEntity::getLocalizedValue(task.status, m_drawn->statuses, task.status, isAr(this));
        // The handler keeps its own copy of the task, since m_drawn, which the loop reads from, is
        // replaced by later redraws.
        m_cards->addWidget(new TicketTaskCard(task, status, [this, task] { openTask(task); }));
    }
    if (m_drawn->loadingMore) {
        m_moreSpinner = new AppSpinner(AppSpinner::Args{.size = kTaskMoreSpinner, .strokeWidth = 2});
        m_cards->addWidget(m_moreSpinner, 0, Qt::AlignHCenter);
    }
    m_cards->addStretch();
}

void TicketTasksTab::renderFeedback()
{
    while (m_feedbackColumn->count() > 0) {
        QLayoutItem* item = m_feedbackColumn->takeAt(0);
        discard(item->widget());
        delete item;
    }
    // Both widgets were discarded above. The button is made again only with canCreate, so without
    // this its pointer could be left dangling.
    m_feedback = nullptr;
    m_feedbackCreate = nullptr;
    // Read from the bloc because the snapshot only notes that there is an error. No failure here
    // means that the list is empty.
    const std::optional<Failure>& failure = m_deps.bloc->state().relatedTasksError;
    AppFeedbackState::Args args;
    if (failure) {
        args.message = tasksFailureText(this, *failure);
        args.lottie = QStringLiteral("assets/icons/motif/warning_triangle.json");
        args.isError = true;
        // A refusal outright: asking again would be refused again.
        if (!tasksRefusedOutright(*failure)) {
            args.onRetry = [this] { fetch(); };
            args.retryLabel = bilingualText(this, "Re-try", "إعادة المحاولة");
        }
    } else {
        args.message = bilingualText(this, "No Tasks Available", "لا يوجد مهام");
        args.lottie = QStringLiteral("assets/icons/motif/clipboard_time.json");
    }
    args.lottieHeight = 40;
    // This stretch and the one at the end share the spare height, which centres the message.
    m_feedbackColumn->addStretch();
    m_feedback = new AppFeedbackState(std::move(args), m_feedbackPage);
    m_feedbackColumn->addWidget(m_feedback, 0, Qt::AlignHCenter);
    if (m_deps.canCreate) {
        m_feedbackCreate = makeCreateButton(m_feedbackPage);
        m_feedbackColumn->addWidget(m_feedbackCreate, 0, Qt::AlignHCenter);
    }
    m_feedbackColumn->addStretch();
}

AppActionButton* TicketTasksTab::makeCreateButton(QWidget* parent)
{
    auto* button = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Create Task", "انشاء مهمة"),
                                                             .icon = taskPlusGlyph(),
                                                             .onTap = [this] { createTask(); },
                                                             .primary = false},
                                       parent);
    // Keeps the button from growing beyond the width its label and icon need.
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}

void TicketTasksTab::createTask()
{
    // The callback is optional; without it a tap on the button does nothing.
    if (!m_deps.createTask) {
        return;
    }
    // The form runs this once the task was made, from wherever it stands:
    // a tab gone meanwhile reads nothing.
    m_deps.createTask(this, [self = QPointer<TicketTasksTab>(this)] {
        if (self) {
            self->fetch();
        }
    });
}

void TicketTasksTab::openTask(const TaskEntity& task)
{
    // Opening needs both the tasks holder and a way to build the details. If either is missing, a
    // tap on a card has no effect.
    if (!m_deps.tasks || !m_deps.taskDetails) {
        return;
    }
    // Set before selectTask(), which may call the watcher at once: followSelection() and render()
    // then already know which task is open.
    m_opened = task;
    // No selection has been seen for this task yet. Until one is, an empty selection means "not
    // there yet" and must not close the page.
    m_openedSeen = false;
    // A task the user may edit is read again first (its comments and
    // actions are live); one only seen is shown as listed.
    m_deps.tasks->selectTask(task, task.canEdit.value_or(false), false);
    // A details view left from an earlier task is replaced, so the page never holds two.
    discard(m_details);
    m_details = m_deps.taskDetails(m_taskPage);
    m_taskColumn->addWidget(m_details, 1);
    renderTaskHeader();
    // The selection may already be in place, and then no further notice need come; this records it
    // as seen.
    followSelection();
    m_stack->setCurrentWidget(m_taskPage);
}

void TicketTasksTab::closeTask()
{
    if (!m_opened) {
        return;
    }
    const TaskEntity opened = *m_opened;
    const std::optional<TaskEntity> selected = m_deps.tasks ? m_deps.tasks->selectedTask() : std::nullopt;
    // Only a selection with the same id counts. If its status went from "open" to "complete" while
    // the page was up, the list is out of date; with no selection or another task's, nothing is
    // read again.
    const bool changed = selected && selected->id == opened.id
        && (selected->name != opened.name || selected->status != opened.status || selected->updatedAt != opened.updatedAt);
    m_opened.reset();
    discard(m_details);
    m_details = nullptr;
    // Forces a rebuild from the tasks already held, so the list is back at once. A new reading
    // follows only if the task changed.
    m_drawn.reset();
    render();
    if (changed) {
        fetch();
    }
}

void TicketTasksTab::followSelection()
{
    if (!m_opened || !m_deps.tasks) {
        return;
    }
    const std::optional<TaskEntity> selected = m_deps.tasks->selectedTask();
    if (selected && selected->id == m_opened->id) {
        // From now on an empty selection can mean that the task is gone.
        m_openedSeen = true;
        return;
    }
    // The task went from the tasks holder (deleted, or its reading failed):
    // back to the list, read again.
    if (m_openedSeen && !selected && !m_deps.tasks->isSelectionLoading()) {
        // Must come before render(), which would otherwise return to the task page. A different
        // task being selected does not lead here: the condition asks for no selection at all.
        m_opened.reset();
        discard(m_details);
        m_details = nullptr;
        m_drawn.reset();
        render();
        // The held list may still contain the task that is gone, so it is read again after the
        // page has changed.
        fetch();
    }
}

void TicketTasksTab::renderTaskHeader()
{
    // The chevron points to the reading start.
    static_cast<KitGlyphButton*>(m_back)->setGlyph(isRightToLeft() ? AppGlyphs::chevronEnd() : mirrored(AppGlyphs::chevronEnd()));
    // Written here rather than once in the constructor, so that a change of language updates it.
    m_back->setAccessibleName(bilingualText(this, "Back", "رجوع"));
    // Also runs with no task open, after a change of language or theme, and then shows "--". An id
    // of 0 or less gives the same; a task with id 42 reads "Task #42".
    const QString id = m_opened && m_opened->id > 0 ? QString::number(m_opened->id) : QStringLiteral("--");
    m_taskTitle->setText(bilingualText(this, "Task #", "المهمة #") + id);
}

} // namespace zarvo
