/*
 * Turns an order's possible actions into buttons, icons and menu entries, and turns a tap on them
 * into a bloc event, a dialog or a document. Most taps meet in one dispatcher that works on string
 * keys, and the same keys tell the row which button belongs to the running operation. The row
 * compares a key built from the order's state with the one it last drew: a difference rebuilds the
 * buttons, while a plain change of the busy state only updates them in place. Menu entries for
 * editing and cancelling check the order again when chosen, since it may have changed after the
 * menu was made.
 */
#include "features/orders_management/view/order_action_controls.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/orders_management/view/order_completion_modal.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/order_qr_dialog.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_style.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/buttons/app_toggles.h"

#include <QBoxLayout>

namespace zarvo {

namespace {

bool arabic(const QWidget* context)
{
    return isAr(context);
}

} // namespace

// The common answer when the editor or service behind an action was not supplied. Callers test for
// it first, show this and stop, so no event is sent.
void showUnavailable(QWidget* context)
{
    AppFlash::show(context, {.status = AppFlashStatus::info,
                             .title = bilingualText(context, "Not available on this terminal", "غير متاح على هذا الجهاز")});
}

// Carries out the action named by the key. A missing order or bloc, or a key not listed here, ends
// without any message. The events that change a status carry the order's status as the caller's
// copy has it.
void handleOrderAction(QWidget* context, const OrdersViewContext& view, const OrderRef& order, const QString& key,
                       bool compact, AssignDriverDone onDriverAssigned)
{
    if (!order || !view.bloc) {
        return;
    }
    // Without services a default set stands in, so the branches below need only test the single
    // entry they use. The set lives until this call returns; a callback that runs later must not
    // refer to it.
    const OrdersEditors& editors = view.services ? view.services->editors : OrdersEditors{};
    if (key == QLatin1String("assign_driver") || key == QLatin1String("assign_order_driver")) {
        if (!editors.openAssignDriver) {
            showUnavailable(context);
            return;
        }
        // An answer that carries the order is folded into what the screens
        // show; one without it leaves the open detail on the driver it had,
        // so the selected order is read again, once.
        const std::weak_ptr<OrdersBloc> holder = view.bloc;
        // The callback holds the bloc weakly, so an assignment that is still pending does not by
        // itself keep the bloc alive.
        editors.openAssignDriver(context, view.bloc, order, key == QLatin1String("assign_order_driver"), compact,
                                 [holder, order, heard = std::move(onDriverAssigned)](const DriverAssignmentOutcome& outcome) {
                                     const std::shared_ptr<OrdersBloc> bloc = holder.lock();
                                     if (bloc && outcome.assigned && !outcome.order) {
                                         const DatasetScope& scope = bloc->state().scope();
                                         // Both id and type must match. If the user has moved on
                                         // to another order by the time the answer comes, reading
                                         // this one again would pull the selection back.
                                         if (scope.selectedOrderId == order->id && scope.selectedOrderType == order->type) {
                                             bloc->add(OrdersEvents::SelectOrder{order});
                                         }
                                     }
                                     // The caller hears every outcome, including a failed
                                     // assignment or one that comes after the bloc is gone.
                                     if (heard) {
                                         heard(outcome);
                                     }
                                 });
    } else if (key == QLatin1String("accept_whole_order")) {
        view.bloc->add(OrdersEvents::AcceptWholeOrder{order->id, order->status});
    } else if (key == QLatin1String("complete")) {
        OrderCompletionModal::show(context, view, order);
    } else if (key == QLatin1String("ready_for_pickup")) {
        // The two kinds of order have their own events; the same key serves both.
        if (order->type == OrderType::subOrder) {
            view.bloc->add(OrdersEvents::SetSubOrderReadyForPickup{order->id, order->status});
        } else {
            view.bloc->add(OrdersEvents::SetOrderReadyForPickup{order->id, order->status});
        }
    } else if (key == QLatin1String("return_order")) {
        view.bloc->add(OrdersEvents::ReturnOrder{order->id, order->status});
    } else if (key == QLatin1String("check_availability")) {
        // Only an on-site order splits from here; the others check their items in the detail.
        if (editors.createSubOrdersModalShow) {
            editors.createSubOrdersModalShow(context, view.bloc, order);
        } else {
            showUnavailable(context);
        }
    } else if (key == QLatin1String("invoice")) {
        // Without a link the tap does nothing.
        if (const std::optional<QString> link = orderDocumentLink(*order)) {
            openOrderDocument(context, view, *order, *link);
        }
    }
}

// Sends the confirmed items of one order as a single event, together with the status the caller
// saw. Does nothing without an order or a bloc.
void confirmItemAvailability(const OrdersViewContext& view, const OrderRef& order,
                             const std::vector<ItemAvailability>& confirmed)
{
    if (!order || !view.bloc) {
        return;
    }
    view.bloc->add(OrdersEvents::ConfirmAvailability{availabilityParams(*order, confirmed), order->status});
}

// Takes the link from the main details when there are any, else from the sub-order's. An empty
// link is returned as none, so callers need one test only. The sub-order's link is not tried when
// main details exist but have no link.
std::optional<QString> orderDocumentLink(const OrderEntity& order)
{
    const MainOrderDetails* main = order.main();
    const SubOrderDetails* sub = order.sub();
    std::optional<QString> link = main ? main->waybillFileLink : sub ? sub->waybillFileLink : std::nullopt;
    if (link && link->isEmpty()) {
        link.reset();
    }
    return link;
}

void openOrderDocument(QWidget* context, const OrdersViewContext& view, const OrderEntity& order, const QString& link)
{
    if (view.services && view.services->openDocument) {
        view.services->openDocument(context, QUrl(link), orderDocumentTitle(order, arabic(context)));
    } else {
        showUnavailable(context);
    }
}

namespace {

// The holder's newest copy of the order (the one its lists show), else the given one.
OrderRef newestCopy(const OrdersBloc& bloc, const OrderRef& order)
{
    // The scopes are searched in this order and the first match wins, so a copy in "all" is
    // preferred to one in the narrower lists.
    for (const DatasetScope* scope : {&bloc.state().all, &bloc.state().orders, &bloc.state().subOrders}) {
        for (const auto& [tab, list] : scope->tabLists.entries()) {
            for (const OrderRef& item : list.itemsOrEmpty()) {
                if (item->sameOrder(*order)) {
                    return item;
                }
            }
        }
    }
    return order;
}

// Whether a manage entry chosen now may still run: no operation under way,
// and the order, as the holder has it now, still allows it.
bool mayRunNow(const OrdersViewContext& view, const OrderRef& order, bool (*allows)(const OrderEntity&))
{
    // Without a bloc neither the running operation nor the current order can be checked, so the
    // answer is no.
    if (!view.bloc) {
        return false;
    }
    // The rule is asked about the copy the lists hold now. If the menu was opened while the order
    // could be edited and its status has since moved on, the captured order would still pass, but
    // this one does not.
    return !view.bloc->state().scope().action.isLoading() && allows(*newestCopy(*view.bloc, order));
}

} // namespace

// Builds the "Edit items" and "Cancel order" entries, as far as the order and the user's rights
// allow; the list may be empty. While busy the entries stay listed but disabled. The rules are
// applied here to decide what is shown and again in the callbacks to decide what runs.
QList<AppActionMenuItem> orderManageMenuItems(QWidget* context, const OrdersViewContext& view, const OrderRef& order,
                                              bool busy, std::function<void()> onEditItems)
{
    QList<AppActionMenuItem> items;
    if (!order) {
        return items;
    }
    // Missing services or a missing check count as no permission, which hides both entries.
    const bool permitted = view.services && view.services->mayEditOrders && view.services->mayEditOrders();
    // A refused item edit hides only the edit entry for this order; cancelling stays on offer.
    const bool refused = view.bloc && view.bloc->isItemEditRefused(order->id);
    if (canEditOrderItems(*order) && permitted && !refused) {
        // The entry can outlive the widget it was made for, so the dialogs are opened only while
        // the widget exists.
        const QPointer<QWidget> guard(context);
        items.append(AppActionMenuItem{
            orderGlyph(QStringLiteral("pencil")), textIn(context, OrdersTexts::editItems()),
            [guard, view, order, onEditItems] {
                if (!mayRunNow(view, order, canEditOrderItems)) {
                    return;
                }
                // A caller's own way of editing goes before the modal, and runs even if the
                // context widget is gone.
                if (onEditItems) {
                    onEditItems();
                } else if (guard && view.services && view.services->editors.editOrderItemsModalShow) {
                    view.services->editors.editOrderItemsModalShow(guard, view.bloc, order, {});
                } else if (guard) {
                    showUnavailable(guard);
                }
            },
            false, !busy});
    }
    if (canCancelOrder(*order) && permitted) {
        const QPointer<QWidget> guard(context);
        // The last argument is true only when the edit entry was added before this one, so it
        // differs when cancelling stands alone.
        items.append(AppActionMenuItem{orderGlyph(QStringLiteral("crossCircle")),
                                       textIn(context, OrdersTexts::cancelOrder()),
                                       [guard, view, order] {
                                           if (!guard || !mayRunNow(view, order, canCancelOrder)) {
                                               return;
                                           }
                                           if (view.services && view.services->editors.cancelOrderModalShow) {
                                               view.services->editors.cancelOrderModalShow(guard, view.bloc, order);
                                           } else {
                                               showUnavailable(guard);
                                           }
                                       },
                                       true, !busy, !items.isEmpty()});
    }
    return items;
}

OrderActionRow::OrderActionRow(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    if (m_args.view.bloc) {
        // Covers both kinds of change: refreshBusy() itself goes over to a rebuild when the new
        // state calls for other buttons.
        connect(m_args.view.bloc.get(), &BlocBase::stateChanged, this, &OrderActionRow::refreshBusy);
    }
    watchLanguage(this, [this] {
        // The language is not part of the key, so the old key is dropped; with it still in place
        // rebuild() would keep the buttons and their old texts.
        m_shown.clear();
        rebuild();
    });
}

// Can be called for each new copy of the same order: the buttons are kept while the key stays the
// same. A null order empties the row.
void OrderActionRow::setOrder(OrderRef order)
{
    m_order = std::move(order);
    rebuild();
}

// Sums up the state that decides which buttons the row has. When a driver is assigned, the fifth
// part goes from 0 to 1, the key differs from m_shown and the row is rebuilt. The busy state is
// left out, because refreshBusy() applies it without a rebuild. With an order set, the view must
// have a bloc.
QString OrderActionRow::shownKey() const
{
    if (!m_order) {
        return {};
    }
    const OrdersState& state = m_args.view.bloc->state();
    const SubOrderPolicy policy = state.config ? state.config->subOrderPolicy() : SubOrderPolicy::optional;
    return QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
        .arg(orderTypeWire(m_order->type))
        .arg(m_order->id)
        .arg(m_order->status)
        .arg(int(policy))
        .arg(m_order->hasOrderDriver() || m_order->hasAssignedDriver())
        .arg(m_args.checking && m_args.checking())
        .arg(m_args.view.bloc->isItemEditRefused(m_order->id));
}

// Makes the button for one workflow action. The key captured here is also what handleOrderAction()
// expects. The button has no parent until the caller adds it to the row's layout.
AppActionButton* OrderActionRow::actionButton(OrderAction action, bool iconOnly)
{
    const QString key = orderActionKey(action);
    const bool checking = m_args.checking && m_args.checking();
    const std::vector<OrderAction> actions =
        orderWorkflowActions(*m_order, m_args.view.bloc->state().config ? m_args.view.bloc->state().config->subOrderPolicy()
                                                                        : SubOrderPolicy::optional);
    // The look depends on the other actions too, so the whole list is worked out again here, with
    // the same policy as in rebuild().
    const bool secondary = isSecondaryOrderAction(*m_order, action, actions);
    AppButtonStyles::SecondaryArgs secondaryArgs;
    secondaryArgs.compact = !m_args.bottomBar;
    if (action == OrderAction::returnOrder) {
        secondaryArgs.color = ThemeColor(&ColorScheme::error);
        secondaryArgs.foreground = ThemeColor(&ColorScheme::error);
    }
    AppButtonStyles::PrimaryArgs primaryArgs;
    primaryArgs.compact = !m_args.bottomBar;
    const QPointer<OrderActionRow> self(this);
    const OrderRef order = m_order;
    AppActionButton::Args button{
        .label = orderActionLabel(*order, key, checking, !m_args.bottomBar, isAr(this)),
        .icon = orderGlyph(orderActionGlyph(*order, key, checking, !m_args.bottomBar)),
        .onTap =
            [self, order, key] {
                if (!self) {
                    return;
                }
                // Only an on-site order goes on to the dispatcher, which opens the splitting
                // dialog; for other orders the host decides through its callback, and without one
                // the tap does nothing.
                if (key == QLatin1String("check_availability") && !order->isOnSiteDel()) {
                    if (self->m_args.onCheckAvailability) {
                        self->m_args.onCheckAvailability();
                    }
                    return;
                }
                handleOrderAction(self, self->m_args.view, order, key, self->m_args.bottomBar);
            },
        .primary = !secondary,
        .style = secondary ? AppButtonStyles::secondaryOf(secondaryArgs) : AppButtonStyles::primaryOf(primaryArgs)};
    AppActionButton* made = iconOnly ? AppActionButton::icon(button) : new AppActionButton(button);
    made->setObjectName(QStringLiteral("orderAction_") + key);
    // An icon-only button shows no text, so its label is kept for screen readers and, below, as a
    // tooltip.
    made->setAccessibleName(button.label);
    if (iconOnly) {
        made->setToolTip(button.label);
    }
    return made;
}

// Makes the row in a fixed order: workflow actions, driver assignment, the "More" menu, a print or
// waybill button, the icon group, then the stretch that holds them at the start edge.
void OrderActionRow::rebuild()
{
    const QString key = shownKey();
    // The same key means the same buttons, so only their state is refreshed. A row without buttons
    // is always made again.
    if (key == m_shown && !m_buttons.isEmpty()) {
        refreshBusy();
        return;
    }
    // Stored before anything is built: the refreshBusy() call at the end compares against it and
    // would otherwise start another rebuild.
    m_shown = key;
    while (QLayoutItem* item = m_row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_buttons.clear();
    m_buttonKeys.clear();
    m_extraMenu.clear();
    m_more = nullptr;
    m_printButton = nullptr;
    m_iconGroup = nullptr;
    m_iconGroupAt = -1;
    m_showPrint = false;
    if (!m_order) {
        // With no order the menu list is empty, which also hides a "More" menu that sits
        // elsewhere.
        showMenu();
        return;
    }
    const OrdersState& state = m_args.view.bloc->state();
    const SubOrderPolicy policy = state.config ? state.config->subOrderPolicy() : SubOrderPolicy::optional;
    std::vector<OrderAction> actions = orderWorkflowActions(*m_order, policy);
    // Keeps the buttons and their keys in step: refreshBusy() reads both lists with one index, so
    // a button must never be added to one of them alone.
    const auto add = [&](AppActionButton* button, const QString& actionKey) {
        m_row->addWidget(button);
        m_buttons.append(button);
        m_buttonKeys.append(actionKey);
    };
    if (m_args.oneRow) {
        const std::vector<OrderAction> ordered = leadFirst(*m_order, actions);
        for (size_t i = 0; i < ordered.size(); ++i) {
            // In one-row mode the first action has its label, the next two are icons and the rest
            // go into the menu: with five actions, 0 is labelled, 1 and 2 are icons, 3 and 4
            // become entries.
            if (i < 3) {
                add(actionButton(ordered[i], i > 0), orderActionKey(ordered[i]));
            } else {
                const OrderAction action = ordered[i];
                const QPointer<OrderActionRow> self(this);
                const OrderRef order = m_order;
                m_extraMenu.append(AppActionMenuItem{
                    orderGlyph(orderActionGlyph(*order, orderActionKey(action), false, false)),
                    orderActionLabel(*order, orderActionKey(action), false, false, isAr(this)),
                    [self, order, action] {
                        if (self) {
                            handleOrderAction(self, self->m_args.view, order, orderActionKey(action), true);
                        }
                    }});
            }
        }
    } else {
        for (const OrderAction action : actions) {
            add(actionButton(action, false), orderActionKey(action));
        }
    }
    if (offersSubOrderDriver(*m_order, actions)) {
        const QPointer<OrderActionRow> self(this);
        const OrderRef order = m_order;
        auto* assign = new AppActionButton(
            {.label = textIn(this, OrdersTexts::assignDriver()),
             .icon = orderGlyph(QStringLiteral("personPlus")),
             .onTap = [self, order] {
                 if (self) {
                     handleOrderAction(self, self->m_args.view, order, QStringLiteral("assign_driver"), self->m_args.bottomBar);
                 }
             },
             .style = AppButtonStyles::primaryOf({.compact = !m_args.bottomBar})});
        assign->setObjectName(QStringLiteral("orderAction_assign_sub_driver"));
        // The key is the one the dispatcher knows, not the object name, so the loading state
        // follows the assignment.
        add(assign, QStringLiteral("assign_driver"));
    }
    // Must come after the loop above, since menuItems() starts from the entries the loop put into
    // m_extraMenu.
    const QList<AppActionMenuItem> menu = menuItems();
    if (m_args.moreElsewhere) {
        showMenu();
    } else if (!menu.isEmpty()) {
        m_more = new AppActionMenu(menu, textIn(this, OrdersTexts::more()));
        m_more->setObjectName(QStringLiteral("orderActionsMore"));
        m_more->setAccessibleName(textIn(this, OrdersTexts::more()));
        m_row->addWidget(m_more);
    }
    if (printPlacementFor(*m_order, m_args.bottomBar, !actions.empty()) == PrintPlacement::button) {
        // Nothing else to do with the order here and no QR code for a header
        // icon: the print stands in the row as a button of its own.
        const QPointer<OrderActionRow> self(this);
        m_printButton = new AppActionButton({.label = textIn(this, OrdersTexts::printWaybill()),
                                             .icon = orderGlyph(QStringLiteral("printer")),
                                             .onTap = [self] {
                                                 if (self) {
                                                     fireAndForget(self->printWaybill());
                                                 }
                                             },
                                             .primary = false,
                                             .style = AppButtonStyles::secondaryOf({.compact = true})});
        m_printButton->setObjectName(QStringLiteral("orderPrintWaybill"));
        add(m_printButton, QStringLiteral("print_waybill"));
    }
    // The waybill gets a button only outside the bottom bar, and only when the order has neither
    // workflow actions nor QR data.
    if (!m_args.bottomBar && actions.empty() && (!m_order->qrData || m_order->qrData->isEmpty())) {
        const MainOrderDetails* main = m_order->main();
        const SubOrderDetails* sub = m_order->sub();
        const std::optional<QString> link = main ? main->waybillFileLink : sub ? sub->waybillFileLink : std::nullopt;
        if (link && !link->isEmpty()) {
            const QPointer<OrderActionRow> self(this);
            const OrderRef order = m_order;
            auto* waybill = new AppActionButton(
                {.label = textIn(this, OrdersTexts::waybill()),
                 .icon = orderGlyph(QStringLiteral("receipt")),
                 .onTap = [self, order] {
                     if (self) {
                         handleOrderAction(self, self->m_args.view, order, QStringLiteral("invoice"), false);
                     }
                 },
                 .primary = false,
                 .style = AppButtonStyles::secondaryOf({.compact = true})});
            waybill->setObjectName(QStringLiteral("orderWaybill"));
            add(waybill, QStringLiteral("invoice"));
        }
    }
    if (!m_args.bottomBar) {
        m_showPrint = printPlacementFor(*m_order, false, !actions.empty()) == PrintPlacement::iconGroup;
        // Taken before the stretch is added, so the group stands ahead of it: after two buttons
        // and "More" the index is 3 and the stretch follows. It also stays valid when the group is
        // absent now and inserted later. In the bottom bar it remains -1, which means no group.
        m_iconGroupAt = m_row->count();
        placeIconGroup();
    }
    m_row->addStretch(1);
    refreshBusy();
}

// Replaces the icon group as a whole, because its items get their enabled and loading state when
// they are made. It ends without a group when there is no place for one, or neither a print icon
// nor a QR code to show.
void OrderActionRow::placeIconGroup()
{
    if (m_iconGroup) {
        // Its own tap may be what replaces it: let that tap finish first.
        m_row->removeWidget(m_iconGroup);
        m_iconGroup->hide();
        m_iconGroup->deleteLater();
        m_iconGroup = nullptr;
    }
    const std::optional<OrderQrPair> qr = m_order ? orderQrOf(*m_order) : std::nullopt;
    if (m_iconGroupAt < 0 || (!m_showPrint && !qr)) {
        return;
    }
    // Remembered so that refreshBusy() replaces the group only when the busy state flips, not on
    // each state change.
    m_iconGroupBusy = m_args.view.bloc->state().scope().action.isLoading();
    const QPointer<OrderActionRow> self(this);
    QList<AppIconButtonGroupItem> items;
    if (m_showPrint) {
        items.append({orderGlyph(QStringLiteral("printer")), textIn(this, OrdersTexts::printWaybill()),
                      [self] {
                          if (self) {
                              fireAndForget(self->printWaybill());
                          }
                      },
                      !m_iconGroupBusy, m_printing});
    }
    if (qr) {
        const OrderRef order = m_order;
        // Not tied to the busy state: showing the code changes nothing about the order, so it can
        // be opened during an operation.
        items.append({orderGlyph(QStringLiteral("qr")), textIn(this, OrdersTexts::showQrCode()),
                      [self, order, pair = *qr] {
                          if (self) {
                              OrderQrDialog::open(self, self->m_args.view, order, pair);
                          }
                      }});
    }
    m_iconGroup = new AppIconButtonGroup(std::move(items));
    m_iconGroup->setObjectName(QStringLiteral("orderHeaderIcons"));
    m_row->insertWidget(m_iconGroupAt, m_iconGroup);
}

// Prints the order's document and shows progress on whichever print control the row has. A second
// tap while one print is under way is ignored.
QCoro::Task<void> OrderActionRow::printWaybill()
{
    if (m_printing) {
        co_return;
    }
    const auto& services = m_args.view.services;
    if (!services || !services->printing) {
        showUnavailable(this);
        co_return;
    }
    // The coroutine holds its own references to the service and the order, so both last through
    // the wait even if the row is given another order meanwhile.
    const std::shared_ptr<OrdersPrinting> printing = services->printing;
    const OrderRef order = m_order;
    m_printing = true;
    showPrinting();
    // Only a true result lets the coroutine go on to use the row; otherwise it ends without
    // touching a member again.
    if (!co_await guardedQuietly(this, printing->printOrderDocument(this, order, false, false))) {
        co_return;
    }
    m_printing = false;
    showPrinting();
}

// Called on both edges of m_printing. The icon group has to be replaced to show it, while the
// print button is updated in place and stays off as long as another operation runs.
void OrderActionRow::showPrinting()
{
    placeIconGroup();
    if (m_printButton) {
        m_printButton->setLoading(m_printing);
        m_printButton->setButtonEnabled(!m_printing && !m_args.view.bloc->state().scope().action.isLoading());
    }
}

// Puts the workflow actions that did not fit first and the manage entries after them. The enabled
// state is set on a copy, so m_extraMenu can be reused when the busy state changes again.
QList<AppActionMenuItem> OrderActionRow::menuItems() const
{
    if (!m_order) {
        return {};
    }
    const bool busy = m_args.view.bloc->state().scope().action.isLoading();
    QList<AppActionMenuItem> items = m_extraMenu;
    for (AppActionMenuItem& item : items) {
        item.enabled = !busy;
    }
    // The widget is needed for its language and as the parent of dialogs; nothing in the row is
    // changed through it. No edit callback is passed, so editing opens the modal.
    items.append(orderManageMenuItems(const_cast<OrderActionRow*>(this), m_args.view, m_order, busy));
    return items;
}

// Refills the menu that is in use: the row's own button if there is one, else the one the host
// placed elsewhere, which is hidden when it has nothing to offer.
void OrderActionRow::showMenu()
{
    if (m_more) {
        m_more->setItems(menuItems());
    } else if (m_args.moreElsewhere) {
        const QList<AppActionMenuItem> items = menuItems();
        m_args.moreElsewhere->setItems(items);
        m_args.moreElsewhere->setVisible(!items.isEmpty());
    }
}

// Runs on each state change of the bloc. It goes over to rebuild() when the key has changed;
// rebuild() stores the new key before calling back here, so the two do not loop.
void OrderActionRow::refreshBusy()
{
    if (!m_order) {
        return;
    }
    if (shownKey() != m_shown) {
        rebuild();
        return;
    }
    const OperationFlow& flow = m_args.view.bloc->state().scope().action;
    const bool busy = flow.isLoading();
    if (m_iconGroup && busy != m_iconGroupBusy) {
        placeIconGroup();
    }
    // The menu's entries follow the busy state, also while it is open.
    showMenu();
    for (int i = 0; i < m_buttons.size(); ++i) {
        // The button of the running action shows the loading state and stays enabled, while the
        // others are turned off. If accepting the whole order is running, only that button spins;
        // once the flow is no longer loading, all are enabled again.
        const bool running = isRunning(flow, m_buttonKeys[i], *m_order);
        m_buttons[i]->setLoading(running);
        m_buttons[i]->setButtonEnabled(running || !busy);
    }
    // The print button is in m_buttons as well, so the loop has just set it from the order's flow.
    // Printing is tracked by m_printing instead, so this has to come after the loop.
    if (m_printButton) {
        m_printButton->setLoading(m_printing);
        m_printButton->setButtonEnabled(!m_printing && !busy);
    }
}

} // namespace zarvo
