#pragma once

#include "core/lan/lan_async.h"
#include "core/lan/master/service_loop.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

namespace zarvo {

// One beat of the master's heartbeat.
struct HeartbeatBeat {
    QDateTime at;
};

// The master's periodic beat to the back-end (its period and payload belong
// to a start of the node).
class MasterHeartbeat {
public:
    MasterHeartbeat() = default;
    virtual ~MasterHeartbeat() = default;
    MasterHeartbeat(const MasterHeartbeat&) = delete;
    MasterHeartbeat& operator=(const MasterHeartbeat&) = delete;

    [[nodiscard]] LanBroadcast<HeartbeatBeat>& beats() { return m_beats; }
    [[nodiscard]] ServiceLoop& loop() { return m_loop; }

    void kick() { m_loop.kick(); }
    // Clears the running flag, moves the generation on, wakes the loop,
    // waits for it to end and closes the beat stream.
    virtual QCoro::Task<void> stop();

private:
    LanBroadcast<HeartbeatBeat> m_beats;
    ServiceLoop m_loop;
};

} // namespace zarvo
