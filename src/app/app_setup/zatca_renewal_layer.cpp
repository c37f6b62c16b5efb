#include "app_setup/zatca_renewal_layer.h"

#include "core/helpers/clock.h"
#include "core/routing/app_router.h"
#include "core/zatca/renewal/renewal_engine.h"

#include <QApplication>
#include <QEvent>

namespace zarvo {

namespace {
constexpr qint64 micros(std::chrono::seconds s) { return std::chrono::duration_cast<std::chrono::microseconds>(s).count(); }

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::NativeGesture:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}
} // namespace

ZatcaRenewalLayer::ZatcaRenewalLayer(std::shared_ptr<TillPresence> presence, AppRouter* router, QWidget* parent)
    : QWidget(parent), m_presence(std::move(presence)), m_router(router), m_lastTouchMicros(clock().monotonicMicros())
{
    setObjectName(QStringLiteral("ZatcaRenewalLayer"));
    // Input anywhere in the program: keys go to whatever has the focus, which
    // may be a modal outside this layer.
    qApp->installEventFilter(this);
    if (m_router) {
        connect(m_router, &AppRouter::locationChanged, this, [this] { reportPresence(); });
    }
    reportPresence();
}

ZatcaRenewalLayer::~ZatcaRenewalLayer()
{
    qApp->removeEventFilter(this);
    if (m_timer) {
        m_timer->cancel();
    }
}

bool ZatcaRenewalLayer::eventFilter(QObject* watched, QEvent* event)
{
    // Only the time is stored per event (an event passed up the parent chain
    // is seen again, less than a second later, so it reports nothing more).
    if (watched->isWidgetType() && isInput(event->type())) {
        touched();
    }
    return false;
}

void ZatcaRenewalLayer::touched()
{
    const qint64 now = clock().monotonicMicros();
    const qint64 gap = now - m_lastTouchMicros;
    m_lastTouchMicros = now;
    if (gap >= micros(kQuietBeforeReport)) {
        reportPresence();
    }
}

void ZatcaRenewalLayer::reportPresence()
{
    if (m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
    const qint64 idle = clock().monotonicMicros() - m_lastTouchMicros;
    const bool present = idle < micros(kPresence);
    if (m_presence) {
        m_presence->report(present);
    }
    if (present) {
        // Runs again when the three minutes since the last input are up.
        const auto rest = std::chrono::milliseconds((micros(kPresence) - idle + 999) / 1000);
        m_timer = clock().schedule(rest, false, this, [this] { reportPresence(); });
    }
}

} // namespace zarvo
