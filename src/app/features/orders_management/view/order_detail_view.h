#pragma once

// The detail of one order as sections: header (reference, status, actions),
// customer, fulfilment, driver, lines, prices, note, and the sub-orders or
// the parent. The body is kept for the same (type, id): a new copy of the
// order refills the sections in place, so the scroll position stays; another
// order builds them afresh.

#include "features/orders_management/view/order_action_controls.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

class QCheckBox;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace zarvo {

class AppActionButton;
class AppSectionCard;
class AppStatusTabs;
class ModalRoute;
class KitLabel;
class QuantityStepper;

class OrderDetailView : public QWidget {
    Q_OBJECT
public:
    OrderDetailView(OrdersViewContext view, bool compact, QWidget* parent = nullptr);

    void setOrder(OrderRef order);
    [[nodiscard]] const OrderRef& order() const { return m_order; }
    // A close control at the head of the detail, which runs `onClose` (the
    // table's pane clears the selection with it); none: no close control.
    void setOnClose(std::function<void()> onClose);
    [[nodiscard]] QWidget* closeButton() const { return m_close; }
    [[nodiscard]] OrderActionRow* actions() const { return m_actions; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    // How many times the sections were built (not refilled).
    [[nodiscard]] int builds() const { return m_builds; }
    // The texts shown, in order (tests).
    [[nodiscard]] QStringList texts() const;

    // The availability check of a new order: every line gets a tick and a
    // quantity, staff untick what is missing and lower what is short.
    [[nodiscard]] bool checking() const { return m_checking; }
    // Starts the check; while it runs, sends what is ticked and ends it.
    void toggleCheck();
    // The same from a control's tap, which the toggle rebuilds.
    void toggleCheckLater();
    // Ends the check without sending anything.
    void cancelCheck();
    // What a line's tick and quantity control do: ticking a line counted
    // down to nothing counts it in full again; a quantity of 0 unticks it.
    void setTicked(int line, bool ticked);
    void setQuantity(int line, int quantity);
    // The ticked lines with their quantities, in line order.
    [[nodiscard]] std::vector<ItemAvailability> chosen() const;
    // The check's controls (tests, keyboard): a line's tick and quantity.
    [[nodiscard]] QList<QCheckBox*> lineTicks() const { return m_ticks; }
    [[nodiscard]] QList<QuantityStepper*> lineQuantities() const { return m_steppers; }
    [[nodiscard]] QWidget* itemsSection() const { return m_itemsSection; }

    // The compact page spreads the order over two tabs: its information, and
    // its lines. A check moves to the lines; leaving them ends the check
    // without sending anything. The wide pane has no tabs.
    enum class Tab { information, items };
    [[nodiscard]] Tab currentTab() const { return m_tab; }
    void setCurrentTab(Tab tab);
    [[nodiscard]] AppStatusTabs* tabBar() const { return m_tabBar; }
    [[nodiscard]] QScrollArea* itemsScrollArea() const { return m_itemsScroll; }

signals:
    void checkingChanged(bool checking);

private:
    void build();
    void fill();
    void setChecking(bool checking);
    // Every line ticked at its ordered quantity.
    void resetSelection();
    // The ticks, the quantities and "Select all" as the selection stands.
    void showSelection();
    [[nodiscard]] QWidget* itemsSection(bool arabic);
    void watchScope();
    void showTabBar();

    OrdersViewContext m_view;
    bool m_compact;
    OrderRef m_order;
    QScrollArea* m_scroll;
    // The wide pane's header (reference, status, actions) stays above the
    // sections as they scroll; the compact page scrolls it with them.
    QWidget* m_head = nullptr;
    QVBoxLayout* m_headBox = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_sections = nullptr;
    // The compact tabs: the bar, the two pages, and the lines' own page.
    Tab m_tab = Tab::information;
    QWidget* m_tabHost = nullptr;
    AppStatusTabs* m_tabBar = nullptr;
    QStackedWidget* m_pages = nullptr;
    QScrollArea* m_itemsScroll = nullptr;
    QWidget* m_itemsBody = nullptr;
    QVBoxLayout* m_itemsBox = nullptr;
    OrderActionRow* m_actions = nullptr;
    std::function<void()> m_onClose;
    QWidget* m_close = nullptr;
    int m_builds = 0;
    bool m_checking = false;
    std::vector<bool> m_ticked;
    std::vector<qint64> m_quantities;
    QWidget* m_itemsSection = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QList<QCheckBox*> m_ticks;
    QList<QuantityStepper*> m_steppers;
    // Where the list stood when the check began: a switch ends the check.
    std::optional<std::pair<OrderDataset, QString>> m_checkScope;
};

// One line of an order as a card, in the read-only lists of the related
// orders' sheets: a swatch in the line type's colour, the name in the
// window's language, its options and note, the SKU and the type chip; then
// the quantity, the unit price and the line's total.
class OrderDetailItemCard : public QFrame {
    Q_OBJECT
public:
    explicit OrderDetailItemCard(const OrderItemEntity& item, QWidget* parent = nullptr);
    // The texts shown, in order (tests).
    [[nodiscard]] QStringList texts() const;
    // The swatch's colour: the same for every line of one type.
    [[nodiscard]] QColor swatchColor() const { return m_swatch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_swatch;
};

// A related order over the one shown, without leaving it: a sub-order's
// sheet (from a row or tile of "Sub Orders") or the main order's sheet (from
// the "Main Order" card). Each asks the holder for the order's detail and
// shows it as it arrives; a side sheet from the reading start, a bottom
// sheet on a compact window.
class OrderRelatedSheet : public QWidget {
    Q_OBJECT
public:
    enum class Kind { subOrder, mainOrder };
    OrderRelatedSheet(OrdersViewContext view, Kind kind, bool compact, QWidget* parent = nullptr);
    [[nodiscard]] Kind kind() const { return m_kind; }
    // Whether the thin bar of a load under way shows, and the texts shown (tests).
    [[nodiscard]] bool showsLoading() const;
    [[nodiscard]] QStringList texts() const;

private:
    void render();

    OrdersViewContext m_view;
    Kind m_kind;
    bool m_compact;
    std::optional<OrderDetailSection> m_shown;
    QWidget* m_content = nullptr;
};
ModalRoute* showSubOrderDetail(QWidget* context, const OrdersViewContext& view, const OrderRef& subOrder);
ModalRoute* showMainOrderDetail(QWidget* context, const OrdersViewContext& view, qint64 parentId, const OrderRef& parent);

// The detail pane of the wide views: the selected order, or the invitation
// to select one. With `onClose` the detail has a close control (the table's
// pane, which clears the selection through it).
class OrdersDetailPane : public QWidget {
    Q_OBJECT
public:
    explicit OrdersDetailPane(OrdersViewContext view, QWidget* parent = nullptr, std::function<void()> onClose = {});
    [[nodiscard]] OrderDetailView* detail() const { return m_detail; }
    [[nodiscard]] bool showsInvitation() const;
    // What the pane says while nothing is selected: its title and subtitle.
    [[nodiscard]] QStringList invitationTexts() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void showInvitation();

    OrdersViewContext m_view;
    std::function<void()> m_onClose;
    class AppDetailPane* m_pane;
    OrderDetailView* m_detail = nullptr;
    QWidget* m_empty = nullptr;
};

// The compact page of one order: its own bar (back, title, Print Ticket,
// Waybill, "More"), the
// sections and the actions in a bottom bar. Back and Escape close this page
// only (never the route under it), and clear the selection.
class OrdersMobileDetailPage : public QWidget {
    Q_OBJECT
public:
    OrdersMobileDetailPage(OrdersViewContext view, std::function<void()> onBack, QWidget* parent = nullptr);
    [[nodiscard]] OrderDetailView* detail() const { return m_detail; }
    [[nodiscard]] OrderActionRow* bottomBar() const { return m_bottom; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] AppActionButton* backButton() const { return m_back; }
    // The bar's "Print Ticket" (an order being prepared or ready) and
    // "Waybill" (an order with its document), each shown only when it applies.
    [[nodiscard]] AppActionButton* printButton() const { return m_print; }
    [[nodiscard]] AppActionButton* waybillButton() const { return m_waybill; }
    void back();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void showBarActions();
    QCoro::Task<void> printTicket();

    OrdersViewContext m_view;
    std::function<void()> m_onBack;
    KitLabel* m_title;
    AppActionButton* m_back = nullptr;
    AppActionButton* m_print = nullptr;
    AppActionButton* m_waybill = nullptr;
    // The bar's "More": the order's further steps and its manage entries,
    // shown only while there are any.
    AppActionMenu* m_more = nullptr;
    bool m_printing = false;
    OrderDetailView* m_detail;
    OrderActionRow* m_bottom;
    bool m_closed = false;
};

} // namespace zarvo
