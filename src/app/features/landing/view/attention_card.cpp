/*
 * Builds the cards that stand in a feed's strip and the chips on them. AttentionCard takes over an
 * item whose texts and colours are already settled, makes its labels and chips once in the
 * constructor, and keeps the item so that a later tap can run its handler. Both kinds of card
 * paint their own surface through the same helpers, so border, ink and focus ring follow one
 * rounded path. The item's texts are not updated afterwards: a change is shown by building a new
 * card.
 */
#include "features/landing/view/attention_card.h"

#include "features/landing/view/attention_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/color_dot.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

constexpr double kAttentionCardRadius = 14;
constexpr int kAttentionCardPadding = 12;
constexpr double kAttentionTile = 36;

QColor attentionAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}


// The feed's glyph on a rounded tile of its colour, faint.
class AttentionIconTile final : public QWidget {
public:
    AttentionIconTile(StrokeIcon icon, QColor color, QWidget* parent = nullptr)
        : QWidget(parent), m_icon(std::move(icon)), m_color(std::move(color))
    {
        // The glyph is inset by 8 on each side, so a tile of 36 leaves it a square of 20 (36 -
        // 16). A new tile size changes the glyph with it, but not the inset or the corner radius.
        setFixedSize(int(kAttentionTile), int(kAttentionTile));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(attentionAlpha(m_color, 0.14));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        paintStrokeIcon(painter, m_icon, QRectF(8, 8, kAttentionTile - 16, kAttentionTile - 16), m_color, 1.7);
    }

private:
    StrokeIcon m_icon;
    QColor m_color;
};

// The card's rounded surface: the surface colour, a hairline border.
QPainterPath attentionCardShape(const QWidget* card)
{
    QPainterPath shape;
    // A pen of width 1 is centred on the path, so half of it falls outside. The inset of 0.5 keeps
    // the whole border within the widget: on a card 100 wide the path runs from 0.5 to 99.5 and
    // the stroke covers 0 to 100.
    shape.addRoundedRect(QRectF(card->rect()).adjusted(0.5, 0.5, -0.5, -0.5), kAttentionCardRadius, kAttentionCardRadius);
    return shape;
}

void paintAttentionCard(QPainter& painter, const QWidget* card)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(card);
    // A scheme may leave outlineVariant unset, which shows as an invalid colour; the stronger
    // outline then takes its place.
    painter.setPen(QPen(scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.outline, 1));
    painter.setBrush(scheme.surface);
    painter.drawPath(attentionCardShape(card));
}

} // namespace

QWidget* makeAttentionChip(const AttentionChip& chip)
{
    AppStatusChip::Args args;
    args.label = chip.label;
    args.color = chip.color;
    args.flexible = chip.shrinks;
    // The dot wins when a chip has both a dot and an icon; with neither, the label stands alone.
    if (chip.dot) {
        args.leading = new ColorDot(chip.color, 6);
    } else if (!chip.icon.isEmpty()) {
        args.leading = new StrokeIconWidget(chip.icon, 14, chip.color, 1.6);
    }
    // Only a dense chip overrides the padding; the others keep the default of the chip's
    // arguments.
    if (chip.dense) {
        args.padding = EdgeInsets::symmetric(8, 3);
    }
    auto* made = new AppStatusChip(args);
    made->setAccessibleName(chip.label);
    return made;
}

// ┌──────────────────────────────────────────────┐  padding 12
// │ [tile 36] 10 title (elided)         [status] │
// │              📅 subtitle                     │
// │                   (stretch)                  │
// │ [chip] 6 [chip]              View Details    │
// └──────────────────────────────────────────────┘
// Rows are laid out from the start edge; Qt's layouts mirror them.
AttentionCard::AttentionCard(AttentionItem item, StrokeIcon icon, QColor iconColor, QWidget* parent)
    : KitTapTarget(parent), m_item(std::move(item))
{
    setObjectName(QStringLiteral("attentionCard"));
    setAccessibleName(m_item.title);
    // The handler is read from m_item at the moment of the tap, and the card passes itself as the
    // context. An item without a handler makes the tap do nothing.
    setOnTap([this] {
        if (m_item.onTap) {
            m_item.onTap(this);
        }
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kAttentionCardPadding, kAttentionCardPadding, kAttentionCardPadding, kAttentionCardPadding);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new AttentionIconTile(std::move(icon), iconColor), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new KitLabel(m_item.title, TextRole::titleSmall);
    m_title->setObjectName(QStringLiteral("attentionCardTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWeight(600);
    m_title->setElided(true);
    texts->addWidget(m_title);
    // Without a subtitle the whole line is left out, calendar glyph included, rather than leaving
    // an empty row.
    if (m_item.subtitle) {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        const auto muted = [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); };
        line->addWidget(new StrokeIconWidget(AttentionGlyphs::calendar(), 14, colorScheme(this).onSurfaceVariantOr(), 1.6));
        auto* subtitle = new KitLabel(*m_item.subtitle, TextRole::bodySmall, muted);
        subtitle->setObjectName(QStringLiteral("attentionCardSubtitle"));
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setElided(true);
        line->addWidget(subtitle, 1);
        texts->addLayout(line);
    }
    top->addLayout(texts, 1);
    top->addWidget(makeAttentionChip(m_item.status), 0, Qt::AlignTop);
    column->addLayout(top);
    // Takes the spare height, so the bottom row stays at the lower edge whether or not there is a
    // subtitle.
    column->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    // Three chips give two, one gives one, and none leaves only the action in the row.
    // chipLabels() applies the same limit and must change together with this one.
    const std::size_t shown = std::min<std::size_t>(2, m_item.chips.size());
    for (std::size_t i = 0; i < shown; ++i) {
        QWidget* chip = makeAttentionChip(m_item.chips[i]);
        chip->setObjectName(QStringLiteral("attentionCardChip"));
        // Chips that may shrink share the row's width by stretch; the others keep the width they
        // ask for.
        bottom->addWidget(chip, m_item.chips[i].shrinks ? 1 : 0);
    }
    // When no chip in the row stretches, this spacer takes the spare width and pushes the action
    // to the end edge.
    bottom->addStretch(0);
    auto* action = new KitLabel(m_item.actionLabel, TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).primary; });
    action->setObjectName(QStringLiteral("attentionCardAction"));
    action->setWeight(600);
    bottom->addWidget(action, 0, Qt::AlignVCenter);
    column->addLayout(bottom);
}

QStringList AttentionCard::chipLabels() const
{
    QStringList labels;
    for (std::size_t i = 0; i < std::min<std::size_t>(2, m_item.chips.size()); ++i) {
        labels << m_item.chips[i].label;
    }
    return labels;
}

// The order matters: the surface first, the ink over it, the focus ring last. Qt paints child
// widgets after their parent, so the texts and chips stay above all three.
void AttentionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAttentionCard(painter, this);
    paintInk(painter, attentionCardShape(this), colorScheme(this).onSurface);
    paintFocusRing(painter, attentionCardShape(this));
}

// A chevron pointing forward in reading order: right in English, left in Arabic.
class AttentionViewAllCard::Chevron final : public QWidget {
public:
    explicit Chevron(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintStrokeIcon(painter, AppGlyphs::chevronEnd(), QRectF(rect()), colorScheme(this).primary, 1.8, isRightToLeft());
    }
};

AttentionViewAllCard::AttentionViewAllCard(std::function<void(QWidget* context)> onTap, QWidget* parent) : KitTapTarget(parent)
{
    setObjectName(QStringLiteral("attentionViewAll"));
    setFixedWidth(96);
    // The callback is moved into the tap handler and may be empty, in which case a tap does
    // nothing.
    setOnTap([this, onTap = std::move(onTap)] {
        if (onTap) {
            onTap(this);
        }
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addStretch(1);
    m_label = new KitLabel(bilingualText(this, "View All", "عرض الكل"), TextRole::labelLarge,
                           [](const QWidget* w) { return colorScheme(w).primary; });
    m_label->setWeight(600);
    m_label->setAlignment(Qt::AlignCenter);
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    m_chevron = new Chevron;
    column->addWidget(m_chevron, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Read back from the label, so the spoken name and the visible text cannot differ. It has to
    // come after the label is made.
    setAccessibleName(m_label->text());
}

void AttentionViewAllCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAttentionCard(painter, this);
    paintInk(painter, attentionCardShape(this), colorScheme(this).onSurface);
    paintFocusRing(painter, attentionCardShape(this));
}

void AttentionViewAllCard::changeEvent(QEvent* event)
{
    KitTapTarget::changeEvent(event);
    // The chevron looks up the direction each time it paints, so a repaint is enough to turn it.
    // m_chevron is null until the constructor has made it, hence the check.
    if (event->type() == QEvent::LayoutDirectionChange && m_chevron) {
        m_chevron->update();
    }
}

} // namespace zarvo
