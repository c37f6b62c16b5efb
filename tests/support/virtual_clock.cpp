#include "virtual_clock.h"

#include <QPointer>
#include <algorithm>
#include <utility>

namespace zarvo::test {

struct VirtualClock::Timer {
    qint64 dueMonotonic = 0;
    qint64 intervalMicros = 0;
    bool repeat = false;
    bool active = true;
    bool hasContext = false;
    QPointer<QObject> context;
    std::function<void()> callback;
    quint64 sequence = 0;

    [[nodiscard]] bool live() const { return active && (!hasContext || context); }
};

class VirtualClock::Handle final : public TimerHandle {
public:
    explicit Handle(std::weak_ptr<Timer> timer) : m_timer(std::move(timer)) {}
    void cancel() override
    {
        if (auto t = m_timer.lock()) {
            t->active = false;
        }
    }
    bool isActive() const override
    {
        auto t = m_timer.lock();
        return t && t->active && (!t->hasContext || t->context);
    }

private:
    std::weak_ptr<Timer> m_timer;
};

VirtualClock::VirtualClock(const QDateTime& start) : m_now(start.toMSecsSinceEpoch() * 1000) { setClock(this); }

VirtualClock::~VirtualClock()
{
    // The timers still waiting go with the clock, while it is still the
    // process's: a sleep among them unwinds its coroutine, which may set
    // timers of its own on the way; they go too.
    while (!m_timers.empty()) {
        std::exchange(m_timers, {}).clear();
    }
    setClock(nullptr);
}

std::shared_ptr<TimerHandle> VirtualClock::schedule(std::chrono::milliseconds delay, bool repeat, QObject* context,
                                                    std::function<void()> callback)
{
    auto timer = std::make_shared<Timer>();
    timer->intervalMicros = std::max<qint64>(0, delay.count() * 1000);
    timer->dueMonotonic = m_monotonic + timer->intervalMicros;
    timer->repeat = repeat;
    timer->hasContext = context != nullptr;
    timer->context = context;
    timer->callback = std::move(callback);
    timer->sequence = ++m_sequence;
    auto handle = std::make_shared<Handle>(timer);
    push(std::move(timer));
    return handle;
}

void VirtualClock::advanceMicros(qint64 by)
{
    const qint64 target = m_monotonic + by;
    for (;;) {
        // A cancelled timer, or one whose context is gone, stays in the heap
        // until it comes to the top.
        while (!m_timers.empty() && !m_timers.front()->live()) {
            std::pop_heap(m_timers.begin(), m_timers.end(), &firesLater);
            m_timers.pop_back();
        }
        if (m_timers.empty() || m_timers.front()->dueMonotonic > target) {
            break;
        }
        std::pop_heap(m_timers.begin(), m_timers.end(), &firesLater);
        std::shared_ptr<Timer> timer = std::move(m_timers.back());
        m_timers.pop_back();
        m_now += timer->dueMonotonic - m_monotonic;
        m_monotonic = timer->dueMonotonic;
        if (timer->repeat) {
            timer->dueMonotonic += std::max<qint64>(timer->intervalMicros, 1);
            timer->sequence = ++m_sequence;
            push(timer);
        } else {
            timer->active = false;
        }
        timer->callback();
    }
    m_now += target - m_monotonic;
    m_monotonic = target;
}

void VirtualClock::push(std::shared_ptr<Timer> timer)
{
    m_timers.push_back(std::move(timer));
    std::push_heap(m_timers.begin(), m_timers.end(), &firesLater);
    if (m_timers.size() > m_compactAt) {
        // Timers cancelled far ahead would pile up: drop them now and then.
        std::erase_if(m_timers, [](const auto& t) { return !t->live(); });
        std::make_heap(m_timers.begin(), m_timers.end(), &firesLater);
        m_compactAt = std::max<size_t>(256, 2 * m_timers.size());
    }
}

// The heap keeps the next timer to fire on top: earliest due, then first scheduled.
bool VirtualClock::firesLater(const std::shared_ptr<Timer>& a, const std::shared_ptr<Timer>& b)
{
    return a->dueMonotonic != b->dueMonotonic ? a->dueMonotonic > b->dueMonotonic : a->sequence > b->sequence;
}

int VirtualClock::pendingTimers() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return t->live(); }));
}

} // namespace zarvo::test
