#pragma once

// The routes of the program, as its modules declare them. Each feature's
// module returns its declarations (route, guard, page factory) from its own
// <name>Routes(); the list of modules (feature_registrations.cpp) hands them
// all to RouteTable::build, which the router reads. Core names no feature's
// page: the global redirect reaches the pages of signing in through the
// onboarding steps, which the modules claim.
//
//     std::vector<RouteDeclaration> adminRoutes()
//     {
//         return {{.route = AdminRoutes::settings,
//                  .factory = [](const PageBuild& page) { return std::make_shared<SettingsPage>(...); }}};
//     }

#include "core/routing/app_route.h"
#include "core/routing/page_factory.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace zarvo {

class AppSessionSnapshot;

// Who may stand on a route.
struct RouteGuard {
    // Reachable signed out.
    bool isPublic = false;
    // Needs a chosen device mode.
    bool requiresMode = true;
    // A step of signing in, which a ready device leaves for home.
    bool onboarding = false;
    // Whether the session may see this route and every route below it;
    // false sends the navigation home. Asked with the session's snapshot
    // (null while there is none). None lets every session through.
    std::function<bool(const AppSessionSnapshot* snapshot)> sessionAllows;
    // The name of a check of the route's feature (RouteChecks) that this
    // route and every route below it need; a refusal sends the navigation
    // home, and so does a name nobody answers (a wiring fault, logged as an
    // error). Empty for none.
    std::string_view needs;
};

// How a route's page enters the window.
enum class RouteTransition {
    fade,    // a fade that slides it in from the trailing side
    instant, // at once
    plain,   // at once, and it leaves at once
};

// The places the global redirect sends a device to while it signs in. Each
// is claimed by exactly one route.
enum class OnboardingStep {
    start,       // where the router starts
    signIn,      // a guest's place
    modeChoice,  // a signed-in device without a mode
    deviceSetup, // a device whose set-up is done but whose mode is gone
    home,        // a ready device
};

struct RouteDeclaration {
    AppRoute route;
    RouteGuard guard;
    RouteTransition transition = RouteTransition::fade;
    // The onboarding step this route is, if any.
    std::optional<OnboardingStep> step;
    // Makes the route's page; none while its screen is still to come (the
    // router shows the entry without a page).
    RoutePageFactory factory;
};

// What one module declares.
struct ModuleRoutes {
    QString module;
    std::vector<RouteDeclaration> routes;
};

// A set of declarations that cannot stand together: two modules declaring
// one path, a route below a path nobody declares, an onboarding step
// claimed twice or by nobody. The message names the modules and the paths.
class RouteTableError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class RouteTable {
public:
    struct Entry {
        RouteDeclaration declaration;
        QString module;
        // The route above it, none for a root.
        std::optional<AppRoute> parent;
    };

    // Checks and indexes the modules' declarations; throws RouteTableError.
    [[nodiscard]] static RouteTable build(const std::vector<ModuleRoutes>& modules);

    // The route whose full path equals the location's path (its query is
    // ignored); none when no route has it.
    [[nodiscard]] std::optional<AppRoute> routeOf(const QString& location) const;
    // The entry of a declared route; null for one the table does not hold.
    [[nodiscard]] const Entry* find(AppRoute route) const;
    [[nodiscard]] const Entry* findLocation(const QString& location) const;
    // The route that is the step.
    [[nodiscard]] AppRoute step(OnboardingStep step) const;
    // The routes from the root down to `route`, which the table holds.
    [[nodiscard]] std::vector<AppRoute> chainOf(AppRoute route) const;
    // Every route, in the order of the modules and their declarations.
    [[nodiscard]] const std::vector<Entry>& entries() const { return m_entries; }

    [[nodiscard]] bool isPublic(AppRoute route) const;
    [[nodiscard]] bool requiresMode(AppRoute route) const;
    [[nodiscard]] bool isOnboarding(AppRoute route) const;
    // The route's transition; a fade for a route the table does not hold.
    [[nodiscard]] RouteTransition transitionOf(AppRoute route) const;

private:
    std::vector<Entry> m_entries;
    std::map<QString, std::size_t> m_byPath;
    std::map<OnboardingStep, AppRoute> m_steps;
};

} // namespace zarvo
