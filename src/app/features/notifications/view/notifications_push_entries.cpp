/*
 * Answers pushes by waiting for the router to reach the landing area and then opening the
 * notifications page, after a confirmed tenant switch where one is needed. The public calls start
 * coroutines and return at once; onLanding() is the wait they share. attach() must come first,
 * since without a router nothing is reloaded or opened. A coroutine can outlive the window, the
 * router or the session it began with, so each is held weakly and checked again after a
 * suspension.
 */
#include "features/notifications/view/notifications_push_entries.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/application/app_session_scope.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/routing/app_router.h"
#include "core/services/one_shot_signal.h"
#include "features/landing/domain/landing_routes.h"
#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/domain/notifications_routes.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"

#include <qcoro/qcorosignal.h>

namespace zarvo {

namespace {
// The separator is part of the match so that a sibling route does not pass: were the landing path
// "/home", then "/home/x" and "/home?tab=1" lie inside it and "/homework" does not.
bool inLanding(const QString& location)
{
    const QString landing = resolvePath(LandingRoutes::landing);
    return location == landing || location.startsWith(landing + u'/') || location.startsWith(landing + u'?');
}

// The session is still the one a prompt was shown for: the same user, in
// the same active tenant.
bool stillTheSession(const std::weak_ptr<AppSessionBloc>& session, qint64 user, const std::optional<QString>& tenant)
{
    const std::shared_ptr<AppSessionBloc> held = session.lock();
    const AppSessionSnapshotPtr snapshot = held ? held->state().snapshot : nullptr;
    return snapshot && snapshot->user.id == user && snapshot->activeTenantId() == tenant;
}
} // namespace

// Nothing is owned here: once the window, router, list or session is destroyed elsewhere, the
// entry points turn into no-ops. A wait already running keeps the router it started with, even if
// this is called again.
void NotificationsPushEntries::attach(QWidget* window, AppRouter* router, std::shared_ptr<NotificationsStramBloc> list,
                                      std::shared_ptr<AppSessionBloc> session)
{
    m_window = window;
    m_router = router;
    m_list = list;
    m_session = session;
}

void NotificationsPushEntries::refresh()
{
    if (!m_router) {
        return;
    }
    // A closed list may still be alive through another owner, so both conditions are tested before
    // an event is added.
    if (const std::shared_ptr<NotificationsStramBloc> list = m_list.lock(); list && !list->isClosed()) {
        list->add(NotificationsStreamEvents::Initialize{NotifScope::all});
    }
}

// True means only that the wait has begun, not that the page opened; the landing area may still
// fail to show in time. False means there is no router to wait on.
bool NotificationsPushEntries::open()
{
    if (!m_router) {
        return false;
    }
    fireAndForget(openOnLanding());
    return true;
}

void NotificationsPushEntries::promptTenantSwitch(const QString& tenantId, std::chrono::seconds landingWait)
{
    if (m_prompting) {
        return;
    }
    fireAndForget(prompt(tenantId, landingWait));
}

// Returns at once when the router is already there. Otherwise a location change and a timer race
// to fire the same signal, and the flag tells which of them ended the wait.
QCoro::Task<bool> NotificationsPushEntries::onLanding(std::chrono::milliseconds wait)
{
    const QPointer<AppRouter> router = m_router;
    if (!router) {
        co_return false;
    }
    if (inLanding(router->location())) {
        co_return true;
    }
    auto reached = std::make_shared<OneShotSignal>();
    const QMetaObject::Connection watch =
        QObject::connect(router, &AppRouter::locationChanged, reached.get(), [reached](const QString& location) {
            if (inLanding(location)) {
                reached->fire();
            }
        });
    auto timedOut = std::make_shared<bool>(false);
    const std::shared_ptr<TimerHandle> timer = clock().schedule(wait, false, reached.get(), [reached, timedOut] {
        *timedOut = true;
        reached->fire();
    });
    // An await begun after the signal had fired would never resume, hence the test first.
    if (!reached->hasFired()) {
        co_await qCoro(reached.get(), &OneShotSignal::fired);
    }
    // The connection's lambda shares ownership of its own context object, so it has to be cut for
    // the signal object to be freed.
    QObject::disconnect(watch);
    timer->cancel();
    // The location is read again because the router may have moved on, or been destroyed, between
    // the signal and this resumption. A timeout counts as failure even if the landing area shows
    // by now.
    co_return !*timedOut && router && inLanding(router->location());
}

QCoro::Task<void> NotificationsPushEntries::openOnLanding()
{
    const QPointer<AppRouter> router = m_router;
    if (co_await onLanding(kLandingWait) && router) {
        co_await router->goTo(NotificationsRoutes::notifications);
    }
}

// The tenant id is taken by value: the coroutine suspends, and a reference to the caller's string
// could dangle by then.
QCoro::Task<void> NotificationsPushEntries::prompt(QString tenantId, std::chrono::seconds landingWait)
{
    // Set before the landing wait, so a second prompt is dropped during that wait as well as while
    // the dialog is open. Clear resets it on every exit path.
    m_prompting = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_prompting};
    const QPointer<AppRouter> router = m_router;
    const QPointer<QWidget> window = m_window;
    if (!co_await onLanding(landingWait) || !router || !window) {
        co_return;
    }
    const std::shared_ptr<AppSessionBloc> session = m_session.lock();
    const AppSessionSnapshotPtr snapshot = session ? session->state().snapshot : nullptr;
    if (!snapshot) {
        co_return;
    }
    // The push belongs to the tenant already active, so there is nothing to ask.
    if (snapshot->activeTenantId() == tenantId) {
        co_await router->goTo(NotificationsRoutes::notifications);
        co_return;
    }
    const auto tenant = std::find_if(snapshot->tenants.begin(), snapshot->tenants.end(),
                                     [&](const TenantEntity& t) { return t.id == tenantId; });
    // A switch is offered only on a personal device and only to a tenant the snapshot lists;
    // anything else ends silently.
    if (snapshot->deviceMode != DeviceMode::personal || tenant == snapshot->tenants.end()) {
        co_return;
    }
    const bool arabic = isAr(window);
    const QString name = tenant->displayName(!arabic);
    const qint64 user = snapshot->user.id;
    const std::optional<QString> tenantShown = snapshot->activeTenantId();
    auto switched = std::make_shared<bool>(false);
    // The shell's window stands above its session scope.
    AppSessionScope* scope = AppSessionScope::find(window);
    if (!scope) {
        scope = window->findChild<AppSessionScope*>();
    }
    if (!scope) {
        co_return;
    }
    const QPointer<AppSessionScope> sessionScope(scope);
    // Another user or another tenant while the prompt is open (a sign-out,
    // a switch made elsewhere, even one switched back) makes its answer
    // stale: it then switches nothing and opens nothing.
    const std::weak_ptr<AppSessionBloc> weakSession = session;
    auto moved = std::make_shared<bool>(false);
    auto watch = std::make_shared<QMetaObject::Connection>(
        QObject::connect(session.get(), &BlocBase::stateChanged, window, [weakSession, user, tenantShown, moved] {
            if (!stillTheSession(weakSession, user, tenantShown)) {
                *moved = true;
            }
        }));
    // Ends the watch on every way out. After a confirmed switch it is already disconnected, and a
    // second disconnect does nothing.
    struct Unwatch {
        std::shared_ptr<QMetaObject::Connection> watch;
        ~Unwatch() { QObject::disconnect(*watch); }
    } unwatch{watch};
    const std::optional<bool> confirmed = co_await showAppConfirmModal(
        window, AppConfirmModalArgs{
                    .lottie = QStringLiteral("assets/icons/motif/message_bell.json"),
                    .title = arabic ? QStringLiteral("تغيير المنشأة") : QStringLiteral("Change Tenant"),
                    .message = arabic ? QStringLiteral("هذا الإشعار من ") + name + QStringLiteral(". هل تريد التحويل إليها لفتحه؟")
                                      : QStringLiteral("This notification is from ") + name + QStringLiteral(". Switch to it to open it?"),
                    .confirmLabel = arabic ? QStringLiteral("تبديل") : QStringLiteral("Switch"),
                    .onConfirm = [sessionScope, tenantId, switched, moved, watch, weakSession, user,
                                  tenantShown]() -> QCoro::Task<void> {
                        // Marking a stale confirmation as moved sends it to the logged exit below
                        // instead of the "Couldn't switch" message.
                        if (*moved || !sessionScope || !stillTheSession(weakSession, user, tenantShown)) {
                            *moved = true;
                            co_return;
                        }
                        // From here on the session changes because of this switch.
                        QObject::disconnect(*watch);
                        *switched = co_await sessionScope->switchActiveTenant(tenantId);
                    }});
    if (confirmed != true || *moved || !router || !window) {
        if (*moved) {
            logger().info(QStringLiteral("a tenant prompt answered after the session changed opened nothing"));
        }
        co_return;
    }
    // The session it ends in must be this user's: in the push's tenant once
    // switched, in the one the prompt was shown in otherwise.
    if (!stillTheSession(weakSession, user, *switched ? std::optional<QString>(tenantId) : tenantShown)) {
        logger().info(QStringLiteral("a tenant prompt answered after the session changed opened nothing"));
        co_return;
    }
    // Shown in tenant A for a push of tenant B: a successful switch gets here with B active and
    // opens the page, a failed one with A still active and shows the error.
    if (*switched) {
        co_await router->goTo(NotificationsRoutes::notifications);
    } else {
        AppFlash::show(window, AppFlash::Args{.status = AppFlashStatus::error,
                                              .title = arabic ? QStringLiteral("تعذّر التحويل إلى ") + name
                                                              : QStringLiteral("Couldn't switch to ") + name});
    }
}

} // namespace zarvo
