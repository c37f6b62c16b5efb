#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

// An advertisement running on the mDNS/DNS-SD service.
class MdnsBroadcast {
public:
    virtual ~MdnsBroadcast() = default;
    // Withdraws the advertisement.
    virtual QCoro::Task<void> stop() = 0;
};

// Advertises the master on the store's network, under the service type the
// tills' discovery looks for.
class MdnsMasterAdvertiser {
public:
    static constexpr auto kServiceType = "_zarvodesk-lan._tcp";

    MdnsMasterAdvertiser() = default;
    virtual ~MdnsMasterAdvertiser() = default;
    MdnsMasterAdvertiser(const MdnsMasterAdvertiser&) = delete;
    MdnsMasterAdvertiser& operator=(const MdnsMasterAdvertiser&) = delete;

    [[nodiscard]] bool isAdvertising() const { return bool(m_broadcast); }
    // The advertisement a start put up.
    void adopt(std::shared_ptr<MdnsBroadcast> broadcast) { m_broadcast = std::move(broadcast); }

    // Empties the slot first (a second stop finds nothing), then withdraws
    // the advertisement that ran.
    virtual QCoro::Task<void> stop();

private:
    std::shared_ptr<MdnsBroadcast> m_broadcast;
};

} // namespace zarvo
