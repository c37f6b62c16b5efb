#pragma once

#include <QString>
#include <compare>
#include <string_view>

namespace zarvo {

// A screen that navigation can reach, as the module that owns it names it:
// a name for logs and its full path, root first. The path is the route's
// identity and its place in the tree: "/landing/settings" lies below
// "/landing". Each feature names its routes in domain/<name>_routes.h, where
// another feature may read them to navigate there; the module declares
// them with their guard and page factory (RouteDeclaration, route_table.h).
//
//     inline constexpr AppRoute settings{"settings", "/landing/settings"};
struct AppRoute {
    const char* name = "";
    const char* path = "";

    friend bool operator==(const AppRoute& a, const AppRoute& b)
    {
        return std::string_view(a.path) == std::string_view(b.path);
    }
    friend std::strong_ordering operator<=>(const AppRoute& a, const AppRoute& b)
    {
        return std::string_view(a.path) <=> std::string_view(b.path);
    }
};

// The route's full path, "/landing/tickets/detail".
[[nodiscard]] QString resolvePath(AppRoute route);
// "AppRoute.logIn"
[[nodiscard]] QString toString(AppRoute route);
// Whether `route` is `ancestor` or lies below it.
[[nodiscard]] bool isWithin(AppRoute route, AppRoute ancestor);

} // namespace zarvo
