#pragma once

// What the home's order figures read of the driver's delivery work, without
// reaching its holder: the counts per status, where the active-order list
// stands, a word after each change, and the two things the figures ask for
// while they are on screen.

#include "core/helpers/subscription.h"
#include "features/orders_delivery/domain/delivery_entities.h"

#include <functional>

namespace zarvo {

namespace delivery {

// Where the active-order list stands.
enum class ActiveOrdersPhase { initial, loading, loaded, failed };

struct OrderStatsReading {
    Statistics statistics;
    ActiveOrdersPhase phase = ActiveOrdersPhase::initial;
    bool operator==(const OrderStatsReading&) const = default;
};

} // namespace delivery

class OrderStatsSource {
public:
    virtual ~OrderStatsSource() = default;
    [[nodiscard]] virtual delivery::OrderStatsReading read() const = 0;
    // `changed` runs after every change of the delivery state, until the
    // subscription ends; the reader tells what moved.
    [[nodiscard]] virtual Subscription watch(std::function<void()> changed) = 0;
    // Loads the active orders unless this session already asked for them
    // (or may not deliver).
    virtual void ensureOrdersLoaded() = 0;
    // One hold on the realtime order frames, as a card of the home (no
    // delivery screen); given back when the subscription ends.
    [[nodiscard]] virtual Subscription holdRealtime() = 0;
};

} // namespace zarvo
