/*
 * Builds cards from nested layouts of badges and labels, and paints the action tile and the
 * picture tile by hand in the current colour scheme. What a card shows comes from its Args, read
 * in the constructor; after that the layouts place the children and paintEvent draws only ground,
 * ink, border and focus ring. The choice card instead hands a finished content widget to its base
 * class, and its stacked form follows the window's width through an event filter. Badges, glyphs
 * and the thumbnail let the mouse through so that presses on them still count for the card, while
 * the remove control takes its own.
 */
#include "ui/widgets/app_icon_cards.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_surfaces.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zarvo {

namespace {

// Compared with the window's width, not the card's, and inclusive: 920 already gets the wide
// insets, 919 does not.
constexpr double kChoiceBreakpoint = 920;

// A round badge: primary at 12 % in both states, the icon at 45 % of it.
class ChoiceBadge : public QWidget {
public:
    // m_accent is set in the initialiser list because glyphColor() reads it in the body to pick
    // the icon's first colour. An invalid accent is allowed and means the scheme's primary.
    ChoiceBadge(const IconValue& icon, double size, bool selected, QColor accent, QWidget* parent)
        : QWidget(parent), m_accent(std::move(accent))
    {
        setFixedSize(int(size), int(size));
        // For a 48 badge the glyph is 21.6: its corner goes from 13.2 down to 13 and its side up
        // to 22, which leaves 13 on either side. For 55 it is 24.75, placed at 15 with a side of
        // 25, again even. Rounding the side down instead would cut off the glyph's last fraction
        // of a pixel.
        const double glyphSize = size * 0.45;
        m_glyph = IconHelper::getIconWidget(icon, glyphSize, IconOptions{.color = glyphColor(selected)});
        m_glyph->setParent(this);
        m_glyph->setGeometry(int((size - glyphSize) / 2), int((size - glyphSize) / 2), int(std::ceil(glyphSize)),
                             int(std::ceil(glyphSize)));
        m_glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setSelected(bool selected)
    {
        // Only a stroke icon can be recoloured in place; another kind of icon widget keeps the
        // look it was made with.
        if (auto* stroke = dynamic_cast<StrokeIconWidget*>(m_glyph)) {
            stroke->setColor(glyphColor(selected));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colorScheme(this).primary, 0.12));
        p.drawEllipse(QRectF(rect()));
    }

private:
    [[nodiscard]] QColor glyphColor(bool selected) const
    {
        if (selected) {
            return m_accent.isValid() ? m_accent : colorScheme(this).primary;
        }
        return colorScheme(this).onSurfaceVariantOr();
    }
    QColor m_accent;
    QWidget* m_glyph = nullptr;
};

// Watches the window's width for a card whose insets follow it.
class IconCardsWidthWatch : public QObject {
public:
    // Being a child of the owner, the watch is deleted with it and needs no handle kept. Nothing
    // is reported at construction: the first width comes with the owner's Show or ParentChange,
    // since a card is often built before it sits in its real window.
    IconCardsWidthWatch(QWidget* owner, std::function<void(double)> onWidth)
        : QObject(owner), m_owner(owner), m_onWidth(std::move(onWidth))
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // On either event the owner may have come under another window, so the filter leaves the
        // old one before it joins the new. Otherwise resizes of a window the card has left would
        // still set its insets. The width is reported at once, as the new window may never be
        // resized.
        if (watched == m_owner && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)) {
            if (m_window) {
                m_window->removeEventFilter(this);
            }
            m_window = m_owner->window();
            m_window->installEventFilter(this);
            m_onWidth(m_window->width());
        } else if (watched == m_window && event->type() == QEvent::Resize) {
            m_onWidth(m_window->width());
        }
        // Both widgets are only observed: returning true would swallow the owner's show or the
        // window's resize.
        return false;
    }

private:
    QWidget* m_owner;
    // Guarded, because the old window may be deleted before the owner moves on; the pointer then
    // reads null and the removal is skipped.
    QPointer<QWidget> m_window;
    std::function<void(double)> m_onWidth;
};

} // namespace

// ── choice card ──────────────────────────────────────────────────────────

double AppIconChoiceCard::stackedInsets(double windowWidth) { return windowWidth >= kChoiceBreakpoint ? 16 : 8; }

// The content is built by a lambda inside the base's initialiser, so it runs before this class's
// own members exist and must not touch them. It reads only the Args, which are copied from and not
// moved, as the body needs the title and the form again.
AppIconChoiceCard::AppIconChoiceCard(Args a, QWidget* parent)
    : AppSelectableCard(
          [&] {
              auto* content = new QWidget;
              const bool selected = a.selected;
              const QColor accent = a.accent;
              // Captures plain copies, since the label keeps this function after the lambda and
              // its locals are gone. The colour is worked out from the widget passed in, so it
              // follows that widget's scheme; the selected state is fixed for the life of the
              // card.
              auto titleColor = [selected, accent](const QWidget* w) {
                  return readableInk(w, selected ? (accent.isValid() ? accent : colorScheme(w).primary) : colorScheme(w).onSurface);
              };
              auto* title = new KitLabel(a.title, TextRole::labelLarge, titleColor, content);
              title->setObjectName(QStringLiteral("title"));
              auto* subtitle = new KitLabel(a.subtitle, TextRole::bodySmall,
                                            [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, content);
              subtitle->setWordWrap(true);
              if (a.horizontal) {
                  // [badge 48] 16 [title / 4 / subtitle (2 lines)]
                  auto* row = new QHBoxLayout(content);
                  row->setContentsMargins(0, 0, 0, 0);
                  row->setSpacing(16);
                  row->addWidget(new ChoiceBadge(a.icon, 48, selected, accent, content), 0, Qt::AlignVCenter);
                  auto* texts = new QVBoxLayout;
                  texts->setSpacing(4);
                  // Beside the badge the title stays on one line and is cut with an ellipsis; in
                  // the stacked form below it wraps instead.
                  title->setElided(true);
                  texts->addWidget(title);
                  texts->addWidget(subtitle);
                  row->addLayout(texts, 1);
              } else {
                  // badge 55 · 12 · title · 12 · subtitle, all centred
                  auto* column = new QVBoxLayout(content);
                  column->setContentsMargins(0, 0, 0, 0);
                  column->setSpacing(0);
                  column->addWidget(new ChoiceBadge(a.icon, 55, selected, accent, content), 0, Qt::AlignHCenter);
                  column->addSpacing(12);
                  title->setAlignment(Qt::AlignCenter);
                  title->setWordWrap(true);
                  column->addWidget(title);
                  column->addSpacing(12);
                  subtitle->setAlignment(Qt::AlignCenter);
                  column->addWidget(subtitle);
              }
              // The padding of 16 is final for the horizontal form. In the stacked form it is only
              // the start value, replaced once the width watch first reports.
              return AppSelectableCard::Args{.child = content,
                                             .selected = a.selected,
                                             .onTap = a.onTap,
                                             .padding = EdgeInsets::all(16),
                                             .radius = 12,
                                             .accent = a.accent,
                                             .restingBorderWidth = 1,
                                             .selectedBorderWidth = 1.5,
                                             .selectedFill = true};
          }(),
          parent)
{
    // Found by its object name because the lambda could not store it: m_title's own initialiser
    // runs after the base is built and would reset it to null. Renaming the label in one place
    // only would leave titleLabel() null.
    m_title = findChild<KitLabel*>(QStringLiteral("title"));
    setAccessibleName(a.title);
    if (!a.horizontal) {
        // Capturing this is sound because the watch is the card's own child and stops with it.
        new IconCardsWidthWatch(this, [this](double width) { setPadding(EdgeInsets::all(stackedInsets(width))); });
    }
}

// ── action tile ──────────────────────────────────────────────────────────

AppIconActionShortcut::AppIconActionShortcut(const QString& key, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    auto* label = new KitLabel(key, TextRole::labelSmall,
                               [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
    label->setWeight(700);
    row->addWidget(label);
    // Keeps the cap's layout left to right inside a right-to-left window, as key names are written
    // that way.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppIconActionShortcut::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colorScheme(this).surfaceContainerHighestOr());
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

namespace {

class ToneBadge : public QWidget {
public:
    ToneBadge(const IconValue& icon, double box, double iconSize, std::optional<ToneColors> tone, QWidget* parent)
        : QWidget(parent), m_tone(std::move(tone))
    {
        // With the tile's defaults, a box of 38 and an icon of 18, the glyph sits at 10 and leaves
        // 10 on every side.
        setFixedSize(int(box), int(box));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_glyph = IconHelper::getIconWidget(icon, iconSize, IconOptions{.color = colors().foreground});
        m_glyph->setParent(this);
        m_glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_glyph->setGeometry(int((box - iconSize) / 2), int((box - iconSize) / 2), int(std::ceil(iconSize)),
                             int(std::ceil(iconSize)));
        // The glyph stores its colour, so a change has to be handed to it; the background is
        // looked up on each paint and needs only the update(). Dropping either half would leave
        // the icon and its ground in different themes.
        watchScopes(this, [this](int) {
            if (auto* stroke = dynamic_cast<StrokeIconWidget*>(m_glyph)) {
                stroke->setColor(colors().foreground);
            }
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colors().background);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    // A tone given by the caller wins and stays the same in every theme; without one the brand
    // tone is looked up afresh on each call. The namespace is spelled out because this method's
    // name hides the free function.
    [[nodiscard]] ToneColors colors() const { return m_tone ? *m_tone : zarvo::colors(this).tones.brand; }
    std::optional<ToneColors> m_tone;
    QWidget* m_glyph = nullptr;
};

} // namespace

// The Args are moved into m_args first, so the body must read m_args and never the emptied
// parameter.
AppIconActionTile::AppIconActionTile(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    const bool enabled = m_args.enabled;
    m_title = new KitLabel(m_args.title, TextRole::bodySmall,
                           [enabled](const QWidget* w) {
                               const QColor c = colorScheme(w).onSurface;
                               return enabled ? c : withAlpha(c, 0.38);
                           },
                           this);
    m_title->setWeight(600);
    m_title->setWordWrap(true);
    // Stays null for an empty subtitle, and both layouts test it, so that no blank line or gap is
    // left under the title.
    KitLabel* description = nullptr;
    if (!m_args.subtitle.isEmpty()) {
        description = new KitLabel(m_args.subtitle, TextRole::labelSmall,
                                   [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
        description->setWordWrap(true);
    }
    auto* badge = new ToneBadge(m_args.icon, m_args.iconBoxSize, m_args.iconSize, m_args.tone, this);
    if (m_args.layout == AppIconActionLayout::row) {
        // 12 [badge] 12 [title / 2 / description] 8 [trailing] 12
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(0);
        row->addWidget(badge, 0, Qt::AlignVCenter);
        row->addSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(m_title);
        if (description) {
            texts->addWidget(description);
        }
        row->addLayout(texts, 1);
        if (m_args.trailing) {
            m_args.trailing->setParent(this);
            row->addSpacing(8);
            row->addWidget(m_args.trailing, 0, Qt::AlignVCenter);
        }
    } else {
        // badge · 8 · title · 2 · description, centred; no trailing part
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(0);
        column->addWidget(badge, 0, Qt::AlignHCenter);
        column->addSpacing(8);
        m_title->setAlignment(Qt::AlignCenter);
        column->addWidget(m_title);
        if (description) {
            column->addSpacing(2);
            description->setAlignment(Qt::AlignCenter);
            column->addWidget(description);
        }
        // The tile has taken the widget over, so in this layout it must delete it: without a
        // parent it would otherwise leak. The pointer is cleared as m_args lives on.
        if (m_args.trailing) {
            delete m_args.trailing;
            m_args.trailing = nullptr;
        }
    }
    // Rounded up, so that a fractional minimum is never undercut: 60.2 becomes 61.
    if (m_args.minHeight) {
        setMinimumHeight(int(std::ceil(*m_args.minHeight)));
    }
    setAccessibleName(m_args.title);
    // A disabled tile gets no tap handler at all, besides being disabled as a widget below.
    if (m_args.onTap && m_args.enabled) {
        setOnTap(m_args.onTap);
    }
    setEnabled(m_args.enabled);
}

void AppIconActionTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel in on each side, so that the 1-wide pen, centred on the path, falls within the
    // widget: across a width of 200 the path runs from 0.5 to 199.5 and the line covers 0 to 200.
    // On the bare rectangle the outer half of the border would be clipped.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // Ink goes first, so the border and the focus ring stay visible over it.
    paintInk(p, shape, colorScheme(this).onSurface);
    p.setPen(QPen(withAlpha(colorScheme(this).outlineVariant, 0.5), 1));
    p.drawPath(shape);
    paintFocusRing(p, shape);
}

// ── thumbnail card ───────────────────────────────────────────────────────

namespace {

// The picture's ground: primary-container at 30 %, outline-variant border at 15 %.
class ThumbGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme s = colorScheme(this);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.fillPath(shape, withAlpha(s.primaryContainerOr(), 0.3));
        p.setPen(QPen(withAlpha(s.outlineVariant, 0.15), 1));
        p.drawPath(shape);
    }
};

class RemoveCircle : public KitTapTarget {
public:
    explicit RemoveCircle(QWidget* parent) : KitTapTarget(parent) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme s = colorScheme(this);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        p.fillPath(circle, withAlpha(s.error, 0.85));
        paintInk(p, circle, s.onError);
        // Centred by its numbers: 4.5 + 13 + 4.5 is the fixed side of 22. A change of size has to
        // change this rectangle too.
        paintStrokeIcon(p, QRectF(4.5, 4.5, 13, 13), AppGlyphs::close(), s.onError, 2);
        paintFocusRing(p, circle);
    }
};

class CountBadge : public KitLabel {
public:
    explicit CountBadge(const QString& text, QWidget* parent)
        : KitLabel(text, TextRole::labelSmall, [](const QWidget* w) { return readableInk(w, colors(w).success); }, parent)
    {
        setWeight(700);
        setContentsMargins(5, 1, 5, 1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class paints the text. Only one
            // painter may be active on a widget at a time, so without the block the label's own
            // could not begin.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(colors(this).success, 0.15));
            p.drawRoundedRect(QRectF(rect()), 4, 4);
        }
        KitLabel::paintEvent(event);
    }
};

} // namespace

AppThumbCard::AppThumbCard(Args a, QWidget* parent) : KitTapTarget(parent)
{
    // ┌ 140 × 115, 3 inside, radius 12, high container 20 %, hairline ┐
    // │ [picture 134 × 80 on its ground]                  (×) 4 from top-end │
    // │ 3 · title (4 start) · 2 · [value][2 badge] (4 start)                 │
    // At least 115 high, taller when the fonts (Arabic's, a large density)
    // need more, so the title never runs into the picture or the value is cut.
    setFixedWidth(140);
    // Fixed in height as well, so a layout gives the card just its sizeHint(), which is where the
    // height grows with the fonts.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(0);
    auto* ground = new ThumbGround(this);
    ground->setFixedSize(134, 80);
    // Made before the remove control, which is its sibling on the ground and so stacks above the
    // picture.
    m_thumb = new ImageThumb({.imageUrl = a.imageUrl, .index = a.imageIndex, .width = 134, .height = 80, .radius = 12,
                              .source = a.pictures},
                             ground);
    m_thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(ground);
    if (a.onRemove) {
        m_remove = new RemoveCircle(ground);
        m_remove->setOnTap(a.onRemove);
        keepKitName(m_remove, QStringLiteral("Remove"), QStringLiteral("إزالة"));
        // 4 from the top and end corner, on either side.
        auto* corner = new QHBoxLayout(ground);
        corner->setContentsMargins(4, 4, 4, 0);
        corner->addStretch(1);
        corner->addWidget(m_remove, 0, Qt::AlignTop);
    }
    column->addSpacing(3);
    auto* title = new KitLabel(a.title, TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).onSurface; },
                               this);
    title->setElided(true);
    auto* titleRow = new QHBoxLayout;
    // 4 at the start; the same at the end keeps it so in either direction.
    titleRow->setContentsMargins(4, 0, 4, 0);
    titleRow->addWidget(title);
    column->addLayout(titleRow);
    column->addSpacing(2);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    if (a.value) {
        a.value->setParent(this);
        // Takes the spare width and holds to the leading edge, which pushes the badge to the end
        // in either direction.
        row->addWidget(a.value, 1, Qt::AlignLeading | Qt::AlignVCenter);
    }
    if (!a.badgeLabel.isEmpty()) {
        m_badge = new CountBadge(a.badgeLabel, this);
        row->addWidget(m_badge, 0, Qt::AlignVCenter);
    }
    column->addLayout(row);
    column->addStretch(1);
    setAccessibleName(a.title);
    if (a.onTap) {
        setOnTap(a.onTap);
    }
}

// Margins, picture and gaps take 3 + 80 + 3 + 2 + 3 = 91, which leaves 24 of the 115 for the two
// text rows. Rows of 30 together give 121 instead. The layout is asked each time, so a change of
// font is taken in.
QSize AppThumbCard::sizeHint() const
{
    return {140, std::max(kMinHeight, layout()->totalSizeHint().height())};
}

// The same as the hint, so a tight strip cannot squeeze the card and cut its value.
QSize AppThumbCard::minimumSizeHint() const { return sizeHint(); }

void AppThumbCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = colorScheme(this);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // Painted from the bottom up: the translucent ground, the ink, the hairline and last the focus
    // ring, which nothing may cover.
    p.fillPath(shape, withAlpha(s.surfaceContainerHighOr(), 0.2));
    paintInk(p, shape, s.onSurface);
    p.setPen(QPen(surfaces(this).hairline(), 1));
    p.drawPath(shape);
    paintFocusRing(p, shape);
}

} // namespace zarvo
