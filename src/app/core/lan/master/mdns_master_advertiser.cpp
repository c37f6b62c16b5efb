/*
 * Withdraws the advertisement; isAdvertising() already reads false while the withdrawal is still
 * being awaited.
 */
#include "core/lan/master/mdns_master_advertiser.h"

#include <utility>

namespace zarvo {

QCoro::Task<void> MdnsMasterAdvertiser::stop()
{
    if (const std::shared_ptr<MdnsBroadcast> broadcast = std::exchange(m_broadcast, nullptr)) {
        co_await broadcast->stop();
    }
}

} // namespace zarvo
