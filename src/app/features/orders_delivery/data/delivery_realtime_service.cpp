#include "features/orders_delivery/data/delivery_realtime_service.h"

#include "core/helpers/json_reader.h"
#include "core/logging/dev_log.h"
#include "core/sync/dtos/wire_decoding.h"
#include "features/orders_delivery/data/delivery_wire.h"

namespace zarvo {

using namespace delivery;

namespace {

const DevChannelLog& wsLog()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("delivery-ws"));
    return log;
}

// The frame's "data": an object, or a text holding one.
std::optional<Json> payloadOf(const Json& frame)
{
    if (!frame.is_object() || !frame.contains("data")) {
        return std::nullopt;
    }
    const Json& data = frame.at("data");
    if (data.is_object()) {
        return data;
    }
    if (data.is_string()) {
        // Depth-limited: a frame nested too deep is dropped like a malformed one.
        Json parsed = json_reader::parse(data.get_ref<const std::string&>());
        if (!parsed.is_discarded() && parsed.is_object()) {
            return parsed;
        }
    }
    return std::nullopt;
}

QString textOf(const Json& payload, const char* key)
{
    return wire::toText(wire::find(payload, key)).value_or(QString());
}

void logFull(const char* kind, const std::optional<Json>& payload, const Json& frame)
{
    wsLog()([&] {
        return QLatin1String(kind) + QStringLiteral(" FULL payload ")
            + QString::fromStdString((payload ? *payload : frame).dump(-1, ' ', false, Json::error_handler_t::replace));
    });
}

} // namespace

void DeliveryRealtimeService::retain(bool section)
{
    ++m_listenerCount;
    if (section) {
        ++m_sectionCount;
    }
}

void DeliveryRealtimeService::release(bool section)
{
    if (m_listenerCount > 0) {
        --m_listenerCount;
    }
    if (section && m_sectionCount > 0) {
        --m_sectionCount;
    }
}

void DeliveryRealtimeService::ingestOrder(const Json& frame)
{
    if (m_listenerCount == 0) {
        wsLog()(QStringLiteral("order frame dropped: nobody listens"));
        return;
    }
    try {
        const std::optional<Json> payload = payloadOf(frame);
        logFull("order", payload, frame);
        if (!payload || !payload->contains("order") || !payload->at("order").is_object()) {
            wsLog()([&payload] {
                return QStringLiteral("order payload DROPPED (no order body) keys=") + wire::keyList(payload.value_or(Json()));
            });
            return;
        }
        DeliveryRealtimeMessage message;
        const OrderPtr order = delivery::decodeOrder(payload->at("order"));
        message.order = order;
        message.type = textOf(*payload, "type");
        message.oldStatus = textOf(*payload, "old_status");
        message.orderWithAction = true;
        wsLog()([&] { return QStringLiteral("order %1 %2").arg(order->id).arg(message.type); });
        publish(message);
    } catch (const std::exception& error) {
        wsLog()(QStringLiteral("order frame dropped: ") + QString::fromUtf8(error.what()).left(200));
    }
}

void DeliveryRealtimeService::ingestSubOrder(const Json& frame)
{
    if (m_listenerCount == 0) {
        wsLog()(QStringLiteral("sub-order frame dropped: nobody listens"));
        return;
    }
    try {
        const std::optional<Json> payload = payloadOf(frame);
        logFull("sub-order", payload, frame);
        if (!payload) {
            return;
        }
        if (!payload->contains("sub_order") || !payload->at("sub_order").is_object()) {
            wsLog()([&payload] {
                return QStringLiteral("sub-order payload DROPPED (no sub_order body) keys=") + wire::keyList(*payload);
            });
            return;
        }
        const Json& sub = payload->at("sub_order");
        std::optional<qint64> id;
        if (const Json* raw = wire::find(sub, "id"); raw && raw->is_number()) {
            id = wire::toInt(raw);
        } else if (raw) {
            bool ok = false;
            const qint64 parsed = wire::toText(raw).value_or(QString()).trimmed().toLongLong(&ok);
            if (ok) {
                id = parsed;
            }
        }
        const auto isNull = [&sub](const char* key) { return sub.contains(key) && sub.at(key).is_null(); };
        const QString type = textOf(*payload, "type");
        if (id && isNull("order_reference_number") && isNull("order_id")) {
            wsLog()([&] { return QStringLiteral("sub-order ORPHANED %1 %2").arg(*id).arg(type); });
            publishOrphan(*id);
            return;
        }
        DeliveryRealtimeMessage message;
        const SubOrderPtr decoded = delivery::decodeSubOrder(sub);
        message.order = decoded;
        message.type = type;
        message.isSubOrder = true;
        message.oldStatus = textOf(*payload, "old_status");
        if (const Json* flag = wire::find(*payload, "order-with-action"); flag && !flag->is_null()) {
            if (!flag->is_boolean()) {
                throw wire::WireDecodeException(QStringLiteral("order-with-action is not a boolean"));
            }
            message.orderWithAction = flag->get<bool>();
        }
        wsLog()([&] { return QStringLiteral("sub-order %1 %2").arg(decoded->id).arg(type); });
        publish(message);
    } catch (const std::exception& error) {
        wsLog()(QStringLiteral("sub-order frame dropped: ") + QString::fromUtf8(error.what()).left(200));
    }
}

Subscription DeliveryRealtimeService::listen(MessageListener onMessage)
{
    const int id = ++m_nextId;
    m_listeners.emplace(id, std::move(onMessage));
    return Subscription([weak = weak_from_this(), id] {
        if (const auto self = weak.lock()) {
            self->m_listeners.erase(id);
        }
    });
}

Subscription DeliveryRealtimeService::listenOrphans(OrphanListener onOrphan)
{
    const int id = ++m_nextId;
    m_orphanListeners.emplace(id, std::move(onOrphan));
    return Subscription([weak = weak_from_this(), id] {
        if (const auto self = weak.lock()) {
            self->m_orphanListeners.erase(id);
        }
    });
}

void DeliveryRealtimeService::publish(const DeliveryRealtimeMessage& message)
{
    // A listener may end its own subscription while it is called: walk the ids.
    std::vector<int> ids;
    for (const auto& [id, listener] : m_listeners) {
        ids.push_back(id);
    }
    for (const int id : ids) {
        if (const auto it = m_listeners.find(id); it != m_listeners.end()) {
            const MessageListener listener = it->second;
            listener(message);
        }
    }
}

void DeliveryRealtimeService::publishOrphan(qint64 subOrderId)
{
    std::vector<int> ids;
    for (const auto& [id, listener] : m_orphanListeners) {
        ids.push_back(id);
    }
    for (const int id : ids) {
        if (const auto it = m_orphanListeners.find(id); it != m_orphanListeners.end()) {
            const OrphanListener listener = it->second;
            listener(subOrderId);
        }
    }
}

} // namespace zarvo
