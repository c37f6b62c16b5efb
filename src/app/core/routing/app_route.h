#pragma once

#include <QString>
#include <array>
#include <optional>

namespace zarvo {

// Every screen that navigation can reach. Features never write paths: they
// navigate by member, and the router decides redirects from the same records.
enum class AppRoute {
    splash,
    logIn,
    resetPassword,
    modeChoice,
    deviceSetup,
    landing,
    attendance,
    employeeManagement,
    orders,
    inventory,
    inventoryAddProduct,
    inventoryAddScanner,
    inventoryScanner,
    layoutShowcase,
    posLanding,
    customersPage,
    posOrderHistory,
    posOrderDetails,
    posCameraScanner,
    settings,
    settingsDeviceAssignment,
    more,
    tasksLanding,
    taskDetails,
    employeeScanner,
    notifications,
    ordersDelivery,
    ordersDeliveryScan,
    ordersDeliveryDetails,
    ordersDeliveryOnSite,
    ordersDeliveryWallet,
    ordersDeliveryWalletTransfer,
    designSystem,
    tickets,
    ticketDetails,
    lanTrust,
};

inline constexpr int kAppRouteCount = 36;

struct RouteMeta {
    const char* segment;
    std::optional<AppRoute> parent;
    bool isPublic;
    bool requiresMode;
};

[[nodiscard]] const RouteMeta& meta(AppRoute route);
[[nodiscard]] inline bool isPublic(AppRoute route) { return meta(route).isPublic; }
[[nodiscard]] inline bool requiresMode(AppRoute route) { return meta(route).requiresMode; }
// "/landing/tickets/detail": the segments of the parent chain, root first.
[[nodiscard]] const QString& resolvePath(AppRoute route);
// "/segment" for a root member, the bare segment for a nested one.
[[nodiscard]] QString declaredPath(AppRoute route);
// "AppRoute.logIn"
[[nodiscard]] QString toString(AppRoute route);
// The onboarding members (splash, sign-in, password reset, mode choice),
// which a ready device leaves for the landing page.
[[nodiscard]] bool bouncesToLandingWhenReady(AppRoute route);
// Whether `route` is `ancestor` or lies below it.
[[nodiscard]] bool isWithin(AppRoute route, AppRoute ancestor);
// The member whose full path equals the location's path (its query is
// ignored), first in declaration order; none when no member has it.
[[nodiscard]] std::optional<AppRoute> appRouteOf(const QString& location);
// Every member, in declaration order.
[[nodiscard]] const std::array<AppRoute, kAppRouteCount>& allAppRoutes();

} // namespace zarvo
