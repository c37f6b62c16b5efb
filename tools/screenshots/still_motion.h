#pragma once

// Gallery stills taken part of the way through an animation. A page of them
// holds the program's clock still (the tests' virtual clock) for as long as
// it lives: each run takes its first frame at the age the page gives it and
// no later frame comes, however long the drawing takes, so every rendering
// of the page is the same.

#include <QEasingCurve>
#include <QSize>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace zarvo::test {
class VirtualClock;
}

namespace zarvo::gallery {

struct Variant;

class StillMotionPage : public QWidget {
public:
    StillMotionPage();
    ~StillMotionPage() override;

    // When the page is first shown, calls `start` with motion on; the run it
    // starts shows as `elapsed` old when the page is drawn.
    void startAt(std::chrono::microseconds elapsed, std::function<void()> start);
    // Every other run started while the page lives (the loops its widgets
    // start themselves, as they are made or shown) takes its first frame
    // `elapsed` old and stands there.
    void holdRunsAt(std::chrono::microseconds elapsed);
    // How long a run of `duration` on `curve` takes to cover `fraction` of
    // its way.
    [[nodiscard]] static std::chrono::microseconds timeToReach(const QEasingCurve& curve,
                                                               std::chrono::milliseconds duration, double fraction);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<test::VirtualClock> m_clock;
    struct Start {
        std::chrono::microseconds elapsed;
        std::function<void()> start;
    };
    std::vector<Start> m_starts;
    std::chrono::microseconds m_held{0};
    bool m_played = false;
};

// A window of its own, drawn in place: a modal opens on the window's modal
// host and covers this cell only, not the gallery page. The window has the
// variant's language and theme and shows a plain page under the modal.
class WindowCell : public QWidget {
public:
    WindowCell(const Variant& variant, QSize size);
    ~WindowCell() override;
    // Something on the window's page to open a modal from.
    [[nodiscard]] QWidget* context() const { return m_context; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QWidget> m_window;
    QWidget* m_context;
};

} // namespace zarvo::gallery
