/*
 * Ends polling; a repeated stop finds no timer but still moves the generation on.
 */
#include "core/lan/master/registry_poller.h"

#include "core/helpers/clock.h"

namespace zarvo {

void RegistryPoller::stop()
{
    m_stopped = true;
    ++m_generation;
    if (const std::shared_ptr<TimerHandle> timer = std::exchange(m_timer, nullptr)) {
        timer->cancel();
    }
}

} // namespace zarvo
