/*
 * Halts the loop first, then closes the stream of beats.
 */
#include "core/lan/master/master_heartbeat.h"

namespace zarvo {

QCoro::Task<void> MasterHeartbeat::stop()
{
    co_await m_loop.halt(true);
    m_beats.close();
}

} // namespace zarvo
