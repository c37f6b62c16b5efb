#pragma once

// The orders editors as the orders screens reach them: each entry point
// opens its overlay for one order and sends its events to the page's holder.

#include "core/error/failure.h"
#include "core/forms/dynamic_filter_models.h"
#include "features/orders_management/view/orders_page_services.h"

namespace zarvo {

// What an overlay shows for a refusal: the back-end's message in the
// screen's language, else "Something went wrong!".
[[nodiscard]] QString failureMessage(const Failure& failure, const QWidget* context);

// `filterOptions` fetches the filter sheet's server-named option pages.
[[nodiscard]] OrdersEditors makeOrdersEditors(RemoteOptionsFetcher filterOptions);

} // namespace zarvo
