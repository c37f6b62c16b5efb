#pragma once

#include "core/routing/app_redirect.h"
#include "core/routing/in_memory_extra_codec.h"
#include "core/routing/page_factory.h"
#include "core/routing/route_checks.h"
#include "core/routing/route_table.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSessionBloc;
class SignInAccess;

// The router without screens: a stack of locations over the modules' route
// table, the global redirect run before every navigation and again after
// every state of the sign-in and session holders, each route's guard (and
// its ancestors'), and at most five redirects in a row.
class AppRouter : public QObject {
    Q_OBJECT
public:
    static constexpr int kRedirectLimit = 5;

    struct Seams {
        // The answers to the checks the routes' guards name (RouteGuard::needs),
        // as the modules supply them.
        RouteChecks checks;
        // A further rule asked after the redirect and the guards let a
        // location stand: another location to show instead, or none. The
        // product sets none; the limit of redirects in a row counts its
        // answers too.
        std::function<std::optional<QString>(const QString& location)> redirect;
    };

    // Starts at the table's start step.
    AppRouter(std::shared_ptr<const RouteTable> routes, std::shared_ptr<AppSessionBloc> session,
              std::shared_ptr<SignInAccess> auth, Seams seams, QObject* parent = nullptr);
    ~AppRouter() override;

    [[nodiscard]] const RouteTable& routes() const { return *m_routes; }
    // Puts another factory in place of the one a route's module declares
    // (a test's recording factory). An entry already on the stack without a
    // page gets one now.
    void setPageFactory(AppRoute route, RoutePageFactory factory);
    [[nodiscard]] bool hasPageFactory(AppRoute route) const;
    // What factories read; pages are built only once it is set, and the
    // entries already on the stack get theirs now. Not owned: the shell that
    // sets it outlives the router's pages.
    void setPageDependencies(PageDependencies* dependencies);

    // The current location, with its query.
    [[nodiscard]] QString location() const { return m_location; }
    // The route of the current location, none when it matches none.
    [[nodiscard]] std::optional<AppRoute> currentRoute() const;
    [[nodiscard]] const std::vector<RoutePage>& stack() const { return m_stack; }
    // The location matched no declared route.
    [[nodiscard]] bool isNotFound() const { return m_notFound; }
    // More than five redirects in a row.
    [[nodiscard]] bool isRedirectError() const { return m_redirectError; }
    [[nodiscard]] InMemoryExtraCodec& codec() { return m_codec; }
    // What a page may ask of this router; inert once the router is gone.
    [[nodiscard]] PageNavigation navigation();

    // Shows `location` as the new location: the stack is rebuilt from the
    // route tree. Resumes once the navigation has settled (or was superseded).
    QCoro::Task<void> go(QString location, NavigationExtra extra = {});
    QCoro::Task<void> goTo(AppRoute route, NavigationExtra extra = {}) { return go(resolvePath(route), std::move(extra)); }
    // Puts the location's page on top of the current pages.
    QCoro::Task<void> push(QString location, NavigationExtra extra = {});
    // Replaces the top page.
    QCoro::Task<void> pushReplacement(QString location, NavigationExtra extra = {});
    // Removes the top page when there is more than one.
    void pop();
    // Runs the global redirect again for the current location.
    QCoro::Task<void> refresh();

Q_SIGNALS:
    void locationChanged(const QString& location);

private:
    enum class Kind { go, push, replace, refresh };
    QCoro::Task<void> navigate(Kind kind, QString location, NavigationExtra extra);
    QCoro::Task<void> navigateOnce(Kind kind, QString location, NavigationExtra extra);
    RedirectInputs inputsFor(const QString& location) const;
    void send(const RedirectEvent& event, const AppSessionSnapshotPtr& snapshot);
    void commit(Kind kind, const QString& location, NavigationExtra extra);
    // The module's guards of the route and the routes above it: home when
    // one refuses, else none.
    QCoro::Task<std::optional<QString>> guardTarget(AppRoute route, const QString& location, quint64 generation,
                                                    bool& superseded);
    RoutePage makePage(AppRoute route, const QString& location, NavigationExtra extra);
    void buildPage(RoutePage& entry);
    void buildMissingPages();
    void scheduleRefresh();

    std::shared_ptr<const RouteTable> m_routes;
    std::shared_ptr<AppSessionBloc> m_session;
    std::shared_ptr<SignInAccess> m_auth;
    Seams m_seams;
    std::map<AppRoute, RoutePageFactory> m_factories;
    PageDependencies* m_dependencies = nullptr;
    InMemoryExtraCodec m_codec;
    std::vector<RoutePage> m_stack;
    QString m_location;
    bool m_notFound = false;
    bool m_redirectError = false;
    quint64 m_generation = 0;
    // The user and tenant the personal mode was asked for, until the session
    // shows a chosen mode, loses its snapshot or fails: every evaluation in
    // between (each re-read of the unclaimed session is one) would ask again,
    // and each ask resets the session's listeners.
    std::optional<std::pair<qint64, QString>> m_personalModeAsked;
    bool m_refreshPending = false;
    // Navigations waiting on a guard; a refresh asked for meanwhile runs once
    // they are done, instead of superseding them with the old location.
    int m_inFlight = 0;
    bool m_refreshWanted = false;
    // Set while the router is destroyed: it moves no more.
    bool m_closing = false;
};

} // namespace zarvo
