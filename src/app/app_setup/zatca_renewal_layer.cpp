#include "app_setup/zatca_renewal_layer.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/routing/app_router.h"
#include "core/routing/app_route.h"
#include "core/routing/modal_route_watcher.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "core/zatca/renewal/renewal_engine.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/layout/insets.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/kit_animation.h"
#include "features/landing/domain/landing_routes.h"
#include "features/orders_management/domain/orders_routes.h"
#include "features/till/domain/till_routes.h"

#include <QApplication>
#include <QEvent>
#include <QUrl>
#include <cmath>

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
bool holdsCheckout(const RenewalView& view)
{
    return view.phase == RenewalPhase::running || view.phase == RenewalPhase::finishingSale;
}

// The path alone, without its query or fragment.
QString pathOf(const QString& location)
{
    return QUrl(location).path();
}
} // namespace

ZatcaRenewalLayer::RouteFlags ZatcaRenewalLayer::RouteFlags::of(const QString& location)
{
    const QString path = pathOf(location);
    const QString& landing = resolvePath(LandingRoutes::landing);
    const QString& till = resolvePath(TillRoutes::posLanding);
    const QString& orders = resolvePath(OrdersRoutes::orders);
    RouteFlags flags;
    flags.landing = path.startsWith(landing);
    flags.pointOfSale = path.startsWith(till);
    // The orders screens and those below them; a sibling that only shares
    // the letters is not one.
    flags.orders = path == orders || path.startsWith(orders + u'/');
    return flags;
}

ZatcaRenewalLayer::ZatcaRenewalLayer(std::shared_ptr<TillPresence> presence, AppRouter* router, QWidget* parent,
                                     Surfaces surfaces)
    : QWidget(parent), m_presence(std::move(presence)), m_router(router), m_lastTouchMicros(clock().monotonicMicros()),
      m_refresher(std::move(surfaces.refresher))
{
    setObjectName(QStringLiteral("ZatcaRenewalLayer"));
    // Input anywhere in the program: keys go to whatever has the focus, which
    // may be a modal outside this layer.
    qApp->installEventFilter(this);
    if (m_router) {
        m_flags = RouteFlags::of(m_router->location());
        connect(m_router, &AppRouter::locationChanged, this, [this] { reportPresence(); });
    }
    if (m_refresher) {
        m_holdsCheckout = holdsCheckout(m_refresher->renewal());
        connect(m_refresher.get(), &EgsStatusRefresher::renewalChanged, this, [this](const RenewalView& view) {
            if (holdsCheckout(view) != m_holdsCheckout) {
                m_holdsCheckout = holdsCheckout(view);
                render();
            }
        });
    }
    m_runningBar = new AppLinearBar({.minHeight = kRunningBarHeight}, this);
    m_runningBar->setObjectName(QStringLiteral("renewalRunningBar"));
    // Named in the language shown, and again when it changes.
    const auto nameBar = [this] {
        m_runningBar->setAccessibleName(bilingualText(this, "Invoice update in progress", "جارٍ تحديث الفواتير"));
    };
    nameBar();
    watchScopes(this, [nameBar](int) { nameBar(); });
    m_runningBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (surfaces.strips) {
        m_strips = surfaces.strips([this] { keepSelling(); }, this);
        m_strips->setObjectName(QStringLiteral("renewalStrips"));
        // A card coming or going grows or shrinks the column over 200 ms
        // (at once under reduced motion), its top staying put.
        m_stripsMotion = new KitAnimation(m_strips, AppMotion::short_, AppMotion::standard());
        m_stripsMotion->onTick([this] { place(); });
    }
    // A dialog or sheet over the screens hides the strips until the last
    // one closes.
    connect(&ModalRouteWatcher::instance(), &ModalRouteWatcher::openChanged, this, [this] { render(); });
    reportPresence();
    render();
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
    // A card came or went: the column takes its new size.
    if (watched == m_strips && event->type() == QEvent::LayoutRequest) {
        place();
    }
    return false;
}

bool ZatcaRenewalLayer::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The page comes in after the surfaces: they stay above it.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutDirectionChange) {
        place();
    }
    return handled;
}

void ZatcaRenewalLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ZatcaRenewalLayer::keepSelling()
{
    if (m_router && !m_flags.pointOfSale) {
        fireAndForget(m_router->go(resolvePath(TillRoutes::posLanding)));
    }
    touched();
}

bool ZatcaRenewalLayer::stripsShown() const { return m_strips && !m_strips->isHidden(); }

bool ZatcaRenewalLayer::runningBarShown() const { return m_runningBar && !m_runningBar->isHidden(); }

void ZatcaRenewalLayer::render()
{
    if (m_runningBar) {
        m_runningBar->setVisible(m_flags.landing && m_holdsCheckout);
    }
    if (m_strips) {
        m_strips->setVisible(m_flags.landing && !m_flags.orders && ModalRouteWatcher::open() == 0);
    }
    place();
}

void ZatcaRenewalLayer::place()
{
    if (m_strips) {
        const int top = m_flags.pointOfSale ? kStripsTopOnTill : kStripsTopElsewhere;
        // Only as wide as its cards, from the leading edge: the rest of the
        // row still takes the page's clicks.
        const QSize hint = m_strips->sizeHint();
        const int wide = std::min(width(), std::max(0, hint.width()));
        const int x = layoutDirection() == Qt::RightToLeft ? width() - wide : 0;
        const int natural = std::max(0, hint.height());
        if (natural != m_stripsTo) {
            // From the height on screen; a column not shown yet starts there.
            m_stripsFrom = m_strips->isVisible() && m_stripsPlaced ? m_strips->height() : natural;
            m_stripsTo = natural;
            m_stripsMotion->setDuration(AppMotion::fromContext(this, AppMotion::short_));
            m_stripsMotion->reset(0);
            m_stripsMotion->forward();
        }
        const int high = m_stripsMotion->isRunning()
                             ? int(std::lround(mix(m_stripsFrom, m_stripsTo, m_stripsMotion->value())))
                             : m_stripsTo;
        // Below the window's top inset (a notch or a system bar), if it has one.
        const int inset = int(std::lround(AppPageScaffold::mediaPadding(this).top));
        m_strips->setGeometry(x, inset + top, wide, high);
        m_stripsPlaced = m_stripsPlaced || m_strips->isVisible();
        m_strips->raise();
    }
    if (m_runningBar) {
        m_runningBar->setGeometry(0, 0, width(), kRunningBarHeight);
        m_runningBar->raise();
    }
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
    if (m_router) {
        const RouteFlags flags = RouteFlags::of(m_router->location());
        if (!(flags == m_flags)) {
            m_flags = flags;
            render();
        }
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
