#include "ui/widgets/kit_animation.h"

#include "core/helpers/clock.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {
qint64 g_stillOffsetMicros = 0;
} // namespace

void KitAnimation::setStillFrameOffset(std::chrono::microseconds offset) { g_stillOffsetMicros = offset.count(); }

KitAnimation::KitAnimation(QWidget* owner, std::chrono::milliseconds duration, QEasingCurve curve)
    : QObject(owner), m_owner(owner), m_duration(duration), m_curve(std::move(curve))
{
}

KitAnimation::~KitAnimation() { stopTimer(); }

double KitAnimation::value() const { return m_curve.valueForProgress(m_value); }

void KitAnimation::forward() { start(Mode::forward); }
void KitAnimation::reverse() { start(Mode::reverse); }

void KitAnimation::repeat(bool pingPong)
{
    const Mode mode = pingPong ? Mode::pingPong : Mode::repeat;
    if (m_mode == mode) {
        return;
    }
    start(mode);
}

void KitAnimation::stop()
{
    stopTimer();
    m_mode = Mode::idle;
}

void KitAnimation::replay()
{
    reset(0);
    forward();
}

void KitAnimation::run(std::chrono::milliseconds duration, QEasingCurve curve, std::function<void()> tick,
                       std::function<void()> finished)
{
    stop();
    m_duration = duration;
    m_curve = std::move(curve);
    m_onTick = std::move(tick);
    m_onFinished = std::move(finished);
    replay();
}

void KitAnimation::reset(double value)
{
    stop();
    m_value = std::clamp(value, 0.0, 1.0);
    m_pingPongBack = false;
    if (m_onTick) {
        m_onTick();
    }
}

void KitAnimation::start(Mode mode)
{
    stopTimer();
    m_mode = mode;
    if (isRepeating() && m_owner && !m_watchesOwner) {
        // Only a repeating run pauses while its widget is hidden; the owner's
        // events are watched from the first such run, not by every animation.
        m_owner->installEventFilter(this);
        m_watchesOwner = true;
    }
    // A ping-pong run keeps its phase on 0..2 so it resumes in the direction it went.
    m_from = mode == Mode::pingPong && m_pingPongBack ? 2 - m_value : m_value;
    m_startedAt = clock().monotonicMicros() - g_stillOffsetMicros;
    if (m_duration.count() <= 0) {
        if (mode == Mode::forward) {
            finish(1);
        } else if (mode == Mode::reverse) {
            finish(0);
        } else {
            // Nothing can repeat in no time: it stands still where it is.
            m_mode = Mode::idle;
        }
        return;
    }
    if ((mode == Mode::forward && m_value >= 1) || (mode == Mode::reverse && m_value <= 0)) {
        finish(m_value);
        return;
    }
    if (g_stillOffsetMicros > 0) {
        // A still frame is painted at once: take the value it shows now.
        frame();
        if (m_mode == Mode::idle) {
            return;
        }
    }
    startTimer();
}

void KitAnimation::startTimer()
{
    if (isRepeating() && m_owner && !m_owner->isVisible()) {
        return; // resumes on show
    }
    // One-shot timers, each set to the next frame or to the end of the run,
    // whichever comes first, so a run ends exactly on its duration.
    std::chrono::milliseconds delay = kFrame;
    if (m_mode == Mode::forward || m_mode == Mode::reverse) {
        const double left = m_mode == Mode::forward ? 1 - m_from : m_from;
        const double remainingMs = left * double(m_duration.count()) - double(clock().monotonicMicros() - m_startedAt) / 1000.0;
        delay = std::clamp(std::chrono::milliseconds(qint64(std::ceil(remainingMs))), std::chrono::milliseconds(1), kFrame);
    }
    QPointer<KitAnimation> self(this);
    m_timer = clock().schedule(delay, false, this, [self] {
        if (self) {
            self->m_timer.reset();
            self->frame();
            if (self && self->m_mode != Mode::idle && !self->m_timer) {
                self->startTimer();
            }
        }
    });
}

void KitAnimation::stopTimer()
{
    if (m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
}

double KitAnimation::elapsedFraction() const
{
    return double(clock().monotonicMicros() - m_startedAt) / (double(m_duration.count()) * 1000.0);
}

void KitAnimation::frame()
{
    const double e = elapsedFraction();
    switch (m_mode) {
    case Mode::idle:
        stopTimer();
        return;
    case Mode::forward:
        if (m_from + e >= 1) {
            finish(1);
            return;
        }
        m_value = m_from + e;
        break;
    case Mode::reverse:
        if (m_from - e <= 0) {
            finish(0);
            return;
        }
        m_value = m_from - e;
        break;
    case Mode::repeat:
        m_value = std::fmod(m_from + e, 1.0);
        break;
    case Mode::pingPong: {
        const double phase = std::fmod(m_from + e, 2.0);
        m_pingPongBack = phase > 1;
        m_value = m_pingPongBack ? 2 - phase : phase;
        break;
    }
    }
    if (m_onTick) {
        m_onTick();
    }
}

void KitAnimation::finish(double value)
{
    stopTimer();
    m_mode = Mode::idle;
    m_value = value;
    if (m_onTick) {
        m_onTick();
    }
    if (m_onFinished) {
        // The callback may delete the owner and with it this animation.
        auto finished = m_onFinished;
        finished();
    }
}

bool KitAnimation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && isRepeating()) {
        if (event->type() == QEvent::Hide && m_timer) {
            frame();
            stopTimer();
        } else if (event->type() == QEvent::Show && !m_timer) {
            m_from = m_mode == Mode::pingPong && m_pingPongBack ? 2 - m_value : m_value;
            m_startedAt = clock().monotonicMicros();
            startTimer();
        }
    }
    return false;
}

} // namespace zarvo
