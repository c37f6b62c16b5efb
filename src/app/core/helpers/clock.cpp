#include "core/helpers/clock.h"

#include "core/state/bloc_base.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace zarvo {

namespace {
Clock* g_clock = nullptr;

class QtTimerHandle final : public TimerHandle {
public:
    explicit QtTimerHandle(QTimer* timer) : m_timer(timer) {}
    void cancel() override
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
        }
    }
    bool isActive() const override { return m_timer && m_timer->isActive(); }

private:
    QPointer<QTimer> m_timer;
};

} // namespace

namespace detail {

class SleepWake {
public:
    SleepWake(std::coroutine_handle<> waiting, bool* abandoned) : m_waiting(waiting), m_abandoned(abandoned) {}
    SleepWake(const SleepWake&) = delete;
    SleepWake& operator=(const SleepWake&) = delete;
    ~SleepWake() { abandon(); }
    void wake()
    {
        if (m_waiting) {
            std::exchange(m_waiting, {}).resume();
        }
    }
    void abandon()
    {
        if (m_waiting) {
            // The frame is still suspended in the sleep: its awaiter is alive.
            *m_abandoned = true;
            std::exchange(m_waiting, {}).resume();
        }
    }

private:
    std::coroutine_handle<> m_waiting;
    bool* m_abandoned;
};

std::shared_ptr<SleepWake> sleepWake(std::coroutine_handle<> waiting, bool* abandoned)
{
    return std::make_shared<SleepWake>(waiting, abandoned);
}

std::function<void()> wakeOnTime(std::shared_ptr<SleepWake> wake)
{
    return [wake = std::move(wake)] { wake->wake(); };
}

void abandonSleep(SleepWake& wake) { wake.abandon(); }

void throwSleepAbandoned() { throw HandlerCanceled(); }

} // namespace detail

Clock& clock()
{
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void setClock(Clock* clock) { g_clock = clock; }

qint64 SystemClock::nowMicros() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

qint64 SystemClock::monotonicMicros() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<TimerHandle> SystemClock::schedule(std::chrono::milliseconds delay, bool repeat, QObject* context,
                                                   std::function<void()> callback)
{
    // A timer without a context belongs to the application, so one that is
    // still pending when the application ends (a schedule for the whole run)
    // goes with it instead of outliving it.
    QObject* owner = context;
    if (!owner) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread()) {
            owner = app;
        }
    }
    auto* timer = new QTimer(owner);
    timer->setSingleShot(!repeat);
    // The callback's captures are let go of on a later turn of the event
    // loop, never inside the timer's destructor: a capture may hold the last
    // reference to the timer's own context, whose destruction then deletes
    // its children, the dying timer among them.
    auto* const app = QCoreApplication::instance();
    const bool releaseLater = app && app->thread() == QThread::currentThread();
    std::shared_ptr<std::function<void()>> run(new std::function<void()>(std::move(callback)),
                                               [releaseLater](std::function<void()>* held) {
                                                   std::shared_ptr<std::function<void()>> owned(held);
                                                   auto* const target = QCoreApplication::instance();
                                                   if (releaseLater && target) {
                                                       QMetaObject::invokeMethod(
                                                           target, [owned = std::move(owned)] {}, Qt::QueuedConnection);
                                                   }
                                               });
    // Qt refuses a negative interval and the timer would never fire; a delay
    // already past (a deadline computed from an earlier reading) is due now.
    timer->setInterval(std::max(delay, std::chrono::milliseconds(0)));
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, repeat, run = std::move(run)] {
        if (!repeat) {
            timer->deleteLater();
        }
        (*run)();
    });
    timer->start();
    return std::make_shared<QtTimerHandle>(timer);
}

void Debouncer::call(std::function<void()> action)
{
    cancel();
    QPointer<QObject> context = m_context;
    m_timer = clock().schedule(m_delay, false, m_context, [context, action = std::move(action)] {
        action();
    });
}

void Debouncer::cancel()
{
    if (m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
}

} // namespace zarvo
