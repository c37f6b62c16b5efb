/*
 * Draws a tappable card that rises and enlarges its animation while hovered. The widget is taller
 * than the card by kLift, which gives the card room to move without changing the widget's own
 * geometry. Hover drives two animations: m_rise moves the card and blends its shadows, m_grow
 * scales the artwork. place() positions the child widgets and paintEvent draws the box under them;
 * both take their offset from lift(), so they move together.
 */
#include "features/landing/view/landing_module_card.h"

#include "features/landing/view/module_enabled_state.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_decorations.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zarvo {

namespace {

constexpr double kCardRadius = 16;
constexpr double kCardAnimationSize = 70;
constexpr double kCardHoverScale = 1.08;
constexpr int kCardRibbonTop = 16;

} // namespace

LandingModuleCard::LandingModuleCard(Args args, QWidget* parent)
    : KitTapTarget(parent)
    , m_args(std::move(args))
    , m_rise(new KitAnimation(this, AppMotion::short_, AppMotion::decelerate()))
    , m_grow(new KitAnimation(this, AppMotion::medium, QEasingCurve::OutQuad))
{
    setObjectName(QStringLiteral("landingModuleCard"));
    setAccessibleName(m_args.title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    // Siblings created later stand on top, so the order backdrop, body, ribbon is also the
    // stacking order. The three let mouse events through, so hover and taps reach the card itself.
    m_backdrop = new CardGlowBackdrop(QColor(), 0.09, 0.8, this);
    m_backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_body = new QWidget(this);
    m_body->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addStretch(1);
    m_animation = new AppLottie({.asset = m_args.animationAsset, .size = kCardAnimationSize, .play = LottiePlay::once});
    column->addWidget(m_animation, 0, Qt::AlignHCenter);
    m_titleLabel = new KitLabel(m_args.title, TextRole::titleMedium);
    m_titleLabel->setObjectName(QStringLiteral("moduleTitle"));
    m_titleLabel->setWeight(600);
    m_titleLabel->setElided(true);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_titleLabel);
    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(4);
    linkRow->addStretch(1);
    m_link = new KitLabel(QString(), TextRole::labelLarge, [](const QWidget* w) { return colorScheme(w).primary; });
    m_link->setObjectName(QStringLiteral("moduleLink"));
    linkRow->addWidget(m_link);
    m_chevron = new StrokeIconWidget(AppGlyphs::chevronEnd(), 14, QColor());
    linkRow->addWidget(m_chevron);
    linkRow->addStretch(1);
    column->addLayout(linkRow);
    column->addStretch(1);

    m_ribbon = new NewRibbon(QColor(), this);
    m_ribbon->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (m_args.onTap) {
        setOnTap(m_args.onTap);
    }
    // The card counts as enabled exactly when it has a tap callback.
    applyModuleEnabledState(this, bool(m_args.onTap));
    m_rise->onTick([this] {
        // The rise also changes the painted box and its shadows, so it needs a repaint besides the
        // new geometry; the growth below only resizes a child.
        place();
        update();
    });
    m_grow->onTick([this] { place(); });
    watchScopes(this, [this](int) { restyle(); });
    // This has to come last, since restyle() and the place() it calls use the labels, chevron,
    // backdrop and ribbon made above.
    restyle();
}

double LandingModuleCard::lift() const { return kLift * m_rise->value(); }

// Reapplies what depends on language or theme; it runs once at construction and again whenever a
// watched scope changes.
void LandingModuleCard::restyle()
{
    m_link->setText(bilingualText(this, "View Module", "عرض الوحدة"));
    describeAsModule(this);
    // The chevron points where the line reads to: right in English, left in Arabic.
    m_chevron->setIcon(isAr(this) ? mirrored(AppGlyphs::chevronEnd()) : AppGlyphs::chevronEnd());
    m_chevron->setColor(colorScheme(this).primary);
    place();
}

void LandingModuleCard::setHovered(bool hovered)
{
    // A repeated enter or leave must not start the animations again.
    if (hovered == m_hovered) {
        return;
    }
    m_hovered = hovered;
    // The durations are taken from the context at each change, so a motion setting that changed
    // meanwhile applies to the next hover.
    m_rise->setDuration(AppMotion::fromContext(this, AppMotion::short_));
    m_grow->setDuration(AppMotion::fromContext(this, AppMotion::medium));
    if (hovered) {
        m_rise->forward();
        m_grow->forward();
    } else {
        m_rise->reverse();
        m_grow->reverse();
    }
}

void LandingModuleCard::enterEvent(QEnterEvent* event)
{
    KitTapTarget::enterEvent(event);
    setHovered(true);
}

void LandingModuleCard::leaveEvent(QEvent* event)
{
    KitTapTarget::leaveEvent(event);
    setHovered(false);
}

void LandingModuleCard::resizeEvent(QResizeEvent* event)
{
    KitTapTarget::resizeEvent(event);
    place();
}

// ┌──────────── kLift (room to rise) ────────────┐
// │ [New]  ·  ·  glow  ·  ·  ·  ·  ·  ·  ·  ·  ·  │ ← ribbon at the leading edge, 16 down
// │             ( animation 70 )                  │
// │                 Title                         │
// │            View Module  ›                     │
// └───────────────────────────────────────────────┘
void LandingModuleCard::place()
{
    // At rest the card starts kLift down and touches the bottom edge; fully risen it starts at the
    // top and leaves kLift free below. Its height stays the same but for rounding.
    const QRect card = rect().adjusted(0, qRound(kLift - lift()), 0, -qRound(lift()));
    // A card too short for everything at full size shrinks its animation
    // first, never below 24.
    const QMargins margins = m_body->layout()->contentsMargins();
    // The two spacings are the gaps between animation and title and between title and link row;
    // the stretches add none.
    const int texts = m_titleLabel->sizeHint().height() + m_link->sizeHint().height() + 2 * m_body->layout()->spacing();
    const double room = card.height() - margins.top() - margins.bottom() - texts;
    // With 100 of room the side is 70, and 75.6 at full hover; with 40 it is 40, then 43.2.
    // Negative room also ends at 24. The hover scale comes after the clamp, so a shrunken
    // animation still grows.
    const double side = std::clamp(room, 24.0, kCardAnimationSize) * (1 + (kCardHoverScale - 1) * m_grow->value());
    m_animation->setFixedSize(qRound(side), qRound(side));
    m_backdrop->setGeometry(card);
    m_body->setGeometry(card);
    const QSize ribbon = m_ribbon->sizeHint();
    // QRect::right() is left + width - 1, hence the added 1: in a card 200 wide a ribbon of 48
    // starts at 152 in Arabic.
    const int x = isAr(this) ? card.right() + 1 - ribbon.width() : card.left();
    m_ribbon->setGeometry(x, card.top() + kCardRibbonTop, ribbon.width(), ribbon.height());
}

void LandingModuleCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = colorScheme(this);
    // The same box as in place(), but unrounded for smooth movement, and inset by half a pixel so
    // that the 1 wide outline falls on whole pixels.
    const QRectF card = QRectF(rect()).adjusted(0.5, kLift - lift() + 0.5, -0.5, -lift() - 0.5);
    const double raised = m_rise->value();
    // The raised shadows fade in as the resting one fades out: at half rise their opacities are
    // 0.05 and 0.03, and the resting shadow's is 0.06. They are painted before the surface, which
    // then covers their inner part.
    if (raised > 0) {
        paintBoxShadow(p, card, kCardRadius, withAlpha(s.primary, 0.10 * raised), QPointF(0, 10), 24);
        paintBoxShadow(p, card, kCardRadius, withAlpha(s.primary, 0.06 * raised), QPointF(0, 2), 6);
    }
    if (raised < 1) {
        paintBoxShadow(p, card, kCardRadius, withAlpha(s.outlineVariant, 0.12 * (1 - raised)), QPointF(0, 1), 3);
    }
    QPainterPath shape;
    shape.addRoundedRect(card, kCardRadius, kCardRadius);
    p.fillPath(shape, s.surface);
    p.setPen(QPen(withAlpha(s.outlineVariant, 0.35), 1));
    p.drawPath(shape);
    paintFocusRing(p, shape);
}

} // namespace zarvo
