/*
 * Turns failed requests into text for the overlays and builds the set of callbacks through which
 * the orders screens open them. Each callback keeps its own copies of the needs it uses, so the
 * set does not depend on the argument after it is returned. The right travels as a check to be run
 * later, not as a result taken while the set is built.
 */
#include "features/orders_management/view/widgets/overlays/orders_editors.h"

#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "features/orders_management/view/widgets/overlays/cancel_order_modal.h"
#include "features/orders_management/view/widgets/overlays/orders_filter.h"
#include "core/error/rest_client_exception.h"
#include "ui/extensions/context_extension.h"

namespace zarvo {

namespace {

// The back-end answered with an error body that carries no words: the
// client's placeholder for it ("Unknown error") is not a message to show.
bool refusedWithoutMessage(const Failure& failure)
{
    // False here means only that the body does not prove the message missing; refusalMessage then
    // uses the text the failure itself gives.
    const std::optional<Json>& body = failure.exception().error();
    if (!body || !body->is_object()) {
        return false;
    }
    const auto found = body->find("message");
    if (found == body->end() || found->is_null()) {
        return true;
    }
    // A value that is not a string counts as blank, as does a string of spaces only.
    const auto blank = [](const Json& value) {
        return !value.is_string() || QString::fromStdString(value.get<std::string>()).trimmed().isEmpty();
    };
    // A message by language is wordless only when both languages are blank: {"en": "", "ar": "x"}
    // still counts as having words, while {"en": " "} does not.
    if (found->is_object()) {
        return (!found->contains("en") || blank(found->at("en"))) && (!found->contains("ar") || blank(found->at("ar")));
    }
    return blank(*found);
}

} // namespace

QString refusalMessage(const Failure& failure, const QWidget* context)
{
    return refusedWithoutMessage(failure) ? QString() : failure.messageFor(zarvo::locale(context)).trimmed();
}

QString failureMessage(const Failure& failure, const QWidget* context)
{
    // Empty covers both a wordless body and a message that trims to nothing, so one fallback
    // serves the two.
    const QString message = refusalMessage(failure, context);
    return message.isEmpty() ? textIn(context, OrdersTexts::somethingWentWrong()) : message;
}

OrdersEditors makeOrdersEditors(OrdersEditorsNeeds needs)
{
    // The right is copied into the callbacks of the editors that change orders, and each call asks
    // the same function again for the current answer.
    OrdersEditors editors;
    const OrderChangeRight right = needs.right;
    editors.editOrderItemsModalShow = [catalog = needs.catalog, right](QWidget* context, std::shared_ptr<OrdersBloc> bloc,
                                                                        OrderRef order, EditItemsStart start) {
        EditOrderItemsModal::show(context, std::move(bloc), std::move(order), catalog,
                                  {.draft = start.draft,
                                   .fromCard = start.fromCard,
                                   .initialTab = start.initialTab,
                                   .right = right});
    };
    // The kitchen card editor's own draft, on the catalogue tab: what is
    // picked stays in that draft once left with Done, and the card saves it.
    editors.addItemsToDraft = [show = editors.editOrderItemsModalShow](QWidget* context, std::shared_ptr<OrdersBloc> bloc,
                                                                       OrderRef order, OrderItemsDraft* draft) {
        // The function called here was copied from editOrderItemsModalShow, so that member has to
        // be assigned first; replacing it later does not change this path. The draft is passed as
        // a plain pointer and stays owned by the caller.
        show(context, std::move(bloc), std::move(order),
             {.draft = draft, .fromCard = true, .initialTab = QStringLiteral("add")});
    };
    editors.createSubOrdersModalShow = [split = needs.subOrders, right](QWidget* context, std::shared_ptr<OrdersBloc> bloc,
                                                                         OrderRef order) {
        // The captured options are const inside the lambda, so each opening works on a fresh copy.
        // The right set here replaces whatever right the split options came with.
        SubOrdersOptions options = split;
        options.right = right;
        CreateSubOrdersModal::show(context, std::move(bloc), std::move(order), std::move(options));
    };
    editors.cancelOrderModalShow = [right](QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order) {
        CancelOrderModal::show(context, OrdersViewContext{std::move(bloc), nullptr}, order, right);
    };
    editors.openAssignDriver = [right](QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order, bool orderLevel,
                                       bool compact, AssignDriverDone done) {
        openAssignDriver(context, std::move(bloc), order, orderLevel, compact, right, std::move(done));
    };
    // No right is passed, since filtering changes what is listed and not an order.
    editors.openOrdersFilter = [filterOptions = needs.filterOptions](QWidget* context, std::shared_ptr<OrdersBloc> bloc, bool compact) {
        openOrdersFilter(context, bloc, filterOptions, compact);
    };
    return editors;
}

} // namespace zarvo
