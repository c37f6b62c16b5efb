#pragma once

#include <memory>

namespace zarvo {

class TimerHandle;

// Polls the back-end's device registry on a timer (the polling itself
// belongs to a start of the node).
class RegistryPoller {
public:
    RegistryPoller() = default;
    virtual ~RegistryPoller() = default;
    RegistryPoller(const RegistryPoller&) = delete;
    RegistryPoller& operator=(const RegistryPoller&) = delete;

    [[nodiscard]] bool isStopped() const { return m_stopped; }
    [[nodiscard]] int generation() const { return m_generation; }
    // The timer of the next poll.
    void setTimer(std::shared_ptr<TimerHandle> timer) { m_timer = std::move(timer); }

    // Sets the stopped flag, moves the generation on (a poll in flight then
    // drops its answer) and cancels the timer.
    virtual void stop();

private:
    std::shared_ptr<TimerHandle> m_timer;
    int m_generation = 0;
    bool m_stopped = false;
};

} // namespace zarvo
