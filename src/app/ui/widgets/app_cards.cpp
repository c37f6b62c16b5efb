/*
 * Builds and paints the cards: a plain surface, a selectable one, an amount panel and a statistic.
 * Constructors put the content into a box layout whose insets leave room for the edges that
 * paintEvent() draws. Colours come from the arguments when valid and otherwise from the colour
 * scheme, looked up while painting. In the selectable card the selected flag switches the ring at
 * once, while an animation value fades the fill. The statistic card only assembles content and
 * leaves its painting to the surface card.
 */
#include "ui/widgets/app_cards.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_surfaces.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

AppSurfaceCard::AppSurfaceCard(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    auto* box = new QVBoxLayout(this);
    // The margin lies inside the widget, so the child is inset by margin plus padding while the
    // paint takes off the margin alone: with 8 and 16, the fill starts at 8 and the child at 24.
    const EdgeInsets inner{m_args.margin.left + m_args.padding.left, m_args.margin.top + m_args.padding.top,
                           m_args.margin.right + m_args.padding.right, m_args.margin.bottom + m_args.padding.bottom};
    box->setContentsMargins(inner.toMargins());
    if (m_args.child) {
        // Makes the card the owner, so the child is deleted with it.
        m_args.child->setParent(this);
        box->addWidget(m_args.child);
    }
    if (m_args.onTap) {
        setOnTap(m_args.onTap);
    }
}

void AppSurfaceCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = colorScheme(this);
    const double w = m_args.border ? m_args.borderWidth : 0;
    // A pen is centred on its path, so the box shrinks by half the border to keep the stroke
    // inside: a width of 1 pulls each side in by 0.5. Without a border the fill reaches the
    // margin.
    const QRectF box = m_args.margin.deflate(QRectF(rect())).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, m_args.radius, m_args.radius);
    // A colour function wins over the fixed colour and is asked at each paint, so its answer can
    // change between repaints. An invalid colour means the scheme's surface.
    const QColor fill = m_args.colorOf ? m_args.colorOf(this) : m_args.color;
    p.fillPath(shape, fill.isValid() ? fill : s.surface);
    // Ink goes over the fill but under the border, and the focus ring comes last so that neither
    // covers it.
    paintInk(p, shape, s.onSurface);
    if (m_args.border) {
        const QColor edge = m_args.borderColorOf ? m_args.borderColorOf(this) : m_args.borderColor;
        p.setPen(QPen(edge.isValid() ? edge : withAlpha(s.outlineVariant, 0.15), w));
        p.drawPath(shape);
    }
    paintFocusRing(p, shape);
}

AppSelectableCard::AppSelectableCard(Args args, QWidget* parent) : AppSelectableCard(std::move(args), false, parent) {}

// The private constructor's flag changes only defaults: thinner rings, a hairline resting colour
// and no selected tint. With a null parent the caller owns the card.
AppSelectableCard* AppSelectableCard::quiet(Args args, QWidget* parent) { return new AppSelectableCard(std::move(args), true, parent); }

AppSelectableCard::AppSelectableCard(Args args, bool quiet, QWidget* parent)
    : KitTapTarget(parent)
    , m_args(std::move(args))
    , m_quiet(quiet)
    , m_blend(new KitAnimation(this, AppMotion::short_, AppMotion::standard()))
{
    auto* box = new QVBoxLayout(this);
    if (m_args.child) {
        m_args.child->setParent(this);
        box->addWidget(m_args.child);
    }
    // Jumps straight to the end value, so a card created selected shows its full tint from the
    // first paint instead of fading in.
    m_blend->reset(m_args.selected ? 1 : 0);
    m_blend->onTick([this] { update(); });
    if (m_args.onTap) {
        setOnTap(m_args.onTap);
    }
    // Needs the layout created above, since applyInsets() goes through layout().
    applyInsets();
}

double AppSelectableCard::restingWidth() const { return m_args.restingBorderWidth.value_or(m_quiet ? 0.5 : 1.0); }
double AppSelectableCard::selectedWidth() const { return m_args.selectedBorderWidth.value_or(m_quiet ? 1.0 : 1.5); }

double AppSelectableCard::ringWidth() const { return m_args.selected ? selectedWidth() : restingWidth(); }

// Follows the flag, not the animation, so the ring changes colour in one step.
QColor AppSelectableCard::ringColor() const
{
    if (m_args.selected) {
        return m_args.accent.isValid() ? m_args.accent : colorScheme(this).primary;
    }
    if (m_args.restingBorderColor.isValid()) {
        return m_args.restingBorderColor;
    }
    return m_quiet ? surfaces(this).hairline() : colorScheme(this).outlineVariant;
}

QColor AppSelectableCard::fill() const
{
    const QColor rest = m_args.restingColor.isValid() ? m_args.restingColor : colorScheme(this).surface;
    // An explicit selectedFill wins; otherwise the tint is on for the normal card and off for the
    // quiet one.
    const bool tint = m_args.selectedFill.value_or(!m_quiet);
    if (!tint) {
        return rest;
    }
    const QColor accent = m_args.accent.isValid() ? m_args.accent : colorScheme(this).primary;
    // Blended over the resting colour, so the card stays opaque.
    return lerpColor(rest, alphaBlend(withAlpha(accent, 0.06), rest), m_blend->value());
}

void AppSelectableCard::setSelected(bool selected)
{
    // Setting the same state again must not restart the fade.
    if (m_args.selected == selected) {
        return;
    }
    m_args.selected = selected;
    // Read from the context on each change, so the duration given in the constructor does not fix
    // later fades.
    m_blend->setDuration(AppMotion::fromContext(this, AppMotion::short_));
    if (selected) {
        m_blend->forward();
    } else {
        m_blend->reverse();
    }
    applyInsets();
    // Ring colour and width change at once, so a repaint is requested without waiting for the
    // first animation tick.
    update();
}

void AppSelectableCard::setPadding(const EdgeInsets& padding)
{
    if (m_args.padding != padding) {
        m_args.padding = padding;
        applyInsets();
    }
}

void AppSelectableCard::applyInsets()
{
    // The ring grows inwards by as much as the insets shrink: the content stays put.
    // From the outer edge: ring + padding + (widest − ring) = padding + widest, in either state.
    const double widest = std::max(restingWidth(), selectedWidth());
    const EdgeInsets& pad = m_args.padding;
    // Contents margins are whole pixels: padding 12 with rings of 1.0 and 1.5 gives 13.5, rounded
    // to 14 whether selected or not. Using the current ring instead of the widest would shift the
    // content on selection.
    layout()->setContentsMargins(int(std::lround(pad.left + widest)), int(std::lround(pad.top + widest)),
                                 int(std::lround(pad.right + widest)), int(std::lround(pad.bottom + widest)));
}

void AppSelectableCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = ringWidth();
    // Inset by half the ring, so its outer edge stays on the widget's edge at either width.
    const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, m_args.radius, m_args.radius);
    // Painted before the fill, which then covers the part of the glow inside the card.
    if (m_args.selected && m_args.selectedGlow) {
        const QColor accent = m_args.accent.isValid() ? m_args.accent : colorScheme(this).primary;
        paintBoxShadow(p, box, m_args.radius, withAlpha(accent, isDark(this) ? 0.1 : 0.2), QPointF(), 2);
    }
    p.fillPath(shape, fill());
    paintInk(p, shape, colorScheme(this).onSurface);
    p.setPen(QPen(ringColor(), w));
    p.drawPath(shape);
    paintFocusRing(p, shape);
}

AppAmountCard::AppAmountCard(const QString& label, const QString& amount, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(4);
    auto* quiet = new KitLabel(label, TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).outline; }, this);
    quiet->setAlignment(Qt::AlignCenter);
    column->addWidget(quiet);
    // The text style is resolved once, here, from the parent when there is one; the colours are
    // handed over as functions of the widget instead. The icon size equals the text size, so both
    // scale together.
    const TextStyle figure = textTheme(parent ? parent : this).headlineSmall().withWeight(700);
    column->addWidget(new SarPrice(SarPrice::Args{.amount = amount, .style = figure, .iconSize = figure.size,
                                                  .colorOf = [](const QWidget* w) { return colorScheme(w).primary; }},
                                   this),
                      0, Qt::AlignHCenter);
}

void AppAmountCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A 6% tint lets the ground behind the card show through, and no pen means no outline.
    p.setBrush(withAlpha(colorScheme(this).primary, 0.06));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

AppStatCard::AppStatCard(Args a, QWidget* parent)
    : AppSurfaceCard(
          [&] {
              auto* content = new QWidget;
              auto* column = new QVBoxLayout(content);
              column->setContentsMargins(0, 0, 0, 0);
              column->setSpacing(0);
              auto* row = new QHBoxLayout;
              row->setSpacing(8);
              auto* texts = new QVBoxLayout;
              texts->setSpacing(8);
              auto* label = new KitLabel(a.label, TextRole::labelMedium,
                                         [](const QWidget* w) { return colorScheme(w).outline; }, content);
              label->setElided(true);
              texts->addWidget(label);
              if (a.value) {
                  // The alignment keeps the value at its own width on the leading side instead of
                  // stretching it across the column.
                  texts->addWidget(a.value, 0, Qt::AlignLeading);
              }
              // The stretch gives the texts all the width the tile leaves, which pushes the tile
              // to the far end.
              row->addLayout(texts, 1);
              const std::optional<ToneColors> tone = a.tone;
              auto* tile = new AppIconTile({.icon = a.icon,
                                            .tintOf = [](const QWidget* w) { return colorScheme(w).primary; },
                                            .background = tone ? tone->background : QColor(),
                                            .foreground = tone ? tone->foreground : QColor(),
                                            .size = 40,
                                            .iconSize = 20,
                                            .radius = 8,
                                            .outlined = false},
                                           content);
              // Decoration only: screen readers skip it.
              tile->setAccessibleName(QString());
              tile->setAccessibleDescription(QString());
              // Held at the top, so a tall value does not pull the tile down to the middle.
              row->addWidget(tile, 0, Qt::AlignTop);
              column->addLayout(row);
              // The space is added together with the footer, so a card without one has no empty
              // strip at the bottom.
              if (a.footer) {
                  column->addSpacing(12);
                  column->addWidget(a.footer);
              }
              return AppSurfaceCard::Args{.child = content, .padding = EdgeInsets::all(16)};
          }(),
          parent)
{
}

} // namespace zarvo
