/*
 * Moves the server stack through stopped, starting, listening and stopping. attach() awaits the
 * build and stores the stack; stop() either releases it or leaves a request that attach() honours
 * once the build ends. release() closes the parts one after another through shut(). Session ends
 * come back from the hub through sessionEndCallback() and become log lines.
 */
#include "core/lan/master/master_service.h"

#include "core/lan/master/device_registry.h"
#include "core/lan/master/secure_server_socket_adapter.h"
#include "core/logging/logged_error.h"
#include "core/state/guarded_by.h"

#include <QTcpServer>

namespace zarvo {

MasterService::MasterService(std::shared_ptr<DeviceRegistry> registry, Log log)
    : m_registry(std::move(registry)), m_log(std::move(log))
{
}

MasterService::~MasterService() = default;

QCoro::Task<void> MasterService::attach(QCoro::Task<MasterStack> building)
{
    const auto kept = keepAliveUntilDone(shared_from_this());
    if (m_state != MasterServiceState::stopped) {
        throw std::logic_error("the master service runs already");
    }
    m_state = MasterServiceState::starting;
    m_stopRequested = false;
    const std::shared_ptr<LanCompleter> start = m_start = std::make_shared<LanCompleter>();
    try {
        m_stack = co_await building;
    } catch (...) {
        // The state goes back before `start` completes, so a stop() waiting on it resumes to a
        // stopped service, and attach() can be called again.
        m_state = MasterServiceState::stopped;
        start->complete();
        throw;
    }
    // Honours a stop that came during the build. That stop still waits on `start`, so the release
    // has to finish before start->complete() lets it return.
    if (std::exchange(m_stopRequested, false)) {
        m_state = MasterServiceState::stopping;
        co_await release();
    } else {
        m_state = MasterServiceState::listening;
    }
    start->complete();
}

QCoro::Task<void> MasterService::stop()
{
    const auto kept = keepAliveUntilDone(shared_from_this());
    switch (m_state) {
    case MasterServiceState::starting:
        m_stopRequested = true;
        co_await m_start->wait();
        break;
    case MasterServiceState::listening:
        m_state = MasterServiceState::stopping;
        co_await release();
        break;
    case MasterServiceState::stopped:
    case MasterServiceState::stopping:
        break;
    }
}

// `close` is taken by value, so the lambda and its captures live in this coroutine's frame until
// the awaited step ends.
QCoro::Task<void> MasterService::shut(const QString& step, std::function<QCoro::Task<void>()> close)
{
    try {
        co_await close();
    } catch (const std::exception&) {
        if (m_log) {
            m_log(QStringLiteral("stop: ") + step + QStringLiteral(" did not close cleanly (") +
                  LoggedError::current().text + QLatin1Char(')'));
        }
    }
}

QCoro::Task<void> MasterService::release()
{
    // The copy keeps the parts alive across the awaits. m_stack is cleared only after the last
    // step, so stack() still shows them while they close.
    const MasterStack stack = m_stack;
    co_await shut(QStringLiteral("events"), [hub = stack.hub]() -> QCoro::Task<void> {
        if (hub) {
            co_await hub->dispose();
        }
    });
    co_await shut(QStringLiteral("requests"), [requests = stack.requests]() -> QCoro::Task<void> {
        if (requests) {
            co_await requests->cancel();
        }
    });
    co_await shut(QStringLiteral("server"), [server = stack.server]() -> QCoro::Task<void> {
        if (server) {
            co_await server->close(true);
        }
    });
    co_await shut(QStringLiteral("accepts"), [adapter = stack.adapter]() -> QCoro::Task<void> {
        if (adapter) {
            co_await adapter->close();
        }
    });
    co_await shut(QStringLiteral("socket"), [socket = stack.socket]() -> QCoro::Task<void> {
        if (socket) {
            socket->close();
        }
        // Without a co_return the lambda would not be a coroutine and would have no task to
        // return.
        co_return;
    });
    m_stack = MasterStack{};
    m_state = MasterServiceState::stopped;
}

void MasterService::noteSessionEnd(const QString& deviceId, std::optional<int> code, std::optional<QString> reason,
                                   const QString& why) const
{
    if (!m_log) {
        return;
    }
    const std::optional<DeviceRegistryRow> row = m_registry ? m_registry->lookup(deviceId) : std::nullopt;
    // Ids longer than 12 characters are cut: "abcdefghijklmnop" is logged as "abcdefghijkl".
    QString line = QStringLiteral("session ") + (deviceId.size() > 12 ? deviceId.left(12) : deviceId) +
                   QStringLiteral(" (") + (row ? row->displayName : QStringLiteral("unknown")) +
                   QStringLiteral(") ended: ") + why;
    if (code) {
        line += QStringLiteral(" code=") + QString::number(*code);
    }
    if (reason && !reason->isEmpty()) {
        line += QStringLiteral(" (") + *reason + QLatin1Char(')');
    }
    m_log(line);
}

EventsHub::SessionEnded MasterService::sessionEndCallback()
{
    // Captured weakly, since the service holds the hub through m_stack and the hub holds this
    // callback; a strong pointer would keep both alive. A report that comes after the service is
    // gone is dropped.
    return [service = weak_from_this()](const QString& deviceId, std::optional<int> code,
                                        std::optional<QString> reason, const QString& why) {
        if (const auto alive = service.lock()) {
            alive->noteSessionEnd(deviceId, code, std::move(reason), why);
        }
    };
}

} // namespace zarvo
