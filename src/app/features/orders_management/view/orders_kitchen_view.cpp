/*
 * Shows pending and processing orders as a board of cards and keeps it in step with the orders
 * bloc. OrdersKitchenView loads both lists page by page; render then matches cards to orders by
 * key, and placeCards gives them their parent, size, tab order and slide. A KitchenCard draws its
 * header and item lines itself, so one set of geometry functions serves painting, hit tests and
 * screen readers, while the action bar and the editor are real child widgets. Actions go out
 * through the bloc or the shared order action helpers, and the board changes when the bloc's state
 * comes back.
 */
#include "features/orders_management/view/orders_kitchen_view.h"

#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"
#include "features/orders_management/view/kitchen_card_editor.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_style.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_spotlight.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/app_scroll_more_indicator.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextOption>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <optional>
#include <set>

namespace zarvo {

namespace {

// A card at its place, moved or resized only when that changed.
void placeAt(QWidget* card, const QRect& place)
{
    if (card->geometry() != place) {
        card->setGeometry(place);
    }
    // Qt hides a widget when its parent changes, and a card created under a visible parent starts
    // hidden too, so both must be shown here.
    if (card->isHidden()) {
        card->show();
    }
}

const QString kProcessing = QStringLiteral("processing");
const QString kPending = QStringLiteral("pending");
constexpr int kRowHeight = 320;
// Half of the minute the waiting times are counted in, so a shown time lags behind by about 30
// seconds at most.
constexpr auto kTick = std::chrono::seconds(30);

KitLabel* kitchenPlain(const QString& text, TextRole role, KitLabel::ColorOf color = {})
{
    auto* label = new KitLabel(text, role, std::move(color));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The type belongs to the key because ids are compared within a type: main order 7 and sub-order 7
// get separate cards.
std::pair<int, qint64> keyOf(const OrderEntity& order)
{
    return {int(order.type), order.id};
}

// askNextPage sends the same dataset, ignoreQuery and page size when it asks for further pages.
// Keep the two alike, so that a list is put together from one and the same query.
OrdersEvents::LoadTab kitchenLoad(const QString& tab, bool refresh)
{
    OrdersEvents::LoadTab load;
    load.dataset = OrderDataset::all;
    load.tab = tab;
    load.refresh = refresh;
    load.ignoreQuery = true;
    load.perPage = 100;
    return load;
}

const OrderPage& listOf(const OrdersState& state, const QString& tab)
{
    // Returned by reference, so it has to outlive the call. A tab the state does not hold yet
    // reads as a default page, which spares callers a null check.
    static const OrderPage idle;
    const OrderPage* list = state.all.tabLists.find(tab);
    return list ? *list : idle;
}

} // namespace

// ---- the card ----

// The body's place in the card's column: its width is the body's, its
// height the body's own, or (a row card) what the column leaves it.
class KitchenCard::BodyItem final : public QLayoutItem {
public:
    explicit BodyItem(KitchenCard* card) : m_card(card) {}
    [[nodiscard]] QSize sizeHint() const override
    {
        // 24 is the column's left and right margin of 12 each: a card 300 px wide measures its
        // body at 276. A row card asks for no height, so a long item list cannot stretch it; its
        // items scroll instead.
        return {0, m_card->m_fill ? 0 : heightForWidth(std::max(1, m_card->width() - 24))};
    }
    [[nodiscard]] QSize minimumSize() const override { return {0, m_card->m_fill ? 0 : sizeHint().height()}; }
    [[nodiscard]] QSize maximumSize() const override
    {
        return {QWIDGETSIZE_MAX, m_card->m_fill ? QWIDGETSIZE_MAX : sizeHint().height()};
    }
    [[nodiscard]] Qt::Orientations expandingDirections() const override
    {
        return m_card->m_fill ? Qt::Vertical : Qt::Orientations();
    }
    // Box layouts skip items that call themselves empty; the drawn body would then get no room.
    [[nodiscard]] bool isEmpty() const override { return false; }
    void setGeometry(const QRect& rect) override
    {
        m_rect = rect;
        // A new place can change how far the items scroll and how their lines break, so the card
        // brings both up to date at once.
        m_card->bodyPlaced();
    }
    [[nodiscard]] QRect geometry() const override { return m_rect; }
    [[nodiscard]] bool hasHeightForWidth() const override { return !m_card->m_fill; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // Rounded up, so a fractional height does not cut the last line.
        return int(std::ceil(m_card->bodyFor(width).height));
    }

private:
    KitchenCard* m_card;
    QRect m_rect;
};


namespace {

// A text the card draws, for screen readers: its words, where it is drawn,
// and for the "+ N more items" pill a button that presses. It reads the
// card's drawn texts each time it is asked, so it follows scrolling and
// new orders; one gone from the card reports itself invalid.
class KitchenTextAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Bound to a position in the card's drawn texts, not to one text. After a scroll the same
    // object may speak for another line, or for the pill.
    KitchenTextAccessible(KitchenCard* card, int index) : m_card(card), m_index(index) {}

    bool isValid() const override { return drawn().has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_card ? m_card->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_card.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        const auto text = drawn();
        return text && kind == QAccessible::Name ? text->spoken() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const auto text = drawn();
        return text ? QRect(m_card->mapToGlobal(text->box.topLeft()), text->box.size()) : QRect();
    }
    QAccessible::Role role() const override { return isPill() ? QAccessible::Button : QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !drawn().has_value();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Whether the object offers actions depends on what stands at its index now, so the answer
        // can change between two calls.
        return type == QAccessible::ActionInterface && isPill() ? static_cast<QAccessibleActionInterface*>(this)
                                                                : nullptr;
    }
    QStringList actionNames() const override { return isPill() ? QStringList{pressAction()} : QStringList{}; }
    void doAction(const QString& name) override
    {
        // Asked again here because the pill may have gone since the reader listed the actions.
        if (name == pressAction() && isPill()) {
            m_card->pressMoreItems();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::optional<KitchenCard::DrawnText> drawn() const
    {
        if (!m_card) {
            return std::nullopt;
        }
        const QList<KitchenCard::DrawnText> texts = m_card->drawnTexts();
        // Scrolling shortens and lengthens the list, so an index valid a moment ago may lie past
        // its end; that gives no text, like a card that was destroyed.
        return m_index < texts.size() ? std::optional(texts[m_index]) : std::nullopt;
    }
    bool isPill() const
    {
        const auto text = drawn();
        return text && text->role == QLatin1String("moreItems");
    }

    QPointer<KitchenCard> m_card;
    int m_index;
};

// The card: its drawn texts first, in the order they are drawn (header,
// body, pill), then its widgets (the action bar).
class KitchenCardAccessible final : public QAccessibleWidget {
public:
    explicit KitchenCardAccessible(KitchenCard* card) : QAccessibleWidget(card) {}
    ~KitchenCardAccessible() override
    {
        // The text interfaces have no QObject behind them, so Qt cannot drop them along with one.
        // They are removed by id here.
        for (const QAccessible::Id id : m_texts) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return textCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int texts = textCount();
        if (index < 0) {
            return nullptr;
        }
        // Widgets are numbered after the texts: with 6 drawn texts, index 6 is the card's first
        // child widget. When a text scrolls away, the widgets' indexes move down by one.
        if (index >= texts) {
            return QAccessibleWidget::child(index - texts);
        }
        // Interfaces are made when first asked for and then kept, so slot i stays bound to drawn
        // text i. A list that shrinks leaves spare slots, which serve again when it grows.
        while (int(m_texts.size()) <= index) {
            m_texts.push_back(QAccessible::registerAccessibleInterface(
                new KitchenTextAccessible(card(), int(m_texts.size()))));
        }
        return QAccessible::accessibleInterface(m_texts[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        const auto at = std::find(m_texts.begin(), m_texts.end(), id);
        if (at != m_texts.end()) {
            const int index = int(at - m_texts.begin());
            // A spare slot beyond the current number of texts is not a child at the moment, hence
            // -1.
            return index < textCount() ? index : -1;
        }
        const int widget = QAccessibleWidget::indexOfChild(child);
        return widget < 0 ? -1 : textCount() + widget;
    }

private:
    KitchenCard* card() const { return static_cast<KitchenCard*>(widget()); }
    int textCount() const { return int(card()->drawnTexts().size()); }

    mutable std::vector<QAccessible::Id> m_texts;
};

QAccessibleInterface* kitchenCardAccessible(const QString&, QObject* object)
{
    // Qt offers the factory all kinds of objects; null for the others lets Qt go on looking for an
    // interface elsewhere.
    if (auto* card = qobject_cast<KitchenCard*>(object)) {
        return new KitchenCardAccessible(card);
    }
    return nullptr;
}

} // namespace

KitchenCard::KitchenCard(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    // A static initialiser runs once, so the factory is installed with the first card and not
    // again for each further one.
    static const bool readable = [] {
        QAccessible::installFactory(&kitchenCardAccessible);
        return true;
    }();
    (void)readable;
    setObjectName(QStringLiteral("kitchenCard"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    slide = new KitAnimation(this, AppMotion::medium);
    m_moreFade = new KitAnimation(this, AppMotion::short_);
    m_moreFade->onTick([this] { update(bodyArea()); });
    // Starts fully visible, so the pill is there before the items have been scrolled for the first
    // time.
    m_moreFade->reset(1);
}

qint64 KitchenCard::waitMinutes() const
{
    if (!m_order) {
        return 0;
    }
    const QDateTime now = m_args.now ? m_args.now() : clock().now();
    // Whole minutes, rounded down: created at 10:00:00 and now 10:07:59 is 479 seconds, so 7. A
    // creation time ahead of this device's clock counts as 0 instead of a negative wait.
    return std::max<qint64>(0, m_order->createdAt.secsTo(now) / 60);
}

OrderTone KitchenCard::waitTone() const
{
    return kitchenWaitTone(waitMinutes());
}

QString KitchenCard::waitText() const
{
    return m_order ? orderElapsedSince(m_order->createdAt, m_args.now ? m_args.now() : clock().now(), isAr(this)) : QString();
}

void KitchenCard::setOrder(const OrderRef& order)
{
    // An equal order keeps the built card. Building again would scroll the items back to the top
    // and replace the buttons, losing focus or an open menu, on each reload that brought nothing
    // new.
    if (m_order && order && (m_order == order || *m_order == *order)) {
        m_order = order; // the waiting time moves on with the board's tick
        return;
    }
    m_order = order;
    build();
}

void KitchenCard::setBusy(bool busy)
{
    if (busy != m_busy) {
        m_busy = busy;
        if (m_main) {
            // A main button that assigns a driver shows no spinner for the busy mark.
            m_main->setLoading(busy && !m_mainAssigns);
        }
    }
}

void KitchenCard::setLocked(bool locked)
{
    if (locked != m_locked) {
        m_locked = locked;
        if (m_editor) {
            m_editor->setLocked(locked);
        }
        if (m_main) {
            // The button of the busy card stays enabled under the lock, since it carries the
            // spinner. This reads m_busy, so setBusy has to be called before setLocked when both
            // change.
            m_main->setButtonEnabled(!locked || m_busy);
        }
        if (m_more) {
            m_more->setItems(menuItems()); // an open menu greys out with the board
        }
    }
}

void KitchenCard::setFill(bool fill)
{
    if (fill != m_fill) {
        m_fill = fill;
        build();
    }
}

void KitchenCard::setOrder(const OrderRef& order, bool fill)
{
    // With an unchanged shape the plain setter can skip the build for an equal order. When the
    // shape changes, both values are stored first, so the card is built once and not once for
    // each.
    if (fill == m_fill) {
        setOrder(order);
        return;
    }
    m_fill = fill;
    m_order = order;
    build();
}

void KitchenCard::refreshWait(const QDateTime& now)
{
    // A header height of 0 means that no header was built yet, so there is no text to refresh.
    if (m_headerHeight == 0 || !m_order) {
        return;
    }
    const QDateTime at = now.isValid() ? now : m_args.now ? m_args.now() : clock().now();
    const qint64 minutes = std::max<qint64>(0, m_order->createdAt.secsTo(at) / 60);
    if (minutes == m_shownMinute) {
        return; // the text and the colour follow the whole minute
    }
    m_shownMinute = minutes;
    m_waitShown = orderElapsedSince(m_order->createdAt, at, isAr(this));
    m_shownTone = kitchenWaitTone(minutes);
    describe();
    // Only the header band is repainted. Its height was measured at the last build; the badge's
    // width is worked out anew from the new text on each paint.
    update(0, 0, width(), m_headerHeight);
}

void KitchenCard::describe()
{
    // The drawn texts have no widgets of their own: readers get them here,
    // the header's, then the body's once it is laid out ("2 × Saffron tea").
    QStringList parts{m_status, m_waitShown};
    QString quantity;
    for (const KitchenBodyPiece& piece : m_body.pieces) {
        if (piece.full.isEmpty()) {
            continue;
        }
        if (piece.role == QLatin1String("quantity")) {
            // A quantity is held back and joined to the next piece that has text, so "2 × " and
            // the item's name are read as one phrase and not as two.
            quantity = piece.full + QStringLiteral(" × ");
            continue;
        }
        parts << quantity + piece.full;
        quantity.clear();
    }
    // Drops empty parts, which would otherwise leave a stray comma in what is read out.
    parts.removeAll(QString());
    setAccessibleDescription(parts.join(QStringLiteral(", ")));
}

void KitchenCard::build()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        // Spacers and the body item hold no widget, and deleting null does nothing. Taking the
        // items out of the layout does not destroy their widgets, so they are deleted explicitly.
        delete item->widget();
        delete item->layout();
        delete item;
    }
    m_headerHeight = 0;
    m_reference.clear();
    m_status.clear();
    m_waitShown.clear();
    // The loop above has just deleted what these pointers referred to. They are cleared before the
    // early return for a card without an order, since painting and hit tests ask for them at any
    // time.
    m_bodyItem = nullptr;
    m_body = {};
    m_describedWidth = -1;
    m_scrollY = 0;
    m_main = nullptr;
    m_more = nullptr;
    m_editor = nullptr;
    column->setContentsMargins(0, 0, 0, 0);
    if (!m_order) {
        return;
    }
    // The board compares this count to learn that a card has new controls and needs its place in
    // the tab chain set again.
    ++m_builds;
    const OrderEntity& order = *m_order;
    const bool arabic = isAr(this);
    setAccessibleName(orderRef(order, arabic));
    if (isEditMode()) {
        buildEditMode();
        return;
    }

    // Header band: reference, kitchen status, how long it waits.
    buildHeader();

    // Body: the details and the item lines, drawn by the card; then the action bar.
    column->setContentsMargins(12, 0, 12, 12);
    column->addSpacing(4);
    // The layout owns the item once it is added; the pointer is kept to ask for the body's place.
    m_bodyItem = new BodyItem(this);
    column->addItem(m_bodyItem);
    if (m_fill) {
        // Gives the body the height the header and the action bar leave over, which is what makes
        // it a window to scroll in.
        column->setStretch(column->count() - 1, 1);
    } else {
        // The last line keeps the room every line has under it.
        column->addSpacing(8);
    }
    column->addSpacing(4);

    // Action bar: the next step, then "More".
    const OrdersState& state = m_args.view.bloc->state();
    // Until the configuration has arrived, sub-orders count as optional.
    const SubOrderPolicy policy = state.config ? state.config->subOrderPolicy() : SubOrderPolicy::optional;
    const std::vector<OrderAction> actions = orderWorkflowActions(order, policy);
    m_mainAction.reset();
    // The first action that is not secondary becomes the main button. If all of them are
    // secondary, the first of the list takes the place, so a card with any workflow action has a
    // main button.
    for (const OrderAction action : actions) {
        if (!isSecondaryOrderAction(order, action, actions)) {
            m_mainAction = action;
            break;
        }
    }
    if (!m_mainAction && !actions.empty()) {
        m_mainAction = actions.front();
    }
    // Offered separately when the workflow does not already list assigning a driver, so it does
    // not appear twice. With no workflow action at all it becomes the main button; otherwise it
    // goes to the menu.
    m_assignOffered = subOrderTakesDriver(order) &&
                      std::find(actions.begin(), actions.end(), OrderAction::assignDriver) == actions.end();
    m_mainAssigns = !m_mainAction && m_assignOffered;
    auto* barRow = new QWidget;
    barRow->setObjectName(QStringLiteral("kitchenActionBar"));
    auto* bar = new QHBoxLayout(barRow);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    const QPointer<KitchenCard> self(this);
    // The order as it was at this build. setOrder may later swap m_order for an equal one without
    // building, so the callbacks keep their own reference.
    const OrderRef held = m_order;
    if (m_mainAction) {
        const OrderAction action = *m_mainAction;
        const QString key = orderActionKey(action);
        m_main = new AppActionButton({.label = orderActionLabel(order, key, false, false, arabic),
                                      .icon = orderGlyph(orderActionGlyph(order, key, false, false)),
                                      .onTap = [self, held, action] {
                                          if (self && self->m_args.onAction) {
                                              self->m_args.onAction(held, action);
                                          }
                                      },
                                      .style = AppButtonStyles::primaryOf({.compact = true})});
    } else if (m_mainAssigns) {
        const AppActionMenuItem assign = assignItem();
        m_main = new AppActionButton({.label = assign.label,
                                      .icon = assign.icon,
                                      .onTap = assign.onSelected,
                                      .style = AppButtonStyles::primaryOf({.compact = true})});
    }
    if (m_main) {
        m_main->setObjectName(QStringLiteral("kitchenMainAction"));
        // The controls are new after each build, which may happen in the middle of an action, so
        // the busy and locked marks are applied to them again.
        m_main->setLoading(m_busy && !m_mainAssigns);
        m_main->setButtonEnabled(!m_locked || m_busy);
        bar->addWidget(m_main, 1);
    } else {
        bar->addStretch(1);
    }
    m_more = new AppActionMenu(menuItems(), textIn(this, OrdersTexts::more()));
    m_more->setObjectName(QStringLiteral("kitchenMore"));
    m_more->setAccessibleName(textIn(this, OrdersTexts::more()));
    bar->addWidget(m_more);
    column->addWidget(barRow);
    updateGeometry();
    update();
}

namespace {

// The header's two faces and the room their ink needs.
struct HeaderFonts {
    QFont reference;
    QFont badge;
};

HeaderFonts headerFonts(const QWidget* card, bool editing)
{
    const TextTheme& theme = textTheme(card);
    return {theme[TextRole::titleSmall].withWeight(editing ? 800 : 600).font(),
            theme[TextRole::labelSmall].withWeight(600).font()};
}

constexpr int kBadgeInsetX = 8;
constexpr int kBadgeInsetY = 3;
constexpr int kHeaderSpacing = 8;

QMargins headerInsets(bool editing)
{
    return editing ? QMargins(16, 16, 16, 0) : QMargins(12, 8, 12, 8);
}

// One line of `text` as a label lays it out: a fallback face (Arabic) may
// make the line taller than the font's own.
int lineHeightOf(const QFont& font, const QString& text, const QWidget* on)
{
    const InkOverflow ink = inkOverflow(font);
    // Measured in a huge rectangle, so the width sets no limit and only the line's own height
    // counts. The ink overflow is added for strokes that reach beyond the line.
    return QFontMetrics(font, on).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextSingleLine, text).height() + ink.above
           + ink.below;
}

int badgeWidthOf(const QFont& font, const QString& text, const QWidget* on)
{
    // An advance of 41.3 px becomes 42 + 2 × 8 = 58 px. Rounding up keeps the last letter inside
    // the badge.
    return int(std::ceil(sharedAdvance(font, text, on))) + 2 * kBadgeInsetX;
}

} // namespace

// Boxes in the card's coordinates, already mirrored for right-to-left, so painting and drawnTexts
// use them as they are.
struct KitchenCard::HeaderPieces {
    QRect band;
    QRect reference;
    QRect status;
    QRect wait;
    QString referenceText;
};

KitchenCard::HeaderPieces KitchenCard::headerPieces() const
{
    // Start to end: the reference, the status badge; the waiting badge at
    // the end. Laid out left to right, then mirrored for Arabic.
    const bool editing = isEditMode();
    const HeaderFonts fonts = headerFonts(this, editing);
    const QMargins insets = headerInsets(editing);
    HeaderPieces pieces;
    pieces.band = QRect(0, 0, width(), m_headerHeight);
    const int top = insets.top();
    const int row = m_headerHeight - insets.top() - insets.bottom();
    const int statusWidth = badgeWidthOf(fonts.badge, m_status, this);
    const int waitWidth = badgeWidthOf(fonts.badge, m_waitShown, this);
    // The badges take their full width first and the reference gets the rest. On a 300 px card
    // with insets of 12 and badges of 60 and 50 px, 300 - 24 - 110 - 16 = 150 px remain; a
    // reference of 180 px is shortened to that. On a very narrow card the room is 0, not negative.
    const int referenceRoom = std::max(0, width() - insets.left() - insets.right() - statusWidth - waitWidth
                                              - 2 * kHeaderSpacing);
    const int referenceAdvance = int(std::ceil(sharedAdvance(fonts.reference, m_reference, this)));
    const int referenceWidth = std::min(referenceRoom, referenceAdvance);
    // Too long for the room: it ends in an ellipsis at the reading end.
    pieces.referenceText = referenceAdvance <= referenceRoom
                               ? m_reference
                               : QFontMetrics(fonts.reference, this).elidedText(m_reference, Qt::ElideRight, referenceRoom);
    int x = insets.left();
    pieces.reference = QRect(x, top, referenceWidth, row);
    x += referenceWidth + kHeaderSpacing;
    pieces.status = QRect(x, top, statusWidth, row);
    pieces.wait = QRect(width() - insets.right() - waitWidth, top, waitWidth, row);
    if (isRightToLeft()) {
        // Mirrored within the whole card: on 300 px, a reference at x 12 and 150 px wide moves to
        // x 138.
        for (QRect* piece : {&pieces.reference, &pieces.status, &pieces.wait}) {
            *piece = QStyle::visualRect(Qt::RightToLeft, rect(), *piece);
        }
    }
    return pieces;
}

void KitchenCard::paintHeader(QPainter& painter) const
{
    const bool editing = isEditMode();
    const bool preparing = m_order->wireStatus() == OrderStatus::processing;
    const OrderTone statusTone = preparing ? OrderTone::accent : OrderTone::neutral;
    const HeaderFonts fonts = headerFonts(this, editing);
    const HeaderPieces pieces = headerPieces();
    const bool rtl = isRightToLeft();
    // AlignAbsolute keeps left and right as given. Each text sets its own reading direction below,
    // and without the flag a right-to-left text would swap the alignment once more.
    QTextOption option(Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    // The text sits in its box less the room its ink needs, as a label's does.
    const auto drawLine = [&](const QFont& font, const QRect& box, const QString& text, const QColor& ink) {
        const InkOverflow overflow = inkOverflow(font);
        painter.setFont(font);
        painter.setPen(ink);
        option.setTextDirection(readingDirectionOf(text, rtl));
        painter.drawText(QRectF(box.adjusted(0, overflow.above, 0, -overflow.below)), text, option);
    };
    QColor referenceInk = editing ? textTheme(this)[TextRole::titleSmall].color : toneColors(this, statusTone).foreground;
    // A text style may come without a colour of its own; an invalid colour would not give the
    // reference the theme's text colour.
    if (!referenceInk.isValid()) {
        referenceInk = colorScheme(this).onSurface;
    }
    drawLine(fonts.reference, pieces.reference, pieces.referenceText, referenceInk);
    const auto drawBadge = [&](const QRect& box, const QString& text, OrderTone tone) {
        const ChipColors colors = toneColors(this, tone);
        QPainterPath path;
        path.addRoundedRect(QRectF(box), 7, 7);
        painter.fillPath(path, colors.background);
        drawLine(fonts.badge, box.adjusted(kBadgeInsetX, kBadgeInsetY, -kBadgeInsetX, -kBadgeInsetY), text,
                 colors.foreground);
    };
    drawBadge(pieces.status, m_status, statusTone);
    // The tone stored together with the text is used, so colour and words belong to the same
    // minute however late the paint comes.
    drawBadge(pieces.wait, m_waitShown, m_shownTone);
}

void KitchenCard::buildHeader()
{
    // Edit mode: no band, wider insets, the reference bolder in the text colour.
    const bool editing = isEditMode();
    const OrderEntity& order = *m_order;
    const bool arabic = isAr(this);
    const bool preparing = order.wireStatus() == OrderStatus::processing;
    m_reference = orderRef(order, arabic);
    m_status = preparing ? textIn(this, OrdersTexts::preparing()) : textIn(this, OrdersTexts::tabPending());
    m_shownTone = waitTone();
    m_waitShown = waitText();
    m_shownMinute = waitMinutes();
    const HeaderFonts fonts = headerFonts(this, editing);
    const QMargins insets = headerInsets(editing);
    // The tallest of the three sets the row. With a reference line of 20 px and badge lines of 16
    // + 2 × 3 = 22 px, a band with insets of 8 is 22 + 16 = 38 px high.
    m_headerHeight = insets.top() + insets.bottom()
                     + std::max({lineHeightOf(fonts.reference, m_reference, this),
                                 lineHeightOf(fonts.badge, m_status, this) + 2 * kBadgeInsetY,
                                 lineHeightOf(fonts.badge, m_waitShown, this) + 2 * kBadgeInsetY});
    // Must follow the status and waiting texts, which it reads. The body is not laid out yet, so
    // its words are added later from bodyPlaced.
    describe();
    // The header has no widget; this spacing keeps its band free of the layout's other items.
    static_cast<QVBoxLayout*>(layout())->addSpacing(m_headerHeight);
}

void KitchenCard::buildEditMode()
{
    // The lifted copy: an unfilled header on the modal ground, the editor below.
    auto* column = static_cast<QVBoxLayout*>(layout());
    buildHeader();
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 0, 16, 16);
    bodyColumn->setSpacing(0);
    bodyColumn->addSpacing(10);
    // The editor takes the lock when it is created, because setLocked passes on changes only.
    m_editor = new KitchenCardEditor(m_args.view, m_order, m_locked, m_args.onClose);
    bodyColumn->addWidget(m_editor);
    column->addWidget(body);
    updateGeometry();
}

void OrdersKitchenView::refreshWaits(const QDateTime& now)
{
    for (auto& [key, card] : m_cards) {
        card->refreshWait(now);
    }
}

ModalRoute* KitchenCard::editModeRoute() const
{
    // A route that is already closing counts as none, so edit mode can be opened again before the
    // old copy has gone.
    return m_editRoute && !m_editRoute->isClosing() ? m_editRoute.data() : nullptr;
}

ModalRoute* KitchenCard::openEditMode()
{
    if (m_editRoute && !m_editRoute->isClosing()) {
        return m_editRoute;
    }
    // The copy needs its close callback before the route exists. This holder is shared with the
    // callback and filled after opening; as a QPointer it neither keeps the route alive nor
    // dangles once it is gone.
    auto route = std::make_shared<QPointer<ModalRoute>>();
    Args copyArgs = m_args;
    copyArgs.onClose = [route] {
        if (*route) {
            (*route)->close();
        }
    };
    auto* copy = new KitchenCard(std::move(copyArgs));
    copy->setFixedWidth(std::max(width(), 300));
    copy->setOrder(m_order);
    const std::shared_ptr<OrdersBloc> bloc = m_args.view.bloc;
    // The copy is not among the board's cards, so onState does not reach it; it follows the lock
    // by itself. With the copy as the connection's context, the connection ends when the copy
    // does.
    const auto follow = [copy, bloc] { copy->setLocked(bloc->state().scope().action.isLoading()); };
    follow();
    connect(bloc.get(), &BlocBase::stateChanged, copy, follow);
    *route = AppSpotlight::open(this, copy);
    m_editRoute = *route;
    return m_editRoute;
}

// Builds the whole list from the current state. An item's enabled flag is fixed at that moment,
// which is why a change of the lock or of printing calls this again and replaces the menu's items.
QList<AppActionMenuItem> KitchenCard::menuItems() const
{
    QList<AppActionMenuItem> items;
    if (!m_order) {
        return items;
    }
    const OrderEntity& order = *m_order;
    const bool arabic = isAr(this);
    const OrdersState& state = m_args.view.bloc->state();
    const SubOrderPolicy policy = state.config ? state.config->subOrderPolicy() : SubOrderPolicy::optional;
    const std::vector<OrderAction> actions = orderWorkflowActions(order, policy);
    // The const is cast away for the callbacks, which act on the card after this method has
    // returned. They check the pointer because the card may be gone by then.
    const QPointer<KitchenCard> self(const_cast<KitchenCard*>(this));
    const OrderRef held = m_order;
    // Left out of the menu when the main button already assigns the driver, just as the loop below
    // leaves out the main action.
    if (m_assignOffered && !m_mainAssigns) {
        AppActionMenuItem assign = assignItem();
        assign.enabled = !m_locked;
        items.append(std::move(assign));
    }
    for (const OrderAction action : actions) {
        if (m_mainAction && action == *m_mainAction) {
            continue;
        }
        const QString key = orderActionKey(action);
        items.append(AppActionMenuItem{orderGlyph(orderActionGlyph(order, key, false, false)),
                                       orderActionLabel(order, key, false, false, arabic),
                                       [self, held, action] {
                                           if (self && self->m_args.onAction) {
                                               self->m_args.onAction(held, action);
                                           }
                                       },
                                       false, !m_locked});
    }
    items.append(AppActionMenuItem{orderGlyph(QStringLiteral("printer")), arabic ? QStringLiteral("طباعة البوليصة")
                                                                               : QStringLiteral("Print waybill"),
                                   [self, held] {
                                       // The greyed item is how it looks, this test is the rule: a
                                       // tap from a menu opened before the print began still
                                       // starts no second one.
                                       if (!self || self->m_printing) {
                                           return;
                                       }
                                       const auto& services = self->m_args.view.services;
                                       if (services && services->printing) {
                                           fireAndForget(self->printWaybill(held));
                                       } else {
                                           showUnavailable(self);
                                       }
                                   },
                                   false, !m_printing});
    items.append(AppActionMenuItem{orderGlyph(QStringLiteral("document")),
                                   arabic ? QStringLiteral("عرض التفاصيل") : QStringLiteral("View Details"),
                                   [self, held] {
                                       if (self && self->m_args.onOpenDetails) {
                                           self->m_args.onOpenDetails(held);
                                       }
                                   }});
    items.append(orderManageMenuItems(const_cast<KitchenCard*>(this), m_args.view, m_order, m_locked, [self] {
        if (self) {
            self->openEditMode();
        }
    }));
    return items;
}

// Needs an order: callers make sure of it, as it is dereferenced without a test. The result serves
// as a menu item and also lends its label, icon and handler to the main button.
AppActionMenuItem KitchenCard::assignItem() const
{
    // "Change Driver" once the sub-order has one.
    const bool change = m_order->hasAssignedDriver();
    const QPointer<KitchenCard> self(const_cast<KitchenCard*>(this));
    return AppActionMenuItem{orderGlyph(change ? QStringLiteral("pencil") : QStringLiteral("personPlus")),
                             textIn(this, change ? OrdersTexts::changeDriver() : OrdersTexts::assignDriver()),
                             [self, held = m_order] {
                                 if (self) {
                                     handleOrderAction(self, self->m_args.view, held, QStringLiteral("assign_driver"), false);
                                 }
                             }};
}

QCoro::Task<void> KitchenCard::printWaybill(OrderRef order)
{
    // One print at a time per card: the item greys out until this one ends,
    // however it ends (the printing service reports its own failures).
    const std::shared_ptr<OrdersPrinting> printing = m_args.view.services->printing;
    m_printing = true;
    if (m_more) {
        m_more->setItems(menuItems());
    }
    // Uses the card directly, so it may run only while the card lives. The cancel branch below
    // therefore leaves without calling it.
    const auto done = [this] {
        m_printing = false;
        if (m_more) {
            m_more->setItems(menuItems());
        }
    };
    try {
        (void)co_await guardedBy(this, printing->printOrderDocument(this, std::move(order), false, false));
    } catch (const HandlerCanceled&) {
        // This branch has to stand before the general one, which would write to a card that no
        // longer exists.
        throw; // the card went with the print still running
    } catch (...) {
        done();
        throw;
    }
    done();
}

KitchenCard::~KitchenCard()
{
    // The pending callback uses the card, so it is cancelled before the card goes.
    if (m_settle) {
        m_settle->cancel();
    }
}

const KitchenBody& KitchenCard::bodyFor(int width) const
{
    // One layout is kept, for the last width asked; build empties it for a new order. The returned
    // reference shows other content after a call with another width, so do not hold it across such
    // a call. Asking for two widths in turn lays the body out each time.
    if (m_body.width != width && m_order) {
        m_body = layoutKitchenBody(*m_order, width, this);
    }
    return m_body;
}

QRect KitchenCard::bodyArea() const
{
    return m_bodyItem ? m_bodyItem->geometry() : QRect();
}

int KitchenCard::itemsScrollMax() const
{
    const QRect area = bodyArea();
    // Grid cards are as tall as their content and do not scroll. In a row card, a body of 420.3 px
    // over an area of 230 px gives 421 - 230 = 191.
    if (!m_fill || area.isEmpty()) {
        return 0;
    }
    return std::max(0, int(std::ceil(bodyFor(area.width()).height)) - area.height());
}

void KitchenCard::bodyPlaced()
{
    // A taller area or a shorter list may leave the old position past the end, showing empty space
    // below the last line.
    m_scrollY = std::clamp(m_scrollY, 0, itemsScrollMax());
    // Laid out for a new width (or a new order): the texts readers get follow.
    if (const QRect area = bodyArea(); !area.isEmpty() && m_order && m_describedWidth != area.width()) {
        (void)bodyFor(area.width());
        // Remembering the width limits the new description to one per build and width, however
        // often the layout sets the same place. build sets it to -1 to ask for a new one.
        m_describedWidth = area.width();
        describe();
    }
}

void KitchenCard::scrollItemsTo(int y)
{
    const int next = std::clamp(y, 0, itemsScrollMax());
    // At either end nothing changes and nothing is repainted; wheelEvent tells from the unchanged
    // position that the items could not move.
    if (next != m_scrollY) {
        m_scrollY = next;
        update(bodyArea());
    }
}

QString KitchenCard::moreItemsText() const
{
    // While the items scroll the pill is gone for readers and taps, although it is still being
    // painted as it fades. Painting uses pillText and pillBox, which leave the scrolling out.
    return m_scrolling ? QString() : pillText();
}

double KitchenCard::moreItemsOpacity() const { return m_moreFade->value(); }

QString KitchenCard::pillText() const
{
    if (m_scrollY >= itemsScrollMax()) {
        return {};
    }
    // Rows whose top lies at or below the visible bottom.
    const QRect area = bodyArea();
    // The position plus the area's height is the visible bottom in the body's own coordinates.
    // Scrolled by 50 px in a 200 px area it lies at 250; with rows starting at 0, 90, 180, 270 and
    // 360, two are still to come.
    return kitchenMoreItemsLabel(scrollMoreCount(bodyFor(area.width()).rowTops, m_scrollY + area.height()), isAr(this));
}

namespace {

QFont moreItemsFont(const QWidget* card)
{
    return textTheme(card)[TextRole::labelMedium].font();
}

} // namespace

QRect KitchenCard::moreItemsBox() const { return m_scrolling ? QRect() : pillBox(); }

QRect KitchenCard::pillBox() const
{
    // A pill over the bottom middle of the items.
    const QString text = pillText();
    if (text.isEmpty()) {
        return {};
    }
    const QFont font = moreItemsFont(this);
    const InkOverflow ink = inkOverflow(font);
    const int height = QFontMetrics(font, this).height() + ink.above + ink.below + 8;
    // Inset 12, the text, a gap of 4, the chevron of 14 and inset 12. paintMoreItems places text
    // and chevron with the same numbers, so change them together.
    const int width = int(std::ceil(sharedAdvance(font, text, this))) + 12 + 4 + 14 + 12;
    const QRect area = bodyArea();
    // QRect::bottom() is the last row inside, one less than top plus height, hence the + 1. For an
    // area from 40 with height 200, the edge is at 240; a pill of 26 px starts at 206 and ends 8
    // px above that edge.
    return {area.left() + (area.width() - width) / 2, area.bottom() + 1 - 8 - height, width, height};
}

QList<KitchenCard::DrawnText> KitchenCard::drawnTexts() const
{
    QList<DrawnText> texts;
    if (!m_order || m_headerHeight == 0) {
        return texts;
    }
    const HeaderPieces header = headerPieces();
    // The order counts: the screen reader objects refer to these entries by index, and textAt
    // walks them from the back to meet the pill first.
    texts.append({QStringLiteral("reference"), header.referenceText, header.reference});
    texts.append({QStringLiteral("status"), m_status, header.status});
    texts.append({QStringLiteral("wait"), m_waitShown, header.wait});
    const QRect area = bodyArea();
    if (!area.isEmpty()) {
        // Pieces are placed in the body's own coordinates; this moves them to the card and up by
        // what was scrolled.
        const QPointF origin(area.left(), area.top() - m_scrollY);
        for (const KitchenBodyPiece& piece : bodyFor(area.width()).pieces) {
            if (piece.shown.isEmpty()) {
                continue;
            }
            QRectF box = piece.box;
            if (piece.kind == KitchenBodyPiece::Kind::chip) {
                box.adjust(-8, -4, 8, 4); // the whole chip
            }
            const QRect onCard = box.translated(origin).toAlignedRect();
            // Lines scrolled out of sight are left out, so the length of the list changes with the
            // scroll position.
            if (onCard.intersects(area)) {
                texts.append({piece.role, piece.shown, onCard, piece.full});
            }
        }
    }
    if (const QString more = moreItemsText(); !more.isEmpty()) {
        texts.append({QStringLiteral("moreItems"), more, moreItemsBox()});
    }
    return texts;
}

std::optional<KitchenCard::DrawnText> KitchenCard::textAt(QPoint point) const
{
    // The pill lies over the items: it is met first.
    const QList<DrawnText> texts = drawnTexts();
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        const bool body = it->role != QLatin1String("reference") && it->role != QLatin1String("status")
                          && it->role != QLatin1String("wait") && it->role != QLatin1String("moreItems");
        // A line scrolled halfway out has a box that reaches over the header or the action bar.
        // For body texts the point must lie in the body's area too, or a hidden part would be hit.
        if (it->box.contains(point) && (!body || bodyArea().contains(point))) {
            return *it;
        }
    }
    return std::nullopt;
}

void KitchenCard::wheelEvent(QWheelEvent* event)
{
    // Only a row card's items scroll, and not while the row takes the wheel;
    // anything else goes on to the board.
    const QPoint delta = event->angleDelta();
    const bool held = m_args.wheelHeld && m_args.wheelHeld();
    if (!m_fill || held || std::abs(delta.y()) <= std::abs(delta.x()) || itemsScrollMax() == 0) {
        // An ignored wheel event travels on to the parent. From a row card it reaches the row's
        // viewport, where the board's event filter scrolls the row sideways.
        event->ignore();
        return;
    }
    // A touchpad's pixel distance is taken as it is. A mouse wheel gives 120 for a notch, which
    // becomes 60 px; turning it up is positive and so lowers the scroll position.
    const int step = event->pixelDelta().y() != 0 ? event->pixelDelta().y() : delta.y() * 60 / 120;
    const int before = m_scrollY;
    scrollItemsTo(m_scrollY - step);
    // At the end of the items the event is passed on, so the wheel does not go dead over the card.
    if (m_scrollY == before) {
        event->ignore();
        return;
    }
    event->accept();
    // The more-items pill fades out while the items scroll and back in once they rest.
    if (!m_scrolling) {
        m_scrolling = true;
        m_moreFade->setDuration(AppMotion::fromContext(this, AppMotion::short_));
        m_moreFade->reverse();
    }
    if (m_settle) {
        // Each wheel event starts the 400 ms anew, so the pill comes back after the last one and
        // not in the middle of the gesture.
        m_settle->cancel();
    }
    m_settle = clock().schedule(std::chrono::milliseconds(400), false, this, [this] {
        m_scrolling = false;
        m_moreFade->setDuration(AppMotion::fromContext(this, AppMotion::short_));
        m_moreFade->forward();
        update(bodyArea());
    });
}

void KitchenCard::mousePressEvent(QMouseEvent* event)
{
    const QRect more = moreItemsBox();
    m_pressedMore.reset();
    // Accepting the press makes the card receive the release as well. While the items scroll the
    // box is empty and holds no point, so a fading pill cannot be pressed.
    if (event->button() == Qt::LeftButton && more.contains(event->position().toPoint())) {
        m_pressedMore = event->position().toPoint();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void KitchenCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Press and release must both lie on the pill, and it must still be there on release; dragging
    // off it cancels the tap.
    const bool tapped = m_pressedMore && moreItemsBox().contains(event->position().toPoint());
    m_pressedMore.reset();
    if (tapped) {
        pressMoreItems();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KitchenCard::pressMoreItems()
{
    // Less than a full page, so the reader keeps the thread: an area of 200 px moves by 170, and
    // the last 30 px stay in sight at the top. scrollItemsTo stops at the end.
    scrollItemsTo(m_scrollY + int(bodyArea().height() * 0.85));
}

void KitchenCard::paintMoreItems(QPainter& painter, const QRect& area, const QRect& pill) const
{
    // The items fade out under a pill with the count and a chevron.
    painter.save();
    painter.setOpacity(moreItemsOpacity());
    const ColorScheme& scheme = colorScheme(this);
    const QColor fade = surfaces(this).card();
    const QRectF under(area.left(), area.bottom() + 1 - 26, area.width(), 26);
    QLinearGradient gradient(under.topLeft(), under.bottomLeft());
    // The transparent end uses the card's own colour with no opacity, so the blend runs without a
    // dark tint between the two stops.
    gradient.setColorAt(0, withAlpha(fade, 0));
    gradient.setColorAt(1, fade);
    painter.fillRect(under, gradient);
    QPainterPath stadium;
    const QRectF box(pill);
    stadium.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(stadium, scheme.surface);
    painter.setPen(QPen(scheme.outlineVariant, 0.5));
    painter.drawPath(stadium);
    const QFont font = moreItemsFont(this);
    const QString text = pillText();
    const double textWidth = std::ceil(sharedAdvance(font, text, this));
    const bool rtl = isRightToLeft();
    QRectF textBox(box.left() + 12, box.top(), textWidth, box.height());
    QRectF chevron(textBox.right() + 4, box.top() + (box.height() - 14) / 2, 14, 14);
    if (rtl) {
        // Mirrored by hand: the text ends 12 px before the right edge and the chevron stands 4 px
        // to its left, with the same distances as in pillBox.
        textBox.moveLeft(box.right() - 12 - textWidth);
        chevron.moveLeft(textBox.left() - 4 - 14);
    }
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(readingDirectionOf(text, rtl));
    painter.setFont(font);
    painter.setPen(scheme.primary);
    painter.drawText(textBox, text, option);
    paintStrokeIcon(painter, chevron, AppGlyphs::chevronDown(), scheme.primary);
    painter.restore();
}

int KitchenCard::heightForWidth(int width) const
{
    // Asks the layout, which adds up the header's spacing, the body at this width and the action
    // bar. The board uses the result as the height of a grid card.
    return layout() ? layout()->heightForWidth(width) : 0;
}

void KitchenCard::paintEvent(QPaintEvent* event)
{
    // ┌ radius 12, border 0.5 outline-variant ─────────┐
    // │ header band: the status tone's fill             │
    // │ body: card surface                              │
    // └─────────────────────────────────────────────────┘
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // Half a pixel in on each side, so a thin border is drawn within the widget and not cut at its
    // edge.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (isEditMode()) {
        painter.fillPath(frame, PageColorScope::modalGround(colorScheme(this).isDark()));
        painter.setPen(QPen(colorScheme(this).primary, 1.5));
        painter.drawPath(frame);
        if (m_headerHeight > 0 && m_order) {
            paintHeader(painter);
        }
        return;
    }
    painter.fillPath(frame, surfaces(this).card());
    if (m_headerHeight > 0 && m_order) {
        painter.save();
        // The band is a plain rectangle; clipping it to the frame gives it the card's round upper
        // corners. The clip ends before the header's texts are drawn.
        painter.setClipPath(frame);
        const bool preparing = m_order->wireStatus() == OrderStatus::processing;
        painter.fillRect(QRect(0, 0, width(), m_headerHeight),
                         toneColors(this, preparing ? OrderTone::accent : OrderTone::neutral).background);
        painter.restore();
        paintHeader(painter);
    }
    if (const QRect area = bodyArea(); !area.isEmpty() && m_order) {
        painter.save();
        // Keeps scrolled lines from painting over the header and the action bar, and leaves out
        // what this paint event does not cover.
        painter.setClipRect(area.intersected(event->rect()));
        painter.translate(area.left(), area.top() - m_scrollY);
        paintKitchenBody(painter, bodyFor(area.width()), this);
        painter.restore();
        // Uses pillBox and the fade's value, not moreItemsBox, which is empty from the first wheel
        // event on and would make the pill vanish at once.
        if (const QRect more = pillBox(); !more.isEmpty() && moreItemsOpacity() > 0) {
            paintMoreItems(painter, area, more);
        }
    }
    // The border comes last, so the header band's fill does not cover it.
    const bool focused = hasFocus();
    painter.setPen(QPen(focused ? colorScheme(this).primary : colorScheme(this).outlineVariant, focused ? 2 : 0.5));
    painter.drawPath(frame);
}

// ---- the board ----

OrdersKitchenView::OrdersKitchenView(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("ordersKitchenView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    useKitScrollBars(m_scroll);
    column->addWidget(m_scroll);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("kitchenBoard"));
    // The board, the row and the grid draw nothing of their own: a frame
    // that makes them longer or shorter repaints only what it uncovers and
    // the cards that moved, not every card in sight.
    m_content->setAttribute(Qt::WA_StaticContents);
    auto* board = new QVBoxLayout(m_content);
    board->setContentsMargins(16, 16, 16, 64);
    board->setSpacing(12);

    m_partialLine = new QWidget;
    auto* partial = new QHBoxLayout(m_partialLine);
    partial->setContentsMargins(0, 0, 0, 0);
    partial->addWidget(kitchenPlain(textIn(this, OrdersTexts::someOrdersDidNotLoad()), TextRole::bodySmall,
                             [](const QWidget* w) { return colorScheme(w).error; }));
    auto* retry = new AppActionButton({.label = textIn(this, OrdersTexts::retry()),
                                       .onTap = [this] { reloadKitchenBoard(*m_args.view.bloc); },
                                       .primary = false});
    retry->setObjectName(QStringLiteral("kitchenRetry"));
    partial->addWidget(retry);
    partial->addStretch(1);
    board->addWidget(m_partialLine);

    auto* header = new QHBoxLayout;
    m_newHeader = kitchenPlain(QString(), TextRole::titleSmall);
    m_newHeader->setWeight(600);
    header->addWidget(m_newHeader);
    header->addStretch(1);
    m_swipeHint = kitchenPlain(textIn(this, OrdersTexts::swipeForMore()), TextRole::labelSmall,
                        [](const QWidget* w) { return colorScheme(w).outline; });
    header->addWidget(m_swipeHint);
    board->addLayout(header);
    m_row = new QScrollArea;
    m_row->setObjectName(QStringLiteral("kitchenNewOrdersRow"));
    m_row->setFrameShape(QFrame::NoFrame);
    // The board sets the canvas's size itself in placeCards, from the number of cards.
    m_row->setWidgetResizable(false);
    m_row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useKitScrollBars(m_row);
    m_row->setFixedHeight(kRowHeight + 14);
    m_rowCanvas = new QWidget;
    m_rowCanvas->setAttribute(Qt::WA_StaticContents);
    m_row->setWidget(m_rowCanvas);
    m_row->viewport()->installEventFilter(this);
    connect(m_row->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        const QScrollBar* bar = m_row->horizontalScrollBar();
        const int left = isRightToLeft() ? bar->value() - bar->minimum() : bar->maximum() - bar->value();
        m_swipeHint->setVisible(left > 0);
    });
    board->addWidget(m_row);
    m_noNew = kitchenPlain(textIn(this, OrdersTexts::noNewOrders()), TextRole::bodySmall,
                    [](const QWidget* w) { return colorScheme(w).outline; });
    board->addWidget(m_noNew);
    board->addSpacing(14);
    m_preparingHeader = kitchenPlain(QString(), TextRole::titleSmall);
    m_preparingHeader->setWeight(600);
    board->addWidget(m_preparingHeader);
    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("kitchenGrid"));
    m_grid->setAttribute(Qt::WA_StaticContents);
    board->addWidget(m_grid);
    m_nothingPreparing = kitchenPlain(textIn(this, OrdersTexts::nothingBeingPrepared()), TextRole::bodySmall,
                               [](const QWidget* w) { return colorScheme(w).outline; });
    board->addWidget(m_nothingPreparing);
    board->addStretch(1);

    m_placeholder = new QWidget;
    auto* place = new QVBoxLayout(m_placeholder);
    m_placeholderText = kitchenPlain(QString(), TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    m_placeholderText->setAlignment(Qt::AlignCenter);
    place->addStretch(1);
    place->addWidget(m_placeholderText);
    m_errorRetry = new AppActionButton({.label = textIn(this, OrdersTexts::retry()),
                                        .onTap = [this] { reloadKitchenBoard(*m_args.view.bloc); },
                                        .primary = false});
    m_errorRetry->setObjectName(QStringLiteral("kitchenErrorRetry"));
    m_errorRetry->hide();
    place->addWidget(m_errorRetry, 0, Qt::AlignHCenter);
    place->addStretch(1);
    column->addWidget(m_placeholder);
    m_scroll->setWidget(m_content);

    const std::shared_ptr<OrdersBloc> bloc = m_args.view.bloc;
    connect(bloc.get(), &BlocBase::stateChanged, this, &OrdersKitchenView::onState);
    // Put off to the event loop, so the constructor ends and the present state is shown before new
    // events reach the bloc. With the view as context, nothing runs if it is deleted first.
    QTimer::singleShot(0, this, [this] {
        m_args.view.bloc->add(kitchenLoad(kProcessing, false));
        m_args.view.bloc->add(kitchenLoad(kPending, false));
    });
    m_tick = clock().schedule(std::chrono::duration_cast<std::chrono::milliseconds>(kTick), true, this, [this] {
        refreshWaits(m_args.now ? m_args.now() : clock().now());
    });
    watchLanguage(this, [this] {
        for (auto& [key, card] : m_cards) {
            // An equal order would keep its old card with texts in the former language. Emptying
            // the card first forces a build when render hands the order back.
            card->setOrder(nullptr);
        }
        render();
    });
    if (m_args.watchTwoSections) {
        // Cards are built in the shape of their section: a new layout builds
        // them again, in place (no slide).
        m_layoutWatch = m_args.watchTwoSections([this] { render(); });
    }
    // Noted before the first onState, so an action already under way is not taken for a change;
    // new cards read the lock from the state in ensureCard.
    m_lastAction = bloc->state().scope().action;
    onState();
}

OrdersKitchenView::~OrdersKitchenView()
{
    if (m_tick) {
        m_tick->cancel();
    }
}

void OrdersKitchenView::reloadKitchenBoard(OrdersBloc& bloc)
{
    bloc.add(kitchenLoad(kProcessing, true));
    bloc.add(kitchenLoad(kPending, true));
}

KitchenCard* OrdersKitchenView::cardOf(OrderType type, qint64 id) const
{
    const auto found = m_cards.find({int(type), id});
    return found == m_cards.end() ? nullptr : found->second;
}

bool OrdersKitchenView::partial() const
{
    return std::any_of(m_paging.begin(), m_paging.end(), [](const auto& entry) { return entry.second.stalled; });
}

void OrdersKitchenView::onState()
{
    const OrdersState& state = m_args.view.bloc->state();
    const OrderPage& processing = listOf(state, kProcessing);
    const OrderPage& pending = listOf(state, kPending);
    // The bloc also reports changes that do not concern the board. Comparing the two lists with
    // the last ones seen spares a full render for those.
    const bool listsChanged = !(processing == m_lastProcessing) || !(pending == m_lastPending);
    if (listsChanged) {
        m_lastProcessing = processing;
        m_lastPending = pending;
        // Comes before render, which reads the stalled marks to decide whether to ask for more
        // pages or to show what there is.
        trackPaging();
    }
    const OperationFlow& action = state.scope().action;
    const bool actionChanged = !(action == m_lastAction);
    if (actionChanged) {
        m_lastAction = action;
        // m_busy names the card whose action runs. It is cleared before the loop, so the loop also
        // turns that card's spinner off.
        if (!action.isLoading() && m_busy) {
            m_busy.reset();
        }
        for (auto& [key, card] : m_cards) {
            // Busy goes first: setLocked reads it to decide whether the main button stays enabled.
            card->setBusy(m_busy && *m_busy == key);
            card->setLocked(action.isLoading());
        }
    }
    if (listsChanged) {
        render();
    }
}

void OrdersKitchenView::trackPaging()
{
    for (const QString& tab : {kProcessing, kPending}) {
        // Folds the new list into what is known about the tab's paging. A tab marked stalled is
        // not asked again and counts as settled in render, so the board appears with what was
        // loaded.
        m_paging[tab] = kitchenPagingStep(m_paging[tab], listOf(m_args.view.bloc->state(), tab));
    }
}

void OrdersKitchenView::askNextPage()
{
    // Several renders may come before the timer fires; together they ask for one page.
    if (m_nextPageScheduled) {
        return;
    }
    m_nextPageScheduled = true;
    // After this frame, and one tab at a time.
    QTimer::singleShot(0, this, [this] {
        m_nextPageScheduled = false;
        // Read again here, since the state may have changed between scheduling and now.
        const OrdersState& state = m_args.view.bloc->state();
        for (const QString& tab : {kProcessing, kPending}) {
            const OrderPage& list = listOf(state, tab);
            // Processing is filled first, then pending. The answer changes the list, which renders
            // and asks again: 250 orders at 100 a page take the first load and two of these
            // requests.
            if (list.canLoadMore() && !m_paging[tab].stalled) {
                OrdersEvents::LoadMore more;
                more.dataset = OrderDataset::all;
                more.tab = tab;
                more.ignoreQuery = true;
                more.perPage = 100;
                ++m_pagesAsked;
                m_args.view.bloc->add(more);
                return;
            }
        }
    });
}

void OrdersKitchenView::render()
{
    const OrdersState& state = m_args.view.bloc->state();
    const OrderPage& processing = listOf(state, kProcessing);
    const OrderPage& pending = listOf(state, kPending);
    bool canPage = false;
    bool settled = true;
    for (const QString& tab : {kProcessing, kPending}) {
        const OrderPage& list = listOf(state, tab);
        const bool pages = list.canLoadMore() && !m_paging[tab].stalled;
        canPage = canPage || pages;
        // The board waits until both lists are loaded and no page is due or on its way, so cards
        // do not arrive and shift in batches. A stalled tab does not hold it back.
        settled = settled && list.isLoaded() && !pages && !list.isLoadingMore();
    }
    if (canPage) {
        askNextPage();
    }
    const auto showPlaceholder = [this](const QString& kind, const QString& text) {
        m_showing = kind;
        m_placeholderText->setText(text);
        m_errorRetry->setVisible(kind == QLatin1String("error"));
        m_placeholder->show();
        m_scroll->hide();
    };
    if (!settled) {
        // Either list's failure replaces the loading text, and that of processing is shown first
        // when both have failed.
        if (const auto failure = processing.isError() ? processing.failure() : pending.failure()) {
            const QString message = failure->messageFor(zarvo::locale(this));
            showPlaceholder(QStringLiteral("error"),
                            message.isEmpty() ? textIn(this, OrdersTexts::somethingWentWrong()) : message);
        } else {
            showPlaceholder(QStringLiteral("loading"), bilingualText(this, "Loading…", "جارٍ التحميل…"));
        }
        return;
    }
    m_sections = kitchenSections(processing.itemsOrEmpty(), pending.itemsOrEmpty());
    // No orders while a tab has stalled does not prove that there are none, so the board is shown
    // with its retry line instead of the empty text.
    if (m_sections.all.empty() && !partial()) {
        showPlaceholder(QStringLiteral("empty"), textIn(this, OrdersTexts::noOrders()));
        return;
    }
    m_showing = QStringLiteral("board");
    m_placeholder->hide();
    m_scroll->show();
    m_partialLine->setVisible(partial());
    // Cards of orders no longer on the board go.
    std::set<std::pair<int, qint64>> shown;
    for (const OrderRef& order : m_sections.all) {
        shown.insert(keyOf(*order));
    }
    // erase gives the next valid iterator, so the loop steps forward by itself only when nothing
    // was removed.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!shown.count(it->first)) {
            m_tabChain.clear(); // a new card may take the address of one that went
            delete it->second;
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    // False for the first board, whose cards simply appear; cards that join later are animated.
    const bool animateEntry = m_shownBefore;
    const bool twoSections = m_args.twoSections ? m_args.twoSections() : true;
    for (const OrderRef& order : m_sections.all) {
        const bool created = !m_cards.count(keyOf(*order));
        KitchenCard* card = ensureCard(order);
        // Built once, in the shape of its section (the row's cards fill their height).
        card->setOrder(order, twoSections && order->wireStatus() != OrderStatus::processing);
        if (created && animateEntry && AppMotion::fromContext(this, AppMotion::medium).count() > 0) {
            // A card that shows up later fades in while rising into place.
            auto* fade = new QGraphicsOpacityEffect(card);
            // Invisible until slideFrom raises the opacity, and the card owns the effect. The
            // cleared place and the entering mark are used up by the relayout at the end of this
            // method, which must therefore follow.
            fade->setOpacity(0);
            card->setGraphicsEffect(fade);
            card->lastPlace.reset();
            card->entering = true;
        }
    }
    m_shownBefore = true;
    relayout();
}

KitchenCard* OrdersKitchenView::ensureCard(const OrderRef& order)
{
    const auto key = keyOf(*order);
    if (const auto found = m_cards.find(key); found != m_cards.end()) {
        return found->second;
    }
    auto* card = new KitchenCard({.view = m_args.view,
                                  .onAction = [this](const OrderRef& o, OrderAction a) { onAction(o, a); },
                                  .onOpenDetails =
                                      [this](const OrderRef& o) {
                                          // Plain "View Details" must not start a check, so a
                                          // request left by an earlier action is cleared. onAction
                                          // sets it when a check is wanted.
                                          m_args.view.checkRequest->order.reset();
                                          openDetails(o);
                                      },
                                  .now = m_args.now,
                                  .wheelHeld = [this] { return m_rowHeld; }},
                                 m_grid);
    // A new card has missed earlier state changes. Without this it would accept taps while an
    // action is running.
    card->setLocked(m_args.view.bloc->state().scope().action.isLoading());
    // The arrows reach the board before the scroll areas around the card take them.
    card->installEventFilter(this);
    m_cards[key] = card;
    return card;
}

QString OrdersKitchenView::layoutKey() const
{
    const bool two = m_args.twoSections ? m_args.twoSections() : true;
    // Width, sections and direction, such as "1200|1|0". If any of them changed since the last
    // pass, cards jump to their places instead of sliding.
    return QStringLiteral("%1|%2|%3").arg(m_scroll->viewport()->width()).arg(two).arg(isRightToLeft());
}

void OrdersKitchenView::relayout()
{
    // Behind a placeholder the sections may be out of date, and render lays the board out anyway
    // when it shows again.
    if (m_showing != QLatin1String("board")) {
        return;
    }
    placeCards(m_sections, m_args.twoSections ? m_args.twoSections() : true);
}

// The order of steps matters: note where cards are drawn now, set titles, parents, sizes and
// places, activate the layout, mend focus and tab order, and slide the cards from the old places
// to the new ones last.
void OrdersKitchenView::placeCards(const KitchenSections& sections, bool twoSections)
{
    const bool rtl = isRightToLeft();
    const int width = std::max(1, m_scroll->viewport()->width());
    m_geometry = kitchenGeometry(width);
    const QString key = layoutKey();
    const bool sameLayout = key == m_layoutKey;
    m_layoutKey = key;
    const int cardWidth = int(m_geometry.cardWidth);
    // Where each card is drawn now, on the board: its place in the row or
    // the grid, each mapped once (not every card on its own).
    const auto boardPlaces = [this] {
        return std::pair{m_rowCanvas->mapTo(m_content, QPoint(0, 0)), m_grid->mapTo(m_content, QPoint(0, 0))};
    };
    // Taken before anything is shown or hidden below, since that moves the row and the grid within
    // the board.
    const auto [rowWas, gridWas] = boardPlaces();
    // A card moving to the other section changes parent, and Qt takes the
    // focus from a widget whose parent changes: it is given back below.
    const QPointer<QWidget> focused = [this]() -> QWidget* {
        QWidget* at = QApplication::focusWidget();
        return at && m_content->isAncestorOf(at) ? at : nullptr;
    }();
    // Only a card seen before or after its move slides: the others (most of
    // a full board, below the fold or along the row) jump, so a frame starts
    // no animations nobody could watch.
    const bool slides = sameLayout && AppMotion::fromContext(this, AppMotion::medium).count() > 0;
    // What of the board is on screen: of the grid, and of the row. (The
    // scroll area's window onto the board, not visibleRegion(), which
    // subtracts every card.)
    const auto sights = [this] {
        const QWidget* view = m_scroll->viewport();
        const QRect board = m_content->isVisible()
                                ? QRect(m_content->mapFrom(view, QPoint(0, 0)), view->size()) & m_content->rect()
                                : QRect();
        // A row card can be cut off by the board's viewport and by the row's own, so its sight is
        // the overlap of both.
        return std::pair{board, board & QRect(m_row->viewport()->mapTo(m_content, QPoint(0, 0)), m_row->viewport()->size())};
    };
    const auto inSight = [this](const std::pair<QRect, QRect>& sight, const KitchenCard* card, QPoint onBoard) {
        return (card->parentWidget() == m_rowCanvas ? sight.second : sight.first).intersects(QRect(onBoard, card->size()));
    };
    struct Before {
        QPoint place;
        bool seen;
    };
    std::map<KitchenCard*, Before> before;
    if (slides) {
        const auto sight = sights();
        for (const auto& [k, card] : m_cards) {
            if (card->lastPlace && card->isVisible()) {
                // pos() includes the offset of a slide in progress, so an interrupted card goes on
                // from where it is seen and does not jump.
                const QPoint place = card->pos() + (card->parentWidget() == m_rowCanvas ? rowWas : gridWas);
                before[card] = {place, inSight(sight, card, place)};
            }
        }
    }
    const auto retitle = [](KitLabel* header, const QString& text) {
        if (header->fullText() != text) {
            header->setText(text);
        }
    };
    retitle(m_newHeader, textIn(this, OrdersTexts::newOrders()) + QStringLiteral("  ") +
                             ltrIsolated(QString::number(sections.newer.size())));
    retitle(m_preparingHeader, textIn(this, OrdersTexts::preparing()) + QStringLiteral("  ") +
                                   ltrIsolated(QString::number(sections.preparing.size())));
    // Each shown or hidden once, as it ends: showing one for a moment lays
    // the board out at once, and the grid moving down and back repaints
    // every card in sight.
    const bool anyNew = !sections.newer.empty();
    m_newHeader->setVisible(twoSections);
    m_row->setVisible(twoSections && anyNew);
    m_noNew->setVisible(twoSections && !anyNew);
    m_preparingHeader->setVisible(twoSections);
    m_nothingPreparing->setVisible(twoSections && sections.preparing.empty());
    std::vector<KitchenCard*> gridCards;
    if (twoSections) {
        const int count = int(sections.newer.size());
        // Three cards of 280 px with a gap of 12, for example, make 3 × 280 + 2 × 12 = 864 px.
        // Without cards the width is 0, and the canvas is then kept at 1.
        const int rowWidth = std::max(0, count * cardWidth + std::max(0, count - 1) * int(kKitchenGap));
        m_rowCanvas->setFixedSize(std::max(rowWidth, 1), kRowHeight);
        for (int i = 0; i < count; ++i) {
            KitchenCard* card = m_cards[keyOf(*sections.newer[size_t(i)])];
            // Tested first, because a change of parent hides the card and takes its focus even
            // when nothing else changes.
            if (card->parentWidget() != m_rowCanvas) {
                card->setParent(m_rowCanvas);
            }
            // After render this changes nothing, as the card was built in that shape. A relayout
            // without render may still have to change it.
            card->setFill(true);
            const int x = i * (cardWidth + int(kKitchenGap));
            // In right-to-left the first card stands at the right end: in a row of 864 px with
            // cards of 280, at x 584.
            placeAt(card, QRect(rtl ? rowWidth - x - cardWidth : x, 0, cardWidth, kRowHeight));
        }
        m_swipeHint->setVisible(count >= 2 && rowWidth > m_geometry.inner);
        for (const OrderRef& order : sections.preparing) {
            gridCards.push_back(m_cards[keyOf(*order)]);
        }
    } else {
        m_swipeHint->setVisible(false);
        for (const OrderRef& order : sections.all) {
            gridCards.push_back(m_cards[keyOf(*order)]);
        }
    }
    std::vector<double> heights;
    for (KitchenCard* card : gridCards) {
        if (card->parentWidget() != m_grid) {
            card->setParent(m_grid);
        }
        card->setFill(false);
        // Measured after setFill, because a filling card reports no height for its body and the
        // grid would get cards cut short.
        heights.push_back(card->heightForWidth(cardWidth));
    }
    const std::vector<KitchenPlacement> placed = kitchenMasonry(heights, m_geometry.columns);
    const int gridWidth = int(m_geometry.inner);
    for (size_t i = 0; i < gridCards.size(); ++i) {
        // Multiplied before rounding, so lost fractions do not add up. With 280.6 px cards and a
        // gap of 12, column 2 starts at 585; with truncated widths it would be 584.
        const int x = int(placed[i].column * (m_geometry.cardWidth + kKitchenGap));
        placeAt(gridCards[i], QRect(rtl ? gridWidth - x - cardWidth : x, int(placed[i].top), cardWidth, int(heights[i])));
    }
    // The grid has no layout to measure its cards, so the board's column learns its height from
    // here.
    m_grid->setFixedHeight(int(std::ceil(kitchenMasonryHeight(heights, m_geometry.columns))));
    // Done now and not at the next event, because the new positions of the row and the grid are
    // read below.
    m_content->layout()->activate();
    if (focused && QApplication::focusWidget() != focused && focused->isVisibleTo(m_content)) {
        focused->setFocus(Qt::OtherFocusReason);
    }
    // Tab walks the board in reading order: the row, then the grid. The
    // chain is set again only when a card moved in that order or was built
    // anew (its controls are new widgets).
    const std::vector<KitchenCard*> order = readingOrder();
    // The build count stands beside the card because a rebuilt card keeps its address while its
    // buttons are new widgets.
    std::vector<std::pair<KitchenCard*, int>> chain;
    chain.reserve(order.size());
    for (KitchenCard* card : order) {
        chain.emplace_back(card, card->builds());
    }
    if (chain != m_tabChain) {
        setTabChain(chain);
        m_tabChain = std::move(chain);
    }
    const auto [rowAt, gridAt] = boardPlaces();
    const auto sight = slides ? sights() : std::pair<QRect, QRect>{};
    for (const auto& [k, card] : m_cards) {
        // The final place on the board. Both ends of a slide are in board coordinates, so a card
        // that changed section can be compared with where it was.
        const QPoint now = card->pos() + (card->parentWidget() == m_rowCanvas ? rowAt : gridAt);
        const auto was = before.find(card);
        if (card->entering) {
            card->entering = false;
            // Enters from 16 px below its place.
            slideFrom(card, now + QPoint(0, 16), now);
        } else if (was != before.end() && was->second.place != now &&
                   (was->second.seen || card->slide->isRunning() || inSight(sight, card, now))) {
            // Seen, or sliding already: it goes on from where it is drawn.
            slideFrom(card, was->second.place, now);
        }
        // The resting place, not where the slide has just put the card; it marks the card as
        // placed before, which a later slide requires.
        card->lastPlace = now;
    }
}

void OrdersKitchenView::slideFrom(KitchenCard* card, QPoint from, QPoint to)
{
    const auto duration = AppMotion::fromContext(this, AppMotion::medium);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
    if (duration.count() == 0) {
        // With animations off, an entering card would keep its opacity of 0 and stay invisible, so
        // the effect is taken away.
        if (fade) {
            card->setGraphicsEffect(nullptr);
        }
        return;
    }
    // Only where it is drawn moves; its place in the layout is final already.
    const QPoint target = card->pos();
    // The difference between two board positions holds in any parent, so it can be added to the
    // card's position in the row or the grid.
    const QPoint offset = from - to;
    // Set back before the first tick, or the card would flash at its final place for a frame.
    card->move(target + offset);
    const QPointer<KitchenCard> guard(card);
    card->slide->run(
        duration, AppMotion::standard(),
        [guard, target, offset, fade] {
            if (!guard) {
                return;
            }
            // t runs from 0 to 1 while the offset shrinks: an entering card 16 px low is 12 px low
            // at t = 0.25, with a quarter of its opacity.
            const double t = guard->slide->value();
            guard->move(target + QPoint(int(std::lround(offset.x() * (1 - t))), int(std::lround(offset.y() * (1 - t)))));
            if (fade) {
                fade->setOpacity(t);
            }
        },
        [guard, target, fade] {
            if (guard) {
                // Ends on the exact target, and drops the effect so later paints no longer go
                // through it.
                guard->move(target);
                if (fade) {
                    guard->setGraphicsEffect(nullptr);
                }
            }
        });
}

void OrdersKitchenView::setTabChain(const std::vector<std::pair<KitchenCard*, int>>& chain)
{
    // Each setTabOrder walks the focus chain, so a frame that moved or
    // rebuilt one card mends only the links around it: a card keeps its
    // link when it follows the same card, both unbuilt since, as last set.
    // Should Tab still not meet them in order, the whole chain is set.
    std::map<KitchenCard*, std::pair<std::pair<KitchenCard*, int>, std::pair<KitchenCard*, int>>> before;
    for (size_t i = 1; i < m_tabChain.size(); ++i) {
        // Remembers for each card the entry it had and the one before it, both with their build
        // counts. The first card has no predecessor and is left out.
        before[m_tabChain[i].first] = {m_tabChain[i], m_tabChain[i - 1]};
    }
    for (size_t i = 1; i < chain.size(); ++i) {
        const auto was = before.find(chain[i].first);
        // When A, B, C, D becomes B, A, C, D, the links B to A and A to C are set; D still follows
        // C, so that link is kept.
        if (was == before.end() || was->second.first != chain[i] || was->second.second != chain[i - 1]) {
            setTabOrder(chain[i - 1].first, chain[i].first);
        }
    }
    if (!focusChainFollows(chain)) {
        // The shortcut above can go wrong when several cards moved at once, since each call takes
        // a widget out of its old place in the chain. Setting all links in order puts that right.
        for (size_t i = 1; i < chain.size(); ++i) {
            setTabOrder(chain[i - 1].first, chain[i].first);
        }
    }
}

bool OrdersKitchenView::focusChainFollows(const std::vector<std::pair<KitchenCard*, int>>& chain) const
{
    if (chain.empty()) {
        return true;
    }
    std::set<QWidget*> cards;
    for (const auto& [card, builds] : chain) {
        cards.insert(card);
    }
    size_t next = 0;
    QWidget* at = chain.front().first;
    // Every widget of the window is in the chain once: one lap at most.
    do {
        // Buttons and other widgets between the cards are passed over; what counts is that the
        // cards are met in the wanted order.
        if (cards.count(at)) {
            if (at != chain[next].first) {
                return false;
            }
            if (++next == chain.size()) {
                return true;
            }
        }
        at = at->nextInFocusChain();
    } while (at && at != chain.front().first);
    // The lap ended before all cards were met.
    return false;
}

// Sorted by where the cards stand, since the map is ordered by type and id. Call it after the
// cards have been placed.
std::vector<KitchenCard*> OrdersKitchenView::readingOrder() const
{
    std::vector<KitchenCard*> row;
    std::vector<KitchenCard*> grid;
    for (const auto& [k, card] : m_cards) {
        (card->parentWidget() == m_rowCanvas ? row : grid).push_back(card);
    }
    const bool rtl = isRightToLeft();
    std::sort(row.begin(), row.end(), [rtl](KitchenCard* a, KitchenCard* b) {
        return rtl ? a->x() > b->x() : a->x() < b->x();
    });
    std::sort(grid.begin(), grid.end(), [rtl](KitchenCard* a, KitchenCard* b) {
        // Grid cards sort by their top edge first, then along the reading direction; in columns of
        // uneven height this goes by the pixel and not by rows.
        if (a->y() != b->y()) {
            return a->y() < b->y();
        }
        return rtl ? a->x() > b->x() : a->x() < b->x();
    });
    row.insert(row.end(), grid.begin(), grid.end());
    return row;
}

void OrdersKitchenView::onAction(const OrderRef& order, OrderAction action)
{
    if (!runsOutsideDetail(*order, action)) {
        // The lines are ticked in the order's detail: it opens with the check under way.
        m_args.view.checkRequest->order = std::pair(order->type, order->id);
        openDetails(order);
        return;
    }
    if (action == OrderAction::readyForPickup || action == OrderAction::acceptWholeOrder) {
        // The card is marked at once, before the bloc reports the action as loading. onState
        // clears the mark when the action is over.
        m_busy = keyOf(*order);
        if (KitchenCard* card = cardOf(order->type, order->id)) {
            card->setBusy(true);
        }
    }
    handleOrderAction(this, m_args.view, order, orderActionKey(action), false);
}

void OrdersKitchenView::openDetails(const OrderRef& order)
{
    // The view is switched last, so that it opens with the dataset and the order already chosen.
    m_args.view.bloc->add(OrdersEvents::SelectDataset{OrderDataset::all});
    m_args.view.bloc->add(OrdersEvents::SelectOrder{order});
    m_args.view.bloc->add(OrdersEvents::SetView{OrderView::cards});
}

void OrdersKitchenView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool OrdersKitchenView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (auto* card = qobject_cast<KitchenCard*>(watched)) {
            // An arrow is consumed here even when no card lies that way; any other key returns
            // false and reaches the card as usual.
            return arrowFrom(card, static_cast<QKeyEvent*>(event)->key());
        }
    }
    if (watched == m_row->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = kitchenRowWheelDelta(wheel->angleDelta(), isRightToLeft());
        QScrollBar* bar = m_row->horizontalScrollBar();
        // Clamped to the bar's range, so turning on at the end of the row just stays there.
        bar->setValue(std::clamp(bar->value() - delta, bar->minimum(), bar->maximum()));
        // The row keeps the wheel for 300 ms, so the page does not take over mid-gesture.
        m_rowHeld = true;
        if (m_rowRelease) {
            m_rowRelease->cancel();
        }
        m_rowRelease = clock().schedule(std::chrono::milliseconds(300), false, this, [this] { m_rowHeld = false; });
        // The event ends here even when the row cannot move further, so the page does not start to
        // scroll in its place.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool OrdersKitchenView::arrowFrom(KitchenCard* current, int key)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
        return false;
    }
    const std::vector<KitchenCard*> order = readingOrder();
    // The arrows follow the screen: a card on the left is Left in both
    // directions, so in Arabic Left walks on in reading order.
    KitchenCard* next = nullptr;
    // Distances are measured between centres on the board, so cards of the row and the grid can be
    // compared although their parents differ.
    const QPoint here = current->mapTo(m_content, current->rect().center());
    const auto nearest = [&](auto accept) {
        KitchenCard* best = nullptr;
        double bestDistance = 0;
        for (KitchenCard* card : order) {
            const QPoint there = card->mapTo(m_content, card->rect().center());
            if (card == current || !accept(there)) {
                continue;
            }
            const double distance = std::hypot(there.x() - here.x(), there.y() - here.y());
            // The strict comparison leaves a tie to the card that comes first in reading order.
            if (!best || distance < bestDistance) {
                best = card;
                bestDistance = distance;
            }
        }
        return best;
    };
    switch (key) {
    case Qt::Key_Right:
        // A card counts as beside this one when its centre is less than half this card's height
        // above or below. For a card 200 px tall centred at 300, centres from 201 to 399 qualify.
        next = nearest([&](QPoint p) { return std::abs(p.y() - here.y()) < current->height() / 2 && p.x() > here.x(); });
        break;
    case Qt::Key_Left:
        next = nearest([&](QPoint p) { return std::abs(p.y() - here.y()) < current->height() / 2 && p.x() < here.x(); });
        break;
    case Qt::Key_Down:
        // The 4 px of slack keep cards that are practically level from counting as below or above.
        next = nearest([&](QPoint p) { return p.y() > here.y() + 4; });
        break;
    case Qt::Key_Up:
        next = nearest([&](QPoint p) { return p.y() < here.y() - 4; });
        break;
    default:
        break;
    }
    if (next) {
        next->setFocus(Qt::OtherFocusReason);
        // A row card may be hidden sideways as well as by the page, so the row brings it into view
        // first and then the board does.
        if (next->parentWidget() == m_rowCanvas) {
            m_row->ensureWidgetVisible(next, 12, 0);
        }
        m_scroll->ensureWidgetVisible(next, 0, 12);
    }
    return true; // at the board's edge the arrow stays on the card
}

} // namespace zarvo
