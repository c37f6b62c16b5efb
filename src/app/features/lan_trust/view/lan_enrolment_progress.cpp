#include "features/lan_trust/view/lan_enrolment_progress.h"
#include "features/lan_trust/domain/lan_enrolment_indicator.h"

#include "core/app_session/application/app_session_scope.h"
#include "core/app_session/application/session_notifiers.h"
#include "core/helpers/clock.h"

#include <QShowEvent>

namespace zarvo {

QWidget* makeLanEnrolmentIndicator(QWidget* parent)
{
    return new LanEnrolmentProgress(parent);
}

LanEnrolmentProgress::LanEnrolmentProgress(QWidget* parent) : QWidget(parent)
{
    setFixedSize(0, 0);
}

LanEnrolmentProgress::~LanEnrolmentProgress()
{
    if (m_timer) {
        m_timer->cancel();
    }
}

void LanEnrolmentProgress::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_timer) {
        m_timer = clock().schedule(kTimeout, false, this, [this] {
            if (isVisible()) {
                m_timedOut = true;
                rebuild();
            }
        });
    }
    follow();
}

void LanEnrolmentProgress::follow()
{
    if (m_readiness) {
        return;
    }
    // The readiness alone: a change of anything else in the session does
    // not concern this view.
    if (const AppSessionScope* scope = AppSessionScope::find(this)) {
        m_readiness = &scope->lanReadiness();
        connect(m_readiness, &LanReadinessNotifier::changed, this, &LanEnrolmentProgress::rebuild);
    }
    rebuild();
}

void LanEnrolmentProgress::rebuild()
{
    // Nothing else is defined to show yet, for any readiness.
    setFixedSize(0, 0);
    update();
}

} // namespace zarvo
