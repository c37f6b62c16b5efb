#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The orders page.
struct OrdersRoutes {
    static constexpr AppRoute orders{"orders", "/landing/orders"};
};

} // namespace zarvo
