#include "ui/widgets/kit_size_transition.h"

#include "ui/layout/app_tokens.h"
#include "ui/layout/insets.h"
#include "ui/widgets/kit_animation.h"

#include <QLayout>
#include <QWidget>
#include <cmath>
#include <utility>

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

// The layout of `holder` (or one nested in it) that holds `widget`, and the
// item there.
std::pair<QLayout*, QLayoutItem*> placeOf(QLayout* holder, const QWidget* widget)
{
    if (!holder) {
        return {};
    }
    for (int i = 0; i < holder->count(); ++i) {
        QLayoutItem* item = holder->itemAt(i);
        if (item->widget() == widget) {
            return {holder, item};
        }
        if (const auto inner = placeOf(item->layout(), widget); inner.second) {
            return inner;
        }
    }
    return {};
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
    anchorTop(true);
    m_target->setFixedHeight(m_from);
    m_animation->reset(0);
    m_animation->forward();
}

void KitSizeTransition::anchorTop(bool anchored)
{
    // A layout centres a widget held below the height of its cell: in a cell
    // that keeps its height (a dialog that does not shrink with a shorter
    // pane), the content would slide down as the height eases and snap back
    // up at the end. Held at the top instead, it stays where it stood.
    const auto [layout, item] = placeOf(m_target->parentWidget() ? m_target->parentWidget()->layout() : nullptr, m_target);
    if (!item || anchored == m_anchored) {
        return;
    }
    if (anchored) {
        m_alignment = item->alignment();
        item->setAlignment((m_alignment & ~Qt::AlignVertical_Mask) | Qt::AlignTop);
    } else {
        item->setAlignment(m_alignment);
    }
    m_anchored = anchored;
    layout->invalidate();
}

void KitSizeTransition::release()
{
    // Back to the layout's own say.
    anchorTop(false);
    m_target->setMinimumHeight(0);
    m_target->setMaximumHeight(QWIDGETSIZE_MAX);
    m_target->updateGeometry();
}

} // namespace zarvo
