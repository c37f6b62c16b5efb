#pragma once

// How a routed page is built. Each feature's module declares a factory with
// every route it owns (RouteDeclaration, from <name>Routes()); the factory is
// the one place that reads the container for a page. It takes the page's
// holders and services there and hands them to the page's constructor; a
// page never looks anything up itself.
//
//     {.route = AuthenticateRoutes::logIn,
//      .factory = [](const PageBuild& page) {
//          return std::make_shared<LoginScreen>(page.shared<AuthBloc>(), page.get<AdminSessionBloc>());
//      }}

#include "core/helpers/service_locator.h"
#include "core/routing/app_route.h"
#include "core/routing/in_memory_extra_codec.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <typeinfo>

namespace zarvo {

class AppRouter;

// One page of the router's stack.
struct RoutePage {
    AppRoute route;
    // The location it was opened under (path and query).
    QString location;
    NavigationExtra extra;
    // What the route's page factory made (none without a factory).
    std::shared_ptr<QObject> page;
};

// What a page factory may read besides its route entry: the container, and
// the holders the application shell shares (one instance each for the run
// of the shell, whatever their registration).
class PageDependencies {
public:
    virtual ~PageDependencies() = default;
    [[nodiscard]] virtual ServiceLocator& locator() = 0;
    // The shell's instance of a holder it shares; throws std::logic_error
    // for a type the shell does not share.
    [[nodiscard]] virtual std::shared_ptr<void> sharedHolder(const std::type_info& type) = 0;
};

// What a page may ask of the router. Each call does nothing once the router
// is gone.
struct PageNavigation {
    // Shows a location as the new stack (its route chain from the root).
    std::function<void(const QString& location)> go = [](const QString&) {};
    // Puts a location's page on top.
    std::function<void(const QString& location)> push = [](const QString&) {};
    // Removes the top page when there is more than one.
    std::function<void()> pop = [] {};
    // Whether there is a page below the top one to go back to.
    std::function<bool()> canPop = [] { return false; };
};

// One page to build: its route entry and what its factory may read.
class PageBuild {
public:
    PageBuild(const RoutePage& entry, PageDependencies& dependencies, PageNavigation navigation = {},
              AppRouter* router = nullptr)
        : m_entry(entry), m_dependencies(dependencies), m_navigation(std::move(navigation)), m_router(router)
    {
    }

    [[nodiscard]] const RoutePage& entry() const { return m_entry; }
    [[nodiscard]] const PageNavigation& navigation() const { return m_navigation; }
    // The router building the page, for pages that move on with an extra or
    // read the stack (null when a test builds the page without one).
    [[nodiscard]] AppRouter* router() const { return m_router; }
    // A service read from the container when the page first needs it (the
    // container outlives the page).
    template <class T>
    [[nodiscard]] std::function<std::shared_ptr<T>()> lazy() const
    {
        return [dependencies = &m_dependencies] { return dependencies->locator().get<T>(); };
    }
    // Like lazy(), for a service that may not be registered: null then.
    template <class T>
    [[nodiscard]] std::function<std::shared_ptr<T>()> lazyIfRegistered() const
    {
        return [dependencies = &m_dependencies]() -> std::shared_ptr<T> {
            auto& locator = dependencies->locator();
            return locator.template isRegistered<T>() ? locator.template get<T>() : nullptr;
        };
    }
    // A service from the container.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> get() const
    {
        return m_dependencies.locator().get<T>();
    }
    // The shell's instance of a holder it shares (the sign-in holder the
    // router follows, …). Other features read the sign-in holder as
    // shared<SignInAccess>().
    template <class T>
    [[nodiscard]] std::shared_ptr<T> shared() const
    {
        return std::static_pointer_cast<T>(m_dependencies.sharedHolder(typeid(T)));
    }

private:
    const RoutePage& m_entry;
    PageDependencies& m_dependencies;
    PageNavigation m_navigation;
    AppRouter* m_router;
};

// Makes the page of a route.
using RoutePageFactory = std::function<std::shared_ptr<QObject>(const PageBuild& page)>;

} // namespace zarvo
