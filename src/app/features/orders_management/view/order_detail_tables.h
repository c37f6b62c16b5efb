#pragma once

// The tabular cards of an order's detail: the lines as a table (name, SKU,
// type, quantity, unit price, total), a sub-order's "Main Order" card and a
// main order's "Sub Orders" card with the print of each waybill and of all
// of them. Location names in these cards are the English entry of the name
// in both languages, as printed on the waybills they go with.

#include "features/orders_management/view/order_action_controls.h"

#include <QWidget>
#include <functional>

namespace zarvo {

class AppActionButton;
class AppDetailItemsTable;
class OrderConfigEntity;

// The day of `when` as the screens write it (localizedDay: "Today", or
// "7-3-2026" in the widget's language); "—" for no time.
[[nodiscard]] QString orderTableDate(const QWidget* context, const std::optional<QDateTime>& when);
// The English entry of a location's name; "—" without one.
[[nodiscard]] QString locationEnglishName(const std::optional<OrderLocationEntity>& location);
// A status as the configuration names it (sub-order statuses for a
// sub-order), else the order's own localized status, else the status's
// stock name (orderStatusName); "—" for an empty status.
[[nodiscard]] QString orderStatusLabel(const OrderConfigEntity* config, bool forSubOrders, const QString& wire,
                                       const BilingualText& localized, bool arabic);

// The lines of an order in columns: "Item Name", "SKU", "Type", "Qty",
// "Unit price", "Total Price".
[[nodiscard]] AppDetailItemsTable* orderItemsTable(const QWidget* context, const std::vector<OrderItemEntity>& items,
                                                   bool arabic);

// The "Main Order" card of a sub-order: one row for its parent with an eye
// button (wide) or a "View Details" link (compact) that runs `onView`. None
// when the sub-order carries no summary of its parent.
[[nodiscard]] QWidget* mainOrderCard(const QWidget* context, const OrderEntity& subOrder, const OrderConfigEntity* config,
                                     bool compact, std::function<void()> onView);

// The "Sub Orders" card of a main order: a table (wide) or tiles (compact),
// each sub-order with its print button, and "Print all" in the title row.
// One print at a time for the whole card: while one runs, every print
// button of the card waits. `onOpen` opens a sub-order's detail.
class OrderSubOrdersCard : public QWidget {
    Q_OBJECT
public:
    OrderSubOrdersCard(OrdersViewContext view, const OrderEntity& order, bool compact,
                       std::function<void(const OrderRef&)> onOpen, QWidget* parent = nullptr);

    [[nodiscard]] AppActionButton* printAllButton() const { return m_printAll; }
    [[nodiscard]] const QList<AppActionButton*>& printButtons() const { return m_prints; }
    [[nodiscard]] AppDetailItemsTable* table() const { return m_table; }
    [[nodiscard]] bool isPrinting() const { return m_printing; }
    // What "Print all" and a row's button do.
    QCoro::Task<void> printAll();
    QCoro::Task<void> printOne(int index);

private:
    QCoro::Task<void> print(std::vector<OrderRef> orders);
    void showPrinting();

    OrdersViewContext m_view;
    std::vector<OrderRef> m_subOrders;
    AppActionButton* m_printAll = nullptr;
    QList<AppActionButton*> m_prints;
    AppDetailItemsTable* m_table = nullptr;
    bool m_printing = false;
};

} // namespace zarvo
