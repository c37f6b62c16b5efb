#include "ui/widgets/kit_size_transition.h"

#include "ui/layout/app_tokens.h"
#include "ui/layout/insets.h"
#include "ui/widgets/kit_animation.h"

#include <QLayout>
#include <QWidget>
#include <cmath>

namespace zarvo {

namespace {

// A change a moment ago has not reached the nested layouts' caches yet.
void invalidateAll(QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QLayout* inner = item->layout()) {
            invalidateAll(inner);
        }
        item->invalidate();
    }
    layout->invalidate();
}

} // namespace

KitSizeTransition::KitSizeTransition(QWidget* target, std::chrono::milliseconds duration, QEasingCurve curve)
    : QObject(target), m_target(target), m_duration(duration), m_animation(new KitAnimation(target, duration, curve))
{
    m_animation->onTick([this] {
        m_target->setFixedHeight(int(std::lround(mix(m_from, m_to, m_animation->value()))));
    });
    m_animation->onFinished([this] { release(); });
}

int KitSizeTransition::settledHeight() const
{
    if (QLayout* layout = m_target->layout()) {
        invalidateAll(layout);
        if (layout->hasHeightForWidth()) {
            return layout->totalHeightForWidth(m_target->width());
        }
        return layout->totalSizeHint().height();
    }
    return m_target->hasHeightForWidth() ? m_target->heightForWidth(m_target->width()) : m_target->sizeHint().height();
}

bool KitSizeTransition::isRunning() const { return m_animation->isRunning(); }

void KitSizeTransition::run(int fromHeight)
{
    // The natural height is measured without the constraint of a run in flight.
    m_target->setMinimumHeight(0);
    m_target->setMaximumHeight(QWIDGETSIZE_MAX);
    m_from = fromHeight;
    m_to = settledHeight();
    m_animation->setDuration(AppMotion::fromContext(m_target, m_duration));
    if (m_from == m_to || m_animation->duration().count() == 0) {
        m_animation->reset(1);
        release();
        return;
    }
    m_target->setFixedHeight(m_from);
    m_animation->reset(0);
    m_animation->forward();
}

void KitSizeTransition::release()
{
    // Back to the layout's own say.
    m_target->setMinimumHeight(0);
    m_target->setMaximumHeight(QWIDGETSIZE_MAX);
    m_target->updateGeometry();
}

} // namespace zarvo
