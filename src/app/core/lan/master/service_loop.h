#pragma once

#include "core/lan/lan_async.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The running flag, generation and wake-up of a service's loop. A loop waits
// on nextKick() between rounds and ends when, woken, it finds the service no
// longer running or its generation moved on; stop() waits for that end.
class ServiceLoop {
public:
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] int generation() const { return m_generation; }
    [[nodiscard]] bool hasLoop() const { return bool(m_loop); }

    // Wakes a waiting loop at once.
    void kick() { m_wake->complete(); }
    // Waits for the next kick (one that came since the last wait counts).
    QCoro::Task<void> nextKick();

    // The loop a start runs: the service counts as running until stop().
    void attach(QCoro::Task<void> loop);

    // Clears the running flag (moving the generation on when asked), wakes
    // the loop and waits for it to end, then forgets it. What the loop
    // failed with reaches the caller.
    QCoro::Task<void> halt(bool moveGeneration);

private:
    bool m_running = false;
    int m_generation = 0;
    std::shared_ptr<LanCompleter> m_wake = std::make_shared<LanCompleter>();
    std::shared_ptr<LanCompleter> m_loop;
};

} // namespace zarvo
