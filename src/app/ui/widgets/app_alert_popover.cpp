/*
 * Shows a round alert button that opens a message card over the window. open() creates an
 * AppAlertCallout as a child of the window, covering all of it: it holds the card, paints the
 * card's shadow and takes the presses that reach it. Event filters on the trigger and its
 * ancestors keep the card in place, and a filter on the application, installed only while open,
 * listens for Escape. The close button, a press on the callout, Escape and a second activation all
 * end in AppAlertPopover::close(), which removes the filter and the callout.
 */
#include "ui/widgets/app_alert_popover.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace zarvo {

namespace {

// Used both as the effect's initial scale and as the start of the animation's formula, so the
// first tick does not jump.
constexpr double kCalloutStartScale = 0.96;

// Shared by the card and its shadow so that their corners match.
constexpr double kCardRadius = 12;

// Holds the message, the close button and the optional action, and paints the surface and border.
// It knows nothing of the popover; closing goes through the onClose callback.
class CalloutCard : public QWidget {
public:
    CalloutCard(const AppAlertPopover::Args& args, ZarvoBannerTone tone, std::function<void()> onClose, QWidget* parent)
        : QWidget(parent), m_tone(tone)
    {
        // ┌ radius 12, border accent 35 %, 12 inside ───────────┐
        // │ [glyph 16] 8 [message, body-small, 1.4] 4 [× 16]     │
        // │ 8                                          [action] │
        // └──────────────────────────────────────────────────────┘
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(0);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        auto* glyph = new StrokeIconWidget(AppGlyphs::alertTriangle(), 16, bannerTone(parent, tone).accent, 1.5, this);
        row->addWidget(glyph, 0, Qt::AlignTop);
        row->addSpacing(8);
        auto* message = new KitLabel(args.message, TextRole::bodySmall,
                                     [](const QWidget* w) { return colorScheme(w).onSurface; }, this);
        message->setLineHeight(1.4);
        row->addWidget(message, 1);
        row->addSpacing(4);
        auto* close = new KitGlyphButton(AppGlyphs::close(), 16, 20, [](const QWidget* w) { return colorScheme(w).outline; },
                                         this);
        close->setObjectName(QStringLiteral("AppAlertPopoverClose"));
        keepKitName(close, QStringLiteral("Close"), QStringLiteral("إغلاق"));
        close->setOnTap(std::move(onClose));
        row->addWidget(close, 0, Qt::AlignTop);
        column->addLayout(row);
        // The factory may be empty or may return null; in both cases neither the gap nor the
        // action row is added. A widget it returns becomes a child of the card and goes with it.
        if (args.action) {
            if (QWidget* action = args.action()) {
                column->addSpacing(8);
                auto* box = new QHBoxLayout;
                box->addStretch(1);
                action->setParent(this);
                action->setMinimumHeight(int(density(parent).minTapTarget));
                box->addWidget(action);
                column->addLayout(box);
            }
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, kCardRadius, kCardRadius);
        p.fillPath(shape, colorScheme(this).surface);
        p.setPen(QPen(withAlpha(bannerTone(this, m_tone).accent, 0.35), 1));
        p.drawPath(shape);
    }

private:
    ZarvoBannerTone m_tone;
};

// The card's entrance: faded and grown about the corner tied to the
// trigger, drawn from the card's own picture so its text never reflows.
class EntranceEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;
    // Starts at 0, so the card stays invisible between show() and the first tick of the animation.
    double opacity = 0;
    double scale = kCalloutStartScale;
    // The fixed point, as a share of the card's width (0 left, 1 right).
    double anchorX = 1;

protected:
    void draw(QPainter* painter) override
    {
        // Once grown, the card is drawn directly and not through a scaled picture.
        if (opacity >= 1 && scale >= 1) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
        // In logical units: on a high-density screen the picture has more pixels than this, and
        // its raw size would put the anchor in the wrong place.
        const QSizeF size = picture.deviceIndependentSize();
        const QPointF anchor(offset.x() + anchorX * size.width(), offset.y());
        painter->save();
        painter->setOpacity(opacity);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the anchor to the origin, scaling and moving back leaves that point fixed. With
        // the anchor at x 300 and a scale of 0.96, a left edge at 0 is drawn at 12.
        painter->translate(anchor);
        painter->scale(scale, scale);
        painter->translate(-anchor);
        painter->drawPixmap(offset, picture);
        painter->restore();
    }
};

// The card's shadow, drawn by the catcher beneath it, entering with it.
void paintCardShadow(QPainter& p, const QWidget* card, const QColor& shadow, const EntranceEffect* entrance)
{
    QRectF box(card->geometry());
    double opacity = 1;
    // A disabled effect means the entrance is over, so the shadow takes the card's plain geometry
    // at full strength.
    if (entrance && entrance->isEnabled()) {
        const QPointF anchor(box.left() + entrance->anchorX * box.width(), box.top());
        // The same scaling as in EntranceEffect::draw(), so the shadow stays under the card. A
        // card 300 wide at x 100, anchored at its right edge 400, gives a shadow 288 wide at x
        // 112.
        box = QRectF(anchor + (box.topLeft() - anchor) * entrance->scale, box.size() * entrance->scale);
        opacity = entrance->opacity;
    }
    paintBoxShadow(p, box, kCardRadius, withAlpha(shadow, 0.12 * opacity), QPointF(0, 6), 18);
}

} // namespace

// At most 300 and otherwise 32 less than the window: 320 gives 288, and a window narrower than 32
// gives 0 rather than a negative width.
double AppAlertPopover::calloutWidth(double windowWidth) { return std::max(0.0, std::min(300.0, windowWidth - 32)); }

AppAlertCallout::AppAlertCallout(AppAlertPopover* popover, QWidget* overlay) : QWidget(overlay), m_popover(popover)
{
    setObjectName(QStringLiteral("AppAlertCallout"));
    setGeometry(overlay->rect());
    // The card keeps the reading direction around its trigger.
    setLayoutDirection(popover->layoutDirection());
    // Guarded, so the close button's callback does nothing once the popover is gone.
    QPointer<AppAlertPopover> owner(popover);
    m_card = new CalloutCard(popover->args(), popover->args().tone,
                             [owner] {
                                 if (owner) {
                                     owner->close();
                                 }
                             },
                             this);
    // Entrance over 200 ms (motion): the card fades in and grows from 96 %
    // about the corner under the trigger; closing removes it at once.
    auto* effect = new EntranceEffect(m_card);
    // The fixed corner has to match the side follow() aligns to the trigger: left in
    // right-to-left, right otherwise.
    effect->anchorX = popover->isRightToLeft() ? 0 : 1;
    m_entrance = effect;
    m_card->setGraphicsEffect(effect);
    auto* entrance = new KitAnimation(m_card, AppMotion::fromContext(this, AppMotion::short_), AppMotion::standard());
    entrance->onTick([this, effect, entrance] {
        const double t = entrance->value();
        effect->opacity = t;
        effect->scale = kCalloutStartScale + (1 - kCalloutStartScale) * t;
        // At the end the effect switches itself off; entrance() and paintCardShadow() read the
        // disabled state as finished.
        effect->setEnabled(t < 1);
        effect->update();
        // The shadow is painted by the callout, not by the card, so it needs its own repaint on
        // each tick.
        update();
    });
    overlay->installEventFilter(this);
    // Moving an ancestor shifts the trigger on screen without sending the trigger a Move event, so
    // each widget up to the overlay is watched.
    for (QWidget* w = popover; w && w != overlay; w = w->parentWidget()) {
        w->installEventFilter(this);
    }
    // Places the card before the callout is shown; raise() then puts the callout above the
    // window's other children.
    follow();
    show();
    raise();
    entrance->forward();
}

AppAlertCallout::Entrance AppAlertCallout::entrance() const
{
    // The constructor stores nothing but an EntranceEffect in m_entrance, which is what makes this
    // cast valid. If the effect is missing or disabled, the settled values of 1 are returned.
    const auto* effect = static_cast<const EntranceEffect*>(m_entrance.data());
    const bool running = effect && effect->isEnabled();
    const QRectF box(m_card->geometry());
    const double anchorX = effect ? effect->anchorX : 1;
    return {running ? effect->opacity : 1, running ? effect->scale : 1,
            QPointF(box.left() + anchorX * box.width(), box.top())};
}

void AppAlertCallout::follow()
{
    if (!m_popover || !parentWidget()) {
        return;
    }
    QWidget* overlay = parentWidget();
    setGeometry(overlay->rect());
    // When the trigger is hidden only the card goes. The callout stays open, and the trigger's
    // Show event brings the card back through eventFilter().
    if (!m_popover->isVisible()) {
        m_card->hide();
        return;
    }
    const double w = AppAlertPopover::calloutWidth(overlay->width());
    // The height depends on the width because the message may wrap, so it is measured for the same
    // whole-number width the card gets.
    const int h = m_card->layout()->totalHeightForWidth(int(w));
    const QRect trigger(m_popover->mapTo(overlay, QPoint(0, 0)), m_popover->size());
    // Opens towards the start side: in left-to-right its right edge is under
    // the trigger's right edge, in right-to-left its left edge under the left.
    const bool rtl = m_popover->isRightToLeft();
    // QRect::right() is the last pixel inside, hence the 1. A trigger at 500 and 48 wide ends at
    // 548, so a card 300 wide starts at 248; in right-to-left it starts at 500.
    const int x = rtl ? trigger.left() : int(trigger.right() + 1 - w);
    // Leaves a gap of 4 under the trigger: with its top at 10 and a height of 48 the card starts
    // at 62.
    m_card->setGeometry(x, trigger.bottom() + 1 + 4, int(w), h);
    m_card->show();
    // The shadow has to be painted again at the card's new place.
    update();
}

void AppAlertCallout::mousePressEvent(QMouseEvent* event)
{
    // Outside the card: close, and the press goes no further.
    event->accept();
    if (m_popover) {
        m_popover->close();
    } else {
        // Without a popover to do it, the callout removes itself, but only after this handler has
        // returned.
        deleteLater();
    }
}

void AppAlertCallout::wheelEvent(QWheelEvent* event)
{
    // The wheel belongs to the page under the catcher.
    QWidget* overlay = parentWidget();
    // childAt() skips widgets with this attribute, so it finds the page and not the callout
    // covering it. It is taken back right after the lookup, or presses would fall through to the
    // page.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const QPoint at = mapTo(overlay, event->position().toPoint());
    QWidget* under = overlay->childAt(at);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Nothing to scroll beneath; testing for the callout and its children also keeps the event
    // from being sent back here.
    if (!under || under == this || isAncestorOf(under)) {
        event->ignore();
        return;
    }
    // A new event is needed because the position must be in the target's coordinates; the deltas,
    // phase and modifiers are carried over unchanged.
    QWheelEvent forwarded(under->mapFrom(overlay, QPointF(at)), event->globalPosition(), event->pixelDelta(),
                          event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                          event->inverted(), event->source());
    QApplication::sendEvent(under, &forwarded);
    event->accept();
}

void AppAlertCallout::paintEvent(QPaintEvent*)
{
    if (m_card->isVisible()) {
        QPainter p(this);
        paintCardShadow(p, m_card, colorScheme(this).shadowOr(), static_cast<const EntranceEffect*>(m_entrance.data()));
    }
}

bool AppAlertCallout::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        follow();
        break;
    default:
        break;
    }
    // Only observes: the watched widgets still handle these events themselves.
    return false;
}

AppAlertPopover::AppAlertPopover(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("AppAlertPopover"));
    setAccessibleName(m_args.message);
    setFixedSize(sizeHint());
    setOnTap([this] {
        // The open callout covers the trigger too, so a mouse press there lands on the callout;
        // this branch serves activation that does not come from the mouse.
        if (isOpen()) {
            close();
        } else {
            open();
        }
    });
    // The tap-target size comes from the density, so the fixed size is set again when a scope
    // changes.
    watchScopes(this, [this](int) { setFixedSize(sizeHint()); update(); });
}

AppAlertPopover::~AppAlertPopover()
{
    // The callout is a child of the window, not of the popover, and would otherwise outlive it.
    if (m_callout) {
        delete m_callout.data();
    }
}

QSize AppAlertPopover::sizeHint() const
{
    const int side = int(density(this).minTapTarget);
    return {side, side};
}

void AppAlertPopover::open()
{
    if (isOpen()) {
        return;
    }
    // Parented to the top of the widget tree so that no panel or scroll area around the trigger
    // clips the card.
    QWidget* overlay = window();
    m_callout = new AppAlertCallout(this, overlay);
    // On the application, because Escape has to work whichever widget in the window has the focus.
    // close() takes it off again.
    qApp->installEventFilter(this);
    update();
}

void AppAlertPopover::close()
{
    if (!isOpen()) {
        return;
    }
    qApp->removeEventFilter(this);
    // Asked before hiding, as hiding moves the focus away. Only focus that was inside the card
    // returns to the trigger; focus elsewhere is left alone.
    const bool focusInside = m_callout->isAncestorOf(QApplication::focusWidget());
    m_callout->hide();
    // Deferred, because close() may be running inside a handler of the callout or its close
    // button. The pointer is cleared at once, so the destructor does not delete the same object
    // again.
    m_callout->deleteLater();
    m_callout = nullptr;
    if (focusInside) {
        setFocus(Qt::OtherFocusReason);
    }
    update();
}

bool AppAlertPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && isOpen()) {
        auto* target = qobject_cast<QWidget*>(watched);
        // The application filter sees the keys of every window, and an Escape typed in another one
        // must not close this card.
        if (target && target->window() == window()) {
            close();
            setFocus(Qt::OtherFocusReason);
            // Consumed, so the same key press does not also reach the focused widget or close a
            // dialog around it.
            return true;
        }
    }
    return KitTapTarget::eventFilter(watched, event);
}

void AppAlertPopover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = bannerTone(this, m_args.tone).accent;
    // A circle 5 around the 16 glyph, centred in the tap-target square.
    const double disc = 16 + 2 * 5;
    // The disc is 26 across; in a tap target of 48 it starts at 11.
    const QRectF circle((width() - disc) / 2, (height() - disc) / 2, disc, disc);
    QPainterPath shape;
    shape.addEllipse(circle);
    p.fillPath(shape, withAlpha(accent, isOpen() ? 0.24 : 0.12));
    QPainterPath square;
    // Despite its name this path is an ellipse filling the tap target, so the ink and the focus
    // ring are round and larger than the disc.
    square.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    paintInk(p, square, accent);
    paintStrokeIcon(p, circle.adjusted(5, 5, -5, -5), AppGlyphs::alertTriangle(), accent);
    paintFocusRing(p, square);
}

} // namespace zarvo
