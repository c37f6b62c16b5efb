/*
 * Declares the route of the notifications page under the landing path.
 */
#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

struct NotificationsRoutes {
    static constexpr AppRoute notifications{"notifications", "/landing/notifications"};
};

} // namespace zarvo
