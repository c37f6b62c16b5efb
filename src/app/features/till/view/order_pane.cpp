/*
 * Shows the active order: its lines, totals, keypad and the control that leads to payment. The
 * pane keeps no order data of its own. State changes schedule a render, which copies the active
 * tab into the list model and the widgets, while taps and keys are sent back as events.
 * buildChrome() creates the widgets and runs again on a language or theme change, so render()
 * relies on the pointers it sets. The model turns a new set of rows into small list changes, and
 * the delegate paints the rows and defines where the remove mark is hit.
 */
#include "features/till/view/order_pane.h"

#include "core/helpers/async.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/checkout_widgets.h"
#include "features/till/view/order_keypad.h"
#include "features/till/view/order_totals_footer.h"
#include "features/till/view/pos_glyphs.h"
#include "ui/widgets/inputs/amount_keypad.h"
#include "ui/common/localized_text_model.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/panel_box.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace zarvo {

namespace {

// Covers the fixed part of a row: 7 inset, 20 for the name, 18 for the price line and 7 inset make
// 52, which leaves 6 spare. A discount and a note add one extra line each.
constexpr int kRowBase = 58;
constexpr int kRowExtraLine = 16;
// Half of the gap lies above the row's box and half below. Painting and hit testing both trim it,
// and must go on doing so in the same way.
constexpr int kRowGap = 4;
constexpr int kRemoveSize = 28;

enum Roles { kLineRole = Qt::UserRole + 1 };

// The lock banner: amber ground, dark amber text, a lock.
class LockBanner : public PanelBox {
public:
    // The colours are fixed rather than read from the scheme, so a theme change does not alter the
    // banner.
    explicit LockBanner(const QString& text, QWidget* parent = nullptr)
        : PanelBox(8, [](const QWidget*) { return QColor(0xFFFFF4D6); }, [](const QWidget*) { return QColor(0xFFF3D580); }, parent)
    {
        setObjectName(QStringLiteral("lockBanner"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(8);
        row->addWidget(new StrokeIconWidget(PosGlyphs::lock(), 16, QColor(0xFF7A4F01), 1.8, this));
        auto* label = new KitLabel(text, TextRole::labelMedium, [](const QWidget*) { return QColor(0xFF7A4F01); }, this);
        label->setWordWrap(true);
        label->setWeight(600);
        row->addWidget(label, 1);
    }
};

} // namespace

// ---- model ----

QString OrderLinesModel::quantityLead(const PosCartLineEntity& line) { return QString::number(line.quantity) + QStringLiteral(" × "); }

// Shares its lead with the delegate, so the spoken text and the painted row show the quantity in
// the same form, such as "3 × ".
QString OrderLinesModel::quantityAndPrice(bool arabic, const PosCartLineEntity& line)
{
    return quantityLead(line) + moneyInText(arabic, Halalas::fromRiyals(line.unitPrice));
}

// The list is flat: a valid parent is a row, and rows have no children.
int OrderLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size())) {
        return {};
    }
    const OrderLineRow& row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // Read out in the language of the pane that owns the model.
        const auto* pane = qobject_cast<const QWidget*>(QObject::parent());
        // A parent that is not a widget leaves the text in English.
        const bool arabic = pane && isAr(pane);
        return QString(row.name + QStringLiteral(", ") + quantityAndPrice(arabic, row.line) + QStringLiteral(", ")
                       + moneyInText(arabic, row.line.lineTotal()));
    }
    case kLineRole:
        // The id stays with its line when rows are moved or removed, which a row number would not.
        return row.line.itemId;
    default:
        return {};
    }
}

// Looks for the smallest change that leads from the old rows to the new: same lines, one added at
// the end, one removed, or one moved to the end. Anything else resets the model, which makes
// persistent indexes invalid. Lines are matched by item id, so ids are expected to differ within
// an order.
void OrderLinesModel::setRows(std::vector<OrderLineRow> rows)
{
    // Compares ids alone, not contents. The caller has to keep both ranges within their vectors,
    // as nothing is checked here; a count of 0 is a match.
    const auto sameIds = [](const std::vector<OrderLineRow>& a, size_t aFrom, const std::vector<OrderLineRow>& b,
                            size_t bFrom, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (a[aFrom + i].line.itemId != b[bFrom + i].line.itemId) {
                return false;
            }
        }
        return true;
    };
    const size_t oldSize = m_rows.size();
    const size_t newSize = rows.size();
    if (oldSize == newSize && sameIds(m_rows, 0, rows, 0, newSize)) {
        for (size_t i = 0; i < newSize; ++i) {
            // Rows that are equal send no signal, so a change to one line does not repaint the
            // others.
            if (!(m_rows[i] == rows[i])) {
                m_rows[i] = rows[i];
                const QModelIndex at = index(int(i));
                Q_EMIT dataChanged(at, at);
            }
        }
        return;
    }
    if (newSize == oldSize + 1 && sameIds(m_rows, 0, rows, 0, oldSize)) {
        beginInsertRows({}, int(oldSize), int(oldSize));
        m_rows.push_back(rows.back());
        endInsertRows();
        // The sizes and ids now agree, so this second call takes the first branch. It updates the
        // other rows that changed in the same step, such as the line that lost the selection.
        setRows(std::move(rows));
        return;
    }
    // Written as an addition because the sizes are unsigned: newSize == oldSize - 1 would wrap for
    // an empty list.
    if (newSize + 1 == oldSize) {
        for (size_t gone = 0; gone < oldSize; ++gone) {
            // The ids before the gap must match in place and those after it one position earlier.
            // From A, B, C to A, C, gone = 1 fits: A matches A, and C at old row 2 matches C at
            // new row 1.
            if (sameIds(m_rows, 0, rows, 0, gone) && sameIds(m_rows, gone + 1, rows, gone, newSize - gone)) {
                beginRemoveRows({}, int(gone), int(gone));
                m_rows.erase(m_rows.begin() + qsizetype(gone));
                endRemoveRows();
                setRows(std::move(rows));
                return;
            }
        }
    }
    if (newSize == oldSize && newSize > 1) {
        // A line added again moves to the end.
        for (size_t moved = 0; moved + 1 < oldSize; ++moved) {
            // From A, B, C to B, C, A, moved = 0 fits: A is now last, and the two rows after it
            // match the first two new ones. The loop leaves out the last row, which is already at
            // the end.
            if (rows.back().line.itemId == m_rows[moved].line.itemId && sameIds(m_rows, 0, rows, 0, moved)
                && sameIds(m_rows, moved + 1, rows, moved, newSize - moved - 1)) {
                // The target counts rows as they stand before the move, so the end of a list of
                // three is 3, not 2.
                beginMoveRows({}, int(moved), int(moved), {}, int(oldSize));
                // Copied first, since erase() shifts the rows behind it into this place.
                OrderLineRow row = m_rows[moved];
                m_rows.erase(m_rows.begin() + qsizetype(moved));
                m_rows.push_back(row);
                endMoveRows();
                setRows(std::move(rows));
                return;
            }
        }
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// ---- delegate ----

QRect OrderLineDelegate::removeRect(const QRect& rowRect, bool rtl)
{
    // Expects the row's box with the gap already trimmed. For a box at 0, 0 that is 300 wide and
    // 58 high, y is 15 and x is 261 from left to right, or 10 from right to left.
    const int y = rowRect.top() + (rowRect.height() - kRemoveSize) / 2;
    const int x = rtl ? rowRect.left() + 10 : rowRect.right() - 10 - kRemoveSize;
    return {x, y, kRemoveSize, kRemoveSize};
}

QSize OrderLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const OrderLinesModel*>(index.model());
    // A plain row is 62 high, and one with a discount and a note is 94. The two conditions below
    // must match those in paint(), or the lines drawn there would not fit the row.
    int height = kRowBase + kRowGap;
    if (model) {
        const OrderLineRow& row = model->row(index.row());
        if (row.line.discountPercent > 0) {
            height += kRowExtraLine;
        }
        if (row.line.note && !row.line.note->trimmed().isEmpty()) {
            height += kRowExtraLine;
        }
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The viewport's width leaves out the room taken by a scroll bar. Without a view, the option's
    // rectangle is used.
    return {view ? view->viewport()->width() : option.rect.width(), height};
}

void OrderLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const OrderLinesModel*>(index.model());
    // The row data is read straight from the model rather than through roles, so an index of
    // another model type paints nothing.
    if (!model) {
        return;
    }
    const QWidget* view = option.widget;
    const OrderLineRow& row = model->row(index.row());
    const ColorScheme scheme = colorScheme(view);
    const TextTheme texts = textTheme(view);
    const bool rtl = option.direction == Qt::RightToLeft;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect box = option.rect.adjusted(0, kRowGap / 2, 0, -kRowGap / 2);
    QPainterPath shape;
    // The half pixel puts the one-pixel outline on pixel centres, which keeps its straight sides
    // sharp under antialiasing.
    shape.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (row.selected) {
        painter->fillPath(shape, withAlpha(scheme.primary, 0.08));
        painter->setPen(QPen(withAlpha(scheme.primary, 0.6), 1));
        painter->drawPath(shape);
    }
    // Picture slot, then the texts, the total and the remove mark, from the start side.
    const int pad = 10;
    const int thumb = 40;
    const QRect picture(rtl ? box.right() - pad - thumb : box.left() + pad, box.top() + (box.height() - thumb) / 2, thumb, thumb);
    QPainterPath pictureShape;
    pictureShape.addRoundedRect(QRectF(picture), 8, 8);
    painter->fillPath(pictureShape, scheme.surfaceContainerHighOr());
    paintStrokeIcon(*painter, AppGlyphs::box(), QRectF(picture).adjusted(10, 10, -10, -10), scheme.onSurfaceVariantOr(), 1.5);

    // A locked row has no remove mark, so its total moves out to the padding: 10 pixels are kept
    // at the end instead of 46.
    const int endReserve = row.locked ? pad : pad + kRemoveSize + 8;
    const QString totalText = row.line.lineTotal().text();
    const QFont totalFont = texts.titleSmall().withWeight(700).font();
    constexpr double kSign = 12;
    // Rounded up, so that the reserved width is not narrower than the painted total.
    const int totalWidth = int(std::ceil(SarPrice::paintedWidth(totalText, totalFont, kSign)));
    const int textStart = pad + thumb + 12;
    // The texts get what remains between picture and total. With a total 70 wide on an unlocked
    // row, the insets are 62 at the start and 46 + 70 + 8 = 124 at the end; right to left swaps
    // the sides.
    QRect textBox = box.adjusted(rtl ? endReserve + totalWidth + 8 : textStart, 7, rtl ? -textStart : -(endReserve + totalWidth + 8), -7);
    // Absolute: the painter takes the application's direction and would
    // mirror a bare AlignRight back against the total.
    const Qt::Alignment align = startAlignment(rtl) | Qt::AlignVCenter;
    // Runs down the box as lines are drawn, so an absent discount or note leaves no gap.
    int y = textBox.top();
    const auto drawLine = [&](const QString& text, const QFont& font, const QColor& color, int height) {
        painter->setFont(font);
        painter->setPen(color);
        // ElideRight cuts a text at its logical end, which is its reading
        // end in either direction (ElideLeft would drop an Arabic name's
        // first words). Each line runs in its own direction, so the ellipsis
        // follows an English name's last letter in an Arabic program too.
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, textBox.width());
        painter->drawText(QRectF(textBox.left(), y, textBox.width(), height), shown, paragraphOption(align, shown.isRightToLeft()));
        y += height;
    };
    drawLine(row.name, texts.titleSmall().withWeight(600).font(), scheme.onSurface, 20);
    if (row.line.discountPercent > 0) {
        const BilingualText off = CheckoutTexts::percentOff(row.line.discountPercent);
        drawLine(textIn(view, off), texts.labelSmall().withWeight(600).font(), scheme.error, kRowExtraLine);
    }
    {
        // The quantity and the unit price as the kit paints a price, the
        // riyal sign at the reading end as on the line's total.
        const QFont font = texts.bodySmall().font();
        const QString lead = OrderLinesModel::quantityLead(row.line);
        const QString unit = Halalas::fromRiyals(row.line.unitPrice).text();
        // Capped at the text box, so a long price does not claim room beyond it.
        const double width = std::min(SarPrice::paintedWidth(unit, font, 0, lead), double(textBox.width()));
        SarPrice::paint(*painter, atStart(QRectF(textBox.left(), y, textBox.width(), 18), width, 0, rtl), unit, font,
                        scheme.onSurfaceVariantOr(), rtl ? Qt::RightToLeft : Qt::LeftToRight, 0, lead);
        y += 18;
    }
    if (row.line.note && !row.line.note->trimmed().isEmpty()) {
        drawLine(textIn(view, CheckoutTexts::note()) + QStringLiteral(": ") + row.line.note->trimmed(), texts.labelSmall().font(),
                 scheme.onSurfaceVariantOr(), kRowExtraLine);
    }
    // The kit's price at the row's end, before the remove mark: the amount as
    // one left-to-right run and the riyal sign at the reading end.
    SarPrice::paint(*painter, atEnd(QRectF(box), totalWidth, endReserve, rtl), totalText, totalFont, scheme.onSurface,
                    rtl ? Qt::RightToLeft : Qt::LeftToRight, kSign);
    // Only the mark is left out here. A click on its place is still told apart from a line tap,
    // and tapRemove() refuses it for a locked row.
    if (!row.locked) {
        const QRect remove = removeRect(box, rtl);
        paintStrokeIcon(*painter, AppGlyphs::close(), QRectF(remove).adjusted(6, 6, -6, -6), scheme.error, 2);
    }
    painter->restore();
}

// ---- pane ----

OrderPane::OrderPane(OrderPaneServices services, bool inDrawer, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_inDrawer(inDrawer)
{
    setObjectName(QStringLiteral("orderPane"));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(12, 12, 12, 12);
    m_root->setSpacing(8);
    if (m_services.orders) {
        connect(m_services.orders.get(), &BlocBase::stateChanged, this, &OrderPane::scheduleRender);
    }
    watchScopes(this, [this](int kinds) {
        if (kinds & (ScopeChangedEvent::locale | ScopeChangedEvent::theme)) {
            // Queued, so the widgets are replaced after the current notification has returned and
            // not while it is still being delivered.
            QMetaObject::invokeMethod(this, [this] { buildChrome(); }, Qt::QueuedConnection);
        }
    });
    buildChrome();
}

OrderPane::~OrderPane()
{
    disconnectHolders(m_services, this);
}

const SectionState* OrderPane::activeTab() const { return activeTabOf(m_services); }

namespace {

// The customer pill is made (and remade as the customer changes) after the
// lines, keypad and checkout control, which would make it the pane's last Tab
// stop. It reads first, beside the title: the pane's other stops are chained
// behind it again, in the order they stand.
void chainBehind(QWidget* first, QWidget* pane)
{
    // The stops are collected before any order is set, because setTabOrder() rewrites the chain
    // that this loop walks.
    QList<QWidget*> stops;
    // The focus chain is a ring, so the walk ends when it comes back to the pane. The pill, its
    // children, widgets outside the pane and those without Tab focus are passed over.
    for (QWidget* w = pane->nextInFocusChain(); w && w != pane; w = w->nextInFocusChain()) {
        if (w != first && !first->isAncestorOf(w) && pane->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) {
            stops << w;
        }
    }
    QWidget* previous = first;
    for (QWidget* stop : stops) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

} // namespace

void OrderPane::buildChrome()
{
    clearLayout(m_root);
    // render() tests these pointers, and a null pill with empty text makes it create a new one for
    // the new header.
    m_customer = nullptr;
    m_customerText.clear();
    m_lockBanner = nullptr;
    if (!m_inDrawer) {
        auto* header = new QWidget(this);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(4, 0, 4, 0);
        m_title = new KitLabel(QString(), TextRole::titleMedium, {}, header);
        m_title->setWeight(700);
        row->addWidget(m_title);
        row->addStretch(1);
        m_headerRow = row;
        m_header = header;
        m_root->addWidget(header);
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFixedHeight(1);
        m_root->addWidget(line);
    } else {
        // The drawer form has no header of its own. The null pointers make render() skip the title
        // and the customer pill.
        m_header = nullptr;
        m_title = nullptr;
        m_headerRow = nullptr;
    }
    auto* banner = new LockBanner(textIn(this, CheckoutTexts::cardApprovedOnlyAdd()), this);
    banner->hide();
    m_lockBanner = banner;
    m_root->addWidget(banner);

    // The pane has to be the parent: data() reads the language for the spoken text from it.
    m_model = new OrderLinesModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("orderLines"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new OrderLineDelegate(m_list));
    // The selection comes from the order state and is painted by the delegate, so the view keeps
    // none of its own.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lines take the list's width and never scroll sideways: they are laid
    // out again when the vertical bar takes its room.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    useKitScrollBars(m_list);
    // Row heights differ with discounts and notes, so the view may not reuse the size of one row
    // for the rest.
    m_list->setUniformItemSizes(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    // A scroll area receives mouse events on its viewport, so a filter on the list itself would
    // miss the clicks.
    m_list->viewport()->installEventFilter(this);
    m_list->setAccessibleName(textIn(this, CheckoutTexts::orderDetails()));
    m_root->addWidget(m_list, 1);

    m_totals = new OrderTotalsFooter(Halalas(), Halalas(), Halalas(), Halalas(), this);
    m_root->addWidget(m_totals);

    auto* modeRow = new QWidget(this);
    modeRow->setObjectName(QStringLiteral("modeRow"));
    auto* mode = new QHBoxLayout(modeRow);
    mode->setContentsMargins(4, 0, 4, 0);
    m_modePill = new KitLabel(QString(), TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).primary; }, modeRow);
    m_modePill->setWeight(700);
    mode->addWidget(m_modePill);
    mode->addSpacing(8);
    m_buffer = new KitLabel(QString(), TextRole::titleMedium, {}, modeRow);
    m_buffer->setObjectName(QStringLiteral("keypadBuffer"));
    TextStyle mono = textTheme(this).titleMedium().withWeight(700);
    mono.family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    m_buffer->setStyleOverride(mono);
    // The typed number reads left to right in both languages.
    m_buffer->setLayoutDirection(Qt::LeftToRight);
    mode->addWidget(m_buffer);
    mode->addStretch(1);
    m_modeRow = modeRow;
    m_root->addWidget(modeRow);

    m_keypad = new AmountKeypad(KeypadKey::posKeypad(!isAr(this)), [this](const KeypadKey& key) { onKey(key); }, KeypadMode::qty, this);
    m_root->addWidget(m_keypad);

    // Makes the checkout button for the gate, which chooses the paused or the normal wording. Each
    // call replaces m_checkout and m_paused, so render() and the tap handler follow the button
    // made last.
    const auto button = [this](bool paused) -> QWidget* {
        m_paused = paused;
        auto* made = new AppActionButton({.label = textIn(this, paused ? CheckoutTexts::checkoutPaused() : CheckoutTexts::continueLabel()),
                                          .onTap =
                                              [this] {
                                                  if (m_services.orders && activeTab() && !m_paused) {
                                                      m_services.orders->add(PosOrdersEvents::SwitchView{PosViewMode::payment});
                                                  }
                                              },
                                          .primary = true,
                                          .style = AppButtonStyles::primaryOf(),
                                          .enabled = false});
        made->setObjectName(QStringLiteral("orderContinue"));
        made->setFixedHeight(m_inDrawer ? 52 : 60);
        made->setOncePerTurn(true);
        m_checkout = made;
        // The button starts disabled, and the scheduled render enables it if the order has lines
        // and checkout is not paused.
        scheduleRender();
        return made;
    };
    // Without a gate the plain, unpaused button is placed directly in the pane.
    QWidget* gate = m_services.checkoutGate ? m_services.checkoutGate(this, button) : button(false);
    m_gate = gate;
    m_root->addWidget(gate);
    // The new list starts at the top, so the key is forgotten to let render() scroll to the
    // selected line again.
    m_lastFocusKey.clear();
    render();
}

QString OrderPane::nameOf(const PosCartLineEntity& line)
{
    const QString language = zarvo::locale(this);
    // Cached names hold for one language, so a change of language empties the cache before the
    // lookup. The key is the stored name, which lets lines with the same name share an entry.
    if (language != m_namesLanguage) {
        m_names.clear();
        m_namesLanguage = language;
    }
    auto found = m_names.constFind(line.name);
    if (found != m_names.constEnd()) {
        return *found;
    }
    const QString shown = storedNameIn(line.name, language);
    m_names.insert(line.name, shown);
    return shown;
}

// The pending flag merges several state changes of one turn into a single render.
void OrderPane::scheduleRender() { runOnceNextTurn(this, m_renderPending, [this] { render(); }); }

void OrderPane::render()
{
    if (!m_model) {
        return;
    }
    const SectionState* tab = activeTab();
    const bool catalogView = m_services.orders ? m_services.orders->state().catalogView : true;
    // Outside the catalog view, a pane that is not in the drawer only displays: taps on lines are
    // ignored, the totals are hidden, and the list narrows to the selected line.
    m_tappable = catalogView || m_inDrawer;
    if (m_title) {
        m_title->setText(textIn(this, catalogView ? CheckoutTexts::orderDetails() : CheckoutTexts::details()));
    }
    if (m_headerRow) {
        const QString customer = tab && tab->order.selectedCustomer ? tab->order.selectedCustomer->fullName
                                                                     : textIn(this, CheckoutTexts::selectCustomer());
        // The pill is remade only when its text differs, so ordinary renders do not disturb it or
        // the focus order.
        if (!m_customer || customer != m_customerText) {
            if (m_customer) {
                m_customer->deleteLater();
            }
            auto* pill = AppPill::tone({.label = customer,
                                        .tone = AppPillTone::primary,
                                        .size = AppPillSize::lg,
                                        .uppercase = false,
                                        .icon = PosGlyphs::person(),
                                        .onTap =
                                            [this] {
                                                if (m_services.selectCustomer) {
                                                    fireAndForget(m_services.selectCustomer(this));
                                                }
                                            }},
                                       m_header);
            pill->setObjectName(QStringLiteral("customerPill"));
            m_headerRow->addWidget(pill);
            m_customer = pill;
            m_customerText = customer;
            chainBehind(pill, this);
        }
    }
    const bool locked = tab && tab->hasLockedPayments();
    if (m_lockBanner) {
        m_lockBanner->setVisible(locked);
    }

    std::vector<OrderLineRow> rows;
    int selectedIndex = -1;
    if (tab) {
        const OrderState& order = tab->order;
        for (size_t i = 0; i < order.items.size(); ++i) {
            // An empty optional equals no id, so the index stays -1 while nothing is selected.
            if (order.selectedItem == order.items[i].itemId) {
                selectedIndex = int(i);
            }
        }
        const auto rowOf = [&](const PosCartLineEntity& line) {
            return OrderLineRow{line, nameOf(line), order.selectedItem == line.itemId,
                                locked && tab->payment.lockedQuantities.count(line.itemId) > 0};
        };
        // With three lines and the second one selected, a display-only pane gets a single row. If
        // nothing is selected, it falls back to the full list.
        if (!m_tappable && selectedIndex >= 0) {
            rows.push_back(rowOf(order.items[size_t(selectedIndex)]));
        } else {
            rows.reserve(order.items.size());
            for (const PosCartLineEntity& line : order.items) {
                rows.push_back(rowOf(line));
            }
        }
    }
    // Read before the rows are moved into the model, since the vector cannot be relied on
    // afterwards.
    const bool hasLines = !rows.empty();
    m_model->setRows(std::move(rows));
    // Reveal the selection once per new selection or move of it.
    if (tab && selectedIndex >= 0 && tab->order.selectedItem) {
        const QString key = QString::number(*tab->order.selectedItem) + u':' + QString::number(selectedIndex);
        if (key != m_lastFocusKey) {
            m_lastFocusKey = key;
            // In the display-only form the selected line is the sole row, so its place in the list
            // is 0 whatever its place in the order.
            const int shownRow = m_tappable ? selectedIndex : 0;
            // After the rows are laid out, so the row's place is known.
            QMetaObject::invokeMethod(m_list, [list = m_list, model = m_model, shownRow] {
                // Checked again because the rows may have changed between queueing and running.
                if (shownRow < model->rowCount()) {
                    list->scrollTo(model->index(shownRow), QAbstractItemView::PositionAtTop);
                }
            }, Qt::QueuedConnection);
        }
    }
    if (m_totals) {
        m_totals->setVisible(m_tappable);
        if (m_tappable) {
            // Without an active tab, default totals replace those of the tab shown before.
            const SaleTotals totals = tab ? tab->totals() : SaleTotals{};
            m_totals->setAmounts(totals.subtotal, totals.discountTotal, totals.taxTotal, totals.total);
        }
    }
    const KeypadMode mode = tab ? tab->order.activeField : KeypadMode::qty;
    if (m_modeRow) {
        m_modeRow->setVisible(hasLines);
        const BilingualText label = mode == KeypadMode::qty ? CheckoutTexts::quantity()
                                    : mode == KeypadMode::price ? CheckoutTexts::price()
                                                                : CheckoutTexts::percent();
        m_modePill->setText(textIn(this, label));
        const QString input = tab ? tab->order.input : QString();
        // The dash stands for an empty buffer, so the field does not look blank before the first
        // key.
        m_buffer->setText(input.isEmpty() ? QStringLiteral("—") : input);
    }
    if (m_keypad) {
        m_keypad->setActiveField(mode);
    }
    if (m_checkout) {
        m_checkout->setButtonEnabled(!m_paused && hasLines);
    }
}

QString OrderPane::title() const { return m_title ? m_title->fullText() : QString(); }

QString OrderPane::customerLabel() const { return m_customerText; }

// Asks whether the banner itself was hidden. isVisible() would also be false while the pane around
// it is not on screen.
bool OrderPane::showsLockBanner() const { return m_lockBanner && !m_lockBanner->isHidden(); }

QString OrderPane::modeLabel() const { return m_modePill ? m_modePill->fullText() : QString(); }

QString OrderPane::bufferText() const { return m_buffer ? m_buffer->fullText() : QString(); }

void OrderPane::onKey(const KeypadKey& key)
{
    const SectionState* tab = activeTab();
    if (!tab || !m_services.orders) {
        return;
    }
    // The events are worked out in full from the current tab before the first is sent, so handling
    // one cannot alter those that follow.
    for (PosOrdersEvent& event : OrderActions::keyTap(*tab, key)) {
        m_services.orders->add(std::move(event));
    }
}

void OrderPane::tapLine(int row)
{
    if (!m_tappable || !m_services.orders || row < 0 || row >= m_model->rowCount()) {
        return;
    }
    // The row number can serve as the line's place in the order because a tappable pane lists the
    // lines in full and in order.
    m_services.orders->add(PosOrdersEvents::SelectLine{row});
}

void OrderPane::tapRemove(int row)
{
    if (!m_services.orders || row < 0 || row >= m_model->rowCount() || m_model->row(row).locked) {
        return;
    }
    // Sent by item id, since in the display-only form the row number is not the line's place in
    // the order. Removal does not depend on m_tappable.
    m_services.orders->add(PosOrdersEvents::RemoveItem{m_model->row(row).line.itemId});
}

bool OrderPane::eventFilter(QObject* watched, QEvent* event)
{
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
            if (index.isValid()) {
                // Trimmed exactly as in paint(), so the area that reacts is the one where the mark
                // is drawn.
                const QRect rect = m_list->visualRect(index).adjusted(0, kRowGap / 2, 0, -kRowGap / 2);
                if (OrderLineDelegate::removeRect(rect, m_list->isRightToLeft()).contains(mouse->position().toPoint())) {
                    tapRemove(index.row());
                } else {
                    tapLine(index.row());
                }
                // A left release on a row ends here. Other buttons and releases on empty space go
                // on to the default handling.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarvo
