#include "virtual_clock.h"

#include <QPointer>
#include <algorithm>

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

VirtualClock::~VirtualClock() { setClock(nullptr); }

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
    m_timers.push_back(timer);
    return std::make_shared<Handle>(timer);
}

void VirtualClock::advanceMicros(qint64 by)
{
    const qint64 target = m_monotonic + by;
    for (;;) {
        std::erase_if(m_timers, [](const auto& t) { return !t->active || (t->hasContext && !t->context); });
        auto next = std::min_element(m_timers.begin(), m_timers.end(), [](const auto& a, const auto& b) {
            return a->dueMonotonic != b->dueMonotonic ? a->dueMonotonic < b->dueMonotonic : a->sequence < b->sequence;
        });
        if (next == m_timers.end() || (*next)->dueMonotonic > target) {
            break;
        }
        std::shared_ptr<Timer> timer = *next;
        m_now += timer->dueMonotonic - m_monotonic;
        m_monotonic = timer->dueMonotonic;
        if (timer->repeat) {
            timer->dueMonotonic += std::max<qint64>(timer->intervalMicros, 1);
            timer->sequence = ++m_sequence;
        } else {
            timer->active = false;
        }
        timer->callback();
    }
    m_now += target - m_monotonic;
    m_monotonic = target;
}

int VirtualClock::pendingTimers() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(),
                             [](const auto& t) { return t->active && (!t->hasContext || t->context); }));
}

} // namespace zarvo::test
