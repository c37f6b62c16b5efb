#pragma once

#include "core/app_session/application/app_session_state.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSessionBloc;

// How views reach the session: republishes every state of the session holder
// as signals, gives the current snapshot, status and notifiers, and asks for
// a tenant switch with a bounded wait. A view finds the nearest scope among
// its ancestors (`of`), the way the application tree places it above the
// screens.
class AppSessionScope : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kSwitchAnswerLimit{20};

    // Places the scope on `host` (the application's root object), which owns it.
    AppSessionScope(std::shared_ptr<AppSessionBloc> bloc, QObject* host);
    ~AppSessionScope() override;

    // Places the scope on another object too (the window, where the modals
    // stand beside the shell's layers), for as long as both live.
    void alsoOn(QObject* other);

    // The nearest scope above `context` (itself included), or null.
    [[nodiscard]] static AppSessionScope* find(const QObject* context);
    [[nodiscard]] static bool isPresent(const QObject* context) { return find(context) != nullptr; }
    // Throws std::logic_error when no scope is above.
    [[nodiscard]] static AppSessionScope& of(const QObject* context);
    // The holder's current snapshot at the moment of the call; throws when no
    // scope is above.
    [[nodiscard]] static AppSessionSnapshotPtr snapshotOf(const QObject* context);

    [[nodiscard]] AppSessionSnapshotPtr snapshot() const;
    [[nodiscard]] AppSessionStatus status() const;
    [[nodiscard]] const AppSessionState& state() const;
    [[nodiscard]] BoolNotifier& settling() const;
    [[nodiscard]] BoolNotifier& awaitingRelogin() const;
    [[nodiscard]] BoolNotifier& permissionsSyncing() const;
    [[nodiscard]] LanReadinessNotifier& lanReadiness() const;
    [[nodiscard]] AppSessionBloc& bloc() const { return *m_bloc; }

    // True only when the tenant became active; false when the answer has not
    // come within 20 s (the switch is then dropped, never made later).
    QCoro::Task<bool> switchActiveTenant(QString tenantId);

Q_SIGNALS:
    // Every state the holder publishes.
    void stateChanged(const zarvo::AppSessionState& state);
    // Every new snapshot object (each re-read counts, even with equal data).
    void snapshotChanged(zarvo::AppSessionSnapshotPtr snapshot);
    void statusChanged(zarvo::AppSessionStatus status);

private:
    void onHolderState();

    std::shared_ptr<AppSessionBloc> m_bloc;
    AppSessionState m_last;
    QList<QPointer<QObject>> m_alsoOn;
};

} // namespace zarvo
