/*
 * Turns pushed frames into order messages, decides whether a new order should sound, and hands
 * each message to the listeners on a later turn of the event loop. A frame goes through parsing,
 * the chime check and delivery in that order; one that fails to parse goes no further. A resync
 * enters at delivery and so never sounds. The service asks for the sound setting and triggers the
 * chime through two functions given at construction, so it depends on neither class that deals
 * with sound here.
 */
#include "features/orders_management/data/orders_realtime_service.h"

#include "core/cache/preferences_dao.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/helpers/json_reader.h"
#include "core/logging/dev_log.h"
#include "core/platform/audio_player.h"
#include "features/orders_management/data/orders_wire.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

namespace zarvo {

namespace {

const DevChannelLog& realtimeTrace()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("orders"));
    return channel;
}

QString textOr(const Json& map, const char* key)
{
    return json_reader::textOf(map, key).value_or(QString());
}

// The sub-order counts are tried only when "order_statuses" is absent or null; if it is present
// but no object, the result is none. An empty set of counts is also reported as none.
std::optional<StatusCounts> countsOf(const Json& data)
{
    const Json* counts = wire::find(data, "order_statuses");
    if (!counts || counts->is_null()) {
        counts = wire::find(data, "sub_order_statuses");
    }
    if (!counts || !counts->is_object()) {
        return std::nullopt;
    }
    StatusCounts read = orders_wire::statusCounts(counts);
    return read.empty() ? std::nullopt : std::optional<StatusCounts>(std::move(read));
}

} // namespace

// The frame's "data" is JSON inside a text, so it is parsed a second time here. Every
// std::exception on the way, including those of the order decoders, ends in an empty result, so
// one bad frame cannot stop the stream.
std::optional<OrderRealtimeMessage> parseOrderFrame(const Json& frame, bool subOrderFrame)
{
    try {
        const Json* text = wire::find(frame, "data");
        if (!text || !text->is_string()) {
            throw std::runtime_error("the frame's data is not a text");
        }
        // Depth-limited: a frame nested too deep is dropped like a malformed one.
        const Json data = json_reader::parse(text->get_ref<const std::string&>());
        if (data.is_discarded() || !data.is_object()) {
            throw std::runtime_error("the frame's data is not an object");
        }
        OrderRealtimeMessage message;
        message.type = textOr(data, "type");
        message.oldStatus = textOr(data, "old_status");
        message.statusCounts = countsOf(data);
        // A deletion is returned before any order is decoded. The first id that is not null wins:
        // "order_id" null with "sub_order_id" 7 gives 7. With neither, the message still goes out,
        // without an id.
        if (message.type.contains(QLatin1String("delete"))) {
            for (const char* key : {"order_id", "sub_order_id"}) {
                const Json* id = wire::find(data, key);
                if (!id || id->is_null()) {
                    continue;
                }
                const std::optional<qint64> whole = orders_wire::wholeNumberOf(*id);
                if (!whole) {
                    throw std::runtime_error("the deleted id is not a number that fits");
                }
                message.orderId = *whole;
                break;
            }
            return message;
        }
        const Json* body = &data;
        if (subOrderFrame) {
            const Json* sub = wire::find(data, "sub_order");
            if (sub && !sub->is_null()) {
                if (!sub->is_object()) {
                    throw std::runtime_error("the frame's sub_order is not an object");
                }
                body = sub;
            }
        }
        const Json* type = wire::find(*body, "order_type");
        if (type && !type->is_null() && !type->is_string()) {
            throw std::runtime_error("order_type is not a text");
        }
        // The body's own "order_type" picks the decoder, not the kind of frame; an absent type
        // means a main order.
        const bool isSub = type && type->is_string() && type->get<std::string>() == "sub_order";
        message.order = isSub ? orders_wire::subOrderFromMap(*body, true) : orders_wire::mainOrderFromMap(*body, true);
        // A sub-order frame can carry a main order. Its type is then renamed, so
        // "flutter-suborder-updated" becomes "flutter-order-updated" (8 is the length of
        // "suborder"), and the old status is set to the current one, so the message shows no
        // status change.
        if (subOrderFrame && !isSub) {
            const int at = message.type.indexOf(QLatin1String("suborder"));
            if (at >= 0) {
                message.type.replace(at, 8, QStringLiteral("order"));
            }
            message.oldStatus = message.order->status;
        }
        message.orderId = message.order->id;
        realtimeTrace()([&] {
            return QStringLiteral("← ws %1 #%2 %3→%4 counts=%5")
                .arg(message.type)
                .arg(message.orderId.value_or(0))
                .arg(message.oldStatus, message.order ? message.order->status : QString())
                .arg(message.statusCounts ? message.statusCounts->size() : 0);
        });
        return message;
    } catch (const std::exception&) {
        realtimeTrace()(subOrderFrame ? QStringLiteral("✗ ws suborder parse failed") : QStringLiteral("✗ ws order parse failed"));
        return std::nullopt;
    }
}

// Only a main order that is now pending or placed counts, and only when just created or when an
// update brings it out of pending payment. An update from pending to placed is no arrival, so an
// order is not announced again as it moves on.
bool isNewOrderArrival(const OrderRealtimeMessage& message)
{
    if (!message.order || message.order->type != OrderType::order) {
        return false;
    }
    const OrderStatus status = message.order->wireStatus();
    if (status != OrderStatus::pending && status != OrderStatus::placed) {
        return false;
    }
    return message.type == QLatin1String("flutter-order-created") ||
           (message.type == QLatin1String("flutter-order-updated") &&
            OrderStatuses::fromWire(message.oldStatus) == OrderStatus::pendingPayment);
}

bool chimeAllowed(qint64 nowMicros, std::optional<qint64> lastChimeMicros)
{
    // The strict comparison asks for at least 5,000,000 microseconds, or 5 seconds. After a chime
    // at 1,000,000, one at 5,999,999 is refused and one at 6,000,000 allowed.
    return !lastChimeMicros || nowMicros - *lastChimeMicros > 4'999'999;
}

bool shouldChime(const OrderRealtimeMessage& message, qint64 nowMicros, std::optional<qint64> lastChimeMicros,
                 bool enabled)
{
    return enabled && isNewOrderArrival(message) && chimeAllowed(nowMicros, lastChimeMicros);
}

NewOrderSound::NewOrderSound(std::shared_ptr<PreferencesDao> preferences) : m_preferences(std::move(preferences)) {}

bool NewOrderSound::enabled() const
{
    if (!m_enabled) {
        try {
            m_enabled = m_preferences ? m_preferences->boolEntry(kKey).read().value_or(true) : true;
        } catch (const std::exception&) {
            // The fallback is cached as well, so a failed read is not tried again.
            m_enabled = true;
        }
    }
    return *m_enabled;
}

QCoro::Task<void> NewOrderSound::set(bool on)
{
    // Read before the assignment, to tell a real change from a repeat; a repeat is still stored
    // but not signalled.
    const bool was = enabled();
    m_enabled = on;
    if (was != on) {
        Q_EMIT changed(on);
    }
    if (m_preferences) {
        co_await m_preferences->boolEntry(kKey).set(on);
    }
}

QCoro::Task<void> NewOrderChime::play()
{
    try {
        // The player is made on first use and then reused. Without a plugin there is none, and
        // play() ends silently.
        if (!m_player && m_plugin) {
            m_player = m_plugin->createPlayer();
        }
        if (!m_player) {
            co_return;
        }
        // This reference keeps the player alive across both waits.
        const std::shared_ptr<AudioPlayer> player = m_player;
        co_await player->stop();
        co_await player->play(kAsset);
    } catch (const std::exception& error) {
        realtimeTrace()(QStringLiteral("chime failed: ") + QString::fromUtf8(error.what()));
    }
}

OrdersRealtimeService::OrdersRealtimeService(const Clock& clock, std::function<bool()> soundEnabled,
                                             std::function<void()> chime)
    : m_clock(clock), m_soundEnabled(std::move(soundEnabled)), m_chime(std::move(chime))
{
}

Subscription OrdersRealtimeService::listen(Listener listener)
{
    // Keys only count up, so an old subscription cannot remove a listener added later.
    const int key = m_nextListener++;
    m_listeners.emplace(key, std::move(listener));
    // A subscription may outlive the service; the guarded pointer then turns its end into nothing.
    return Subscription([self = QPointer<OrdersRealtimeService>(this), key] {
        if (self) {
            self->m_listeners.erase(key);
        }
    });
}

void OrdersRealtimeService::ingest(const Json& frame, bool subOrderFrame)
{
    std::optional<OrderRealtimeMessage> message = parseOrderFrame(frame, subOrderFrame);
    if (!message) {
        return;
    }
    const qint64 now = m_clock.monotonicMicros();
    // Without a setting function the sound counts as on.
    if (shouldChime(*message, now, m_lastChime, m_soundEnabled ? m_soundEnabled() : true)) {
        // Moved only when a chime is due, so refused arrivals do not prolong the pause: arrivals
        // at 0, 3 and 6 seconds chime at 0 and 6.
        m_lastChime = now;
        if (m_chime) {
            m_chime();
        }
    }
    // Listeners get the message whether or not it chimed.
    deliver(std::move(*message));
}

void OrdersRealtimeService::resync()
{
    OrderRealtimeMessage message;
    message.resync = true;
    deliver(std::move(message));
}

void OrdersRealtimeService::deliver(OrderRealtimeMessage message)
{
    if (m_listeners.empty()) {
        return; // nobody listens: not kept for a later listener
    }
    // The zero timer lets the caller return before any listener runs. Having this object as its
    // context cancels the call if the service is destroyed first.
    QTimer::singleShot(0, this, [this, delivered = std::move(message)] {
        // A copy: a listener may end its subscription while it is called.
        const auto listeners = m_listeners;
        for (const auto& [key, listener] : listeners) {
            // A listener removed by an earlier one in the same round is still in the copy, so it
            // is checked again here. One added during the round waits for the next message.
            if (m_listeners.count(key)) {
                listener(delivered);
            }
        }
    });
}

} // namespace zarvo
