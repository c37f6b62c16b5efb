#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace zarvo {

class KitAnimation;

// Where a child of the sign-in card or the reset flow stands at animation
// value `t` (0 → 1 entering, 1 → 0 leaving): its shift as a fraction of its
// width and its opacity. Going forward the new child enters from the
// trailing side and the old one leaves towards the leading side; going back,
// the reverse; mirrored in right-to-left text.
struct SlideFadeFrame {
    double shift = 0;
    double opacity = 1;
};
[[nodiscard]] SlideFadeFrame slideFadeAuthTransition(double t, bool current, bool forward, Qt::LayoutDirection direction,
                                                     double offset = 0.15);

// Shows one of its steps at a time and moves between them with the slide
// and fade. The step that leaves takes no input while it fades out.
class AuthStepSwitcher : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 320;

    explicit AuthStepSwitcher(double offset = 0.15, QWidget* parent = nullptr);

    // Adds a step (taken over); the first one added is shown.
    int addStep(QWidget* step);
    // Moves to a step; `forward` picks the direction. With `dropLeaving`,
    // the step left is removed and deleted once it has faded out.
    void setCurrentIndex(int index, bool forward, bool dropLeaving = false);
    // Shows a step at once, without the motion.
    void jumpTo(int index);
    [[nodiscard]] int count() const { return int(m_steps.size()); }
    [[nodiscard]] int currentIndex() const { return m_index; }
    [[nodiscard]] QWidget* current() const { return m_steps.value(m_index); }
    [[nodiscard]] bool isMoving() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    void place();
    void settle();
    double m_offset;
    bool m_forward = true;
    QList<QWidget*> m_steps;
    int m_index = -1;
    QPointer<QWidget> m_leaving;
    bool m_dropLeaving = false;
    KitAnimation* m_motion = nullptr;
};

} // namespace zarvo
