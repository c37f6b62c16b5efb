#pragma once

// The kit's one animation driver. Time comes from the process clock, so a
// test's virtual clock moves every animation without sleeping, and the frame
// timer runs only while something moves. A repeating animation pauses while
// its widget is hidden and resumes where it stood when shown again.

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

namespace zarvo {

class TimerHandle;

class KitAnimation : public QObject {
public:
    // The frame interval of every running animation.
    static constexpr std::chrono::milliseconds kFrame{16};

    KitAnimation(QWidget* owner, std::chrono::milliseconds duration, QEasingCurve curve = QEasingCurve::Linear);
    ~KitAnimation() override;

    void setDuration(std::chrono::milliseconds duration) { m_duration = duration; }
    [[nodiscard]] std::chrono::milliseconds duration() const { return m_duration; }
    void setCurve(const QEasingCurve& curve) { m_curve = curve; }

    // Runs from the current value to 1 (forward) or 0 (reverse). A zero
    // duration jumps there at once and reports the end straight away.
    void forward();
    void reverse();
    // Runs 0 → 1 over and over (with `pingPong`, 0 → 1 → 0 …), starting from
    // where it stands. Does nothing when it already repeats.
    void repeat(bool pingPong = false);
    // Stops where it stands.
    void stop();
    // Runs 0 → 1 again from the start, dropping the run under way (its end
    // is not reported).
    void replay();
    // A fresh run 0 → 1 with its own timing and callbacks, which replace
    // those of the run under way (whose end is not reported).
    void run(std::chrono::milliseconds duration, QEasingCurve curve, std::function<void()> tick,
             std::function<void()> finished = {});
    // Stops and sets the value (0..1).
    void reset(double value = 0);

    // The value through the curve, and the raw value (0..1).
    [[nodiscard]] double value() const;
    [[nodiscard]] double rawValue() const { return m_value; }
    [[nodiscard]] bool isRunning() const { return m_mode != Mode::idle; }
    [[nodiscard]] bool isRepeating() const { return m_mode == Mode::repeat || m_mode == Mode::pingPong; }
    // True while the frame timer is waiting for the widget to show again.
    [[nodiscard]] bool isPaused() const { return isRunning() && !m_timer; }

    // Every run reads as if this much time had passed since it started: the
    // gallery's still frames show animations part of the way through. Zero
    // in the application.
    static void setStillFrameOffset(std::chrono::microseconds offset);

    // Called on every change of the value, and when a run ends.
    void onTick(std::function<void()> tick) { m_onTick = std::move(tick); }
    void onFinished(std::function<void()> finished) { m_onFinished = std::move(finished); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { idle, forward, reverse, repeat, pingPong };
    void start(Mode mode);
    void startTimer();
    void stopTimer();
    void frame();
    [[nodiscard]] double elapsedFraction() const;
    void finish(double value);

    QPointer<QWidget> m_owner;
    std::chrono::milliseconds m_duration;
    QEasingCurve m_curve;
    Mode m_mode = Mode::idle;
    bool m_watchesOwner = false;
    double m_value = 0;
    double m_from = 0;
    qint64 m_startedAt = 0;
    bool m_pingPongBack = false;
    std::shared_ptr<TimerHandle> m_timer;
    std::function<void()> m_onTick;
    std::function<void()> m_onFinished;
};

} // namespace zarvo
