#pragma once

// The orders editors as the orders screens reach them: each entry point
// opens its overlay for one order and sends its events to the page's holder.

#include "core/error/failure.h"
#include "core/forms/dynamic_filter_models.h"
#include "features/orders_management/view/orders_page_services.h"
#include "features/orders_management/view/widgets/overlays/create_sub_orders_modal.h"
#include "features/orders_management/view/widgets/overlays/edit_order_items_modal.h"

namespace zarvo {

// What an overlay shows for a refusal: the back-end's message in the
// screen's language, else "Something went wrong!".
[[nodiscard]] QString failureMessage(const Failure& failure, const QWidget* context);
// The back-end's message alone: empty when the refusal carries none.
[[nodiscard]] QString refusalMessage(const Failure& failure, const QWidget* context);

struct OrdersEditorsNeeds {
    // The filter sheet's server-named option pages.
    RemoteOptionsFetcher filterOptions;
    // The catalogue the item editor adds from.
    OrdersCatalog catalog;
    // The split's location and driver selects, and printing on creation.
    SubOrdersOptions subOrders;
    // "edit orders": every editor but the filter sheet needs it.
    OrderChangeRight right;
};

[[nodiscard]] OrdersEditors makeOrdersEditors(OrdersEditorsNeeds needs);

} // namespace zarvo
