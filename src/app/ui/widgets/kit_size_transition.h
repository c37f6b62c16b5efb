#pragma once

// Animates a widget's height from what it was before a change to what its
// layout asks for after it, on the kit's clock, anchored at its top: the
// content is revealed or covered from below. A zero duration (reduced
// motion) lands at once.

#include <QEasingCurve>
#include <QObject>
#include <chrono>

class QWidget;

namespace zarvo {

class KitAnimation;

class KitSizeTransition : public QObject {
public:
    KitSizeTransition(QWidget* target, std::chrono::milliseconds duration, QEasingCurve curve);

    // Call after changing what the target shows, with its height before the
    // change; the duration goes through the target's motion setting.
    void run(int fromHeight);
    [[nodiscard]] bool isRunning() const;
    // The height the target settles on (its layout's answer for its width).
    [[nodiscard]] int settledHeight() const;

private:
    void release();
    void anchorTop(bool anchored);
    QWidget* m_target;
    std::chrono::milliseconds m_duration;
    KitAnimation* m_animation;
    int m_from = 0;
    int m_to = 0;
    // The alignment the target's layout item had before a run held it at its top.
    Qt::Alignment m_alignment;
    bool m_anchored = false;
};

} // namespace zarvo
