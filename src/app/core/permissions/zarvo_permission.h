#pragma once

#include <QString>
#include <array>

namespace zarvo {

// The permissions this terminal checks. Each stands in a tenant membership's
// permission list under its wire name, compared exactly (case included).
enum class ZarvoPermission {
    changeDeviceLocation,
    viewLocationStock,
    addLocationStock,
    createMovingStockOrder,
    manageMyTeamTasks,
    manageAllTasks,
    editOrders,
    viewTickets,
    createTickets,
    editTickets,
    manageAllTicket,
    viewTasks,
    createTasks,
    deliverOrders,
    scanCodes,
};

inline constexpr std::array kAllZarvoPermissions{
    ZarvoPermission::changeDeviceLocation, ZarvoPermission::viewLocationStock, ZarvoPermission::addLocationStock,
    ZarvoPermission::createMovingStockOrder, ZarvoPermission::manageMyTeamTasks, ZarvoPermission::manageAllTasks,
    ZarvoPermission::editOrders, ZarvoPermission::viewTickets, ZarvoPermission::createTickets,
    ZarvoPermission::editTickets, ZarvoPermission::manageAllTicket, ZarvoPermission::viewTasks,
    ZarvoPermission::createTasks, ZarvoPermission::deliverOrders, ZarvoPermission::scanCodes,
};

// The text the back-end uses ("update location device", "Manage all tickets" …).
[[nodiscard]] QString wireName(ZarvoPermission permission);
// "ZarvoPermission.scanCodes"
[[nodiscard]] QString toString(ZarvoPermission permission);

// The product modules a tenant can have; each is the `key` of a TenantSolution.
enum class ZarvoSolution { orders, inventorySync, realTimeInventoryTracking, tickets, pos, tasks };

inline constexpr std::array kAllZarvoSolutions{ZarvoSolution::orders,  ZarvoSolution::inventorySync,
                                               ZarvoSolution::realTimeInventoryTracking,
                                               ZarvoSolution::tickets, ZarvoSolution::pos, ZarvoSolution::tasks};

// "orders", "inventory-sync", …; the tasks module is "task-management".
[[nodiscard]] QString wireKey(ZarvoSolution solution);
// "ZarvoSolution.pos"
[[nodiscard]] QString toString(ZarvoSolution solution);

} // namespace zarvo
