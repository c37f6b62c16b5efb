/*
 * Winds down the renewal driver's loop first, then the master's attempt, subscription and stream
 * that sit over it.
 */
#include "core/lan/master/renewal_driver.h"

namespace zarvo {

QCoro::Task<void> RenewalDriver::stop()
{
    // The generation stays as it is, so the loop has only the cleared running flag to end on.
    co_await m_loop.halt(false);
    m_events.close();
}

void MasterRenewal::kick()
{
    if (m_driver) {
        m_driver->kick();
    }
    m_wake->complete();
}

QCoro::Task<void> MasterRenewal::stop()
{
    m_running = false;
    kick();
    if (const std::shared_ptr<RenewalDriver> driver = m_driver) {
        co_await driver->stop();
    }
    if (const std::shared_ptr<LanCompleter> attempt = m_attempt) {
        co_await attempt->wait();
    }
    if (const std::shared_ptr<LanSubscription> subscription = std::exchange(m_subscription, nullptr)) {
        co_await subscription->cancel();
    }
    m_events.close();
}

} // namespace zarvo
