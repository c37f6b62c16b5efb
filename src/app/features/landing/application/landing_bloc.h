#pragma once

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/app_session/domain/session_resettable.h"
#include "core/helpers/subscription.h"
#include "core/state/bloc.h"
#include "features/landing/application/landing_state.h"

#include <memory>
#include <optional>

namespace zarvo {

class UpdateVersionUseCase;

// What the holder needs of the app session.
class LandingSessionAccess {
public:
    virtual ~LandingSessionAccess() = default;
    // Calls onSessionReset(true) at once when a tenant is already active.
    [[nodiscard]] virtual Subscription registerResettable(SessionResettable* listener) = 0;
    // None while nobody is signed in.
    [[nodiscard]] virtual AppSessionSnapshotPtr snapshot() const = 0;
};

ZARVO_EXTERN_BLOC(LandingState, LandingEvent);

// Reports the running program's version and the session's kind to the
// back-end, once for each session that becomes active: sign-in, mode choice,
// tenant switch, binding, start-up with a session. It registers with the app
// session as it is made. An activation it hears of twice (at its
// registration and again from the session's own round of resets) is
// reported once: an activation is known by who works for which tenant on
// which set-up (user, tenant, device mode, bound location, device id), and
// the one reported last is not reported again until the session ends (a
// re-read of the same session is a new snapshot, not a new activation). A
// failed report ends in `error` with its Failure; nothing is shown and
// nothing is retried. Events are handled one at a time, in arrival order.
class LandingBloc final : public Bloc<LandingState, LandingEvent>, public SessionResettable {
    Q_OBJECT
public:
    // No session: the holder reports only when told to (updateVersion).
    explicit LandingBloc(std::shared_ptr<UpdateVersionUseCase> useCase,
                         std::shared_ptr<LandingSessionAccess> session = {});
    ~LandingBloc() override;

    void onSessionReset(bool sessionActive) override;
    void close() override;

private:
    using Emit = Emitter<LandingState>;

    void onStarted(LandingEvents::Started event, Emit& emit);
    HandlerTask onUpdateVersion(LandingEvents::UpdateVersion event, Emit& emit);

    struct Activation {
        qint64 userId = 0;
        std::optional<QString> tenantId;
        DeviceMode deviceMode = DeviceMode::unClaimed;
        std::optional<qint64> locationId;
        std::optional<QString> deviceId;
        bool operator==(const Activation&) const = default;
    };
    [[nodiscard]] static std::optional<Activation> activationOf(const AppSessionSnapshot* snapshot);

    std::shared_ptr<UpdateVersionUseCase> m_useCase;
    std::shared_ptr<LandingSessionAccess> m_session;
    // The activation last reported; none once the session ended.
    std::optional<Activation> m_reported;
    Subscription m_sessionSubscription;
};

} // namespace zarvo
