#pragma once

// The location's order changes as the realtime link announces them: each
// frame the dispatcher hands over becomes an OrderRealtimeMessage, may ring
// the new-order chime, and reaches the orders holders listening at that
// moment one event-loop turn later. A message nobody listens to is dropped,
// not kept for a later listener. A frame that does not read is dropped.

#include "core/helpers/subscription.h"
#include "core/networking/realtime/realtime_receivers.h"
#include "features/orders_management/domain/entities/order_params.h"

#include <QObject>
#include <functional>
#include <map>
#include <optional>

namespace zarvo {

class AudioPlayer;
class AudioPlayerPlugin;
class Clock;
class PreferencesDao;

struct OrderRealtimeMessage {
    QString type;
    QString oldStatus;
    OrderRef order; // none for a deletion
    std::optional<qint64> orderId;
    std::optional<StatusCounts> statusCounts;
    // The link came back after a break: no frame, the listener reads its
    // lists again (orders placed meanwhile sent this terminal nothing).
    bool resync = false;
};

// None when the frame does not read.
[[nodiscard]] std::optional<OrderRealtimeMessage> parseOrderFrame(const Json& frame, bool subOrderFrame);
// A new main order (pending or placed) just created, or just paid.
[[nodiscard]] bool isNewOrderArrival(const OrderRealtimeMessage& message);
// No chime yet, or at least 5 s since the last one (monotonic microseconds).
[[nodiscard]] bool chimeAllowed(qint64 nowMicros, std::optional<qint64> lastChimeMicros);
[[nodiscard]] bool shouldChime(const OrderRealtimeMessage& message, qint64 nowMicros,
                               std::optional<qint64> lastChimeMicros, bool enabled);

// The user's chime switch, "orders_new_order_sound" (on when absent or unreadable).
class NewOrderSound : public QObject {
    Q_OBJECT
public:
    static inline const QString kKey = QStringLiteral("orders_new_order_sound");
    explicit NewOrderSound(std::shared_ptr<PreferencesDao> preferences);
    [[nodiscard]] bool enabled() const;
    // Takes effect at once, then is written.
    QCoro::Task<void> set(bool on);
Q_SIGNALS:
    void changed(bool on);

private:
    std::shared_ptr<PreferencesDao> m_preferences;
    mutable std::optional<bool> m_enabled;
};

// One player for the whole program; a new chime stops the one playing.
class NewOrderChime {
public:
    static inline const QString kAsset = QStringLiteral("alerts/new_order_chime.wav");
    explicit NewOrderChime(std::shared_ptr<AudioPlayerPlugin> plugin) : m_plugin(std::move(plugin)) {}
    // Never throws: a player's failure is swallowed.
    QCoro::Task<void> play();

private:
    std::shared_ptr<AudioPlayerPlugin> m_plugin;
    std::shared_ptr<AudioPlayer> m_player;
};

class OrdersRealtimeService final : public QObject, public LocationOrdersReceiver {
    Q_OBJECT
public:
    using Listener = std::function<void(const OrderRealtimeMessage&)>;

    OrdersRealtimeService(const Clock& clock, std::function<bool()> soundEnabled, std::function<void()> chime);

    void ingestOrder(const Json& frame) override { ingest(frame, false); }
    void ingestSubOrder(const Json& frame) override { ingest(frame, true); }
    void resync() override;

    // The chime's switch, for the screens' toggle (none in a service built without it).
    void setSound(std::shared_ptr<NewOrderSound> sound) { m_sound = std::move(sound); }
    [[nodiscard]] const std::shared_ptr<NewOrderSound>& sound() const { return m_sound; }

    // Messages that arrive while the subscription lives.
    [[nodiscard]] Subscription listen(Listener listener);
    [[nodiscard]] int listenerCount() const { return int(m_listeners.size()); }

private:
    void ingest(const Json& frame, bool subOrderFrame);
    void deliver(OrderRealtimeMessage message);

    const Clock& m_clock;
    std::function<bool()> m_soundEnabled;
    std::function<void()> m_chime;
    std::optional<qint64> m_lastChime;
    std::map<int, Listener> m_listeners;
    int m_nextListener = 0;
    std::shared_ptr<NewOrderSound> m_sound;
};

} // namespace zarvo
