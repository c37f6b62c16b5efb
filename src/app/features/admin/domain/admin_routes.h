/*
 * Names and paths of the settings pages as compile-time constants, with device assignment nested
 * under settings.
 */
#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The settings pages.
struct AdminRoutes {
    static constexpr AppRoute settings{"settings", "/landing/settings"};
    static constexpr AppRoute settingsDeviceAssignment{"settingsDeviceAssignment", "/landing/settings/device-assignment"};
};

} // namespace zarvo
