/*
 * Builds the landing screen's table of modules and sorts it into those a session sees and those it
 * does not. Each row joins a title, an icon, an action, the device modes it belongs to and a test
 * of rights. splitModules asks every row's isAvailable and keeps table order on both sides, and
 * trace writes the outcome as one line of text. The actions are closures over the caller's
 * callbacks, so the table can outlive the struct they came from.
 */
#include "features/landing/domain/landing_module_def.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/error/bilingual_text.h"
#include "features/attendance/domain/attendance_routes.h"
#include "features/employee_scanner/domain/employee_scanner_routes.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "features/orders_management/domain/orders_routes.h"
#include "features/task_management/domain/task_routes.h"
#include "features/tickets/domain/tickets_routes.h"

#include <algorithm>

namespace zarvo {

namespace {

const std::vector<DeviceMode> kPersonalModes{DeviceMode::personal, DeviceMode::locationPersonal};
const std::vector<DeviceMode> kStoreMode{DeviceMode::store};
// A mode missing from these lists, such as unClaimed, matches no row, so such a device gets no
// modules.
const std::vector<DeviceMode> kEveryMode{DeviceMode::store, DeviceMode::personal, DeviceMode::locationPersonal};

// "package" becomes assets/icons/motif/package.json; names must be Latin-1.
QString motif(const char* name) { return QStringLiteral("assets/icons/motif/%1.json").arg(QLatin1String(name)); }

} // namespace

bool LandingModuleDef::isAvailable(const AppSessionSnapshot* snapshot) const
{
    if (!snapshot) {
        return false;
    }
    if (std::find(deviceModes.begin(), deviceModes.end(), snapshot->deviceMode) == deviceModes.end()) {
        return false;
    }
    // A row without a rights test counts as not allowed, which also avoids calling an empty
    // function.
    return isAllowed && isAllowed(*snapshot);
}

std::vector<LandingModuleDef> landingModuleTable(bool arabic, const LandingModuleActions& actions)
{
    // The callback is copied into the closure, since `actions` is only a reference here. A missing
    // callback makes the module's action do nothing instead of throwing std::bad_function_call.
    const auto go = [go = actions.go](AppRoute route) {
        return std::function<void()>([go, route] {
            if (go) {
                go(resolvePath(route));
            }
        });
    };
    const auto push = [push = actions.push](AppRoute route) {
        return std::function<void()>([push, route] {
            if (push) {
                push(resolvePath(route));
            }
        });
    };
    // Wraps a const member test of the snapshot as a function, so rows can name a right directly;
    // the snapshot is passed at each call and not kept.
    const auto getter = [](bool (AppSessionSnapshot::*test)() const) {
        return std::function<bool(const AppSessionSnapshot&)>([test](const AppSessionSnapshot& s) { return (s.*test)(); });
    };
    std::vector<LandingModuleDef> table;
    table.push_back({pick(arabic, "Order Delivery", "توصيل الطلبات"), motif("package"), go(DeliveryRoutes::ordersDelivery),
                     kPersonalModes, getter(&AppSessionSnapshot::canAccessOrderDelivery)});
    table.push_back({pick(arabic, "Wallet", "المحفظة"), motif("wallet_full"), push(DeliveryRoutes::ordersDeliveryWallet),
                     kPersonalModes, getter(&AppSessionSnapshot::canAccessOrderDelivery)});
    table.push_back({pick(arabic, "Orders", "الطلبات"), motif("package"), go(OrdersRoutes::orders), kStoreMode,
                     getter(&AppSessionSnapshot::canAccessOrdersManagement)});
    // Kept in its place, offered to nobody.
    table.push_back({pick(arabic, "Attendance", "الحضور"), motif("fingerprint_security"),
                     go(AttendanceRoutes::attendance), kEveryMode, [](const AppSessionSnapshot&) { return false; }});
    // This callback is handed over as it is, without the guard go and push add, so the row's
    // action is empty when the caller gave none.
    table.push_back({pick(arabic, "Point of Sale", "نقطة البيع"), motif("clipboard_time"), actions.pointOfSale,
                     kStoreMode, getter(&AppSessionSnapshot::canAccessPos)});
    // Shown, but it opens nothing yet.
    table.push_back({pick(arabic, "Inventory", "المخزون"), motif("warehouse"), {}, kPersonalModes,
                     getter(&AppSessionSnapshot::canAccessInventoryTab)});
    table.push_back({pick(arabic, "Code Scanner", "ماسح الأكواد"), motif("smartphone_qr_code"), go(EmployeeScannerRoutes::employeeScanner),
                     kPersonalModes, getter(&AppSessionSnapshot::canAccessScanner)});
    table.push_back({pick(arabic, "Tasks", "المهام"), motif("to_do_list"),
                     [load = actions.loadTasks, open = push(TasksRoutes::tasksLanding)] {
                         // Loading is started before the page opens, and a missing loader does not
                         // stop the page from opening.
                         if (load) {
                             load();
                         }
                         open();
                     },
                     kPersonalModes, getter(&AppSessionSnapshot::canAccessTasks)});
    table.push_back({pick(arabic, "Tickets", "التذاكر"), motif("doodle_sticky_notes"), push(TicketsRoutes::tickets),
                     kEveryMode, getter(&AppSessionSnapshot::canAccessTickets)});
    return table;
}

// Takes the table by value so visible rows can be moved out; hidden rows leave only their titles.
// A store session with every right sees Orders, Point of Sale and Tickets, and the other six
// titles are hidden.
LandingModuleSplit splitModules(std::vector<LandingModuleDef> table, const AppSessionSnapshot* snapshot)
{
    LandingModuleSplit split;
    for (LandingModuleDef& module : table) {
        if (module.isAvailable(snapshot)) {
            split.visible.push_back(std::move(module));
        } else {
            split.hiddenTitles << module.title;
        }
    }
    return split;
}

QString LandingModuleSplit::trace(const AppSessionSnapshot* snapshot) const
{
    QStringList shown;
    for (const LandingModuleDef& module : visible) {
        shown << module.title;
    }
    // The three fields are mode, shown titles and hidden titles. Both bars are written even when a
    // field is empty, so without a snapshot the line starts "none||" and then lists every title.
    return QStringList{snapshot ? nameOf(snapshot->deviceMode) : QStringLiteral("none"), shown.join(QStringLiteral(", ")),
                       hiddenTitles.join(QStringLiteral(", "))}
        .join(u'|');
}

} // namespace zarvo
