/*
 * Draws the two nested rounded boxes of a compact hero card and sets up the column its owner
 * fills; the margins and the painting share the same padding constants, so the content stays
 * inside the inner box.
 */
#include "features/landing/view/compact_hero_card.h"

#include "ui/extensions/context_extension.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo {

CompactHeroCard::CompactHeroCard(QWidget* parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    // 6 + 14 = 20 pixels from the widget's edge to the content.
    const int inset = kOuterPadding + kInnerPadding;
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(10);
}

//   ┌ outer: surface, hairline, radius 20 ─────────┐
//   │ 6 ┌ inner: surface container low, r 15 ──┐ 6 │
//   │   │ 14  content column                14 │   │
//   │   └──────────────────────────────────────┘   │
//   └──────────────────────────────────────────────┘
void CompactHeroCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    // Half a pixel in, the one-pixel outline falls on whole pixels.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(surfaces(this).hairline(), 1));
    painter.setBrush(scheme.surface);
    painter.drawRoundedRect(outer, 20, 20);
    const QRectF inner = outer.adjusted(kOuterPadding, kOuterPadding, -kOuterPadding, -kOuterPadding);
    // The pen stays set, so the inner box has the hairline too.
    painter.setBrush(scheme.surfaceContainerLowOr());
    painter.drawRoundedRect(inner, 15, 15);
}

} // namespace zarvo
