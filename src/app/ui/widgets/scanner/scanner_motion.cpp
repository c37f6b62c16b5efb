/*
 * Wraps a KitAnimation as a progress value that repaints a widget, and supplies easing curves.
 * Each tick asks the target widget to update, and its paint code then reads value. That value is
 * the raw progress, so a painter that wants easing applies one of the curves itself.
 */
#include "ui/widgets/scanner/scanner_motion.h"

#include "ui/widgets/kit_animation.h"

#include <QEasingCurve>
#include <cmath>

namespace zarvo {

ScannerAnimation::ScannerAnimation(QWidget* owner, std::chrono::milliseconds duration, Repeat repeat)
    : m_animation(new KitAnimation(owner, duration)), m_repeat(repeat), m_repaint(owner)
{
    // The callback captures this, so a copied or moved object would leave it pointing at the old
    // one.
    m_animation->onTick([this] {
        if (m_repaint) {
            m_repaint->update();
        }
    });
}

void ScannerAnimation::setDuration(std::chrono::milliseconds duration) { m_animation->setDuration(duration); }

void ScannerAnimation::start(bool restart)
{
    // Without this check, repeated calls to start would throw a running animation back to 0.
    if (isRunning() && !restart) {
        return;
    }
    m_animation->reset(0);
    switch (m_repeat) {
    case Repeat::once:
        m_animation->forward();
        break;
    case Repeat::loop:
        m_animation->repeat(false);
        break;
    case Repeat::pingPong:
        m_animation->repeat(true);
        break;
    }
}

void ScannerAnimation::stop(std::optional<double> resetTo)
{
    if (resetTo) {
        m_animation->reset(*resetTo);
    } else {
        m_animation->stop();
    }
}

bool ScannerAnimation::isRunning() const { return m_animation->isRunning(); }

bool ScannerAnimation::isPaused() const { return m_animation->isPaused(); }

double ScannerAnimation::value() const { return m_animation->rawValue(); }

double easeInOut(double t) { return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t); }
double easeOut(double t) { return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t); }

double easeOutBack(double t)
{
    constexpr double c1 = 1.70158;
    constexpr double c3 = c1 + 1;
    const double u = t - 1;
    // Rises from 0 to about 1.1 near t = 0.58 and settles at 1, so callers must cope with results
    // above 1.
    return 1 + c3 * u * u * u + c1 * u * u;
}

} // namespace zarvo
