#pragma once

// The delivery driver's order figures on the personal home, following the
// delivery work live: while it exists it holds the realtime order frames
// (as a home card, not a delivery screen), so a step taken anywhere moves
// the figures at once; it gives the hold back when it goes.

#include "features/orders_delivery/domain/order_stats_source.h"

#include <QWidget>
#include <memory>

namespace zarvo {

class OrderStatsSection;
struct OrderFigures;

class DriverOrderStats : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::shared_ptr<OrderStatsSource> source;
        // Four cards in a row (the wide home), else two rows of two.
        bool wide = false;
    };
    explicit DriverOrderStats(Args args, QWidget* parent = nullptr);
    ~DriverOrderStats() override;

    [[nodiscard]] OrderStatsSection* section() const { return m_section; }

    // Total = every count of all orders, to deliver = every count of the
    // orders with an action, completed and on hold = the "complete" and
    // "holded" counts of those without (0 when absent); loading while the
    // list has neither loaded nor failed and nothing is counted yet.
    [[nodiscard]] static OrderFigures figuresOf(const delivery::OrderStatsReading& reading);

private:
    void follow();

    std::shared_ptr<OrderStatsSource> m_source;
    OrderStatsSection* m_section = nullptr;
    delivery::OrderStatsReading m_shown;
    Subscription m_watch;
    Subscription m_hold;
};

} // namespace zarvo
