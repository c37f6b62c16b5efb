#pragma once

#include "core/lan/lan_async.h"
#include "core/lan/master/events_hub.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QTcpServer;

namespace zarvo {

class DeviceRegistry;
class SecureServerSocketAdapter;

enum class MasterServiceState { stopped, starting, listening, stopping };

// The HTTP server that listens on the secure adapter and upgrades the
// devices' requests to web socket sessions.
class MasterHttpServer {
public:
    virtual ~MasterHttpServer() = default;
    // Stops listening; with `force`, its open connections are closed too.
    virtual QCoro::Task<void> close(bool force) = 0;
};

// The master's server stack, from the network inwards.
struct MasterStack {
    std::shared_ptr<QTcpServer> socket;
    std::shared_ptr<SecureServerSocketAdapter> adapter;
    std::shared_ptr<MasterHttpServer> server;
    std::shared_ptr<EventsHub> hub;
    std::shared_ptr<LanSubscription> requests;
};

// The master's TLS server: the raw socket, the secure adapter, the HTTP
// server, its request subscription and the events hub. Its stop takes them
// down from the inside out, and a part that fails to close does not keep
// the others open.
class MasterService : public std::enable_shared_from_this<MasterService> {
public:
    using Log = std::function<void(const QString&)>;

    MasterService(std::shared_ptr<DeviceRegistry> registry, Log log);
    virtual ~MasterService();
    MasterService(const MasterService&) = delete;
    MasterService& operator=(const MasterService&) = delete;

    [[nodiscard]] MasterServiceState state() const { return m_state; }
    [[nodiscard]] const MasterStack& stack() const { return m_stack; }

    // Runs the service over the stack a start is building: `starting` until
    // it is built, then `listening`. When a stop came meanwhile, what was
    // built is released at once instead. A build that fails leaves the
    // service stopped and fails the caller.
    QCoro::Task<void> attach(QCoro::Task<MasterStack> building);

    // Listening: releases the stack. Starting: waits for the start, which
    // then releases what it built. Otherwise nothing.
    virtual QCoro::Task<void> stop();

    // The hub's report of a session's end, as a line for the log:
    // "session <id> (<name>) ended: <why> code=<code> (<reason>)".
    void noteSessionEnd(const QString& deviceId, std::optional<int> code, std::optional<QString> reason,
                        const QString& why) const;
    // That report bound to this service, for its hub.
    [[nodiscard]] EventsHub::SessionEnded sessionEndCallback();

private:
    QCoro::Task<void> release();
    QCoro::Task<void> shut(const QString& step, std::function<QCoro::Task<void>()> close);

    std::shared_ptr<DeviceRegistry> m_registry;
    Log m_log;
    MasterStack m_stack;
    MasterServiceState m_state = MasterServiceState::stopped;
    bool m_stopRequested = false;
    std::shared_ptr<LanCompleter> m_start;
};

} // namespace zarvo
