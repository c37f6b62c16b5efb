#pragma once

// The workflow steps an order offers, as buttons, menu entries and taps.
// While an operation of the working set runs, every control is disabled but
// the one whose own (action, order) runs, which spins and ignores taps; a
// running operation of another order disables but never spins this one.

#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/view/orders_page_services.h"
#include "features/orders_management/view/orders_view_logic.h"
#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/footer/cursor_page_window.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QHBoxLayout;

namespace zarvo {

class AppActionButton;
class AppIconButtonGroup;

// An availability check asked for where it cannot run (the kitchen board):
// the detail that next shows this order starts it.
struct AvailabilityCheckRequest {
    std::optional<std::pair<OrderType, qint64>> order;
};

// What every control of the orders screens is handed.
struct OrdersViewContext {
    std::shared_ptr<OrdersBloc> bloc;
    std::shared_ptr<const OrdersPageServices> services;
    // Shared by the screens of one page.
    std::shared_ptr<AvailabilityCheckRequest> checkRequest = std::make_shared<AvailabilityCheckRequest>();
    // The page of the list the card list and the table show: one window per
    // page, so a switch between the two keeps the page.
    std::shared_ptr<CursorPageWindow> pageWindow = std::make_shared<CursorPageWindow>();
};

// Sends what staff confirmed in the availability check of the order.
void confirmItemAvailability(const OrdersViewContext& view, const OrderRef& order,
                             const std::vector<ItemAvailability>& confirmed);

// The tap dispatch by action key: an event to the holder, or the overlay
// that raises it ("complete" opens the completion with the customer's code).
// `onDriverAssigned` hears the driver drawer's outcomes (the driver keys only).
void handleOrderAction(QWidget* context, const OrdersViewContext& view, const OrderRef& order, const QString& key,
                       bool compact, AssignDriverDone onDriverAssigned = {});
// The manage entries: "Edit items", "Cancel order".
[[nodiscard]] QList<AppActionMenuItem> orderManageMenuItems(QWidget* context, const OrdersViewContext& view,
                                                            const OrderRef& order, bool busy,
                                                            std::function<void()> onEditItems = {});
// Shows "Not available on this terminal" for an entry point nobody provides.
void showUnavailable(QWidget* context);
// The order's document link (its waybill or invoice), none when absent or empty.
[[nodiscard]] std::optional<QString> orderDocumentLink(const OrderEntity& order);
// Opens the order's document in the program's viewer, titled for the order.
void openOrderDocument(QWidget* context, const OrdersViewContext& view, const OrderEntity& order, const QString& link);

class OrderActionRow : public QWidget {
    Q_OBJECT
public:
    struct Args {
        OrdersViewContext view;
        bool bottomBar = false;
        bool oneRow = false;
        std::function<void()> onCheckAvailability{};
        std::function<bool()> checking{};
        // The "More" menu the row fills instead of a button of its own (a
        // page's bar): it shows only while it has entries.
        QPointer<AppActionMenu> moreElsewhere{};
    };
    explicit OrderActionRow(Args args, QWidget* parent = nullptr);

    // Rebuilds the controls when what they show changed.
    void setOrder(OrderRef order);
    [[nodiscard]] const OrderRef& order() const { return m_order; }
    // The buttons shown, in order (tests, keyboard order).
    [[nodiscard]] QList<AppActionButton*> buttons() const { return m_buttons; }
    // The entries of the "More" menu, as they would open now.
    [[nodiscard]] QList<AppActionMenuItem> menuItems() const;
    // The wide row's icon group (print waybill, show QR code), if it has one.
    [[nodiscard]] AppIconButtonGroup* iconGroup() const { return m_iconGroup; }
    // "Print waybill" as a button of the row (an order with nothing else to
    // do here, and no QR code), if it has one.
    [[nodiscard]] AppActionButton* printButton() const { return m_printButton; }

private:
    void rebuild();
    void refreshBusy();
    [[nodiscard]] QString shownKey() const;
    AppActionButton* actionButton(OrderAction action, bool iconOnly);
    // (Re)places the icon group: its print spinner and enabled state follow
    // this row's print and the working set's operation.
    void placeIconGroup();
    // The print controls follow this row's print and the working set's operation.
    void showPrinting();
    // The "More" entries as they stand, in the row's menu or the one elsewhere.
    void showMenu();
    QCoro::Task<void> printWaybill();

    Args m_args;
    OrderRef m_order;
    QString m_shown;
    QHBoxLayout* m_row;
    QList<AppActionButton*> m_buttons;
    QList<QString> m_buttonKeys;
    QList<AppActionMenuItem> m_extraMenu;
    AppIconButtonGroup* m_iconGroup = nullptr; // a child, gone with the row's controls
    AppActionMenu* m_more = nullptr;             // a child, gone with the row's controls
    AppActionButton* m_printButton = nullptr;    // a child, gone with the row's controls
    int m_iconGroupAt = -1;
    bool m_showPrint = false;
    bool m_iconGroupBusy = false;
    bool m_printing = false;
};

} // namespace zarvo
