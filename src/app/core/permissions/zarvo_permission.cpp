/*
 * Translates the permission and solution enums into two kinds of text: the exact strings used on
 * the wire, and "Type.name" labels. Wire strings come from switches because they do not follow the
 * enumerator names, while labels come from arrays indexed by the enum value. A new enumerator
 * therefore needs an entry in both functions for its type, and in the matching kAll array in the
 * header.
 */
#include "core/permissions/zarvo_permission.h"

namespace zarvo {

// These strings are matched exactly, so irregular ones must stay as they are: changeDeviceLocation
// maps to "update location device", and manageAllTicket starts with a capital M.
QString wireName(ZarvoPermission permission)
{
    switch (permission) {
    case ZarvoPermission::changeDeviceLocation: return QStringLiteral("update location device");
    case ZarvoPermission::viewLocationStock: return QStringLiteral("view location stock");
    case ZarvoPermission::addLocationStock: return QStringLiteral("add location stock");
    case ZarvoPermission::createMovingStockOrder: return QStringLiteral("create moving stock order");
    case ZarvoPermission::manageMyTeamTasks: return QStringLiteral("manage my team tasks");
    case ZarvoPermission::manageAllTasks: return QStringLiteral("manage all tasks");
    case ZarvoPermission::editOrders: return QStringLiteral("edit orders");
    case ZarvoPermission::viewTickets: return QStringLiteral("view tickets");
    case ZarvoPermission::createTickets: return QStringLiteral("create tickets");
    case ZarvoPermission::editTickets: return QStringLiteral("edit tickets");
    case ZarvoPermission::manageAllTicket: return QStringLiteral("Manage all tickets");
    case ZarvoPermission::viewTasks: return QStringLiteral("view tasks");
    case ZarvoPermission::createTasks: return QStringLiteral("create tasks");
    case ZarvoPermission::deliverOrders: return QStringLiteral("deliver orders");
    case ZarvoPermission::scanCodes: return QStringLiteral("scan codes");
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer; the
    // result is then a null string.
    return {};
}

QString toString(ZarvoPermission permission)
{
    // The order must equal the enum's declaration order, which the compiler does not check:
    // viewTickets has value 7 and picks the eighth name. Unlike wireName there is no fallback, so
    // the value must be a declared enumerator.
    static const char* const names[] = {"changeDeviceLocation", "viewLocationStock", "addLocationStock",
                                        "createMovingStockOrder", "manageMyTeamTasks", "manageAllTasks",
                                        "editOrders", "viewTickets", "createTickets", "editTickets",
                                        "manageAllTicket", "viewTasks", "createTasks", "deliverOrders", "scanCodes"};
    return QStringLiteral("ZarvoPermission.") + QLatin1String(names[int(permission)]);
}

// Here too the key can differ from the label: `tasks` gives "task-management", while toString
// gives "ZarvoSolution.tasks".
QString wireKey(ZarvoSolution solution)
{
    switch (solution) {
    case ZarvoSolution::orders: return QStringLiteral("orders");
    case ZarvoSolution::inventorySync: return QStringLiteral("inventory-sync");
    case ZarvoSolution::realTimeInventoryTracking: return QStringLiteral("real-time-inventory-tracking");
    case ZarvoSolution::tickets: return QStringLiteral("tickets");
    case ZarvoSolution::pos: return QStringLiteral("pos");
    case ZarvoSolution::tasks: return QStringLiteral("task-management");
    }
    return {};
}

QString toString(ZarvoSolution solution)
{
    // Indexed by enum value like the permission names, so a solution inserted in the middle of the
    // enum must be inserted at the same place here.
    static const char* const names[] = {"orders", "inventorySync", "realTimeInventoryTracking", "tickets", "pos",
                                        "tasks"};
    return QStringLiteral("ZarvoSolution.") + QLatin1String(names[int(solution)]);
}

} // namespace zarvo
