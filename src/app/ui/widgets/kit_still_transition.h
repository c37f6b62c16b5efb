#pragma once

// A transition drawn from still pictures over a live widget that is already
// in its new state: the live widget can take the focus and typing at once,
// yet stays hidden under the pictures until the run ends. Subclasses paint
// the two pictures at the run's value; the overlay deletes itself at the
// end (at once under reduced motion).

#include <QEasingCurve>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <chrono>

class QGraphicsOpacityEffect;

namespace zarvo {

class KitAnimation;

class KitStillTransition : public QWidget {
public:
    // `before` is the old look; the new one is taken from `live` now.
    KitStillTransition(QWidget* parent, QWidget* live, QPixmap before, std::chrono::milliseconds duration,
                       QEasingCurve curve = QEasingCurve::Linear);
    ~KitStillTransition() override;

    // The run's raw share (0..1) and its value through the curve.
    [[nodiscard]] double progress() const;
    [[nodiscard]] double value() const;

protected:
    [[nodiscard]] const QPixmap& before() const { return m_before; }
    [[nodiscard]] const QPixmap& after() const { return m_after; }

private:
    void reveal();
    void end();
    QPointer<QWidget> m_live;
    QPixmap m_before;
    QPixmap m_after;
    KitAnimation* m_run;
    QPointer<QGraphicsOpacityEffect> m_hidden;
};

} // namespace zarvo
