#pragma once

// Takes the dispatcher's "-driver-" order and sub-order frames while someone
// retains it, decodes them and hands the changes to its listeners. Frames
// that arrive while nobody retains it are dropped undecoded: the next
// dashboard load brings the lists up to date. Full payloads (customer data)
// go to the "delivery-ws" debug channel only.

#include "core/helpers/subscription.h"
#include "core/networking/realtime/realtime_receivers.h"
#include "features/orders_delivery/domain/delivery_entities.h"

#include <functional>
#include <map>
#include <memory>

namespace zarvo {
namespace delivery {
struct DeliveryRealtimeMessage {
    DeliveryItem order;
    QString type;
    bool isSubOrder = false;
    QString oldStatus;
    bool orderWithAction = true;
};
} // namespace delivery




class DeliveryRealtimeService final : public DeliveryRealtimeReceiver,
                                      public std::enable_shared_from_this<DeliveryRealtimeService> {
public:
    using MessageListener = std::function<void(const delivery::DeliveryRealtimeMessage&)>;
    using OrphanListener = std::function<void(qint64 subOrderId)>;

    // A section is an open delivery screen; the landing card retains without one.
    void retain(bool section = true);
    void release(bool section = true);
    [[nodiscard]] int listenerCount() const { return m_listenerCount; }
    [[nodiscard]] int sectionCount() const { return m_sectionCount; }
    [[nodiscard]] int retainCount() const override { return m_listenerCount; }

    // Never throw; a frame that does not decode is dropped.
    void ingestOrder(const Json& frame) override;
    void ingestSubOrder(const Json& frame) override;

    // Listeners are called in the order they subscribed, synchronously, in
    // frame order. The subscription ends with its holder.
    [[nodiscard]] Subscription listen(MessageListener onMessage);
    [[nodiscard]] Subscription listenOrphans(OrphanListener onOrphan);

private:
    void publish(const delivery::DeliveryRealtimeMessage& message);
    void publishOrphan(qint64 id);

    int m_listenerCount = 0;
    int m_sectionCount = 0;
    int m_nextId = 0;
    std::map<int, MessageListener> m_listeners;
    std::map<int, OrphanListener> m_orphanListeners;
};

} // namespace zarvo
