/*
 * Provides the sizing, painting and signal helpers that the checkout panes share. Lengths are
 * derived from the window around a widget, so panes of different widths scale alike. PoppingGlyph
 * starts its animations on its first show, and their ticks ask for repaints that read the current
 * values. The remaining helpers read the active tab, detach a pane from its holders, fold repeated
 * requests into one queued call and paint the side pane.
 */
#include "features/till/view/checkout_widgets.h"

#include "core/payments/card_payment_bloc.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/view/checkout_services.h"
#include "features/till/view/checkout_texts.h"
#include "ui/widgets/desktop_split_view.h"
#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/screen_scale.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_animation.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QLinearGradient>

#include <algorithm>

namespace zarvo {

namespace {

// Without a context the size falls back to 1400 by 800, so lengths can be worked out before a
// widget exists.
QSizeF windowSizeOf(const QWidget* context)
{
    const QWidget* top = context ? context->window() : nullptr;
    return top ? QSizeF(top->size()) : QSizeF(1400, 800);
}

} // namespace

// With a design length of 40, a window 1512 wide has a scale of 0.5, which is held at 0.75 and
// gives 30. A window wider than the design leaves it at 40.
double scaledLength(const QWidget* context, double design)
{
    const ScreenScale scale = ScreenScale::of(false, windowSizeOf(context));
    return design * std::clamp(scale.widthScale(), 0.75, 1.0);
}

double windowWidthShare(const QWidget* context, double share) { return windowSizeOf(context).width() * share; }

// The widget's size is fixed here and painting is clipped to it. The elastic curve overshoots 1,
// so the box needs room beyond the diameter if the disc is not to be cut at its peak.
PoppingGlyph::PoppingGlyph(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)),
      m_pop(new KitAnimation(this, m_args.duration, QEasingCurve(QEasingCurve::OutElastic)))
{
    const double box = m_args.box > 0 ? m_args.box : m_args.diameter;
    setFixedSize(int(std::ceil(box)), int(std::ceil(box)));
    m_pop->onTick([this] { update(); });
    if (m_args.ringDiameter > 0) {
        m_ring = new KitAnimation(this, std::chrono::milliseconds(1000), QEasingCurve(QEasingCurve::OutCubic));
        m_ring->onTick([this] { update(); });
    }
}

QSize PoppingGlyph::sizeHint() const { return size(); }

double PoppingGlyph::scale() const { return m_pop->value(); }

// The pop plays on the first show only; hiding and showing again leaves the disc as it is. If the
// widget is hidden when the ring's 300 ms are up, the ring is skipped for good.
void PoppingGlyph::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started) {
        return;
    }
    m_started = true;
    if (AppMotion::animationsDisabled()) {
        m_pop->reset(1);
        return;
    }
    m_pop->forward();
    if (m_ring) {
        const QPointer<PoppingGlyph> self(this);
        clock().schedule(std::chrono::milliseconds(300), false, this, [self] {
            if (self && self->isVisible() && self->m_ring) {
                self->m_ring->forward();
            }
        });
    }
}

void PoppingGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The strict bounds keep the ring away before it starts and after it ends. With a ringDiameter
    // of 80 its radius runs from 34 to 52 while its opacity falls from 0.5 to 0.
    if (m_ring && m_ring->rawValue() > 0 && m_ring->rawValue() < 1) {
        const double t = m_ring->value();
        const double r = m_args.ringDiameter / 2 * (0.85 + 0.45 * t);
        QColor ring = m_args.ringColor;
        ring.setAlphaF(0.5 * (1 - t));
        p.setPen(QPen(ring, 2));
        p.drawEllipse(centre, r, r);
    }
    const double s = std::max(0.0, m_pop->value());
    const double r = m_args.diameter / 2 * s;
    if (r <= 0) {
        return;
    }
    const QRectF disc(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    if (m_args.fillEnd.isValid()) {
        QLinearGradient gradient(disc.topLeft(), disc.bottomRight());
        gradient.setColorAt(0, m_args.fill);
        gradient.setColorAt(1, m_args.fillEnd);
        p.setBrush(gradient);
    } else {
        p.setBrush(m_args.fill);
    }
    p.setPen(Qt::NoPen);
    p.drawEllipse(disc);
    const double g = m_args.glyphSize * s;
    paintStrokeIcon(p, m_args.glyph, QRectF(centre.x() - g / 2, centre.y() - g / 2, g, g), m_args.glyphColor, 2.2);
}

// The result points into the holder's state, so read it at once and do not keep it across a state
// change.
const SectionState* activeTabOf(const CheckoutHolders& services)
{
    if (!services.orders || !services.orders->state().hasTabs()) {
        return nullptr;
    }
    return &services.orders->state().activeTab();
}

// The null signal and slot act as wildcards: every connection from these holders to the receiver
// goes, while other receivers keep theirs.
void disconnectHolders(const CheckoutHolders& services, QObject* receiver)
{
    if (services.orders) {
        QObject::disconnect(services.orders.get(), nullptr, receiver, nullptr);
    }
    if (services.card) {
        QObject::disconnect(services.card.get(), nullptr, receiver, nullptr);
    }
}

// The first request before the turn wins; a different call passed while one is pending is dropped.
// The flag is held by reference, so it must live as long as the context.
void runOnceNextTurn(QObject* context, bool& pending, std::function<void()> call)
{
    if (pending) {
        return;
    }
    pending = true;
    QMetaObject::invokeMethod(context, [&pending, call = std::move(call)] {
        // Cleared before the call, so that the call itself can ask for another turn.
        pending = false;
        call();
    }, Qt::QueuedConnection);
}

void paintSidePane(QWidget* pane)
{
    QPainter p(pane);
    const PaneDecoration deco = buildDesktopSidePaneDecoration(pane);
    p.fillRect(pane->rect(), deco.fill);
    if (deco.border.isValid()) {
        p.setPen(QPen(deco.border, deco.borderWidth));
        // The half pixel centres a one-pixel line on the pixel row: a pane 300 wide draws at 0.5,
        // or at 299.5 when read right to left.
        const qreal x = pane->isRightToLeft() ? pane->width() - 0.5 : 0.5;
        p.drawLine(QPointF(x, 0), QPointF(x, pane->height()));
    }
}

void SidePaneBox::paintEvent(QPaintEvent*) { paintSidePane(this); }

} // namespace zarvo
