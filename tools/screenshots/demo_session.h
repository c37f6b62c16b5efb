#pragma once

// A real session holder for gallery pages that show what a signed-in device
// sees: its snapshot is read back from an in-memory database seeded with a
// demo user, tenants and device set-up. Nothing reaches a network.

#include "core/app_session/application/app_session_bloc.h"

#include <memory>

namespace zarvo::gallery {

enum class DemoDevice {
    personalOneTenant,  // a staff member on a personal device
    personalTwoTenants, // a manager with the location right and two tenants
    locationPersonal,   // bound to a branch, signed in personally
    store,              // a shared store terminal of the branch
    storeUnnamed,       // a shared terminal whose name is not known
    unclaimedManager,   // signed in with the location right, no mode chosen yet
    personalAllFeeds,   // a personal device that sees tasks, delivery orders and tickets
};

[[nodiscard]] std::shared_ptr<AppSessionBloc> demoSession(DemoDevice device);

} // namespace zarvo::gallery
