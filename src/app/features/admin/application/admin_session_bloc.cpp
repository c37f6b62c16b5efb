#include "features/admin/application/admin_session_bloc.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/state/run_use_case.h"

namespace zarvo {

namespace {
DevChannelLog adminLog() { return DevLog::channel(QStringLiteral("admin")); }

QString kindName(AdminSessionState::Kind kind)
{
    switch (kind) {
    case AdminSessionState::Kind::idle: return QStringLiteral("idle");
    case AdminSessionState::Kind::authenticating: return QStringLiteral("authenticating");
    case AdminSessionState::Kind::active: return QStringLiteral("active");
    case AdminSessionState::Kind::failed: return QStringLiteral("failed");
    }
    return {};
}
} // namespace

QString AdminSessionState::toString() const
{
    switch (kind) {
    case Kind::active:
        return QStringLiteral("AdminSessionState.active(token: ***, permissions: [%1], locationTenantIds: [%2])")
            .arg(permissions.join(QStringLiteral(", ")), locationTenantIds.join(QStringLiteral(", ")));
    case Kind::failed:
        return QStringLiteral("AdminSessionState.failed(failure: ") + failure->toString() + u')';
    case Kind::idle:
    case Kind::authenticating:
        break;
    }
    return QStringLiteral("AdminSessionState.") + kindName(kind) + QStringLiteral("()");
}

AdminSessionBloc::AdminSessionBloc(std::shared_ptr<AdminUseCase> useCase, std::shared_ptr<AppSessionBloc> session)
    : Bloc(AdminSessionState::idle()), m_useCase(std::move(useCase)), m_session(std::move(session))
{
    const auto kind = EventTransformer::perKind;
    on(&AdminSessionBloc::onLoginRequested, kind);
    on(&AdminSessionBloc::onEndRequested, kind);
    on(&AdminSessionBloc::onFailureAcknowledged, kind);
    on(&AdminSessionBloc::onSurfaceEntered, kind);
    on(&AdminSessionBloc::onSurfaceExited, kind);
    on(&AdminSessionBloc::onActivity, kind);
    on(&AdminSessionBloc::onAbandoned, kind);
    if (m_session) {
        connect(m_session.get(), &BlocBase::stateChanged, this, &AdminSessionBloc::onSessionState);
    }
}

AdminSessionBloc::~AdminSessionBloc() { cancelTimers(); }

void AdminSessionBloc::close()
{
    cancelTimers();
    if (m_session) {
        disconnect(m_session.get(), nullptr, this, nullptr);
    }
    Bloc::close();
}

void AdminSessionBloc::onSessionState()
{
    if (!m_session->state().snapshot && state().isActive() && !isClosed()) {
        adminLog()(QStringLiteral("ending: the session snapshot went null"));
        add(AdminSessionEvents::EndRequested{});
    }
}

void AdminSessionBloc::cancelTimers()
{
    if (m_idleTimer) {
        m_idleTimer->cancel();
        m_idleTimer.reset();
    }
    if (m_teardownTimer) {
        m_teardownTimer->cancel();
        m_teardownTimer.reset();
    }
}

void AdminSessionBloc::restartIdleTimer()
{
    if (m_idleTimer) {
        m_idleTimer->cancel();
        m_idleTimer.reset();
    }
    if (!state().isActive()) {
        return;
    }
    m_idleTimer = clock().schedule(kIdleTimeout, false, this, [this] {
        if (!isClosed()) {
            add(AdminSessionEvents::EndRequested{});
        }
    });
}

HandlerTask AdminSessionBloc::onLoginRequested(AdminSessionEvents::LoginRequested event, Emit& emit)
{
    m_abandoned = false;
    // An answer that lands after the prompt was abandoned is discarded.
    const auto discarded = [this, &emit] {
        if (!m_abandoned) {
            return false;
        }
        adminLog()(QStringLiteral("login landed after the prompt was abandoned — discarded"));
        emit(AdminSessionState::idle());
        return true;
    };
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("admin sign-in"),
                    // A replaced elevation's token goes with the state it lived in.
                    [&emit] { emit(AdminSessionState::authenticating()); },
                    [&emit, &discarded](const Failure& failure) {
                        if (!discarded()) {
                            emit(AdminSessionState::failed(failure));
                        }
                    }},
        [&] { return (*m_useCase)(event.creds); },
        [&](const UserEntity& admin) {
            if (!discarded()) {
                elevate(emit, admin);
            }
        });
}

void AdminSessionBloc::elevate(Emit& emit, const UserEntity& admin)
{
    const AppSessionSnapshotPtr snapshot = m_session ? m_session->sessionSnapshot() : nullptr;
    const std::optional<QString> deviceTenant = snapshot ? snapshot->activeTenantId() : std::nullopt;
    QStringList permissions;
    QStringList locationTenantIds;
    for (const TenantEntity& tenant : admin.tenants) {
        if (deviceTenant && tenant.id == *deviceTenant) {
            permissions = tenant.permissions;
        }
        if (tenant.permissions.contains(QLatin1String(kAdminPermission))) {
            locationTenantIds << tenant.id;
        }
    }
    emit(AdminSessionState::active(admin.token, permissions, locationTenantIds));
    adminLog()([this, &permissions] {
        return QStringLiteral("elevated: ") + QString::number(permissions.size()) + QStringLiteral(" codes, surfaces=")
            + QString::number(m_surfaceCount);
    });
    restartIdleTimer();
}

void AdminSessionBloc::onEndRequested(AdminSessionEvents::EndRequested, Emit& emit)
{
    cancelTimers();
    if (state().isActive()) {
        adminLog()(QStringLiteral("ended (was elevated)"));
    }
    emit(AdminSessionState::idle());
}

void AdminSessionBloc::onFailureAcknowledged(AdminSessionEvents::FailureAcknowledged, Emit& emit)
{
    emit(AdminSessionState::idle());
}

void AdminSessionBloc::onAbandoned(AdminSessionEvents::ElevationAbandoned event, Emit& emit)
{
    m_abandoned = true;
    adminLog()([this, &event] {
        return QStringLiteral("prompt closed unconsumed (keepExisting: %1, active: %2)")
            .arg(event.keepExisting ? QStringLiteral("true") : QStringLiteral("false"),
                 state().isActive() ? QStringLiteral("true") : QStringLiteral("false"));
    });
    if (event.keepExisting && state().isActive()) {
        return;
    }
    if (state().kind != AdminSessionState::Kind::idle) {
        emit(AdminSessionState::idle());
    }
}

void AdminSessionBloc::onSurfaceEntered(AdminSessionEvents::SettingsSurfaceEntered, Emit&)
{
    const bool teardownPending = m_teardownTimer && m_teardownTimer->isActive();
    if (m_teardownTimer) {
        m_teardownTimer->cancel();
        m_teardownTimer.reset();
    }
    ++m_surfaceCount;
    adminLog()([this, teardownPending] {
        return QStringLiteral("surface + → ") + QString::number(m_surfaceCount)
            + (teardownPending ? QStringLiteral(" (cancelled a pending teardown)") : QString());
    });
    restartIdleTimer();
}

void AdminSessionBloc::onSurfaceExited(AdminSessionEvents::SettingsSurfaceExited, Emit&)
{
    if (m_surfaceCount > 0) {
        --m_surfaceCount;
    }
    if (m_surfaceCount > 0) {
        restartIdleTimer();
        return;
    }
    cancelTimers();
    adminLog()(QStringLiteral("surface − → 0") + (state().isActive() ? QStringLiteral(" (grace started)") : QString()));
    if (state().isActive()) {
        m_teardownTimer = clock().schedule(kTeardownGrace, false, this, [this] {
            if (!isClosed() && m_surfaceCount == 0) {
                adminLog()(QStringLiteral("ending: no settings surface came back within the grace"));
                add(AdminSessionEvents::EndRequested{});
            }
        });
    }
}

void AdminSessionBloc::onActivity(AdminSessionEvents::ActivityDetected, Emit&)
{
    restartIdleTimer();
}

ZARVO_BLOC_TEMPLATES(AdminSessionState, AdminSessionEvent);

} // namespace zarvo
