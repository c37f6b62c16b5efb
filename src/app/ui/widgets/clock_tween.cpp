/*
 * Drives a value from elapsed time on the shared clock: start() notes the time and schedules a
 * repeating timer, and tick() turns the time passed into eased progress until the end is reached.
 */
#include "ui/widgets/clock_tween.h"

#include "core/helpers/clock.h"

#include <algorithm>

namespace zarvo {

ClockTween::ClockTween(QObject* parent) : QObject(parent) {}

ClockTween::~ClockTween() { stop(); }

void ClockTween::start(std::chrono::milliseconds duration, QEasingCurve curve, std::function<void(double)> onValue,
                       std::function<void()> onDone)
{
    stop();
    m_curve = std::move(curve);
    m_onValue = std::move(onValue);
    m_onDone = std::move(onDone);
    m_durationMicros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    m_startMicros = clock().monotonicMicros();
    if (m_durationMicros <= 0) {
        m_value = 1;
        // Moved to locals first, so a callback that calls start() or stop() cannot replace the
        // function being run.
        auto onValueNow = std::move(m_onValue);
        auto onDoneNow = std::move(m_onDone);
        if (onValueNow) {
            onValueNow(1);
        }
        if (onDoneNow) {
            onDoneNow();
        }
        return;
    }
    m_value = 0;
    if (m_onValue) {
        m_onValue(0);
    }
    m_timer = clock().schedule(kFrame, true, this, [this] { tick(); });
}

void ClockTween::tick()
{
    // Progress comes from time, not from counting frames: 64 ms into a 100 ms run gives 0.64 even
    // if frames were missed.
    const double t = std::clamp(double(clock().monotonicMicros() - m_startMicros) / double(m_durationMicros), 0.0, 1.0);
    m_value = m_curve.valueForProgress(t);
    if (t >= 1.0) {
        // Ends on exactly 1, whatever the curve returns there.
        m_value = 1;
        if (m_timer) {
            m_timer->cancel();
            m_timer.reset();
        }
        auto onValue = std::move(m_onValue);
        auto onDone = std::move(m_onDone);
        if (onValue) {
            onValue(1);
        }
        if (onDone) {
            onDone();
        }
        return;
    }
    if (m_onValue) {
        m_onValue(m_value);
    }
}

// Leaves m_value where the run stopped and does not call onDone.
void ClockTween::stop()
{
    if (m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
    m_onValue = {};
    m_onDone = {};
}

bool ClockTween::isRunning() const { return m_timer && m_timer->isActive(); }

} // namespace zarvo
