#pragma once

// Every clock and timer goes through here, so tests can swap in a virtual
// clock that advances time and fires due timers without sleeping.

#include "core/helpers/cancel_token.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

namespace zarvo {

class TimerHandle {
public:
    virtual ~TimerHandle() = default;
    virtual void cancel() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
};

namespace detail {
// Wakes a sleeping coroutine once: when its timer runs, or when its work is
// no longer wanted. Shared by the copies of the timer's callback; the last
// copy to go, let go of without having run (its clock ended first), marks the
// sleep abandoned and resumes it all the same, so that the coroutine unwinds
// instead of staying suspended for ever with its frame.
class SleepWake;
[[nodiscard]] std::shared_ptr<SleepWake> sleepWake(std::coroutine_handle<> waiting, bool* abandoned);
// The timer's callback: resumes the sleep.
[[nodiscard]] std::function<void()> wakeOnTime(std::shared_ptr<SleepWake> wake);
// Resumes the sleep at once as abandoned, unless it already woke.
void abandonSleep(SleepWake& wake);
// Ends an abandoned sleep's await: HandlerCanceled, as for work no longer wanted.
[[noreturn]] void throwSleepAbandoned();
} // namespace detail

class Clock {
public:
    virtual ~Clock() = default;

    // Wall-clock time, in microseconds since the Unix epoch (UTC).
    [[nodiscard]] virtual qint64 nowMicros() const = 0;
    // A monotonic reading for stopwatches, in microseconds from an arbitrary origin.
    [[nodiscard]] virtual qint64 monotonicMicros() const = 0;

    // Runs `callback` after `delay` (repeatedly when `repeat`); a delay already
    // past is due at once. When `context` is given, the timer dies with it.
    // Dropping the handle does not cancel a timer; cancel() does.
    virtual std::shared_ptr<TimerHandle> schedule(std::chrono::milliseconds delay, bool repeat, QObject* context,
                                                  std::function<void()> callback) = 0;

    [[nodiscard]] qint64 nowMillis() const { return nowMicros() / 1000; }
    [[nodiscard]] QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMillis()); }
    [[nodiscard]] QDateTime nowUtc() const { return QDateTime::fromMSecsSinceEpoch(nowMillis(), Qt::UTC); }

    // co_await clock().sleep(500ms);
    // A sleep whose clock ends before it is due (a test's virtual clock, the
    // application's timers at exit) throws HandlerCanceled from the await:
    // the coroutine unwinds and frees its frame, and nothing after the await
    // runs. Awaited in a holder's handler, the sleep also ends that way as
    // soon as the handler is no longer wanted (its holder closed, a newer
    // event superseded it), instead of when its delay has passed.
    auto sleep(std::chrono::milliseconds delay)
    {
        struct Awaiter {
            Clock* clock;
            std::chrono::milliseconds delay;
            bool abandoned = false;
            std::shared_ptr<CancelToken> token{};
            QMetaObject::Connection link{};
            // Called by a handler's await before it suspends.
            void cancelWith(std::shared_ptr<CancelToken> wanted) { token = std::move(wanted); }
            bool await_ready() const noexcept { return token && token->isCanceled(); }
            void await_suspend(std::coroutine_handle<> handle)
            {
                const std::shared_ptr<detail::SleepWake> wake = detail::sleepWake(handle, &abandoned);
                const std::shared_ptr<TimerHandle> timer = clock->schedule(delay, false, nullptr, detail::wakeOnTime(wake));
                if (token) {
                    link = QObject::connect(
                        token.get(), &CancelToken::canceled, token.get(),
                        [timer, weak = std::weak_ptr<detail::SleepWake>(wake)] {
                            timer->cancel();
                            if (const std::shared_ptr<detail::SleepWake> pending = weak.lock()) {
                                detail::abandonSleep(*pending);
                            }
                        },
                        Qt::SingleShotConnection);
                }
            }
            void await_resume()
            {
                QObject::disconnect(link);
                if (abandoned || (token && token->isCanceled())) {
                    detail::throwSleepAbandoned();
                }
            }
        };
        return Awaiter{this, delay};
    }
};

// The clock of the process: the system clock unless a test installed another.
Clock& clock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void setClock(Clock* clock);

class SystemClock final : public Clock {
public:
    qint64 nowMicros() const override;
    qint64 monotonicMicros() const override;
    std::shared_ptr<TimerHandle> schedule(std::chrono::milliseconds delay, bool repeat, QObject* context,
                                          std::function<void()> callback) override;
};

// Measures elapsed time on the process clock.
class Stopwatch {
public:
    void start() { m_start = clock().monotonicMicros(); m_stop = -1; }
    void stop() { m_stop = clock().monotonicMicros(); }
    [[nodiscard]] qint64 elapsedMicros() const { return (m_stop >= 0 ? m_stop : clock().monotonicMicros()) - m_start; }

private:
    qint64 m_start = 0;
    qint64 m_stop = -1;
};

// Runs the last call given to it once `delay` has passed without another call.
class Debouncer {
public:
    Debouncer(std::chrono::milliseconds delay, QObject* context) : m_delay(delay), m_context(context) {}
    ~Debouncer() { cancel(); }
    void call(std::function<void()> action);
    void cancel();
    [[nodiscard]] bool isPending() const { return m_timer && m_timer->isActive(); }

private:
    std::chrono::milliseconds m_delay;
    QPointer<QObject> m_context;
    std::shared_ptr<TimerHandle> m_timer;
};

} // namespace zarvo
