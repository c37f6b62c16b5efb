/*
 * Stacks step widgets in one area and switches between them with a short slide and fade. A switch
 * first finishes any earlier one, then records the leaving and entering steps and starts the
 * animation; each tick lays both out from its raw value through one pure frame function. When the
 * animation ends, settling hides the leaving step, or removes it if that was asked for. Removal
 * shifts later indices down, so a step index holds only until then.
 */
#include "features/authenticate/view/slide_fade_auth_transition.h"

#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_animation.h"

#include <QGraphicsOpacityEffect>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace zarvo {

// The shift is a signed fraction of the width, mirrored for the leaving step, for going back and
// for right-to-left. Only the shift is eased; opacity follows t linearly. With offset 0.2, a
// current step going forward left-to-right at t 0.5 has eased 0.875, shift 0.025 and opacity 0.5.
SlideFadeFrame slideFadeAuthTransition(double t, bool current, bool forward, Qt::LayoutDirection direction, double offset)
{
    double d = forward ? 1 : -1;
    if (!current) {
        d = -d;
    }
    if (direction == Qt::RightToLeft) {
        d = -d;
    }
    const double raw = std::clamp(t, 0.0, 1.0);
    const double eased = 1 - std::pow(1 - raw, 3); // ease-out cubic
    return SlideFadeFrame{d * offset * (1 - eased), raw};
}

AuthStepSwitcher::AuthStepSwitcher(double offset, QWidget* parent) : QWidget(parent), m_offset(offset)
{
    m_motion = new KitAnimation(this, std::chrono::milliseconds(kDurationMs));
    m_motion->onTick([this] { place(); });
    m_motion->onFinished([this] { settle(); });
}

bool AuthStepSwitcher::isMoving() const { return m_motion->isRunning(); }

int AuthStepSwitcher::addStep(QWidget* step)
{
    step->setParent(this);
    step->setGraphicsEffect(new QGraphicsOpacityEffect(step));
    m_steps << step;
    if (m_index < 0) {
        m_index = 0;
        step->show();
        place();
    } else {
        step->hide();
    }
    updateGeometry();
    return int(m_steps.size()) - 1;
}

void AuthStepSwitcher::jumpTo(int index)
{
    if (index < 0 || index >= m_steps.size()) {
        return;
    }
    QWidget* target = m_steps[index];
    m_motion->stop();
    settle();
    // Settling may have removed the target itself, if it was fading out to be dropped; the lookup
    // then gives -1 and the jump ends.
    index = int(m_steps.indexOf(target));
    if (index < 0) {
        return;
    }
    for (QWidget* step : m_steps) {
        step->setVisible(step == m_steps[index]);
    }
    m_index = index;
    place();
}

void AuthStepSwitcher::setCurrentIndex(int index, bool forward, bool dropLeaving)
{
    if (index < 0 || index >= m_steps.size() || index == m_index) {
        return;
    }
    // Settling drops a step still fading out, which moves the later ones
    // down: the target is found again by what it is.
    QWidget* target = m_steps[index];
    settle();
    index = int(m_steps.indexOf(target));
    if (index < 0 || index == m_index) {
        return;
    }
    m_dropLeaving = dropLeaving;
    // Taken before the index moves, as the current step is still the old one here.
    m_leaving = current();
    m_index = index;
    m_forward = forward;
    QWidget* step = current();
    step->setEnabled(true);
    step->show();
    step->raise();
    if (m_leaving) {
        // What fades out takes neither keys nor presses.
        m_leaving->setEnabled(false);
    }
    updateGeometry();
    m_motion->setDuration(AppMotion::animationsDisabled() ? std::chrono::milliseconds(0)
                                                          : std::chrono::milliseconds(kDurationMs));
    // Back to 0 before placing, so the entering step starts shifted and transparent rather than at
    // the last run's end value.
    m_motion->reset(0);
    place();
    m_motion->forward();
}

// Does nothing but re-place the current step when none is leaving, so it can be called before any
// switch.
void AuthStepSwitcher::settle()
{
    if (m_leaving) {
        QWidget* left = m_leaving;
        m_leaving = nullptr;
        left->hide();
        left->setEnabled(true);
        if (m_dropLeaving) {
            const int at = int(m_steps.indexOf(left));
            m_steps.removeAt(at);
            // With steps A, B, C and B current, dropping A turns index 1 into 0, still B.
            if (at < m_index) {
                --m_index;
            }
            left->deleteLater();
        }
    }
    m_dropLeaving = false;
    place();
}

void AuthStepSwitcher::place()
{
    // With no leaving step the current one rests at full opacity and no shift, whatever the
    // animation's value.
    const double t = m_leaving ? m_motion->rawValue() : 1.0;
    auto put = [this](QWidget* child, double value, bool isCurrent) {
        if (!child) {
            return;
        }
        const SlideFadeFrame frame = slideFadeAuthTransition(value, isCurrent, m_forward, layoutDirection(), m_offset);
        child->setGeometry(QRect(QPoint(int(std::lround(frame.shift * width())), 0), size()));
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect())) {
            effect->setOpacity(frame.opacity);
            // A step at rest draws without the effect's extra pass.
            effect->setEnabled(frame.opacity < 1);
        }
    };
    // The leaving step runs the same animation backwards (1 → 0).
    put(m_leaving, 1 - t, false);
    put(current(), t, true);
}

void AuthStepSwitcher::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

QSize AuthStepSwitcher::sizeHint() const
{
    QSize hint;
    // Hidden steps count too, so switching alone does not change the hint.
    for (QWidget* step : m_steps) {
        hint = hint.expandedTo(step->sizeHint());
    }
    return hint;
}

QSize AuthStepSwitcher::minimumSizeHint() const
{
    QSize hint;
    for (QWidget* step : m_steps) {
        hint = hint.expandedTo(step->minimumSizeHint());
    }
    return hint;
}

} // namespace zarvo
