#include "ui/widgets/kit_still_transition.h"

#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_animation.h"

#include <QGraphicsOpacityEffect>

namespace zarvo {

KitStillTransition::KitStillTransition(QWidget* parent, QWidget* live, QPixmap before,
                                       std::chrono::milliseconds duration, QEasingCurve curve)
    : QWidget(parent)
    , m_live(live)
    , m_before(std::move(before))
    , m_after(live->grab())
    , m_run(new KitAnimation(this, AppMotion::fromContext(parent, duration), std::move(curve)))
    , m_hidden(new QGraphicsOpacityEffect(live))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hidden->setOpacity(0);
    live->setGraphicsEffect(m_hidden);
    m_run->onTick([this] { update(); });
    m_run->onFinished([this] { end(); });
    show();
    raise();
    m_run->forward();
}

KitStillTransition::~KitStillTransition() { reveal(); }

double KitStillTransition::progress() const { return m_run->rawValue(); }

double KitStillTransition::value() const { return m_run->value(); }

void KitStillTransition::reveal()
{
    if (m_live && m_hidden && m_live->graphicsEffect() == m_hidden) {
        m_live->setGraphicsEffect(nullptr);
    }
    m_live = nullptr;
}

void KitStillTransition::end()
{
    reveal();
    hide();
    deleteLater();
}

} // namespace zarvo
