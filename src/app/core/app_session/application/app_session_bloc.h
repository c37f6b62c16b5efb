#pragma once

#include "core/app_session/application/app_session_state.h"
#include "core/app_session/application/session_notifiers.h"
#include "core/app_session/domain/app_session_reader.h"
#include "core/app_session/domain/session_resettable.h"
#include "core/networking/session_context.h"
#include "core/state/bloc.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace zarvo {

class AppSessionRepository;
class BearerTokens;
class CancelToken;
class HttpClientManager;
class TimerHandle;
class WatchedQuery;

ZARVO_EXTERN_BLOC(AppSessionState, AppSessionEvent);

// The one holder of the current session snapshot for the whole run. Every
// change of who is signed in or how the device is set up arrives as an event;
// all events are handled one at a time in arrival order, each writing through
// the repository, then publishing a freshly read snapshot.
//
// Beside its states it offers four notifiers, a registry of session-reset
// listeners, and it is the transport's source of the session
// (SessionContextSource) and keeps the HTTP client's device mode in step.
//
// Make it with makeHolder<AppSessionBloc>(repository, tokens).
class AppSessionBloc final : public Bloc<AppSessionState, AppSessionEvent>,
                             public SessionContextSource,
                             public AppSessionReader {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kProfileRefreshLimit{10};
    // A store binding's profile that could not be fetched is asked for again
    // after these waits, doubling up to the last, until it comes or the
    // session ends.
    static constexpr std::chrono::seconds kProfileRetryFirst{2};
    static constexpr std::chrono::seconds kProfileRetryMost{60};

    // `tokens` loads the stored tokens at start (none: nothing is loaded);
    // `preloadLogo` warms the tenant-logo cache (not awaited).
    AppSessionBloc(std::shared_ptr<AppSessionRepository> repository, std::shared_ptr<BearerTokens> tokens,
                   HttpClientManager& manager, std::function<void(const QString& url)> preloadLogo = {});
    ~AppSessionBloc() override;

    [[nodiscard]] AppSessionSnapshotPtr sessionSnapshot() const override { return state().snapshot; }
    QCoro::Task<StoredDevice> storedDevice() override;
    [[nodiscard]] RequestSessionContext currentRequestContext() const override;
    [[nodiscard]] RealtimeSessionContext currentRealtimeContext() const override;
    // `changed` runs once per newly published snapshot object (every re-read
    // counts), not for status changes around the same snapshot.
    QMetaObject::Connection watchSnapshots(QObject* context, std::function<void()> changed) override;
    // The credentials as the session stores them (the secure store's copy,
    // held in memory since start); the HTTP client's copy without them.
    [[nodiscard]] std::optional<QString> storedToken(TokenSource source) const override;

    // Hands a sign-in to the holder. Until its handler starts, the holder
    // counts as busy: a reader that sees the sign-in holder signed in while
    // this holder has no snapshot yet must not take it for a lost session.
    void addSignedIn(UserInfo user, std::vector<TenantEntity> tenants);
    [[nodiscard]] bool isSignInPending() const { return m_pendingSignIns > 0; }

    // Signs the session out and ends once its sign-out has run to its end
    // (user row, stored token and sign-in flag gone), or the holder closed.
    // A sign-in that starts after it can no longer lose its token to it.
    QCoro::Task<void> signOut();

    // Registration order is kept. A listener is registered once: a second
    // registration while the first holds gives an empty subscription.
    [[nodiscard]] Subscription registerResettable(SessionResettable* listener) override;

    [[nodiscard]] BoolNotifier& settling() const { return *m_settling; }
    [[nodiscard]] BoolNotifier& awaitingRelogin() const { return *m_awaitingRelogin; }
    [[nodiscard]] BoolNotifier& permissionsSyncing() const { return *m_permissionsSyncing; }
    [[nodiscard]] LanReadinessNotifier& lanReadiness() const { return *m_lanReadiness; }

    void close() override;

private:
    using Emit = Emitter<AppSessionState>;

    HandlerTask onBootstrap(AppSessionEvents::Bootstrap event, Emit& emit);
    HandlerTask onSnapshotChanged(AppSessionEvents::SnapshotChanged event, Emit& emit);
    HandlerTask onSignedIn(AppSessionEvents::SignedIn event, Emit& emit);
    HandlerTask onChoosePersonalMode(AppSessionEvents::ChoosePersonalMode event, Emit& emit);
    HandlerTask onBindDevice(AppSessionEvents::BindDevice event, Emit& emit);
    HandlerTask onSwitchActiveTenant(AppSessionEvents::SwitchActiveTenant event, Emit& emit);
    HandlerTask onRenameDevice(AppSessionEvents::RenameDevice event, Emit& emit);
    HandlerTask onDowngradeToPersonalMode(AppSessionEvents::DowngradeToPersonalMode event, Emit& emit);
    HandlerTask onUnbindDevice(AppSessionEvents::UnbindDevice event, Emit& emit);
    HandlerTask onSignOut(AppSessionEvents::SignOut event, Emit& emit);
    HandlerTask onRefreshPermissions(AppSessionEvents::RefreshPermissions event, Emit& emit);

    // Publishes `idle` with the snapshot and sets the client's device mode.
    void publish(const Emit& emit, AppSessionSnapshotPtr snapshot);
    // Ends a handler that failed: publishes `error` with the current snapshot
    // and the failure. An expected failure (network, auth, validation,
    // server) stops there with an info line; an internal one is rethrown, so
    // the runtime logs it as an error and it is reported.
    void endInFailure(const Emit& emit, std::exception_ptr cause, const QString& where);
    // Fetches and stores an access profile; false on any failure or when
    // `limit` passed first (the request is then aborted). Never throws.
    QCoro::Task<bool> syncPermissions(std::optional<QString> tenantId, std::optional<std::chrono::milliseconds> limit,
                                      std::shared_ptr<CancelToken> handlerToken);
    // Asks for the profile again after the next wait of the backoff (once:
    // a retry already due stays as it is).
    void scheduleProfileRetry();
    // After a refresh with a limit: one that came ends the retries, one that
    // did not (failed or ran out) is asked for again.
    void settleProfile(bool fetched);
    void stopProfileRetries();
    void beginSettle();
    void endSettle();
    // Holds the session settling from its making to the end of its scope
    // (the handler's end, by return or by exception); none for nullptr.
    class SettleScope {
    public:
        explicit SettleScope(AppSessionBloc* holder) : m_holder(holder)
        {
            if (m_holder) {
                m_holder->beginSettle();
            }
        }
        ~SettleScope()
        {
            if (m_holder) {
                m_holder->endSettle();
            }
        }
        SettleScope(const SettleScope&) = delete;
        SettleScope& operator=(const SettleScope&) = delete;

    private:
        AppSessionBloc* m_holder;
    };
    void unregisterResettable(SessionResettable* listener);
    void notifyResettables(bool sessionActive);
    void preloadLogoOf(const AppSessionSnapshotPtr& snapshot) const;
    void subscribe();

    std::shared_ptr<AppSessionRepository> m_repository;
    std::shared_ptr<BearerTokens> m_tokens;
    HttpClientManager& m_manager;
    std::function<void(const QString&)> m_preloadLogo;
    BoolNotifier* m_permissionsSyncing;
    BoolNotifier* m_awaitingRelogin;
    BoolNotifier* m_settling;
    LanReadinessNotifier* m_lanReadiness;
    // The context of the three row watches, and the watches; gone once closed.
    std::unique_ptr<QObject> m_watches;
    std::vector<std::shared_ptr<WatchedQuery>> m_watchedQueries;
    std::vector<SessionResettable*> m_resettables;
    std::set<SessionResettable*> m_pendingResettables;
    std::shared_ptr<TimerHandle> m_profileRetry;
    int m_profileRetries = 0;
    int m_settleDepth = 0;
    int m_pendingSignIns = 0;
    // Sign-outs asked through signOut() and the last of them that ended.
    quint64 m_signOutsAsked = 0;
    quint64 m_signOutsEnded = 0;

Q_SIGNALS:
    void signOutEnded();
};

} // namespace zarvo
