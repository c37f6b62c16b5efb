#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"

namespace zarvo {

// The till's sale core: order data sources and repository, the sale's
// use cases and signing, the payment journal, the card payment and the
// open-tabs holder.
void registerPointOfSale(ServiceLocator& locator);

// The till's pages: the till shell, customers, order history and details,
// the camera scanner.
void routePointOfSalePages(AppRouter& router);

} // namespace zarvo
