/*
 * Shows rows that arrive page by page, with an optional footer, and swaps them for a skeleton, an
 * empty message or an error. AppPagedList holds the visible state: showRows hands the list to the
 * model and the paging flags to the view, while the other show methods switch the stack to another
 * widget. The footer is an extra model row after the data, so model, delegate and view treat index
 * rows() as the footer. Scrolling near the end or releasing on the footer calls the load callback.
 * AppPaginationScrollController does similar paging for a scroll bar that an outside list adopts.
 */
#include "ui/widgets/app_paged_list.h"

#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/keyed_rows.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>

namespace zarvo {

namespace {

QString loadMoreText(const QWidget* context)
{
    return kitText(context, QStringLiteral("Load more"), QStringLiteral("تحميل المزيد"));
}

constexpr int kFooterHeight = 40; // a 20 spinner or the link, 10 around

// Paints the rows through the caller's painter and the footer itself.
class PagedDelegate : public QStyledItemDelegate {
public:
    PagedDelegate(AppPagedRowPainter painter, QObject* parent) : QStyledItemDelegate(parent), m_row(std::move(painter))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cast is unchecked, so the view must use AppPagedListModel directly, without a proxy.
        // With 20 rows, indexes 0 to 19 are data and 20 is the footer, which must not reach the
        // row callback.
        const auto* model = static_cast<const AppPagedListModel*>(index.model());
        if (index.row() >= model->rows()) {
            paintFooter(painter, option, model->footer());
            return;
        }
        if (m_row.paint) {
            m_row.paint(painter, option, model->row(index.row()), index.row());
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = static_cast<const AppPagedListModel*>(index.model());
        if (index.row() >= model->rows()) {
            return {option.rect.width(), kFooterHeight};
        }
        const int h = m_row.height ? m_row.height(model->row(index.row()), index.row(), option.rect.width()) : 48;
        return {option.rect.width(), h};
    }

private:
    static void paintFooter(QPainter* painter, const QStyleOptionViewItem& option, PagedFooter footer)
    {
        const QWidget* w = option.widget;
        const ColorScheme scheme = colorScheme(w);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(option.rect).center();
        if (footer == PagedFooter::spinner) {
            painter->setPen(QPen(scheme.primary, 2, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock:
            // this starts at the top and runs 270 degrees clockwise, leaving the upper left
            // quarter open. The 18 box plus the 2 pen makes 20 across.
            painter->drawArc(QRectF(c.x() - 9, c.y() - 9, 18, 18), 90 * 16, -270 * 16);
        } else if (footer == PagedFooter::loadMore) {
            QFont font = textTheme(w).labelSmall().withWeight(700).font();
            painter->setFont(font);
            painter->setPen(scheme.primary);
            painter->drawText(option.rect, Qt::AlignCenter, loadMoreText(w));
        }
        painter->restore();
    }

    AppPagedRowPainter m_row;
};

} // namespace

// ---- model --------------------------------------------------------------------

int AppPagedListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children. At the top
    // level, 20 rows with a footer count 21.
    if (parent.isValid()) {
        return 0;
    }
    return int(m_rows.size()) + (m_footer == PagedFooter::none ? 0 : 1);
}

QVariant AppPagedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    if (role == kFooterRole) {
        return index.row() >= int(m_rows.size());
    }
    if (role == Qt::AccessibleTextRole && index.row() >= int(m_rows.size()) && m_footer == PagedFooter::loadMore) {
        // The model lives under its view: the words follow the view's window.
        const auto* view = qobject_cast<const QWidget*>(QObject::parent());
        return view ? loadMoreText(view) : QStringLiteral("Load more");
    }
    if (role == Qt::AccessibleTextRole && m_textOf && index.row() < int(m_rows.size())) {
        return m_textOf(m_rows[std::size_t(index.row())]);
    }
    return {};
}

// Searches from the front, so repeated keys give the first match; -1 means no match or no key
// function.
int AppPagedListModel::rowOfKey(const QString& key) const
{
    if (!m_keyOf) {
        return -1;
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_keyOf(m_rows[i]) == key) {
            return int(i);
        }
    }
    return -1;
}

// Turns the difference between old and new keys into remove, move and insert steps, so views hear
// of single changes instead of a reset. m_keyOf must be set, which setRows checks. When this
// returns false, m_rows is unchanged and `rows` has not been moved from, so setRows can still use
// it.
bool AppPagedListModel::setKeyedRows(std::vector<std::any>& rows)
{
    QStringList before;
    before.reserve(qsizetype(m_rows.size()));
    for (const std::any& row : m_rows) {
        before.append(m_keyOf(row));
    }
    QStringList after;
    after.reserve(qsizetype(rows.size()));
    for (const std::any& row : rows) {
        after.append(m_keyOf(row));
    }
    const auto steps = keyedSteps(before, after);
    if (!steps) {
        return false;
    }
    // The callback has a starting and a finishing form because Qt wants begin and end calls around
    // the change. Ranges are inclusive: removing 2 rows at 3 gives 3 to 4. A move carries one row,
    // hence `from` as both first and last.
    applyKeyedSteps(*steps, m_rows, rows, [this](const KeyedStep& step, bool starting) {
        switch (step.kind) {
        case KeyedStep::remove:
            starting ? beginRemoveRows({}, step.at, step.at + step.count - 1) : endRemoveRows();
            break;
        case KeyedStep::move:
            starting ? void(beginMoveRows({}, step.from, step.from, {}, step.at)) : endMoveRows();
            break;
        case KeyedStep::insert:
            starting ? beginInsertRows({}, step.at, step.at + step.count - 1) : endInsertRows();
            break;
        }
    });
    // Kept rows may carry new values.
    m_rows = std::move(rows);
    // An empty list has no last row to name. The footer lies outside this range, since its content
    // has not changed.
    if (!m_rows.empty()) {
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    }
    return true;
}

// Tries three ways, the least disruptive first: keyed steps, insertion at the end, full reset.
// `rows` is the whole list, not only the new page.
void AppPagedListModel::setRows(std::vector<std::any> rows, bool appended)
{
    if (m_keyOf && setKeyedRows(rows)) {
        return;
    }
    const int before = int(m_rows.size());
    // Here the caller vouches that the old rows lead the new list unchanged: going from 20 to 50
    // rows, only 20 to 49 are announced. A shorter list cannot be an extension and falls through
    // to the reset.
    if (appended && int(rows.size()) >= before) {
        if (int(rows.size()) > before) {
            beginInsertRows({}, before, int(rows.size()) - 1);
            m_rows = std::move(rows);
            endInsertRows();
        }
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    ++m_resets;
    endResetModel();
}

void AppPagedListModel::setFooter(PagedFooter footer)
{
    if (footer == m_footer) {
        return;
    }
    // The footer sits right behind the data. m_footer changes between the begin and end calls
    // because rowCount() depends on it. Going between spinner and link keeps the row and only
    // announces changed content.
    const int at = int(m_rows.size());
    if (m_footer != PagedFooter::none && footer == PagedFooter::none) {
        beginRemoveRows({}, at, at);
        m_footer = footer;
        endRemoveRows();
    } else if (m_footer == PagedFooter::none) {
        beginInsertRows({}, at, at);
        m_footer = footer;
        endInsertRows();
    } else {
        m_footer = footer;
        Q_EMIT dataChanged(index(at), index(at));
    }
}

// The words are looked up when painting, so announcing the row as changed is enough to show the
// new language.
void AppPagedListModel::footerTextChanged()
{
    if (m_footer != PagedFooter::none) {
        const QModelIndex at = index(int(m_rows.size()));
        Q_EMIT dataChanged(at, at);
    }
}

// ---- view ---------------------------------------------------------------------

AppPagedListView::AppPagedListView(AppPagedRowPainter painter, QWidget* parent)
    : QListView(parent), m_model(new AppPagedListModel(this))
{
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            m_model->footerTextChanged();
        }
    });
    m_model->setTextOf(painter.text);
    setModel(m_model);
    useKitScrollBars(this);
    setItemDelegate(new PagedDelegate(std::move(painter), this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // The trigger listens from the start and reads the callback when it
    // fires, so a callback given after the list was first shown still pages.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrolled(); });
}

AppPagedListView::~AppPagedListView() = default;

void AppPagedListView::setPaging(bool isLoadingMore, bool hasMore, bool showLoadMoreAction)
{
    m_isLoadingMore = isLoadingMore;
    m_hasMore = hasMore;
    m_showAction = showLoadMoreAction;
    syncFooter();
}

bool AppPagedListView::offersLoadMoreAction() const
{
    return m_showAction && m_hasMore && !m_isLoadingMore && bool(m_onLoadMore);
}

void AppPagedListView::syncFooter()
{
    m_model->setFooter(m_isLoadingMore ? PagedFooter::spinner
                                       : (offersLoadMoreAction() ? PagedFooter::loadMore : PagedFooter::none));
}

QRect AppPagedListView::footerRect() const
{
    if (m_model->footer() == PagedFooter::none) {
        return {};
    }
    return visualRect(m_model->index(m_model->rows()));
}

void AppPagedListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The whole footer strip counts as the link, not just its words. The offer is tested again
    // because the callback may have changed since the footer was set. This path skips the
    // cooldown, which applies to scrolling only.
    if (m_model->footer() == PagedFooter::loadMore && footerRect().contains(event->position().toPoint())
        && offersLoadMoreAction()) {
        m_onLoadMore();
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void AppPagedListView::onScrolled()
{
    if (!m_onLoadMore || m_isLoadingMore || !m_hasMore || !isVisible()) {
        return;
    }
    const QScrollBar* bar = verticalScrollBar();
    // With a maximum of 2000 and a threshold of 300, requests start at 1700. A maximum below the
    // threshold passes at any position.
    if (bar->value() < bar->maximum() - m_threshold) {
        return;
    }
    const qint64 now = clock().monotonicMicros();
    // The cooldown runs from the last request, not from its answer. m_lastRequestMicros has no
    // value before the first request, so that one is not held back.
    if (m_lastRequestMicros
        && now - *m_lastRequestMicros < std::chrono::duration_cast<std::chrono::microseconds>(m_cooldown).count()) {
        return;
    }
    m_lastRequestMicros = now;
    // After the current frame, and only while the list is still shown.
    QPointer<AppPagedListView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && self->m_onLoadMore) {
            self->m_onLoadMore();
        }
    });
}

// ---- the list -----------------------------------------------------------------

AppPagedList::AppPagedList(AppPagedListOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_stack(new QStackedLayout),
      m_view(new AppPagedListView(m_options.row))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_options.withRefreshBar) {
        // The slot stays in every state so the list keeps its place and its
        // scroll position across refreshes.
        m_refreshBar = new QWidget(this);
        m_refreshBar->setFixedHeight(4);
        m_refreshBar->setAccessibleName(isAr(this) ? QStringLiteral("تحديث الصفحة")
                                                   : QStringLiteral("Refresh The Page"));
        column->addWidget(m_refreshBar);
    }
    column->addLayout(m_stack, 1);
    m_view->setOnLoadMore(m_options.onLoadMore);
    m_view->pagedModel()->setKeyOf(m_options.keyOf);
    m_view->setLoadMoreThreshold(m_options.loadMoreThreshold);
    m_view->setCooldown(m_options.loadMoreCooldown);
    m_stack->addWidget(m_view);
    showSkeleton();
}

AppPagedList::~AppPagedList() = default;

void AppPagedList::setOnLoadMore(std::function<void()> onLoadMore)
{
    m_options.onLoadMore = onLoadMore;
    m_view->setOnLoadMore(std::move(onLoadMore));
}

void AppPagedList::setEmptyMessage(const QString& message)
{
    if (message == m_options.emptyMessage) {
        return;
    }
    m_options.emptyMessage = message;
    // Only a visible empty message is rebuilt; in other states the stored text waits for the next
    // empty showRows.
    if (m_showing == Showing::empty) {
        showFeedback(new AppFeedbackState({.message = m_options.emptyMessage,
                                           .lottie = m_options.emptyLottie,
                                           .lottieHeight = m_options.lottieHeight}));
    }
}

void AppPagedList::setRefreshing(bool refreshing)
{
    if (!m_refreshBar) {
        return;
    }
    // The bar is switched by filling its background, not by hiding it, so the rows below do not
    // shift.
    m_refreshBar->setAutoFillBackground(refreshing);
    QPalette palette = m_refreshBar->palette();
    palette.setColor(QPalette::Window, colorScheme(this).primary);
    m_refreshBar->setPalette(palette);
    m_refreshBar->setProperty("running", refreshing);
}

void AppPagedList::showRows(std::vector<std::any> rows, bool appended, bool isLoadingMore, bool hasMore)
{
    if (rows.empty()) {
        m_view->pagedModel()->setRows({}, false);
        m_view->setPaging(false, false, false);
        showFeedback(new AppFeedbackState({.message = m_options.emptyMessage,
                                           .lottie = m_options.emptyLottie,
                                           .lottieHeight = m_options.lottieHeight}));
        m_showing = Showing::empty;
        return;
    }
    m_view->pagedModel()->setRows(std::move(rows), appended);
    m_view->setPaging(isLoadingMore, hasMore, m_options.showLoadMoreAction);
    m_stack->setCurrentWidget(m_view);
    m_showing = Showing::rows;
}

// The model is left alone, so rows loaded earlier are still there behind the message. A failure
// without text of its own gets a general sentence.
void AppPagedList::showError(const Failure& failure)
{
    QString message = failure.messageFor(zarvo::locale(this));
    if (message.isEmpty()) {
        message = isAr(this) ? QStringLiteral("حدث خطأ ما !") : QStringLiteral("Something went wrong!");
    }
    showFeedback(new AppFeedbackState({.message = message,
                                       .lottie = m_options.errorLottie,
                                       .isError = true,
                                       .onRetry = m_options.onRetry,
                                       .lottieHeight = m_options.lottieHeight}));
    m_showing = Showing::error;
}

void AppPagedList::showSkeleton()
{
    // Built on first need and then reused; without a factory a blank widget stands in.
    if (!m_skeleton) {
        m_skeleton = m_options.skeleton ? m_options.skeleton() : new QWidget;
        m_stack->addWidget(m_skeleton);
    }
    m_stack->setCurrentWidget(m_skeleton);
    m_showing = Showing::skeleton;
}

void AppPagedList::showFeedback(AppFeedbackState* state)
{
    // The former message is deleted later, not at once, because this may run inside its own retry
    // handler. Going back to rows leaves the last message in the stack, hidden, until the next one
    // replaces it.
    if (m_feedback) {
        m_stack->removeWidget(m_feedback);
        m_feedback->deleteLater();
    }
    m_feedback = state;
    m_stack->addWidget(m_feedback);
    m_stack->setCurrentWidget(m_feedback);
}

// ---- pagination scroll controller ---------------------------------------------

AppPaginationScrollController::AppPaginationScrollController(std::function<void()> onLoadMore, QObject* parent)
    : QObject(parent), m_onLoadMore(std::move(onLoadMore)), m_bar(new QScrollBar(Qt::Vertical))
{
    // The bar starts without a parent, and onScrolled ignores it until a list adopts it.
    connect(m_bar, &QScrollBar::valueChanged, this, &AppPaginationScrollController::onScrolled);
    connect(m_bar, &QScrollBar::rangeChanged, this, &AppPaginationScrollController::onRangeChanged);
}

AppPaginationScrollController::~AppPaginationScrollController() { dispose(); }

void AppPaginationScrollController::onRangeChanged(int, int max)
{
    // A reloaded, shorter list starts over: the offset of the old list's
    // trigger would otherwise keep its end from ever paging.
    if (max < m_lastMax) {
        m_lastOffset = 0;
    }
    // Growth keeps m_lastOffset, so after an added page the user has to scroll on from the last
    // trigger before another request goes out.
    m_lastMax = max;
}

void AppPaginationScrollController::onScrolled(int offset)
{
    if (m_disposed || !m_bar || !m_bar->parentWidget()) {
        return;
    }
    if (offset < kTriggerFraction * m_bar->maximum()) {
        return;
    }
    // The distance is measured from the last trigger, not from the last scroll event, and in both
    // directions, so small movements near the end do not ask again.
    if (std::abs(offset - m_lastOffset) <= kMinTravel) {
        return;
    }
    if (m_timer && m_timer->isActive()) {
        return;
    }
    m_lastOffset = offset;
    // The timer's callback is empty: the request is posted without waiting for it, and the timer
    // serves only as a flag that blocks further requests while it is active.
    m_timer = clock().schedule(kDebounce, false, this, [] {});
    QPointer<AppPaginationScrollController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->m_disposed && self->m_onLoadMore) {
            self->m_onLoadMore();
        }
    });
}

void AppPaginationScrollController::dispose()
{
    // The destructor calls this too, so a second run must do nothing. A request already posted
    // finds m_disposed set and is dropped.
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    if (m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
    if (m_bar) {
        disconnect(m_bar, nullptr, this, nullptr);
        // A bar no list adopted is ours to release; an adopted one dies with
        // its list.
        if (!m_bar->parent()) {
            delete m_bar;
        }
    }
}

} // namespace zarvo
