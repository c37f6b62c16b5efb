#include "core/lan/master/events_hub.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"

namespace zarvo {

namespace {
QCoro::Task<void> countDown(std::shared_ptr<LanCompleter> done, std::shared_ptr<int> left,
                            std::shared_ptr<LanCompleter> settled)
{
    co_await done->wait();
    if (--*left == 0) {
        settled->complete();
    }
}
} // namespace

EventsHub::EventsHub(SessionEnded onSessionEnded) : m_onSessionEnded(std::move(onSessionEnded)) {}

EventsHub::~EventsHub() = default;

std::shared_ptr<HubSession> EventsHub::add(const QString& deviceId, std::shared_ptr<ChannelSocket> channel)
{
    auto session = std::make_shared<HubSession>();
    session->deviceId = deviceId;
    session->channel = std::move(channel);
    m_sessions[deviceId].push_back(session);
    m_lastSeen[deviceId] = clock().monotonicMicros();
    return session;
}

int EventsHub::sessionCount() const
{
    int count = 0;
    for (const auto& [device, sessions] : m_sessions) {
        count += int(sessions.size());
    }
    return count;
}

std::shared_ptr<EventsHub::Closing> EventsHub::startClosing(const QString& deviceId, const QString& reason)
{
    std::vector<std::shared_ptr<HubSession>> sessions;
    if (const auto it = m_sessions.find(deviceId); it != m_sessions.end()) {
        sessions = std::move(it->second);
        m_sessions.erase(it);
    }
    m_lastSeen.erase(deviceId);
    for (const auto& session : sessions) {
        if (!session->ended) {
            session->ended = true;
            if (m_onSessionEnded) {
                m_onSessionEnded(session->deviceId, kStopCode, std::nullopt, reason);
            }
        }
    }
    auto closing = std::make_shared<Closing>();
    for (const auto& session : sessions) {
        if (!session->closed) {
            session->closed = true;
            session->discard();
            closing->channels.push_back(session->channel);
        }
    }
    m_closing.push_back(closing);
    runCloses(weak_from_this(), closing, reason); // runs on; its end completes closing->done
    return closing;
}

QCoro::Task<void> EventsHub::runCloses(std::weak_ptr<EventsHub> hub, std::shared_ptr<Closing> closing, QString reason)
{
    // Every close starts now; they run side by side.
    std::vector<QCoro::Task<void>> closes;
    for (const auto& channel : closing->channels) {
        closes.push_back(channel->close(kStopCode, reason));
    }
    for (auto& close : closes) {
        try {
            co_await close;
        } catch (const std::exception& error) {
            logger().warning(QStringLiteral("store network: a session did not close cleanly: ") +
                             QString::fromUtf8(error.what()));
        }
    }
    if (const auto alive = hub.lock()) {
        std::erase(alive->m_closing, closing);
    }
    closing->done->complete();
}

QCoro::Task<void> EventsHub::closeSessions(QString deviceId, QString reason)
{
    const std::shared_ptr<Closing> closing = startClosing(deviceId, reason);
    co_await closing->done->wait();
}

QCoro::Task<void> EventsHub::closeAll(QString reason)
{
    std::vector<QString> devices;
    for (const auto& [device, sessions] : m_sessions) {
        devices.push_back(device);
    }
    std::vector<std::shared_ptr<Closing>> closings;
    for (const QString& device : devices) {
        closings.push_back(startClosing(device, reason));
    }
    for (const auto& closing : closings) {
        co_await closing->done->wait();
    }
}

QCoro::Task<void> EventsHub::dispose()
{
    const auto kept = keepAliveUntilDone(shared_from_this());
    m_disposed = true;
    if (const std::shared_ptr<TimerHandle> timer = std::exchange(m_timer, nullptr)) {
        timer->cancel();
    }
    if (const std::shared_ptr<LanSubscription> subscription = std::exchange(m_subscription, nullptr)) {
        co_await subscription->cancel();
    }
    // closeAll registers its closes among the running ones as it starts them.
    fireAndForget(closeAll(QString::fromLatin1(kStopReason)));
    const std::vector<std::shared_ptr<Closing>> waiting = m_closing;

    auto settled = std::make_shared<LanCompleter>();
    auto left = std::make_shared<int>(0);
    for (const auto& closing : waiting) {
        if (!closing->done->isCompleted()) {
            ++*left;
        }
    }
    if (*left == 0) {
        settled->complete();
    }
    for (const auto& closing : waiting) {
        if (!closing->done->isCompleted()) {
            countDown(closing->done, left, settled); // runs on; the last one settles the wait
        }
    }
    if (!settled->isCompleted()) {
        const std::shared_ptr<TimerHandle> limit =
            clock().schedule(kDisposeLimit, false, nullptr, [settled] { settled->complete(); });
        co_await settled->wait();
        limit->cancel();
    }

    // A peer that reads nothing would keep its connection in the closing
    // state for ever: past the limit it is dropped.
    for (const auto& closing : waiting) {
        if (!closing->done->isCompleted()) {
            for (const auto& channel : closing->channels) {
                channel->abort();
            }
        }
    }
}

} // namespace zarvo
