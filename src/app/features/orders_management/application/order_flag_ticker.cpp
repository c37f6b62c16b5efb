/*
 * Keeps a map of callbacks and calls them from one shared 60-second timer, which starts with the
 * first listener and is cancelled once the map is empty.
 */
#include "features/orders_management/application/order_flag_ticker.h"

#include "core/helpers/clock.h"

#include <QPointer>

namespace zarvo {

OrderFlagTicker& OrderFlagTicker::instance()
{
    static OrderFlagTicker ticker;
    return ticker;
}

Subscription OrderFlagTicker::listen(std::function<void()> onTick)
{
    const int key = m_next++;
    m_listeners.emplace(key, std::move(onTick));
    if (!m_timer) {
        m_timer = clock().schedule(std::chrono::seconds(60), true, this, [this] {
            // The loop runs over a copy, so a callback may subscribe or unsubscribe during the
            // tick; the count check skips one that an earlier callback removed.
            const auto listeners = m_listeners;
            for (const auto& [id, listener] : listeners) {
                if (m_listeners.count(id)) {
                    listener();
                }
            }
        });
    }
    return Subscription([self = QPointer<OrderFlagTicker>(this), key] {
        if (self) {
            self->m_listeners.erase(key);
            self->stopIfUnheard();
        }
    });
}

void OrderFlagTicker::stopIfUnheard()
{
    if (m_listeners.empty() && m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
}

} // namespace zarvo
