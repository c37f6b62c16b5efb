#pragma once

// Animations of the scanner surfaces, on the kit's one animation driver: a
// running animation repaints its widget every frame, a repeating one stands
// still while its owner is hidden, and tests drive them all with the
// virtual clock.

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <optional>

namespace zarvo {

class KitAnimation;

class ScannerAnimation {
public:
    enum class Repeat { once, loop, pingPong };

    // Lives as long as `owner`; repaints `owner` (or the widget given to
    // repaintOn) on every frame.
    ScannerAnimation(QWidget* owner, std::chrono::milliseconds duration, Repeat repeat);
    ScannerAnimation(const ScannerAnimation&) = delete;
    ScannerAnimation& operator=(const ScannerAnimation&) = delete;

    void repaintOn(QWidget* target) { m_repaint = target; }
    void setDuration(std::chrono::milliseconds duration);

    // Starts from 0 (a running animation keeps going unless `restart`).
    void start(bool restart = false);
    // Stops; the value stays where it is, or returns to `resetTo`.
    void stop(std::optional<double> resetTo = std::nullopt);
    [[nodiscard]] bool isRunning() const;
    // True while a repeating run waits for its owner to show again.
    [[nodiscard]] bool isPaused() const;
    // 0..1 (ping-pong: up, then down).
    [[nodiscard]] double value() const;

private:
    KitAnimation* m_animation;
    Repeat m_repeat;
    QPointer<QWidget> m_repaint;
};

// The standard easing curves by name, for painters.
[[nodiscard]] double easeInOut(double t);
[[nodiscard]] double easeOut(double t);
[[nodiscard]] double easeOutBack(double t);

} // namespace zarvo
