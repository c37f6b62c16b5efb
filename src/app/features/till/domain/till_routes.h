#pragma once

#include "core/routing/app_route.h"

#include <string_view>

namespace zarvo {

// The till and the pages below it.
struct TillRoutes {
    static constexpr AppRoute posLanding{"posLanding", "/landing/pos-landing"};
    static constexpr AppRoute customersPage{"customersPage", "/landing/pos-landing/customers-page"};
    static constexpr AppRoute posOrderHistory{"posOrderHistory", "/landing/pos-landing/pos-order-history"};
    static constexpr AppRoute posOrderDetails{"posOrderDetails", "/landing/pos-landing/pos-order-details"};
    static constexpr AppRoute posCameraScanner{"posCameraScanner", "/landing/pos-landing/pos-camera-scanner"};
};

// The checks the till's routes need (RouteChecks), which its module answers.
struct TillRouteChecks {
    // The store holds an open till session.
    static constexpr std::string_view openSession = "till.open-session";
};

} // namespace zarvo
