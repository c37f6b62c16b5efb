#pragma once

// A tween driven by the process clock (core/helpers/clock), so a test's
// virtual clock steps it frame by frame and reduced motion (a zero
// duration) finishes it at once. The kit's own controls run on
// KitAnimation; this one is left to the kitchen board's slide.

#include <QEasingCurve>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace zarvo {

class TimerHandle;

// One run from 0 to 1 over a duration, eased. A zero duration reports 1 and
// finishes inside start().
class ClockTween : public QObject {
    Q_OBJECT
public:
    explicit ClockTween(QObject* parent = nullptr);
    ~ClockTween() override;

    // Calls `onValue` with the eased progress each frame and `onDone` once at
    // the end. Starting again abandons the run in flight (its onDone is not
    // called).
    void start(std::chrono::milliseconds duration, QEasingCurve curve, std::function<void(double)> onValue,
               std::function<void()> onDone = {});
    void stop();
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] double value() const { return m_value; }

    static constexpr std::chrono::milliseconds kFrame{16};

private:
    void tick();
    std::shared_ptr<TimerHandle> m_timer;
    qint64 m_startMicros = 0;
    qint64 m_durationMicros = 0;
    QEasingCurve m_curve;
    double m_value = 0;
    std::function<void(double)> m_onValue;
    std::function<void()> m_onDone;
};

} // namespace zarvo
