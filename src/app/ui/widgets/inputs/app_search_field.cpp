/*
 * Turns typing into a cycle: an edit cancels the waiting timer, moves the sequence on, shows local
 * matches with the spinner and schedules the remote fetch. The derived template owns the results,
 * while the model holds just a count and a function that reads back into them. For that reason
 * render() has to follow each change of the results; it brings the spinner, model and list height
 * into line in one go. A blank query ends the cycle without a search.
 */
#include "ui/widgets/inputs/app_search_field.h"

#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// Shared by the delegate's size hint and the list height worked out in render(), which must agree.
constexpr int kRowHeight = 48;

// Draws a row from the model's texts: title in body-medium, subtitle under
// it in body-small; hairline dividers between rows.
class ResultDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QWidget* view = option.widget;
        const ColorScheme scheme = colorScheme(view);
        const TextTheme theme = textTheme(view);
        p->save();
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) {
            p->fillRect(option.rect, withAlpha(scheme.onSurface, 0.06));
        }
        // Leaves 40 of the 48 pixels in height, so a row with a subtitle has 20 for each text.
        const QRect inner = option.rect.adjusted(16, 4, -16, -4);
        const QString title = index.data(Qt::DisplayRole).toString();
        const QString subtitle = index.data(Qt::UserRole).toString();
        const Qt::Alignment start = Qt::AlignVCenter | (option.direction == Qt::RightToLeft ? Qt::AlignRight
                                                                                            : Qt::AlignLeft);
        // Each text keeps its own reading order: a phone number in an
        // Arabic list still reads "+966 50 …".
        auto draw = [&](const QRect& box, const QString& text) {
            // The side was already picked from the list's direction. AlignAbsolute stops Qt from
            // swapping left and right again for text that itself runs right to left.
            QTextOption option(start | Qt::AlignAbsolute);
            option.setTextDirection(firstStrongDirection(text).value_or(Qt::LeftToRight));
            option.setWrapMode(QTextOption::NoWrap);
            // Elision measures with the painter's current font, so setFont() has to come before
            // draw().
            p->drawText(box, p->fontMetrics().elidedText(text, Qt::ElideRight, box.width()), option);
        };
        p->setPen(scheme.onSurface);
        p->setFont(theme.bodyMedium().font());
        const QRect titleRect = subtitle.isEmpty() ? inner : inner.adjusted(0, 0, 0, -inner.height() / 2);
        draw(titleRect, title);
        if (!subtitle.isEmpty()) {
            p->setPen(scheme.onSurfaceVariantOr());
            p->setFont(theme.bodySmall().font());
            draw(inner.adjusted(0, inner.height() / 2, 0, 0), subtitle);
        }
        // The last row gets no divider. QRect::bottom() is top + height - 1, so a row at 48 draws
        // its line at 95, inside its own area.
        if (index.row() + 1 < index.model()->rowCount()) {
            p->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                        withAlpha(scheme.outlineVariant, 0.35));
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, kRowHeight}; }
};

// The result box: surface colour, radius 12, hairline border.
class ResultList : public QListView {
public:
    using QListView::QListView;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The enclosing block ends this painter before the base class opens its own, since a
            // widget can have only one active painter at a time.
            QPainter p(viewport());
            p.setRenderHint(QPainter::Antialiasing);
            const ColorScheme scheme = colorScheme(this);
            p.setPen(QPen(withAlpha(scheme.outlineVariant, 0.35), 1));
            p.setBrush(scheme.surface);
            p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        }
        QListView::paintEvent(event);
    }
};

} // namespace

// The count and the function change together between begin and end, so views never pair one with
// the other's predecessor. rowOf is kept and called later, whenever a row is read, so what it
// reads must stay valid until the next reset.
void AppSearchResultModel::reset(int count, RowOf rowOf)
{
    beginResetModel();
    m_count = count;
    m_rowOf = std::move(rowOf);
    endResetModel();
}

// A flat list has no children under its rows, hence 0 for a valid parent.
int AppSearchResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_count; }

QVariant AppSearchResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_count || !m_rowOf) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return plainOutsideText(m_rowOf(index.row()).title);
    }
    if (role == Qt::UserRole) {
        return plainOutsideText(m_rowOf(index.row()).subtitle);
    }
    return {};
}

// m_debouncer reads m_common.debounce, which works because m_common is declared, and so
// initialised, before it.
AppSearchFieldBase::AppSearchFieldBase(Common common, QWidget* parent)
    : QWidget(parent), m_common(std::move(common)),
      m_debouncer(std::make_unique<Debouncer>(m_common.debounce, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The spinner and the caller's icon share the suffix slot.
    m_spinnerSlot = new QWidget;
    auto* slotRow = new QHBoxLayout(m_spinnerSlot);
    setDirectionalMargins(slotRow, 0, 0, 8, 0);
    auto* spinner = new AppSpinner({.size = 16});
    spinner->setObjectName(QStringLiteral("searchSpinner"));
    spinner->hide();
    slotRow->addWidget(spinner);
    if (m_common.suffixIcon) {
        slotRow->addWidget(m_common.suffixIcon);
    }
    AppInputArgs args;
    args.semanticLabel = m_common.semanticLabel;
    args.label = m_common.label;
    args.hint = m_common.hint;
    args.validator = m_common.validator;
    args.keyboardType = m_common.keyboardType;
    args.suffix = m_spinnerSlot;
    args.onChanged = [this](const QString& text) { onEdited(text); };
    m_input = new AppInput(std::move(args), this);
    column->addWidget(m_input);
    m_model = new AppSearchResultModel(this);
    m_list = new ResultList(this);
    useKitScrollBars(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ResultDelegate(m_list));
    // Holds because ResultDelegate returns the same size hint for each row.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setAccessibleName(m_common.semanticLabel);
    // Tab can reach the list for keyboard choice, while clicking a row leaves the focus where it
    // was.
    m_list->setFocusPolicy(Qt::TabFocus);
    m_list->hide();
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    // Covers the keyboard. Where a single click also activates, both signals arrive for one press;
    // the first has already emptied the list, so choose() ignores the second as out of range.
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });
    column->addWidget(m_list);
    setFocusProxy(m_input);
}

AppSearchFieldBase::~AppSearchFieldBase() = default;

// Goes through the model, so it gives the text as displayed, and an empty string for a row out of
// range.
QString AppSearchFieldBase::rowTitle(int row) const
{
    return m_model->data(m_model->index(row), Qt::DisplayRole).toString();
}

void AppSearchFieldBase::choose(int row)
{
    if (row >= 0 && row < resultCount()) {
        emitSelected(row);
    }
}

// Stops a search at whichever stage it is: cancel() covers the waiting timer, the new sequence
// number a fetch already running, and clearResults() the rows on show. It empties the results, so
// a caller that needs a row copies it first, as emitSelected() does.
void AppSearchFieldBase::dropPending()
{
    m_debouncer->cancel();
    ++m_sequence;
    clearResults();
    render(false);
}

void AppSearchFieldBase::render(bool loading)
{
    m_loading = loading;
    if (auto* spinner = m_spinnerSlot->findChild<AppSpinner*>(QStringLiteral("searchSpinner"))) {
        spinner->setVisible(loading);
    }
    if (m_common.suffixIcon) {
        m_common.suffixIcon->setVisible(!loading);
    }
    const int count = resultCount();
    // The function reads live results through rowAt(), but the model keeps the count taken here.
    // Shrinking the results without a new reset would let the view ask for rows that are gone.
    m_model->reset(count, [this](int row) { return rowAt(row); });
    m_list->setVisible(count > 0);
    if (count > 0) {
        const int frame = 2;
        // Three rows give 3 * 48 + 2 = 146. With the default limit of 240, five rows would need
        // 242, so the list starts to scroll there.
        m_list->setFixedHeight(std::min(m_common.maxListHeight, count * kRowHeight + frame));
    }
    updateGeometry();
}

void AppSearchFieldBase::onEdited(const QString& raw)
{
    if (m_common.onChanged) {
        m_common.onChanged(raw);
    }
    m_debouncer->cancel();
    // Done before the blank check, so clearing the field also outdates a running fetch: one that
    // noted 4 finds 5 and drops its answer.
    ++m_sequence;
    const QString query = raw.trimmed();
    if (query.isEmpty()) {
        clearResults();
        render(false);
        return;
    }
    // The return value is not needed: without local matches the previous rows stay, and render()
    // shows whichever set is current. maxResults does not cut local matches, only the remote
    // answer.
    takeLocal(query);
    // Loading starts with the edit, so the spinner covers the typing pause as well as the fetch.
    render(true);
    // The query is captured by value because the timer fires after this call has returned. A later
    // edit cancels the timer, so fetchRemote() notes the sequence number of the edit that
    // scheduled it.
    m_debouncer->call([this, query] { runSearch(query); });
}

// fetchRemote() takes its query by value, so the coroutine keeps its own copy once this reference
// is gone.
void AppSearchFieldBase::runSearch(const QString& query) { fireAndForget(fetchRemote(query)); }

} // namespace zarvo
