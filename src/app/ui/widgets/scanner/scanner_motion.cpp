#include "ui/widgets/scanner/scanner_motion.h"

#include "core/helpers/clock.h"

#include <QEasingCurve>
#include <cmath>

namespace zarvo {

namespace {
qint64 g_stillOffsetMicros = 0;
}

void ScannerAnimation::setStillFrameOffset(std::chrono::milliseconds offset)
{
    g_stillOffsetMicros = offset.count() * 1000;
}

void ScannerAnimation::start(bool restart)
{
    if (m_running && !restart) {
        return;
    }
    m_running = true;
    m_startMicros = clock().monotonicMicros();
}

void ScannerAnimation::stop(std::optional<double> resetTo)
{
    m_heldValue = resetTo.value_or(value());
    m_running = false;
}

double ScannerAnimation::value() const
{
    if (!m_running) {
        return m_heldValue;
    }
    const qint64 duration = std::max<qint64>(1, m_duration.count() * 1000);
    const qint64 elapsed = clock().monotonicMicros() - m_startMicros + g_stillOffsetMicros;
    switch (m_repeat) {
    case Repeat::once:
        return std::clamp(double(elapsed) / double(duration), 0.0, 1.0);
    case Repeat::loop:
        return double(elapsed % duration) / double(duration);
    case Repeat::pingPong: {
        const qint64 phase = elapsed % (2 * duration);
        const double t = double(phase % duration) / double(duration);
        return phase < duration ? t : 1.0 - t;
    }
    }
    return 0;
}

FrameTicker::FrameTicker(QWidget* target, std::function<bool()> isAnimating)
    : m_target(target), m_isAnimating(std::move(isAnimating))
{
}

FrameTicker::~FrameTicker()
{
    if (m_timer) {
        m_timer->cancel();
    }
}

void FrameTicker::sync()
{
    const bool animating = m_target && m_isAnimating();
    if (animating && !m_timer) {
        m_timer = clock().schedule(std::chrono::milliseconds(16), true, m_target, [this] {
            if (m_target) {
                m_target->update();
            }
            if (!m_isAnimating()) {
                m_timer->cancel();
                m_timer.reset();
            }
        });
    } else if (!animating && m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
    if (m_target) {
        m_target->update();
    }
}

double easeInOut(double t) { return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t); }
double easeOut(double t) { return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t); }

double easeOutBack(double t)
{
    constexpr double c1 = 1.70158;
    constexpr double c3 = c1 + 1;
    const double u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

} // namespace zarvo
