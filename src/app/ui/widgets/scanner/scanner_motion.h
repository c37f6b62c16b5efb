#pragma once

// Animations of the scanner surfaces, timed on the process clock: a value is
// read from the time elapsed since the animation started, and a running
// animation repaints its widget every frame. Tests drive them with the
// virtual clock; the gallery renders them as they look some time after the
// start.

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace zarvo {

class TimerHandle;

class ScannerAnimation {
public:
    enum class Repeat { once, loop, pingPong };

    ScannerAnimation(std::chrono::milliseconds duration, Repeat repeat) : m_duration(duration), m_repeat(repeat) {}

    // Starts from 0 (a running animation keeps going unless `restart`).
    void start(bool restart = false);
    // Stops; the value stays where it is, or returns to `resetTo`.
    void stop(std::optional<double> resetTo = std::nullopt);
    [[nodiscard]] bool isRunning() const { return m_running; }
    // 0..1 (ping-pong: up, then down).
    [[nodiscard]] double value() const;

    // Every animation reads as if this much time had passed since it started
    // (the gallery's still frames); zero in the application.
    static void setStillFrameOffset(std::chrono::milliseconds offset);

private:
    std::chrono::milliseconds m_duration;
    Repeat m_repeat;
    bool m_running = false;
    qint64 m_startMicros = 0;
    double m_heldValue = 0;
};

// Repaints a widget every frame while `isAnimating` says so.
class FrameTicker {
public:
    FrameTicker(QWidget* target, std::function<bool()> isAnimating);
    ~FrameTicker();
    // Call after starting or stopping an animation.
    void sync();

private:
    QPointer<QWidget> m_target;
    std::function<bool()> m_isAnimating;
    std::shared_ptr<TimerHandle> m_timer;
};

// The standard easing curves by name, for painters.
[[nodiscard]] double easeInOut(double t);
[[nodiscard]] double easeOut(double t);
[[nodiscard]] double easeOutBack(double t);

} // namespace zarvo
