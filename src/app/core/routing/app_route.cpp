#include "core/routing/app_route.h"

#include <QStringList>
#include <QUrl>

namespace zarvo {

namespace {
using R = AppRoute;

struct Row {
    const char* name;
    RouteMeta meta;
};

// Declaration order is the order of lookup by location.
const Row kRows[kAppRouteCount] = {
    {"splash", {"splash", std::nullopt, false, true}},
    {"logIn", {"login", std::nullopt, true, true}},
    {"resetPassword", {"reset-password", std::nullopt, true, false}},
    {"modeChoice", {"mode-choice", std::nullopt, false, false}},
    {"deviceSetup", {"setup", std::nullopt, false, false}},
    {"landing", {"landing", std::nullopt, false, true}},
    {"attendance", {"attendance", R::landing, false, true}},
    {"employeeManagement", {"employee-management", R::landing, false, true}},
    {"orders", {"orders", R::landing, false, true}},
    {"inventory", {"inventory", R::landing, false, true}},
    {"inventoryAddProduct", {"add-product", R::inventory, false, true}},
    {"inventoryAddScanner", {"add-scanner", R::inventoryAddProduct, false, true}},
    {"inventoryScanner", {"scanner", R::inventory, false, true}},
    {"layoutShowcase", {"layout-showcase", R::landing, false, true}},
    {"posLanding", {"pos-landing", R::landing, false, true}},
    {"customersPage", {"customers-page", R::posLanding, false, true}},
    {"posOrderHistory", {"pos-order-history", R::posLanding, false, true}},
    {"posOrderDetails", {"pos-order-details", R::posLanding, false, true}},
    {"posCameraScanner", {"pos-camera-scanner", R::posLanding, false, true}},
    {"settings", {"settings", R::landing, false, true}},
    {"settingsDeviceAssignment", {"device-assignment", R::settings, false, true}},
    {"more", {"more", R::landing, false, true}},
    {"tasksLanding", {"tasks-landing", R::landing, false, true}},
    {"taskDetails", {"task-details", R::tasksLanding, false, true}},
    {"employeeScanner", {"employee-scanner", R::landing, false, true}},
    {"notifications", {"notifications", R::landing, false, true}},
    {"ordersDelivery", {"orders-delivery", R::landing, false, true}},
    {"ordersDeliveryScan", {"scan", R::ordersDelivery, false, true}},
    {"ordersDeliveryDetails", {"details", R::ordersDelivery, false, true}},
    {"ordersDeliveryOnSite", {"on-site", R::ordersDelivery, false, true}},
    {"ordersDeliveryWallet", {"wallet", R::ordersDelivery, false, true}},
    {"ordersDeliveryWalletTransfer", {"wallet-transfer", R::ordersDeliveryWallet, false, true}},
    {"designSystem", {"design-system", R::landing, false, true}},
    {"tickets", {"tickets", R::landing, false, true}},
    {"ticketDetails", {"detail", R::tickets, false, true}},
    {"lanTrust", {"lan-trust", R::landing, false, true}},
};

struct Paths {
    std::array<QString, kAppRouteCount> full;
    Paths()
    {
        for (int i = 0; i < kAppRouteCount; ++i) {
            QStringList segments;
            for (std::optional<AppRoute> at = AppRoute(i); at; at = kRows[int(*at)].meta.parent) {
                segments.prepend(QString::fromLatin1(kRows[int(*at)].meta.segment));
            }
            full[i] = u'/' + segments.join(u'/');
        }
    }
};

const Paths& paths()
{
    static const Paths built;
    return built;
}
} // namespace

const RouteMeta& meta(AppRoute route) { return kRows[int(route)].meta; }

const QString& resolvePath(AppRoute route) { return paths().full[int(route)]; }

QString declaredPath(AppRoute route)
{
    const RouteMeta& m = meta(route);
    const QString segment = QString::fromLatin1(m.segment);
    return m.parent ? segment : u'/' + segment;
}

QString toString(AppRoute route) { return QStringLiteral("AppRoute.") + QLatin1String(kRows[int(route)].name); }

bool bouncesToLandingWhenReady(AppRoute route)
{
    return route == R::splash || route == R::logIn || route == R::resetPassword || route == R::modeChoice;
}

bool isWithin(AppRoute route, AppRoute ancestor)
{
    for (std::optional<AppRoute> at = route; at; at = meta(*at).parent) {
        if (*at == ancestor) {
            return true;
        }
    }
    return false;
}

std::optional<AppRoute> appRouteOf(const QString& location)
{
    const QString path = QUrl(location).path();
    for (int i = 0; i < kAppRouteCount; ++i) {
        if (paths().full[i] == path) {
            return AppRoute(i);
        }
    }
    return std::nullopt;
}

const std::array<AppRoute, kAppRouteCount>& allAppRoutes()
{
    static const std::array<AppRoute, kAppRouteCount> all = [] {
        std::array<AppRoute, kAppRouteCount> routes{};
        for (int i = 0; i < kAppRouteCount; ++i) {
            routes[i] = AppRoute(i);
        }
        return routes;
    }();
    return all;
}

} // namespace zarvo
