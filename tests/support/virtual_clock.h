#pragma once

#include "core/helpers/clock.h"

#include <QDateTime>
#include <chrono>
#include <memory>
#include <vector>

namespace zarvo::test {

// A clock whose time moves only when the test advances it; due timers fire in
// order of their due time as it passes. Installs itself as the process clock
// for its lifetime.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(const QDateTime& start = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));
    ~VirtualClock() override;

    qint64 nowMicros() const override { return m_now; }
    qint64 monotonicMicros() const override { return m_monotonic; }
    std::shared_ptr<TimerHandle> schedule(std::chrono::milliseconds delay, bool repeat, QObject* context,
                                          std::function<void()> callback) override;

    // Moves time forward, firing every timer that falls due on the way.
    template <class Rep, class Period>
    void advance(std::chrono::duration<Rep, Period> by)
    {
        advanceMicros(std::chrono::duration_cast<std::chrono::microseconds>(by).count());
    }
    // Sets the wall clock (monotonic time is not touched, timers do not fire).
    void setNow(const QDateTime& now) { m_now = now.toMSecsSinceEpoch() * 1000; }
    [[nodiscard]] int pendingTimers() const;

private:
    void advanceMicros(qint64 by);
    struct Timer;
    class Handle;
    static bool firesLater(const std::shared_ptr<Timer>& a, const std::shared_ptr<Timer>& b);
    void push(std::shared_ptr<Timer> timer);
    // A heap by `firesLater`.
    std::vector<std::shared_ptr<Timer>> m_timers;
    size_t m_compactAt = 256;
    qint64 m_now;
    qint64 m_monotonic = 1'000'000;
    quint64 m_sequence = 0;
};

} // namespace zarvo::test
