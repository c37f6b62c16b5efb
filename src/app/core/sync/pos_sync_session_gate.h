#pragma once

#include "core/auth/token_source.h"

#include <QObject>
#include <QPointer>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class SyncEngine;

// What the gate needs of a settled app session.
struct PosSyncSnapshot {
    std::optional<qint64> boundLocationId;
    DeviceMode deviceMode = DeviceMode::unClaimed;
    // The tenant has the point-of-sale solution and its switches allow it.
    bool canAccessPos = false;

    friend bool operator==(const PosSyncSnapshot&, const PosSyncSnapshot&) = default;
};

// The app session as the gate follows it: its settled (idle) states only,
// each with its snapshot (none when nobody is signed in). The session core
// implements it.
class PosSyncSessionSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether the current state is a settled one.
    [[nodiscard]] virtual bool isSettled() const = 0;
    // The current settled state's snapshot.
    [[nodiscard]] virtual std::optional<PosSyncSnapshot> currentSnapshot() const = 0;

Q_SIGNALS:
    // Every later settled state, also one equal to the last.
    void settled(std::optional<zarvo::PosSyncSnapshot> snapshot);
};

// Runs the sync engine while the settled session may use the till on a
// store-mode device, stops it when that ends, and reloads everything when
// the bound location changes.
class PosSyncSessionGate : public QObject {
    Q_OBJECT
public:
    PosSyncSessionGate(PosSyncSessionSource& session, SyncEngine& engine, QObject* parent = nullptr);

    // Begins to follow the session; a second call does nothing.
    void start();

    [[nodiscard]] bool engineRunning() const { return m_engineRunning; }

private:
    void onState(const std::optional<PosSyncSnapshot>& snapshot);
    QCoro::Task<void> startEngine();
    QCoro::Task<void> reload();

    QPointer<PosSyncSessionSource> m_session;
    SyncEngine& m_engine;
    bool m_subscribed = false;
    bool m_seenSettled = false;
    std::optional<qint64> m_locationId;
    bool m_engineRunning = false;
};

} // namespace zarvo
