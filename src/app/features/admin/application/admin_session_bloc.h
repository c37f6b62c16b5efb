#pragma once

#include "core/auth/admin_elevation.h"
#include "core/error/failure.h"
#include "core/state/bloc.h"
#include "features/admin/domain/admin_access.h"

#include <QStringList>
#include <chrono>
#include <memory>
#include <variant>

namespace zarvo {

class AppSessionBloc;
class TimerHandle;

// The administrator elevation. `active` holds the administrator's token in
// memory only: it is never stored or logged (the text form masks it), and it
// is dropped the moment the elevation ends in any way.
struct AdminSessionState {
    enum class Kind { idle, authenticating, active, failed };
    Kind kind = Kind::idle;
    QString token;
    QStringList permissions;
    QStringList locationTenantIds;
    std::optional<Failure> failure;

    static AdminSessionState idle() { return {}; }
    static AdminSessionState authenticating() { return {Kind::authenticating, {}, {}, {}, std::nullopt}; }
    static AdminSessionState active(QString token, QStringList permissions, QStringList locationTenantIds)
    {
        return {Kind::active, std::move(token), std::move(permissions), std::move(locationTenantIds), std::nullopt};
    }
    static AdminSessionState failed(Failure failure) { return {Kind::failed, {}, {}, {}, std::move(failure)}; }

    [[nodiscard]] bool isActive() const { return kind == Kind::active; }
    [[nodiscard]] QStringList permissionsOrEmpty() const { return isActive() ? permissions : QStringList(); }
    [[nodiscard]] QStringList locationTenantIdsOrEmpty() const { return isActive() ? locationTenantIds : QStringList(); }

    bool operator==(const AdminSessionState& other) const
    {
        return kind == other.kind && token == other.token && permissions == other.permissions
            && locationTenantIds == other.locationTenantIds && failure == other.failure;
    }
    [[nodiscard]] QString toString() const;
};

namespace AdminSessionEvents {
struct LoginRequested {
    LoginParams creds;
    bool operator==(const LoginRequested& other) const
    {
        return creds.identifier == other.creds.identifier && creds.type == other.creds.type
            && creds.password == other.creds.password;
    }
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("AdminSessionEvent.loginRequested(creds: ") + creds.toString() + u')';
    }
};
struct EndRequested {
    bool operator==(const EndRequested&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AdminSessionEvent.endRequested()"); }
};
struct FailureAcknowledged {
    bool operator==(const FailureAcknowledged&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AdminSessionEvent.failureAcknowledged()"); }
};
struct SettingsSurfaceEntered {
    bool operator==(const SettingsSurfaceEntered&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AdminSessionEvent.settingsSurfaceEntered()"); }
};
struct SettingsSurfaceExited {
    bool operator==(const SettingsSurfaceExited&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AdminSessionEvent.settingsSurfaceExited()"); }
};
struct ActivityDetected {
    bool operator==(const ActivityDetected&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AdminSessionEvent.activityDetected()"); }
};
struct ElevationAbandoned {
    bool keepExisting = false;
    bool operator==(const ElevationAbandoned&) const = default;
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("AdminSessionEvent.elevationAbandoned(keepExisting: ")
            + (keepExisting ? QStringLiteral("true") : QStringLiteral("false")) + u')';
    }
};
} // namespace AdminSessionEvents

using AdminSessionEvent =
    std::variant<AdminSessionEvents::LoginRequested, AdminSessionEvents::EndRequested,
                 AdminSessionEvents::FailureAcknowledged, AdminSessionEvents::SettingsSurfaceEntered,
                 AdminSessionEvents::SettingsSurfaceExited, AdminSessionEvents::ActivityDetected,
                 AdminSessionEvents::ElevationAbandoned>;

ZARVO_EXTERN_BLOC(AdminSessionState, AdminSessionEvent);

// Make it with makeHolder<AdminSessionBloc>(useCase, session).
class AdminSessionBloc final : public Bloc<AdminSessionState, AdminSessionEvent>, public AdminElevation {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kIdleTimeout{300};
    static constexpr std::chrono::milliseconds kTeardownGrace{300};

    AdminSessionBloc(std::shared_ptr<AdminUseCase> useCase, std::shared_ptr<AppSessionBloc> session);
    ~AdminSessionBloc() override;

    // What the refused-token guard reads and asks.
    [[nodiscard]] bool isElevating() const override { return state().kind == AdminSessionState::Kind::authenticating; }
    void endElevation() override { add(AdminSessionEvents::EndRequested{}); }
    [[nodiscard]] std::optional<QString> elevatedToken() const override
    {
        return state().isActive() ? std::optional<QString>(state().token) : std::nullopt;
    }
    [[nodiscard]] QStringList elevatedTenantIds() const override { return state().locationTenantIdsOrEmpty(); }

    [[nodiscard]] int surfaceCount() const { return m_surfaceCount; }
    void close() override;

private:
    using Emit = Emitter<AdminSessionState>;
    HandlerTask onLoginRequested(AdminSessionEvents::LoginRequested event, Emit& emit);
    void onEndRequested(AdminSessionEvents::EndRequested event, Emit& emit);
    void onFailureAcknowledged(AdminSessionEvents::FailureAcknowledged event, Emit& emit);
    void onSurfaceEntered(AdminSessionEvents::SettingsSurfaceEntered event, Emit& emit);
    void onSurfaceExited(AdminSessionEvents::SettingsSurfaceExited event, Emit& emit);
    void onActivity(AdminSessionEvents::ActivityDetected event, Emit& emit);
    void onAbandoned(AdminSessionEvents::ElevationAbandoned event, Emit& emit);

    // The granted elevation: the device tenant's codes and the admin's locations.
    void elevate(Emit& emit, const UserEntity& admin);
    void restartIdleTimer();
    void cancelTimers();
    void onSessionState();

    std::shared_ptr<AdminUseCase> m_useCase;
    std::shared_ptr<AppSessionBloc> m_session;
    int m_surfaceCount = 0;
    std::shared_ptr<TimerHandle> m_idleTimer;
    std::shared_ptr<TimerHandle> m_teardownTimer;
    bool m_abandoned = false;
};

} // namespace zarvo
