#pragma once

// The kitchen board: every order that still needs the kitchen, new ones
// (pending, placed) in a sideways row above the ones being prepared in a
// masonry grid, or all of them in one grid, oldest first. It loads every
// page of its two tabs itself (at most one next page at a time), refreshes
// the waiting times every 30 s, and hands card actions to the order actions.
//
// Cards are kept by (type, id): a change rebuilds only the cards whose order
// changed; the others move (re-parented between the row and the grid when
// their status changes) and slide from where they were last drawn to their
// new place. A change of the board's width, layout or direction places them
// at once, and reduced motion never slides.

#include "core/helpers/subscription.h"
#include "features/orders_management/view/kitchen_card_body.h"
#include "features/orders_management/view/order_action_controls.h"

#include <QPointer>
#include <QWidget>
#include <map>

#include <qcoro/qcorotask.h>

class QPainter;
class QScrollArea;
class QVBoxLayout;

namespace zarvo {

class KitAnimation;
class KitLabel;
class AppActionButton;
class TimerHandle;
class KitchenCardEditor;
class ModalRoute;

class KitchenCard : public QWidget {
    Q_OBJECT
public:
    struct Args {
        OrdersViewContext view;
        std::function<void(const OrderRef&, OrderAction)> onAction;
        std::function<void(const OrderRef&)> onOpenDetails;
        std::function<QDateTime()> now;
        // Edit mode: the card is the lifted copy holding the item editor, and
        // this closes it.
        std::function<void()> onClose{};
        // While true (the new-orders row is being wheel-scrolled) the wheel
        // never scrolls the card's items.
        std::function<bool()> wheelHeld{};
    };
    // A text the card draws, where it lands on the card now.
    struct DrawnText {
        // "reference", "status", "wait", "moreItems", or a body piece's role.
        QString role;
        QString text;
        QRect box;
        // What readers hear: the whole text where the drawn one is cut.
        QString full{};
        [[nodiscard]] const QString& spoken() const { return full.isEmpty() ? text : full; }
    };
    KitchenCard(Args args, QWidget* parent = nullptr);
    ~KitchenCard() override;

    // Rebuilds the content only when the order (or the waiting minute) changed.
    void setOrder(const OrderRef& order);
    void setBusy(bool busy);
    void setLocked(bool locked);
    // The row's cards have a fixed height, their items scroll inside.
    void setFill(bool fill);
    // Both at once: an order moving to the other section is built once, in
    // its new shape.
    void setOrder(const OrderRef& order, bool fill);
    // The waiting time as of `now` (none: the card's clock); a card whose
    // whole minute has not moved on changes nothing.
    void refreshWait(const QDateTime& now = {});
    [[nodiscard]] const OrderRef& order() const { return m_order; }
    [[nodiscard]] int builds() const { return m_builds; }
    [[nodiscard]] AppActionButton* mainButton() const { return m_main; }
    [[nodiscard]] QString waitText() const;
    [[nodiscard]] OrderTone waitTone() const;
    // The waiting time's colour as the card shows it now.
    [[nodiscard]] OrderTone shownWaitTone() const { return m_shownTone; }
    [[nodiscard]] QString shownWaitText() const { return m_waitShown; }
    // The header's and the body's texts as drawn; body texts scrolled out
    // of sight are left out.
    [[nodiscard]] QList<DrawnText> drawnTexts() const;
    // What is drawn under a point of the card; none over a gap.
    [[nodiscard]] std::optional<DrawnText> textAt(QPoint point) const;
    // The row card's items scroll under its header; the others never do.
    [[nodiscard]] int itemsScroll() const { return m_scrollY; }
    [[nodiscard]] int itemsScrollMax() const;
    void scrollItemsTo(int y);
    // "+ N more items" (or "More") while rows lie below the visible part
    // and the items are not being scrolled; empty otherwise.
    [[nodiscard]] QString moreItemsText() const;
    // The pill's tap: most of a view further down.
    void pressMoreItems();
    // How far the pill has faded in: 0 while the items scroll, 1 at rest.
    [[nodiscard]] double moreItemsOpacity() const;
    [[nodiscard]] QList<AppActionMenuItem> menuItems() const;
    // "Print waybill" is running; the item stays greyed out until it ends.
    [[nodiscard]] bool isPrinting() const { return m_printing; }
    [[nodiscard]] bool isEditMode() const { return bool(m_args.onClose); }
    // Edit mode's editor; none on the board.
    [[nodiscard]] KitchenCardEditor* editor() const { return m_editor; }
    // Lifts an edit-mode copy of this card over the dimmed page ("Edit
    // items"); the copy closes only through its editor. Its route.
    ModalRoute* openEditMode();
    [[nodiscard]] ModalRoute* editModeRoute() const;

    // Slide: where the card was last placed on the board.
    std::optional<QPoint> lastPlace;
    // Shown later than the board: it fades in while rising into place.
    bool entering = false;
    KitAnimation* slide = nullptr;

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Assign Driver, or Change Driver: to the assignment, as for a sub-order's other screens.
    [[nodiscard]] AppActionMenuItem assignItem() const;
    class BodyItem;
    // The body laid out for `width`, kept until the width or the order changes.
    [[nodiscard]] const KitchenBody& bodyFor(int width) const;
    [[nodiscard]] QRect bodyArea() const;
    [[nodiscard]] QRect moreItemsBox() const;
    // The pill's label and box, also while it fades out under a scroll.
    [[nodiscard]] QString pillText() const;
    [[nodiscard]] QRect pillBox() const;
    void paintMoreItems(QPainter& painter, const QRect& area, const QRect& pill) const;
    void bodyPlaced();
    // The header's texts where the card draws them.
    struct HeaderPieces;
    [[nodiscard]] HeaderPieces headerPieces() const;
    void paintHeader(QPainter& painter) const;
    void describe();
    void build();
    void buildHeader();
    void buildEditMode();
    QCoro::Task<void> printWaybill(OrderRef order);
    [[nodiscard]] qint64 waitMinutes() const;

    Args m_args;
    OrderRef m_order;
    qint64 m_shownMinute = -1;
    OrderTone m_shownTone = OrderTone::info;
    bool m_busy = false;
    bool m_locked = false;
    bool m_printing = false;
    bool m_fill = false;
    int m_builds = 0;
    // The header band is drawn, not built: its height, its texts.
    int m_headerHeight = 0;
    QString m_reference;
    QString m_status;
    QString m_waitShown;
    BodyItem* m_bodyItem = nullptr;
    mutable KitchenBody m_body;
    int m_describedWidth = -1;
    int m_scrollY = 0;
    bool m_scrolling = false;
    std::shared_ptr<TimerHandle> m_settle;
    KitAnimation* m_moreFade = nullptr;
    std::optional<QPoint> m_pressedMore;
    AppActionButton* m_main = nullptr;
    AppActionMenu* m_more = nullptr;
    KitchenCardEditor* m_editor = nullptr;
    QPointer<ModalRoute> m_editRoute;
    std::optional<OrderAction> m_mainAction;
    // A sub-order that takes a driver offers to assign (or change) one,
    // unless a workflow step does: as the main button when no step is left.
    bool m_assignOffered = false;
    bool m_mainAssigns = false;
};

class OrdersKitchenView : public QWidget {
    Q_OBJECT
public:
    struct Args {
        OrdersViewContext view;
        // Two sections; none: the device's switch.
        std::function<bool()> twoSections{};
        // Calls its argument whenever the layout switch changes (from any
        // page of the run); the board rebuilds in the new layout.
        std::function<Subscription(std::function<void()>)> watchTwoSections{};
        std::function<QDateTime()> now{};
    };
    explicit OrdersKitchenView(Args args, QWidget* parent = nullptr);
    ~OrdersKitchenView() override;

    // Both kitchen tabs of every order, 100 a page, reloaded (the page's refresh).
    static void reloadKitchenBoard(OrdersBloc& bloc);

    [[nodiscard]] KitchenCard* cardOf(OrderType type, qint64 id) const;
    [[nodiscard]] int cardCount() const { return int(m_cards.size()); }
    [[nodiscard]] KitchenGeometry geometry() const { return m_geometry; }
    // What the board shows: "board", "loading", "error", "empty".
    [[nodiscard]] QString showing() const { return m_showing; }
    // Re-try under a failed first page; shown only with the error.
    [[nodiscard]] AppActionButton* errorRetry() const { return m_errorRetry; }
    [[nodiscard]] QScrollArea* row() const { return m_row; }
    [[nodiscard]] QWidget* rowCanvas() const { return m_rowCanvas; }
    [[nodiscard]] QWidget* gridCanvas() const { return m_grid; }
    [[nodiscard]] bool partial() const;
    // Next pages asked for since the board was built.
    [[nodiscard]] int pagesAsked() const { return m_pagesAsked; }
    // Places every card again now (tests call it instead of waiting for a frame).
    void relayout();
    // The 30 s tick: every card's waiting time as of one instant.
    void refreshWaits(const QDateTime& now);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onState();
    void render();
    void trackPaging();
    void askNextPage();
    void onAction(const OrderRef& order, OrderAction action);
    void openDetails(const OrderRef& order);
    void placeCards(const KitchenSections& sections, bool twoSections);
    void slideFrom(KitchenCard* card, QPoint from, QPoint to);
    // Moves the focus from `current` to the card the arrow `key` points at;
    // whether the key was an arrow.
    bool arrowFrom(KitchenCard* current, int key);
    [[nodiscard]] KitchenCard* ensureCard(const OrderRef& order);
    [[nodiscard]] QString layoutKey() const;
    [[nodiscard]] std::vector<KitchenCard*> readingOrder() const;
    void setTabChain(const std::vector<std::pair<KitchenCard*, int>>& chain);
    // Whether Tab meets the cards in the chain's order.
    [[nodiscard]] bool focusChainFollows(const std::vector<std::pair<KitchenCard*, int>>& chain) const;

    Args m_args;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QWidget* m_partialLine;
    KitLabel* m_newHeader;
    KitLabel* m_swipeHint;
    QScrollArea* m_row;
    QWidget* m_rowCanvas;
    KitLabel* m_noNew;
    KitLabel* m_preparingHeader;
    QWidget* m_grid;
    KitLabel* m_nothingPreparing;
    QWidget* m_placeholder;
    KitLabel* m_placeholderText;
    AppActionButton* m_errorRetry;
    Subscription m_layoutWatch;
    std::map<std::pair<int, qint64>, KitchenCard*> m_cards;
    std::map<QString, KitchenPaging> m_paging;
    std::optional<std::pair<int, qint64>> m_busy;
    KitchenGeometry m_geometry;
    KitchenSections m_sections;
    QString m_layoutKey;
    // The cards (and their builds) the focus chain was last set for.
    std::vector<std::pair<KitchenCard*, int>> m_tabChain;
    QString m_showing = QStringLiteral("loading");
    bool m_shownBefore = false;
    bool m_nextPageScheduled = false;
    bool m_rowHeld = false;
    int m_pagesAsked = 0;
    OrderPage m_lastProcessing;
    OrderPage m_lastPending;
    OperationFlow m_lastAction;
    std::shared_ptr<TimerHandle> m_tick;
    std::shared_ptr<TimerHandle> m_rowRelease;
};

} // namespace zarvo
