/*
 * Pairs a route name with a path for each driver page, as compile-time constants that share one
 * path prefix, so moving that prefix means changing each path here.
 */
#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The driver's pages.
struct DeliveryRoutes {
    static constexpr AppRoute ordersDelivery{"ordersDelivery", "/landing/orders-delivery"};
    static constexpr AppRoute ordersDeliveryScan{"ordersDeliveryScan", "/landing/orders-delivery/scan"};
    static constexpr AppRoute ordersDeliveryDetails{"ordersDeliveryDetails", "/landing/orders-delivery/details"};
    static constexpr AppRoute ordersDeliveryOnSite{"ordersDeliveryOnSite", "/landing/orders-delivery/on-site"};
    static constexpr AppRoute ordersDeliveryWallet{"ordersDeliveryWallet", "/landing/orders-delivery/wallet"};
    // Nested below the wallet's path, so a change to the wallet path must be repeated here.
    static constexpr AppRoute ordersDeliveryWalletTransfer{"ordersDeliveryWalletTransfer",
                                                           "/landing/orders-delivery/wallet/wallet-transfer"};
};

} // namespace zarvo
