#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"

namespace zarvo {

// The driver's delivery work: data sources, repositories, the realtime
// service, the use cases and the one state holder (all for the run).
void registerOrdersDelivery(ServiceLocator& locator);

// The pages of the six delivery routes: the delivery shell, the details,
// on-site, scan, wallet and wallet-transfer pages.
void routeOrdersDeliveryPages(AppRouter& router);

} // namespace zarvo
