/*
 * Holds the session: the signed-in user, the stored tenants, the active one and the device's
 * binding. Callers add events, and one queue runs their handlers, which write through the
 * repository, read the whole session back with bootstrap() and publish it as a snapshot. Watches
 * on the session tables feed the same queue, so a change written elsewhere also ends in a fresh
 * read. Around the snapshot, registered listeners are told when a session starts or ends, the
 * access profile is refreshed with growing waits between retries, and signOut() lets a caller wait
 * for its event to finish.
 */
#include "core/app_session/application/app_session_bloc.h"

#include "core/app_session/bearer_tokens.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/app_session_repository.h"
#include "core/components/database/executor/database_errors.h"
#include "core/helpers/cancel_token.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/networking/http_client_manager.h"
#include "core/state/guarded_by.h"
#include "core/state/next_emission.h"

#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <stdexcept>

namespace zarvo {

namespace {
DevChannelLog sessionLog() { return DevLog::channel(QStringLiteral("session")); }

// A personal device bound to a location counts as personal too, so a sign-in on it waits for the
// profile before the listeners are told.
bool isPersonalMode(DeviceMode mode) { return mode == DeviceMode::personal || mode == DeviceMode::locationPersonal; }

// The database closes only as the program exits (the window's close closes it
// first): a handler still under way then, a profile refresh that outlived the
// window, ends with the program.
bool closedForExit(const std::exception_ptr& cause)
{
    // An exception_ptr gives up its type only by being thrown again; both catches answer, so
    // nothing leaves this function.
    try {
        std::rethrow_exception(cause);
    } catch (const db::DatabaseClosedException&) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

// The token store may be null, and its users check for that; the HTTP manager is held by reference
// and must outlive the bloc. m_watches is a bare QObject that serves as the context of the table
// watches, so that close() can end them apart from the bloc itself.
AppSessionBloc::AppSessionBloc(std::shared_ptr<AppSessionRepository> repository, std::shared_ptr<BearerTokens> tokens,
                               HttpClientManager& manager, std::function<void(const QString&)> preloadLogo)
    : Bloc(AppSessionState::bootstrapping()), m_repository(std::move(repository)), m_tokens(std::move(tokens)),
      m_manager(manager), m_preloadLogo(std::move(preloadLogo)),
      m_permissionsSyncing(new BoolNotifier(false, this)), m_awaitingRelogin(new BoolNotifier(false, this)),
      m_settling(new BoolNotifier(false, this)), m_lanReadiness(new LanReadinessNotifier(this)),
      m_watches(std::make_unique<QObject>())
{
    // One queue for every kind: a handler runs to its end before the next starts.
    const auto one = EventTransformer::sequential;
    on(&AppSessionBloc::onBootstrap, one);
    on(&AppSessionBloc::onSnapshotChanged, one);
    on(&AppSessionBloc::onSignedIn, one);
    on(&AppSessionBloc::onChoosePersonalMode, one);
    on(&AppSessionBloc::onBindDevice, one);
    on(&AppSessionBloc::onSwitchActiveTenant, one);
    on(&AppSessionBloc::onRenameDevice, one);
    on(&AppSessionBloc::onDowngradeToPersonalMode, one);
    on(&AppSessionBloc::onUnbindDevice, one);
    on(&AppSessionBloc::onSignOut, one);
    on(&AppSessionBloc::onRefreshPermissions, one);
    // Queued before the watches start, so the first read of the session runs ahead of any change
    // they report.
    add(AppSessionEvents::Bootstrap{});
    subscribe();
}

AppSessionBloc::~AppSessionBloc() = default;

void AppSessionBloc::subscribe()
{
    // The delivered rows are ignored: a change in one of the three tables only queues a full read,
    // so the snapshot is never patched together from separate tables.
    const auto changed = [this](const auto&) {
        if (!isClosed()) {
            add(AppSessionEvents::SnapshotChanged{});
        }
    };
    // A failed watch is only logged; the last published state stays as it is.
    const auto failed = [](const LoggedError& error) {
        logger().warning(QStringLiteral("A session table watch failed: ") + error.text);
    };
    // A watch runs only while something holds it.
    const auto user = m_repository->watchUser();
    const auto tenants = m_repository->watchTenants();
    const auto location = m_repository->watchBoundLocation();
    // Kept in a member because the locals end with this method, and the queries have to be held
    // for as long as the watches should run.
    m_watchedQueries = {user.query(), tenants.query(), location.query()};
    user.listen(m_watches.get(), changed, failed);
    tenants.listen(m_watches.get(), changed, failed);
    location.listen(m_watches.get(), changed, failed);
}

void AppSessionBloc::close()
{
    // The sources of new events go first, the retry timer and then the watches, and the queue
    // closes after them.
    stopProfileRetries();
    m_watches.reset();
    m_watchedQueries.clear();
    Bloc::close();
    // A sign-out still queued never runs now: whoever waits for one goes on.
    m_signOutsEnded = m_signOutsAsked;
    // With three sign-outs asked and one ended, the count has just gone from one to three, so the
    // waiters with tickets two and three both leave their loop in signOut().
    Q_EMIT signOutEnded();
}

// Reads the last published snapshot. While a handler is under way this is still the session from
// before its publish, because the processing state carries the old snapshot along. With no
// snapshot the context comes back empty.
RequestSessionContext AppSessionBloc::currentRequestContext() const
{
    RequestSessionContext context;
    const AppSessionSnapshotPtr& snapshot = state().snapshot;
    if (!snapshot) {
        return context;
    }
    context.activeTenantId = snapshot->activeTenantId();
    if (snapshot->boundLocation) {
        context.boundLocationId = snapshot->boundLocation->id;
        context.boundLocationStoreCode = snapshot->boundLocation->storeCode;
    }
    context.tenantIds.reserve(static_cast<qsizetype>(snapshot->tenants.size()));
    for (const TenantEntity& tenant : snapshot->tenants) {
        context.tenantIds << tenant.id;
    }
    return context;
}

RealtimeSessionContext AppSessionBloc::currentRealtimeContext() const
{
    RealtimeSessionContext context;
    // Set before the snapshot is tested, so the flag is reported even when there is no session to
    // describe.
    context.awaitingRelogin = m_awaitingRelogin->value();
    const AppSessionSnapshotPtr& snapshot = state().snapshot;
    if (!snapshot) {
        return context;
    }
    context.hasSnapshot = true;
    context.deviceMode = snapshot->deviceMode;
    context.userId = snapshot->user.id;
    if (const TenantEntity* active = snapshot->activeTenant()) {
        context.activeTenantId = active->id;
        // The tenant has a user id of its own, reported beside the id of the snapshot's user.
        context.activeTenantUserId = active->userId;
    }
    context.tenantIds.reserve(static_cast<qsizetype>(snapshot->tenants.size()));
    for (const TenantEntity& tenant : snapshot->tenants) {
        context.tenantIds << tenant.id;
    }
    return context;
}

// Calls back only when the snapshot's pointer changes, so a move to processing, which keeps the
// pointer, stays silent. The raw pointer is only compared, never followed. A null context or an
// empty callback gives an empty connection.
QMetaObject::Connection AppSessionBloc::watchSnapshots(QObject* context, std::function<void()> changed)
{
    if (!context || !changed) {
        return {};
    }
    // Compared by identity: each watcher remembers the snapshot it last saw.
    auto seen = std::make_shared<const AppSessionSnapshot*>(state().snapshot.get());
    return connect(this, &BlocBase::stateChanged, context, [this, seen, changed = std::move(changed)] {
        const AppSessionSnapshot* current = state().snapshot.get();
        if (current != *seen) {
            *seen = current;
            // The new pointer is noted before this call, so a state change made inside the
            // callback is compared with the right snapshot.
            changed();
        }
    });
}

std::optional<QString> AppSessionBloc::storedToken(TokenSource source) const
{
    // Without a token store the base class answers.
    if (!m_tokens) {
        return SessionContextSource::storedToken(source);
    }
    std::optional<QString> token;
    switch (source) {
    case TokenSource::user:
        token = m_tokens->prefs().token().read();
        break;
    case TokenSource::location:
        token = m_tokens->prefs().locationToken().read();
        break;
    case TokenSource::pat:
    case TokenSource::none:
        break;
    }
    // An empty stored string counts as no token, so callers have one form of absence to handle.
    if (token && token->isEmpty()) {
        return std::nullopt;
    }
    return token;
}

QCoro::Task<StoredDevice> AppSessionBloc::storedDevice()
{
    // The repository outlives any one call: it is held for the whole run.
    const std::shared_ptr<AppSessionRepository> repository = m_repository;
    co_return co_await repository->storedDevice();
}

void AppSessionBloc::publish(const Emit& emit, AppSessionSnapshotPtr snapshot)
{
    // The HTTP manager learns the device mode before the state goes out, so a request sent by
    // someone reacting to the new state already runs under the right mode. No snapshot means an
    // unclaimed device.
    m_manager.setDeviceMode(snapshot ? snapshot->deviceMode : DeviceMode::unClaimed);
    emit(AppSessionState::idle(std::move(snapshot)));
}

void AppSessionBloc::endInFailure(const Emit& emit, std::exception_ptr cause, const QString& where)
{
    // The error state keeps the last snapshot and goes out first, whatever follows, so no failure
    // leaves the bloc in processing. After that a closed database is only noted, an internal
    // failure is thrown on out of the handler, and the rest is logged.
    emit.update([&cause](AppSessionState current) { return AppSessionState::error(current.snapshot, cause); });
    if (closedForExit(cause)) {
        logger().info(QStringLiteral("The session's ") + where + QStringLiteral(" ended as the program closed"));
        return;
    }
    const Failure failure = Failure::fromException(cause);
    if (failure.isInternal()) {
        std::rethrow_exception(cause);
    }
    logFailure(failure, QStringLiteral("session ") + where);
}

void AppSessionBloc::preloadLogoOf(const AppSessionSnapshotPtr& snapshot) const
{
    if (m_preloadLogo && snapshot && snapshot->activeTenant()) {
        m_preloadLogo(snapshot->activeTenant()->logoSquarePath);
    }
}

// ---- Resets ----

Subscription AppSessionBloc::registerResettable(SessionResettable* listener)
{
    // A null or already registered listener gets an empty subscription, so dropping that one does
    // not end the first registration.
    if (!listener || std::find(m_resettables.begin(), m_resettables.end(), listener) != m_resettables.end()) {
        return {};
    }
    m_resettables.push_back(listener);
    // The subscription may outlive the holder (a service torn down after it).
    Subscription subscription([holder = QPointer<AppSessionBloc>(this), listener] {
        if (holder) {
            holder->unregisterResettable(listener);
        }
    });
    // A listener that comes late has to catch up. While a new login is awaited it hears nothing
    // yet; during a settle it is set aside for endSettle(); with an active tenant it is called
    // right here, before its owner has received the subscription.
    if (m_awaitingRelogin->value()) {
        return subscription;
    }
    if (m_settleDepth >= 1) {
        m_pendingResettables.insert(listener);
        return subscription;
    }
    const AppSessionSnapshotPtr& snapshot = state().snapshot;
    if (snapshot && snapshot->activeTenant()) {
        listener->onSessionReset(true);
    }
    return subscription;
}

void AppSessionBloc::unregisterResettable(SessionResettable* listener)
{
    // Both collections hold plain pointers, so a listener has to leave both before it is
    // destroyed.
    std::erase(m_resettables, listener);
    m_pendingResettables.erase(listener);
}

void AppSessionBloc::notifyResettables(bool sessionActive)
{
    // Everyone registered is told now, so a listener set aside during a settle must not be told
    // again when the settle ends.
    m_pendingResettables.clear();
    // A listener may register or unregister others while it is called, which would upset a loop
    // over the member itself. One that joins during the loop is not in the copy;
    // registerResettable() has already dealt with it.
    const std::vector<SessionResettable*> listeners = m_resettables;
    for (SessionResettable* listener : listeners) {
        // One that a listener before it unregistered is not called.
        if (std::find(m_resettables.begin(), m_resettables.end(), listener) != m_resettables.end()) {
            listener->onSessionReset(sessionActive);
        }
    }
}

void AppSessionBloc::beginSettle()
{
    // Counted rather than flagged, so overlapping settles end only with the last of them.
    ++m_settleDepth;
    m_settling->set(true);
}

void AppSessionBloc::endSettle()
{
    if (--m_settleDepth > 0) {
        return;
    }
    // Also brings the count back to zero should an end come without its begin, which would have
    // left it at minus one.
    m_settleDepth = 0;
    m_settling->set(false);
    // Emptied before any listener runs, so calls made from inside one start from a clean set.
    const std::set<SessionResettable*> pending = std::exchange(m_pendingResettables, {});
    const AppSessionSnapshotPtr& snapshot = state().snapshot;
    // Here the set-aside listeners go without their call. They stay registered and hear the next
    // notifyResettables().
    if (m_awaitingRelogin->value() || !snapshot || !snapshot->activeTenant()) {
        return;
    }
    // Walks the registered list, not the pending set, so the calls follow the order of
    // registration instead of the order of addresses.
    for (SessionResettable* listener : std::vector<SessionResettable*>(m_resettables)) {
        if (pending.count(listener) && std::find(m_resettables.begin(), m_resettables.end(), listener) != m_resettables.end()) {
            listener->onSessionReset(true);
        }
    }
}

// ---- Access profile ----

QCoro::Task<bool> AppSessionBloc::syncPermissions(std::optional<QString> tenantId,
                                                  std::optional<std::chrono::milliseconds> limit,
                                                  std::shared_ptr<CancelToken> handlerToken)
{
    // Answers true only when the refresh ended without an error and within the limit. A standard
    // exception becomes false, so a handler can carry on with the profile it has and leave the
    // retry to settleProfile().
    m_permissionsSyncing->set(true);
    sessionLog()([&tenantId] {
        return QStringLiteral("refresh started") + (tenantId ? QStringLiteral(" (tenant: ") + *tenantId + u')' : QString());
    });
    // The request gets a token of its own, which both the time limit and the handler's token can
    // cancel. Running out of time therefore stops this request without canceling the handler.
    auto cancel = std::make_shared<CancelToken>();
    auto timedOut = std::make_shared<bool>(false);
    std::shared_ptr<TimerHandle> timer;
    if (limit) {
        // Past the limit the request is aborted rather than left to write a
        // profile later, outside the order of events.
        // The timer is the token's child: it holds the token weakly, or the
        // token would outlive this call inside its own child.
        timer = clock().schedule(*limit, false, cancel.get(), [weak = std::weak_ptr(cancel), timedOut] {
            *timedOut = true;
            if (auto token = weak.lock()) {
                token->cancel();
            }
        });
    }
    if (handlerToken) {
        QObject::connect(handlerToken.get(), &CancelToken::canceled, cancel.get(), [weak = std::weak_ptr(cancel)] {
            if (auto token = weak.lock()) {
                token->cancel();
            }
        });
    }
    bool ok = true;
    try {
        co_await m_repository->refreshUserPermissions(tenantId, cancel);
    } catch (const std::exception& error) {
        ok = false;
        const QString what = QString::fromUtf8(error.what());
        sessionLog()([&what] { return QStringLiteral("refresh failed (best-effort, keeping snapshot): ") + what; });
    }
    if (timer) {
        timer->cancel();
    }
    // A refresh that returns normally after its limit has passed still counts as failed.
    if (*timedOut) {
        ok = false;
    }
    m_permissionsSyncing->set(false);
    co_return ok;
}

void AppSessionBloc::scheduleProfileRetry()
{
    // A retry already waiting is kept: further failures neither push it back nor lengthen the
    // wait.
    if (isClosed() || (m_profileRetry && m_profileRetry->isActive())) {
        return;
    }
    // The wait doubles with each retry: after three of them the factor is 1 << 3, eight times
    // kProfileRetryFirst, unless kProfileRetryMost is shorter. The exponent stops at 16, so a long
    // run of failures cannot overflow the shift.
    const std::chrono::milliseconds wait =
        std::min<std::chrono::milliseconds>(kProfileRetryFirst * (1LL << std::min(m_profileRetries, 16)),
                                            kProfileRetryMost);
    ++m_profileRetries;
    sessionLog()([&wait] { return QStringLiteral("profile asked again in %1 s").arg(wait.count() / 1000); });
    // The timer only queues an event, so the retry takes its turn behind the handlers already
    // waiting.
    m_profileRetry = clock().schedule(wait, false, this, [this] {
        if (!isClosed()) {
            add(AppSessionEvents::RefreshPermissions{true});
        }
    });
}

void AppSessionBloc::settleProfile(bool fetched)
{
    if (fetched) {
        stopProfileRetries();
    } else {
        scheduleProfileRetry();
    }
}

void AppSessionBloc::stopProfileRetries()
{
    if (m_profileRetry) {
        m_profileRetry->cancel();
        m_profileRetry.reset();
    }
    // The count starts over as well, so the next failure begins again with the shortest wait.
    m_profileRetries = 0;
}

// ---- Handlers ----

HandlerTask AppSessionBloc::onBootstrap(AppSessionEvents::Bootstrap, Emit& emit)
{
    try {
        // Loaded before the first read, so whoever reacts to the published snapshot already finds
        // the tokens through storedToken().
        if (m_tokens) {
            m_tokens->hydrateTokensFromStorage();
        }
        AppSessionSnapshotPtr snapshot = co_await m_repository->bootstrap();
        publish(emit, snapshot);
        preloadLogoOf(snapshot);
        if (snapshot && snapshot->activeTenant()) {
            // Right after the first read, so each listener registered during
            // start-up hears true once and later ones at their registration.
            notifyResettables(true);
            // Queued, not awaited: the stored session is shown without waiting for the network.
            add(AppSessionEvents::RefreshPermissions{});
        }
    } catch (const std::exception&) {
        endInFailure(emit, std::current_exception(), QStringLiteral("start-up"));
    }
}

HandlerTask AppSessionBloc::onSnapshotChanged(AppSessionEvents::SnapshotChanged, Emit& emit)
{
    try {
        // Only publishes. The listeners are not reset, because a changed row is not a new session.
        publish(emit, co_await m_repository->bootstrap());
    } catch (const std::exception&) {
        endInFailure(emit, std::current_exception(), QStringLiteral("read"));
    }
}

void AppSessionBloc::addSignedIn(UserInfo user, std::vector<TenantEntity> tenants)
{
    if (isClosed()) {
        return;
    }
    // Raised before the event is queued, so a sign-in still waiting its turn is already counted.
    ++m_pendingSignIns;
    add(AppSessionEvents::SignedIn{std::move(user), std::move(tenants), true});
}

HandlerTask AppSessionBloc::onSignedIn(AppSessionEvents::SignedIn event, Emit& emit)
{
    // Only addSignedIn() raises the count, so an event added any other way must not lower it.
    if (event.counted) {
        --m_pendingSignIns;
    }
    emit(AppSessionState::processing(state().snapshot));
    // Has to be cleared before the settle ends, or endSettle() would pass over the listeners
    // waiting for it.
    m_awaitingRelogin->set(false);
    const SettleScope settle(this);
    try {
        // After its last user signed out a bound device has no snapshot: its
        // stored set-up decides, or the sign-in would replace the bound tenant.
        const AppSessionSnapshotPtr current = state().snapshot;
        StoredDevice device;
        if (current) {
            device.mode = current->deviceMode;
            if (const TenantEntity* active = current->activeTenant()) {
                device.activeTenant = *active;
            }
        } else {
            device = co_await m_repository->storedDevice();
        }
        // Any other mode stores the full list of tenants that came with the sign-in.
        if (device.mode != DeviceMode::locationPersonal) {
            co_await m_repository->onSignedIn(event.tenants, event.user);
        } else {
            // The bound tenant stays the device's only tenant.
            if (!device.activeTenant) {
                throw std::logic_error("signedIn: the bound device has no active tenant");
            }
            co_await m_repository->refreshAuthenticatedUser(*device.activeTenant, event.user);
        }
        AppSessionSnapshotPtr snapshot = co_await m_repository->bootstrap();
        publish(emit, snapshot);
        if (snapshot && snapshot->deviceMode != DeviceMode::unClaimed) {
            if (isPersonalMode(snapshot->deviceMode)) {
                // On a personal device the listeners are told after the profile has been tried, so
                // they start with the access it grants. A failed try only schedules a retry; the
                // sign-in itself goes on.
                settleProfile(co_await syncPermissions(snapshot->activeTenantId(), kProfileRefreshLimit,
                                                       emit.cancelToken()));
                // Read again because the refresh may have stored a new profile since the publish
                // above.
                AppSessionSnapshotPtr refreshed = co_await m_repository->bootstrap();
                publish(emit, refreshed);
                if (refreshed && refreshed->activeTenant()) {
                    notifyResettables(true);
                }
            } else {
                notifyResettables(true);
                // The cashier's profile decides what the till lets them do:
                // one that does not come in time is asked for again.
                add(AppSessionEvents::RefreshPermissions{.needed = true});
            }
        }
    } catch (const std::exception&) {
        endInFailure(emit, std::current_exception(), QStringLiteral("sign-in"));
    }
}

HandlerTask AppSessionBloc::onChoosePersonalMode(AppSessionEvents::ChoosePersonalMode event, Emit& emit)
{
    emit(AppSessionState::processing(state().snapshot));
    const SettleScope settle(this);
    try {
        co_await m_repository->onPersonalModeChosen(event.markInitialSetupComplete, event.tenant);
        if (m_preloadLogo) {
            m_preloadLogo(event.tenant.logoSquarePath);
        }
        // The chosen tenant shows at once; a slow profile holds back only the second publish and
        // the listeners.
        publish(emit, co_await m_repository->bootstrap());
        settleProfile(co_await syncPermissions(event.tenant.id, kProfileRefreshLimit, emit.cancelToken()));
        AppSessionSnapshotPtr refreshed = co_await m_repository->bootstrap();
        publish(emit, refreshed);
        if (refreshed && refreshed->activeTenant()) {
            notifyResettables(true);
        }
    } catch (const std::exception&) {
        endInFailure(emit, std::current_exception(), QStringLiteral("personal mode"));
    }
}

HandlerTask AppSessionBloc::onBindDevice(AppSessionEvents::BindDevice event, Emit& emit)
{
    emit(AppSessionState::processing(state().snapshot));
    // Only a store-mode binding without a new login waits for the profile before it tells the
    // listeners, so only that one opens a settle on the bloc.
    const SettleScope settle(event.isStoreMode && !event.awaitingRelogin ? this : nullptr);
    try {
        co_await m_repository->onLocationBound(event.deviceId, event.deviceName, event.isStoreMode, event.location,
                                               event.email, event.locationUserId, event.tenant, event.user);
        if (m_preloadLogo) {
            m_preloadLogo(event.tenant.logoSquarePath);
        }
        publish(emit, co_await m_repository->bootstrap());
        if (event.awaitingRelogin) {
            // The device is bound but nobody may use it yet: the profile is cleared and no
            // listener is told. The next sign-in lowers the flag and tells them.
            m_awaitingRelogin->set(true);
            co_await m_repository->clearAccessProfile();
        } else if (event.isStoreMode) {
            // Without its profile the terminal would have no access to orders
            // until some later refresh: one that fails is retried.
            settleProfile(co_await syncPermissions(std::nullopt, kProfileRefreshLimit, emit.cancelToken()));
            publish(emit, co_await m_repository->bootstrap());
            notifyResettables(true);
        } else {
            notifyResettables(true);
            add(AppSessionEvents::RefreshPermissions{});
        }
    } catch (const std::exception&) {
        endInFailure(emit, std::current_exception(), QStringLiteral("device binding"));
    }
}

HandlerTask AppSessionBloc::onSwitchActiveTenant(AppSessionEvents::SwitchActiveTenant event, Emit& emit)
{
    const auto report = [&event](bool value) {
        if (event.completer) {
            event.completer->complete(value);
        }
    };
    // Tells whether the caller has already been answered, for instance by its own time limit.
    // Without a completer this stays false and the switch runs to its end.
    const auto answered = [&event] { return event.completer && event.completer->isCompleted(); };
    emit(AppSessionState::processing(state().snapshot));
    try {
        // A tenant that is not stored is refused (the repository's switch
        // throws its state error) before any request names it.
        if (!co_await m_repository->hasStoredTenant(event.tenantId)) {
            co_await m_repository->switchActiveTenant(event.tenantId);
        }
        // The new tenant's profile is fetched while the old tenant is still active, so a failure
        // at this point leaves nothing to undo.
        const bool fetched = co_await syncPermissions(event.tenantId, kProfileRefreshLimit, emit.cancelToken());
        if (!fetched || answered()) {
            // No fresh profile, or the caller stopped waiting: nothing is switched.
            emit.update([](AppSessionState current) { return AppSessionState::idle(current.snapshot); });
            report(false);
            co_return;
        }
        // Noted before the switch, as both ways of undoing it below need it.
        const std::optional<QString> previous = m_repository->storedActiveTenantId();
        co_await m_repository->switchActiveTenant(event.tenantId);
        AppSessionSnapshotPtr snapshot;
        // The failure is carried out of its catch block because C++ allows no co_await inside one,
        // and the restore has to be awaited.
        std::exception_ptr readFailure;
        try {
            snapshot = co_await m_repository->bootstrap();
        } catch (const HandlerCanceled&) {
            throw;
        } catch (...) {
            readFailure = std::current_exception();
        }
        if (readFailure) {
            try {
                co_await m_repository->restoreActiveTenantId(previous);
            } catch (const std::exception& error) {
                // Only logged, so the failure that reaches the state is the read that caused the
                // undo and not the undo itself.
                logger().warning(QStringLiteral("The previous active tenant could not be restored: ")
                                 + QString::fromUtf8(error.what()));
            }
            std::rethrow_exception(readFailure);
        }
        if (answered()) {
            // The caller's wait ran out while the switch was being read back:
            // it was told false, so the switch is undone.
            co_await m_repository->restoreActiveTenantId(previous);
            publish(emit, co_await m_repository->bootstrap());
            co_return;
        }
        publish(emit, snapshot);
        if (snapshot && snapshot->activeTenant()) {
            notifyResettables(true);
        }
        // True only when the session read back really names the tenant that was asked for.
        report(snapshot && snapshot->activeTenantId() == event.tenantId);
    } catch (const HandlerCanceled&) {
        // A caller still waiting is answered before the cancellation travels on, or it would wait
        // for nothing.
        report(false);
        throw;
    } catch (const std::exception&) {
        report(false);
        endInFailure(emit, std::current_exception(), QStringLiteral("tenant switch"));
        co_return;
    }
    report(false);
}

HandlerTask AppSessionBloc::onRenameDevice(AppSessionEvents::RenameDevice event, Emit& emit)
{
    emit(AppSessionState::processing(state().snapshot));
    try {
        co_await m_repository->renameBoundDevice(event.deviceId, event.deviceName);
        // The name shown comes from the read-back, not from the event, so the state matches what
        // was stored.
        publish(emit, co_await m_repository->bootstrap());
    } catch (const std::exception&) {
        endInFailure(emit, std::current_exception(), QStringLiteral("device rename"));
    }
}

HandlerTask AppSessionBloc::onDowngradeToPersonalMode(AppSessionEvents::DowngradeToPersonalMode, Emit& emit)
{
    emit(AppSessionState::processing(state().snapshot));
    try {
        // Like a rename, this ends in a publish alone; the registered listeners are not called.
        co_await m_repository->downgradeToPersonalMode();
        publish(emit, co_await m_repository->bootstrap());
    } catch (const std::exception&) {
        endInFailure(emit, std::current_exception(), QStringLiteral("downgrade to personal mode"));
    }
}

HandlerTask AppSessionBloc::onUnbindDevice(AppSessionEvents::UnbindDevice, Emit& emit)
{
    // A retry left waiting would ask for the profile of a session that is about to end.
    stopProfileRetries();
    emit(AppSessionState::processing(state().snapshot));
    try {
        co_await m_repository->unbindDevice();
        // The listeners hear of the end before the new state goes out, and only if the unbinding
        // went through; a failure skips them.
        notifyResettables(false);
        // Published here too: when no row changed (nobody was signed in) no
        // watch fires, and the holder would stay `processing`.
        publish(emit, co_await m_repository->bootstrap());
    } catch (const std::exception&) {
        endInFailure(emit, std::current_exception(), QStringLiteral("unbinding"));
    }
}

// Returns once this call's own event has ended, which is no promise of success: a failed sign-out
// shows in the state. On a closed bloc it returns at once.
QCoro::Task<void> AppSessionBloc::signOut()
{
    if (isClosed()) {
        co_return;
    }
    const quint64 ticket = ++m_signOutsAsked;
    add(AppSessionEvents::SignOut{ticket});
    // The signal names no ticket, so each waiter checks the count again. With tickets one and two
    // waiting, the end of the first wakes both, and the second goes back to waiting.
    while (m_signOutsEnded < ticket && !isClosed()) {
        co_await guardedBy(this, nextEmission(this, &AppSessionBloc::signOutEnded));
    }
}

HandlerTask AppSessionBloc::onSignOut(AppSessionEvents::SignOut event, Emit& emit)
{
    // Its waiter hears of the end however the handler ends: done, failed or
    // canceled by the holder's close.
    const auto ended = qScopeGuard([this, ticket = event.ticket] {
        // The count only grows: close() may have moved it past this ticket already, and setting it
        // back would hold up waiters that were let go.
        if (ticket > m_signOutsEnded) {
            m_signOutsEnded = ticket;
            Q_EMIT signOutEnded();
        }
    });
    stopProfileRetries();
    emit(AppSessionState::processing(state().snapshot));
    try {
        co_await m_repository->signOut();
        // Nobody is expected to log in again after a sign-out, so listeners that register later
        // are no longer held back by the flag.
        m_awaitingRelogin->set(false);
        notifyResettables(false);
        publish(emit, co_await m_repository->bootstrap());
    } catch (const std::exception&) {
        endInFailure(emit, std::current_exception(), QStringLiteral("sign-out"));
    }
}

HandlerTask AppSessionBloc::onRefreshPermissions(AppSessionEvents::RefreshPermissions event, Emit& emit)
{
    if (event.retry) {
        const AppSessionSnapshotPtr& snapshot = state().snapshot;
        if (!snapshot || !snapshot->activeTenant()) {
            // The session ended while the retry waited.
            stopProfileRetries();
            co_return;
        }
    }
    // A retry or a needed refresh has a time limit, since the queue waits for it, and schedules
    // another try when it fails. A plain refresh has neither.
    const bool settles = event.retry || event.needed;
    const bool fetched =
        co_await syncPermissions(std::nullopt, settles ? std::optional<std::chrono::milliseconds>(kProfileRefreshLimit)
                                                       : std::nullopt,
                                 emit.cancelToken());
    // A plain refresh that fails leaves a waiting retry alone, while a success of either kind ends
    // the retries.
    if (fetched || settles) {
        settleProfile(fetched);
    }
}

ZARVO_BLOC_TEMPLATES(AppSessionState, AppSessionEvent);

} // namespace zarvo
