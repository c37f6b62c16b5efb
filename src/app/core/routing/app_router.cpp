/*
 * Turns requests to move into a stack of pages. Each go, push, pushReplacement and refresh runs as
 * a coroutine that puts its location to the global redirect, the guards along the route's chain
 * and the extra redirect seam, starts over with whatever target they name, and commits the
 * location that stands. A generation number lets a newer navigation drop an older one still
 * waiting on a check. State changes of the sign-in and session holders queue a refresh, which is
 * held back while a navigation is in flight. pop skips all this and only shortens the stack.
 */
#include "core/routing/app_router.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/auth/sign_in_access.h"
#include "core/helpers/async.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"

#include <QMetaObject>
#include <QPointer>
#include <QUrl>

namespace zarvo {

namespace {
DevChannelLog routerLog() { return DevLog::channel(QStringLiteral("router")); }

QString pathOf(const QString& location) { return QUrl(location).path(); }
} // namespace

AppRouter::AppRouter(std::shared_ptr<const RouteTable> routes, std::shared_ptr<AppSessionBloc> session,
                     std::shared_ptr<SignInAccess> auth, Seams seams, QObject* parent)
    : QObject(parent),
      m_routes(std::move(routes)),
      m_session(std::move(session)),
      m_auth(std::move(auth)),
      m_seams(std::move(seams))
{
    // Every state of either holder runs the redirect again (once per turn of
    // the event loop: a burst of states is one evaluation).
    connect(&m_auth->stateSource(), &BlocBase::stateChanged, this, &AppRouter::scheduleRefresh);
    connect(m_session.get(), &BlocBase::stateChanged, this, &AppRouter::scheduleRefresh);
    // Entries committed before setPageDependencies is called have no page; that call builds them.
    fireAndForget(go(resolvePath(m_routes->step(OnboardingStep::start))));
}

AppRouter::~AppRouter()
{
    // The pages go while the router is whole, and whatever they ask for as
    // they go (a page's destructor that moves on) is not done.
    m_closing = true;
    // Emptying m_stack first means a page that reads the stack from its destructor finds no
    // half-destroyed entries.
    std::vector<RoutePage> pages = std::exchange(m_stack, {});
    pages.clear();
}

void AppRouter::setPageFactory(AppRoute route, RoutePageFactory factory)
{
    // The key compares by path alone and keeps the route's char pointers, which must outlive the
    // router. Entries that already have a page keep it.
    m_factories[route] = std::move(factory);
    buildMissingPages();
}

void AppRouter::setPageDependencies(PageDependencies* dependencies)
{
    m_dependencies = dependencies;
    buildMissingPages();
}

void AppRouter::buildMissingPages()
{
    for (RoutePage& entry : m_stack) {
        if (!entry.page) {
            buildPage(entry);
        }
    }
}

bool AppRouter::hasPageFactory(AppRoute route) const
{
    // An empty function stored here does not hide the declared factory; buildPage chooses in the
    // same order.
    if (const auto factory = m_factories.find(route); factory != m_factories.end() && factory->second) {
        return true;
    }
    const RouteTable::Entry* entry = m_routes->find(route);
    return entry && entry->declaration.factory;
}

std::optional<AppRoute> AppRouter::currentRoute() const { return m_routes->routeOf(m_location); }

QCoro::Task<void> AppRouter::go(QString location, NavigationExtra extra)
{
    return navigate(Kind::go, std::move(location), std::move(extra));
}

QCoro::Task<void> AppRouter::push(QString location, NavigationExtra extra)
{
    return navigate(Kind::push, std::move(location), std::move(extra));
}

QCoro::Task<void> AppRouter::pushReplacement(QString location, NavigationExtra extra)
{
    return navigate(Kind::replace, std::move(location), std::move(extra));
}

QCoro::Task<void> AppRouter::refresh()
{
    // The stack is empty after a redirect error or an unknown location, so there may be no top
    // entry to take the extra from.
    return navigate(Kind::refresh, m_location, m_stack.empty() ? NavigationExtra{} : m_stack.back().extra);
}

void AppRouter::pop()
{
    if (m_closing || m_stack.size() <= 1) {
        return;
    }
    // The page leaves the stack before it may go: a page that asks for a
    // move as it is destroyed finds the stack and the location whole.
    RoutePage leaving = std::move(m_stack.back());
    m_stack.pop_back();
    m_location = m_stack.back().location;
    // The removed page is destroyed only when this function returns, after the listeners have
    // heard the new location.
    Q_EMIT locationChanged(m_location);
}

void AppRouter::scheduleRefresh()
{
    if (m_refreshPending) {
        return;
    }
    m_refreshPending = true;
    // Queued with the router as context, so the call is dropped if the router is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh starts, so that a state the refresh itself causes can
            // queue another.
            m_refreshPending = false;
            if (m_inFlight > 0) {
                // navigate picks this up when the last navigation in flight ends.
                m_refreshWanted = true;
            } else if (!m_location.isEmpty()) {
                fireAndForget(refresh());
            }
        },
        Qt::QueuedConnection);
}

// Read afresh on every turn of the navigateOnce loop, so a state that changed during a guard's
// wait counts for the next hop.
RedirectInputs AppRouter::inputsFor(const QString& location) const
{
    RedirectInputs inputs;
    inputs.authStatus = m_auth->signInStatus();
    inputs.authLoading = m_auth->isSignInLoading();
    // A sign-in handed to the session but not yet taken up counts as work in
    // progress: without it, the moment between the two holders' states reads
    // as a signed-in user who lost the session, and would sign them out.
    inputs.sessionStatus =
        m_session->isSignInPending() ? AppSessionStatus::processing : m_session->state().status;
    inputs.snapshot = m_session->state().snapshot;
    inputs.location = location;
    return inputs;
}

void AppRouter::send(const RedirectEvent& event, const AppSessionSnapshotPtr& snapshot)
{
    if (const auto* logout = std::get_if<RedirectLogoutRequest>(&event)) {
        m_auth->requestLogout(logout->isTokenExpired);
    } else if (const auto* personal = std::get_if<RedirectChoosePersonalMode>(&event)) {
        const std::pair<qint64, QString> asked{snapshot ? snapshot->user.id : 0, personal->tenant.id};
        // Compares user and tenant together: a repeat for the same pair is dropped, while another
        // tenant for the same user is asked for.
        if (m_personalModeAsked == asked) {
            return;
        }
        m_personalModeAsked = asked;
        m_session->add(AppSessionEvents::ChoosePersonalMode{personal->tenant, personal->markInitialSetupComplete});
    }
}

// Wraps navigateOnce with the in-flight count that scheduleRefresh reads. The location and extra
// are taken by value because the coroutine can outlive the caller's arguments.
QCoro::Task<void> AppRouter::navigate(Kind kind, QString location, NavigationExtra extra)
{
    if (m_closing) {
        co_return;
    }
    ++m_inFlight;
    // A failure is kept until the count is lowered and then rethrown; leaving early would keep
    // m_inFlight above zero and hold back every later queued refresh.
    std::exception_ptr failure;
    try {
        // A page the navigation shows may close the router as it comes.
        if (!co_await guardedQuietly(this, navigateOnce(kind, std::move(location), std::move(extra)))) {
            // The router is gone here, so not even the count may be touched.
            co_return;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (--m_inFlight == 0 && std::exchange(m_refreshWanted, false)) {
        scheduleRefresh();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> AppRouter::navigateOnce(Kind kind, QString location, NavigationExtra extra)
{
    // If navigation 5 waits on a check while 6 starts, 5 finds the numbers differ when the check
    // answers and ends without a commit.
    const quint64 generation = ++m_generation;
    int redirects = 0;
    for (;;) {
        QString target;
        const RedirectInputs inputs = inputsFor(location);
        // Forgotten before the decision is made, so an event from this same turn can ask again.
        if (!inputs.snapshot || inputs.snapshot->deviceMode != DeviceMode::unClaimed
            || inputs.sessionStatus == AppSessionStatus::error) {
            m_personalModeAsked.reset();
        }
        const RedirectDecision decision = decideGlobalRedirect(*m_routes, inputs);
        if (decision.event) {
            send(*decision.event, inputs.snapshot);
        }
        // A target equal to the location means stay; taken as a redirect, it would spin until the
        // limit.
        if (decision.target && *decision.target != location) {
            target = *decision.target;
        }
        // A location without a route skips the guards and reaches commit, which marks it as not
        // found.
        if (const std::optional<AppRoute> route = m_routes->routeOf(location); target.isEmpty() && route) {
            bool superseded = false;
            // The outer optional is empty when the router went; the inner one holds the place to
            // go instead, or none when every guard passed.
            const auto guarded = co_await guardedQuietly(this, guardTarget(*route, location, generation, superseded));
            if (!guarded || superseded) {
                co_return; // a newer navigation took over, or the router went
            }
            if (*guarded) {
                target = **guarded;
            }
        }
        if (target.isEmpty() && m_seams.redirect) {
            if (std::optional<QString> further = m_seams.redirect(location); further && *further != location) {
                target = *further;
            }
        }
        if (target.isEmpty()) {
            break;
        }
        // Five redirects pass and the sixth fails: in A→B→C→D→E→F→G the router stops with F as its
        // location and an empty stack.
        if (++redirects > kRedirectLimit) {
            m_redirectError = true;
            m_notFound = false;
            m_stack.clear();
            m_location = location;
            Q_EMIT locationChanged(m_location);
            co_return;
        }
        location = target;
        // A redirect shows its target as a new location.
        kind = Kind::go;
        // The extra was meant for the location first asked for, not for the redirect's target.
        extra.reset();
    }
    // Returning here keeps the pages as they are, since a commit would rebuild them all. After an
    // error or an unknown location there are no pages to keep, so the commit goes ahead.
    if (kind == Kind::refresh && location == m_location && !m_redirectError && !m_notFound) {
        co_return; // the redirect let the current location stand
    }
    commit(kind == Kind::refresh ? Kind::go : kind, location, std::move(extra));
}

// Asks the guards from the root down, and the first refusal sends the navigation home. None is
// returned both when all pass and when the navigation is overtaken; `superseded` tells the two
// apart.
QCoro::Task<std::optional<QString>> AppRouter::guardTarget(AppRoute route, const QString& location,
                                                           quint64 generation, bool& superseded)
{
    const QString home = resolvePath(m_routes->step(OnboardingStep::home));
    for (const AppRoute& at : m_routes->chainOf(route)) {
        const RouteGuard& guard = m_routes->find(at)->declaration.guard;
        // Asked before the named check, so a session that is refused never starts the check's
        // work.
        if (guard.sessionAllows && !guard.sessionAllows(m_session->state().snapshot.get())) {
            routerLog()([&location, at] {
                return QStringLiteral("route guard of ") + QLatin1String(at.name)
                    + QStringLiteral(" → this session may not see it, bouncing ") + pathOf(location)
                    + QStringLiteral(" to landing");
            });
            co_return home;
        }
        if (guard.needs.empty()) {
            continue;
        }
        const RouteChecks::Answer* check = m_seams.checks.find(guard.needs);
        if (check == nullptr) {
            // A route naming a check no module answers is a wiring fault:
            // nobody may stand on it until the check is supplied.
            logger().error(QStringLiteral("route guard of ") + QLatin1String(at.name) + QStringLiteral(" → the check ")
                           + QString::fromUtf8(guard.needs.data(), qsizetype(guard.needs.size()))
                           + QStringLiteral(" has no answer, bouncing ") + pathOf(location)
                           + QStringLiteral(" to landing"));
            co_return home;
        }
        {
            const auto passes = co_await guardedQuietly(this, (*check)());
            // The order matters: an empty result means the router is gone, and m_generation may be
            // read only after that is ruled out.
            if (!passes || generation != m_generation) {
                superseded = true;
                co_return std::nullopt;
            }
            if (!*passes) {
                routerLog()([&location, &guard] {
                    return QStringLiteral("route guard → the check ")
                        + QString::fromUtf8(guard.needs.data(), qsizetype(guard.needs.size()))
                        + QStringLiteral(" refused, bouncing ") + pathOf(location) + QStringLiteral(" to landing");
                });
                co_return home;
            }
        }
    }
    co_return std::nullopt;
}

RoutePage AppRouter::makePage(AppRoute route, const QString& location, NavigationExtra extra)
{
    RoutePage page{route, location, std::move(extra), nullptr};
    // The entry holds its own shared pointer, so the page keeps its extra even after the codec
    // evicts it.
    m_codec.encode(page.extra);
    buildPage(page);
    return page;
}

PageNavigation AppRouter::navigation()
{
    // A page may keep these functions longer than the router lives. The pointer turns null only in
    // QObject's destructor; while ~AppRouter runs, m_closing stops the moves instead.
    const QPointer<AppRouter> router(this);
    PageNavigation navigation;
    navigation.go = [router](const QString& location) {
        if (router) {
            fireAndForget(router->go(location));
        }
    };
    navigation.push = [router](const QString& location) {
        if (router) {
            fireAndForget(router->push(location));
        }
    };
    navigation.pop = [router] {
        if (router) {
            router->pop();
        }
    };
    navigation.canPop = [router] { return router && router->stack().size() > 1; };
    return navigation;
}

void AppRouter::buildPage(RoutePage& entry)
{
    // The entry stays without a page, and buildMissingPages tries it again once dependencies are
    // set.
    if (!m_dependencies) {
        return;
    }
    const RoutePageFactory* factory = nullptr;
    if (const auto replaced = m_factories.find(entry.route); replaced != m_factories.end() && replaced->second) {
        factory = &replaced->second;
    } else if (const RouteTable::Entry* declared = m_routes->find(entry.route); declared && declared->declaration.factory) {
        factory = &declared->declaration.factory;
    }
    if (factory) {
        // PageBuild refers to the entry, which makePage then moves away, so a factory must copy
        // what its page needs later.
        entry.page = (*factory)(PageBuild(entry, *m_dependencies, navigation(), this));
    }
}

void AppRouter::commit(Kind kind, const QString& location, NavigationExtra extra)
{
    // The pages the stack drops go once it and the location are whole again
    // (a page that moves on as it is destroyed finds them so).
    std::vector<RoutePage> dropped;
    m_redirectError = false;
    const std::optional<AppRoute> route = m_routes->routeOf(location);
    if (!route) {
        m_notFound = true;
        dropped = std::exchange(m_stack, {});
        m_location = location;
        Q_EMIT locationChanged(m_location);
        return;
    }
    m_notFound = false;
    switch (kind) {
    case Kind::go:
    case Kind::refresh: {
        // The new stack is built aside, so the old pages stay in place while the factories run,
        // and remain if one throws.
        std::vector<RoutePage> stack;
        const std::vector<AppRoute> chain = m_routes->chainOf(*route);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const bool last = i + 1 == chain.size();
            // Only the last entry gets the query and the extra. With both routes declared,
            // "/landing/settings?tab=2" gives "/landing" and then "/landing/settings?tab=2".
            stack.push_back(makePage(chain[i], last ? location : resolvePath(chain[i]),
                                     last ? extra : NavigationExtra{}));
        }
        dropped = std::exchange(m_stack, std::move(stack));
        break;
    }
    case Kind::push:
        // Adds this one page without its ancestors, whatever lies below it.
        m_stack.push_back(makePage(*route, location, std::move(extra)));
        break;
    case Kind::replace:
        // On an empty stack a replacement acts as a push.
        if (!m_stack.empty()) {
            dropped.push_back(std::move(m_stack.back()));
            m_stack.pop_back();
        }
        m_stack.push_back(makePage(*route, location, std::move(extra)));
        break;
    }
    m_location = location;
    Q_EMIT locationChanged(m_location);
}

} // namespace zarvo
