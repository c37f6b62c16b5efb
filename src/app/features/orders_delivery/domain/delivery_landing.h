#pragma once

// How other features reach the driver's orders: the landing page's "Orders"
// feed and its refresh, and opening one of its orders or sections. The
// module registers one over the delivery holder of the container.

#include "core/routing/in_memory_extra_codec.h"
#include "core/state/landing_feed.h"
#include "features/orders_delivery/domain/delivery_entities.h"

#include <QString>

namespace zarvo {

// Where an opened order is shown: a location to go to (a new stack) or to
// push, with the route's argument.
struct DeliveryOpening {
    enum class Kind { go, push };
    Kind kind = Kind::go;
    QString location;
    NavigationExtra extra;
};

class DeliveryLanding {
public:
    virtual ~DeliveryLanding() = default;

    // The driver's active orders: whole orders and sub-order groups, at most five.
    [[nodiscard]] virtual LandingFeed<delivery::Entry>& landingOrders() = 0;
    // Refreshes the feed when the session may load orders and it is not already loading.
    virtual void ensureLandingOrders() = 0;

    // Selects the order for the delivery screens and answers where it is
    // shown: on a wide window (920 or more) the dashboard beside it, else
    // its on-site page or its details page.
    [[nodiscard]] virtual DeliveryOpening openOrder(const delivery::OrderPtr& order, bool wide) = 0;
    // The same for one section of an order: the dashboard, else its details page.
    [[nodiscard]] virtual DeliveryOpening openSubOrder(const delivery::SubOrderPtr& subOrder, bool wide) = 0;
};

} // namespace zarvo
