/*
 * Adapts the delivery state holder and the realtime service to the order statistics interface.
 * read takes figures and phase from the holder's current state, watch reports later state changes,
 * and holdRealtime keeps the service retained until its subscription ends.
 */
#include "features/orders_delivery/application/holder_order_stats_source.h"

#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"

#include <QPointer>

namespace zarvo {

namespace {

delivery::ActiveOrdersPhase phaseOf(delivery::OrdersListState::Kind kind)
{
    using Kind = delivery::OrdersListState::Kind;
    switch (kind) {
    case Kind::initial: return delivery::ActiveOrdersPhase::initial;
    case Kind::loading: return delivery::ActiveOrdersPhase::loading;
    case Kind::loaded: return delivery::ActiveOrdersPhase::loaded;
    case Kind::error: return delivery::ActiveOrdersPhase::failed;
    }
    // Reached only by a value outside the four enumerators.
    return delivery::ActiveOrdersPhase::initial;
}

} // namespace

HolderOrderStatsSource::HolderOrderStatsSource(std::shared_ptr<OrdersDeliveryBloc> holder,
                                               std::shared_ptr<DeliveryRealtimeService> realtime)
    : m_holder(std::move(holder)), m_realtime(std::move(realtime))
{
}

delivery::OrderStatsReading HolderOrderStatsSource::read() const
{
    const delivery::OrdersDeliveryState& state = m_holder->state();
    // Without statistics, default-constructed ones are returned, so readers have to use the phase
    // to tell "not loaded" from real figures.
    return {state.statistics ? *state.statistics : delivery::Statistics{}, phaseOf(state.activeOrders.kind)};
}

Subscription HolderOrderStatsSource::watch(std::function<void()> changed)
{
    // The connection lives as long as this relay does.
    auto* relay = new QObject;
    QObject::connect(m_holder.get(), &BlocBase::stateChanged, relay, [changed = std::move(changed)] { changed(); });
    // Deleting the relay cuts the connection. The QPointer becomes null if the relay is already
    // gone, which makes the delete harmless.
    return Subscription([relay = QPointer<QObject>(relay)] { delete relay.data(); });
}

void HolderOrderStatsSource::ensureOrdersLoaded() { m_holder->ensureOrdersLoaded(); }

Subscription HolderOrderStatsSource::holdRealtime()
{
    // The closure captures its own shared pointer, so the service outlives this source if needed
    // and the release matches the retain.
    const std::shared_ptr<DeliveryRealtimeService> realtime = m_realtime;
    realtime->retain(false);
    return Subscription([realtime] { realtime->release(false); });
}

} // namespace zarvo
