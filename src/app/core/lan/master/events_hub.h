#pragma once

#include "core/lan/lan_async.h"
#include "core/lan/master/channel_socket.h"

#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class TimerHandle;

// One web socket session of one device on the master.
struct HubSession {
    QString deviceId;
    std::shared_ptr<ChannelSocket> channel;
    std::deque<QString> outgoing;
    int queued = 0;
    bool closed = false;
    // Whether its end was reported.
    bool ended = false;

    void discard()
    {
        outgoing.clear();
        queued = 0;
    }
};

// The master's sessions of the connected devices.
class EventsHub : public std::enable_shared_from_this<EventsHub> {
public:
    // Device id, close code, close reason, why it ended.
    using SessionEnded = std::function<void(const QString&, std::optional<int>, std::optional<QString>, const QString&)>;

    static constexpr int kStopCode = 4003;
    static constexpr auto kStopReason = "master_stopping";
    static constexpr std::chrono::seconds kDisposeLimit{3};

    explicit EventsHub(SessionEnded onSessionEnded);
    ~EventsHub();
    EventsHub(const EventsHub&) = delete;
    EventsHub& operator=(const EventsHub&) = delete;

    // A session the upgrade handed over.
    std::shared_ptr<HubSession> add(const QString& deviceId, std::shared_ptr<ChannelSocket> channel);
    // What a start of the hub sets up: its subscription and its timer.
    void setSubscription(std::shared_ptr<LanSubscription> subscription) { m_subscription = std::move(subscription); }
    void setTimer(std::shared_ptr<TimerHandle> timer) { m_timer = std::move(timer); }

    [[nodiscard]] int sessionCount() const;
    [[nodiscard]] int closesRunning() const { return int(m_closing.size()); }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // Reports each session's end (code 4003, `reason` as the why) and closes
    // its channel with 4003 and `reason`; completes once every channel is
    // down.
    QCoro::Task<void> closeSessions(QString deviceId, QString reason);
    QCoro::Task<void> closeAll(QString reason);
    // Closes every session with "master_stopping" and waits for those closes
    // and any still running, for 3 s at the most: then the channels still
    // open are dropped and the dispose completes.
    QCoro::Task<void> dispose();

private:
    struct Closing {
        std::vector<std::shared_ptr<ChannelSocket>> channels;
        std::shared_ptr<LanCompleter> done = std::make_shared<LanCompleter>();
    };

    std::shared_ptr<Closing> startClosing(const QString& deviceId, const QString& reason);
    static QCoro::Task<void> runCloses(std::weak_ptr<EventsHub> hub, std::shared_ptr<Closing> closing, QString reason);

    SessionEnded m_onSessionEnded;
    std::map<QString, std::vector<std::shared_ptr<HubSession>>> m_sessions;
    // When each device was last heard from (microseconds of the process clock).
    std::map<QString, qint64> m_lastSeen;
    std::shared_ptr<LanSubscription> m_subscription;
    std::shared_ptr<TimerHandle> m_timer;
    bool m_disposed = false;
    std::vector<std::shared_ptr<Closing>> m_closing;
};

} // namespace zarvo
