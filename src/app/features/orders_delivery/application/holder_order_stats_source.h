#pragma once

// The home's order figures over the one delivery state holder and the
// realtime service it follows.

#include "features/orders_delivery/domain/order_stats_source.h"

#include <memory>

namespace zarvo {

class DeliveryRealtimeService;
class OrdersDeliveryBloc;

class HolderOrderStatsSource final : public OrderStatsSource {
public:
    HolderOrderStatsSource(std::shared_ptr<OrdersDeliveryBloc> holder, std::shared_ptr<DeliveryRealtimeService> realtime);

    [[nodiscard]] delivery::OrderStatsReading read() const override;
    [[nodiscard]] Subscription watch(std::function<void()> changed) override;
    void ensureOrdersLoaded() override;
    [[nodiscard]] Subscription holdRealtime() override;

private:
    std::shared_ptr<OrdersDeliveryBloc> m_holder;
    std::shared_ptr<DeliveryRealtimeService> m_realtime;
};

} // namespace zarvo
