/*
 * Lays out and paints a section card, a bordered box whose optional header can fold the body below
 * it, along with an accent-bar heading, a chevron circle and a scope that tells cards where to
 * start. The header's form depends on the window, so build() waits until the window is known or Qt
 * needs a size, and runs again when the compact state flips. The caller's widgets survive a
 * rebuild; tap target, spacers and chevrons are made anew. A tap goes through toggle() to
 * applyExpanded(), which hides the body and shrinks the spacers. Painting copies a cached picture
 * and draws the header marks over it.
 */
#include "ui/widgets/app_section_card.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_surfaces.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_count_badge.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPainterPath>
#include <algorithm>
#include <iterator>

namespace zarvo {

namespace {

// Used twice and must agree: build() adds it to the layout margins, paintEvent() insets the card
// by it inside the frame.
constexpr double kFramePadding = 7;
// The wide header's chevron after the title.
constexpr int kSmallChevron = 17;

// A tinted square tile holding a glyph (the iconed card's leading figure).
class IconTile : public QWidget {
public:
    // An invalid glyph or fill colour means the theme decides: primary for the glyph, primary at
    // 10 % for the tile.
    IconTile(IconValue icon, QColor glyph, QColor fill, QWidget* parent) : QWidget(parent), m_fill(std::move(fill)), m_glyphColor(glyph)
    {
        setFixedSize(34, 34);
        QWidget* inner = IconHelper::getIconWidget(icon, 18, IconOptions{.color = glyph.isValid() ? glyph : QColor()});
        inner->setParent(this);
        // Centres the glyph: (34 - 18) / 2 = 8 on each side.
        inner->move(8, 8);
        m_inner = inner;
        // Registered so that a glyph without its own colour is recoloured with the scheme; the
        // direct call after it gives the first colour.
        watchScopes(this, [this](int) { restyle(); });
        restyle();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill.isValid() ? m_fill : withAlpha(colorScheme(this).primary, 0.1));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    void restyle()
    {
        // An icon value may yield another kind of widget; that one keeps its own colours and just
        // the tile is repainted.
        if (auto* glyph = dynamic_cast<StrokeIconWidget*>(m_inner)) {
            glyph->setColor(m_glyphColor.isValid() ? m_glyphColor : colorScheme(this).primary);
        }
        update();
    }
    QColor m_fill;
    QColor m_glyphColor;
    QWidget* m_inner = nullptr;
};

// The start part of the named forms: [tile 34] 12 [title, ellipsised] 10 [badge],
// as parts the card lays out in its header row.
struct TitleParts {
    QWidget* lead = nullptr;
    KitLabel* title = nullptr;
    AppCountBadge* badge = nullptr;
};
// The parts are created without a parent, so the caller has to hand them to a card, whose
// constructor adopts them. A missing count makes no badge at all, while a count of 0 still creates
// one.
TitleParts titleParts(const QString& title, bool iconed, const IconValue& icon, QColor iconColor, QColor iconBg,
                      std::optional<int> count, bool overflow, ThemeColor badgeInk, ThemeColor badgeFill)
{
    TitleParts parts;
    if (iconed) {
        parts.lead = new IconTile(icon, iconColor, iconBg, nullptr);
    }
    parts.title = new KitLabel(title, iconed ? TextRole::bodyLarge : TextRole::bodySmall,
                               iconed ? KitLabel::ColorOf{}
                                      : KitLabel::ColorOf([](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }));
    if (iconed) {
        parts.title->setWeight(500);
    }
    parts.title->setElided(true);
    if (count) {
        parts.badge = new AppCountBadge(AppCountBadge::Args{.count = *count, .selected = true, .overflow = overflow,
                                                            .activeColor = badgeInk, .activeBgColor = badgeFill});
    }
    return parts;
}

} // namespace

// ── scope ────────────────────────────────────────────────────────────────

AppSectionCollapseScope* AppSectionCollapseScope::install(QWidget* host, bool collapsed)
{
    // One host carries one scope: a second install changes the value of the first and returns it.
    // The cast relies on the lookup having matched this class's meta-object.
    if (auto* existing = static_cast<AppSectionCollapseScope*>(InheritedScope::on(host, staticMetaObject))) {
        existing->setCollapsed(collapsed);
        return existing;
    }
    return new AppSectionCollapseScope(host, collapsed);
}

// Cards that have already settled their state stay as they are, because resolveExpanded() returns
// early once m_expanded is set; a new value reaches cards that have yet to settle.
void AppSectionCollapseScope::setCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed) {
        return;
    }
    m_collapsed = collapsed;
    notifyDependents(0, [](int) { return true; });
}

// No value means there is no scope above, which is different from a scope that says false: the
// card then falls back on its own initial setting.
std::optional<bool> AppSectionCollapseScope::collapsedOf(const QWidget* context)
{
    if (auto* scope = inhMaybeOf<AppSectionCollapseScope>(context)) {
        return scope->collapsed();
    }
    return std::nullopt;
}

// ── accent bar, header, chevron ──────────────────────────────────────────

AppAccentBar::AppAccentBar(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    // Rounded up to whole pixels, so a width of 3.5 gives a bar 4 wide; paintEvent() fills the
    // whole widget, not the fractional size.
    setFixedSize(int(std::ceil(m_args.width)), int(std::ceil(m_args.height)));
}

CornerRadii AppAccentBar::cornersFor(double radius, bool rtl)
{
    // Top-end and bottom-start: the tab leans with the reading direction.
    return rtl ? CornerRadii{radius, 0, radius, 0} : CornerRadii{0, radius, 0, radius};
}

void AppAccentBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(cornersFor(m_args.radius, isRtl(this)).path(QRectF(rect())),
               m_args.color.isValid() ? m_args.color : colorScheme(this).primary);
}

AppSectionHeader::AppSectionHeader(const QString& title, QWidget* trailing, QWidget* parent)
    : AppSectionHeader(Args{.title = title, .trailing = trailing}, parent)
{
}

AppSectionHeader::AppSectionHeader(Args args, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_bar = new AppAccentBar({args.barColor, args.barWidth, args.barHeight, args.barRadius}, this);
    row->addWidget(m_bar, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    m_title = new KitLabel(args.title, TextRole::titleMedium, {}, this);
    if (args.textStyle) {
        m_title->setStyleOverride(args.textStyle);
    }
    m_title->setElided(true);
    // The stretch gives the title all the spare width, which pushes the trailing widget to the end
    // and lets a long title be elided instead of widening the row.
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    if (args.trailing) {
        args.trailing->setParent(this);
        row->addWidget(args.trailing);
    }
}

AppCollapseChevron::AppCollapseChevron(bool expanded, QWidget* parent) : QWidget(parent), m_expanded(expanded)
{
    setFixedSize(30, 30);
    // The circle lies inside the header's tap target, so presses on it go to that target and fold
    // the card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Changes the picture alone; the card owns the real state and passes it in from applyExpanded().
void AppCollapseChevron::setExpanded(bool expanded)
{
    m_expanded = expanded;
    update();
}

void AppCollapseChevron::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = colorScheme(this).primary;
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(primary, 0.1));
    p.drawEllipse(QRectF(rect()));
    // The 18 wide glyph is centred in the 30 wide circle: (30 - 18) / 2 = 6.
    paintStrokeIcon(p, QRectF(6, 6, 18, 18), m_expanded ? AppGlyphs::chevronUp() : AppGlyphs::chevronDown(), primary, 2);
}

// ── card ─────────────────────────────────────────────────────────────────

AppSectionCard::AppSectionCard(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("AppSectionCard"));
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(0);
    // The card owns the header parts from here on, even if it is destroyed before it is built.
    // Each of them may be null.
    for (QWidget* part : {m_args.headerStartLead, m_args.headerStart, m_args.headerStartBadge, m_args.headerTrailing}) {
        if (part) {
            part->setParent(this);
        }
    }
    // Made without a parent because build() puts it into the column, and takes it out and back in
    // on every rebuild. The body therefore has to be given its parent by hand.
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(m_args.bodyPadding.toMargins());
    m_bodyLayout->setSpacing(0);
    if (m_args.body) {
        m_args.body->setParent(this);
        m_bodyLayout->addWidget(m_args.body);
    }
    if (windowKnown()) {
        build();
    }
    // An unbuilt card tries to build once it reaches a window. A built one is rebuilt just when
    // its compact state flips, since that decides the header's form; other changes need no more
    // than a refreshed fold state and a repaint.
    watchScopes(this, [this](int) {
        if (!m_built) {
            if (windowKnown()) {
                build();
            }
            return;
        }
        if (isCompact() != m_builtCompact) {
            build();
        }
        resolveExpanded();
        applyExpanded();
        update();
    });
}

AppSectionCard::~AppSectionCard()
{
    // Until the card is built its body layout belongs to no layout, so
    // nothing else would free it.
    if (m_bodyLayout && !m_bodyLayout->parent()) {
        delete m_bodyLayout;
    }
}

bool AppSectionCard::windowKnown() const
{
    // A themed window is where a card is shown; until it reaches one, its
    // width says nothing about the window's.
    return m_args.compact.has_value() || InheritedScope::nearest<ThemeScope>(this) != nullptr;
}

// Builds even when the window is still unknown, as a caller that needs a size or a show cannot
// wait. If the guess proves wrong, the scope callback rebuilds. Const because the size hints are
// const.
void AppSectionCard::ensureBuilt() const
{
    if (!m_built) {
        const_cast<AppSectionCard*>(this)->build();
    }
}

// Qt polishes a widget before it is first shown, so the header exists by then.
bool AppSectionCard::event(QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        ensureBuilt();
    }
    return QWidget::event(event);
}

// A parent layout may ask before the card is shown; unbuilt, the column is empty and the answer
// would leave out header and body.
QSize AppSectionCard::sizeHint() const
{
    ensureBuilt();
    return QWidget::sizeHint();
}

QSize AppSectionCard::minimumSizeHint() const
{
    ensureBuilt();
    return QWidget::minimumSizeHint();
}

// The badge is kept in m_badge besides being passed as a header part, so the card can still reach
// it after the parts are laid out. Null when no count was given.
AppSectionCard* AppSectionCard::titled(TitledArgs a, QWidget* parent)
{
    const TitleParts parts = titleParts(a.title, false, {}, {}, {}, a.count, false, a.badgeActiveColor, a.badgeActiveBgColor);
    auto* card = new AppSectionCard(Args{.headerStart = parts.title,
                                         .headerTrailing = a.trailing,
                                         .body = a.body,
                                         .collapsible = a.collapsible,
                                         .showHeaderDivider = a.showHeaderDivider,
                                         .bodyPadding = a.bodyPadding,
                                         .shadow = a.shadow,
                                         .tinted = a.tinted,
                                         .blend = a.blend,
                                         .surface = a.surface,
                                         .compact = a.compact,
                                         .isModal = a.isModal,
                                         .headerStartBadge = parts.badge},
                                    parent);
    card->m_badge = parts.badge;
    return card;
}

AppSectionCard* AppSectionCard::iconed(IconedArgs a, QWidget* parent)
{
    const TitleParts parts = titleParts(a.title, true, a.icon, a.iconColor, a.iconBgColor, a.count, a.countOverflow, {}, {});
    auto* card = new AppSectionCard(Args{.headerStart = parts.title,
                                         .body = a.body,
                                         .collapsible = a.collapsible,
                                         .bodyPadding = a.bodyPadding,
                                         .shadow = a.shadow,
                                         .tinted = a.tinted,
                                         .iconed = true,
                                         .headerStartLead = parts.lead,
                                         .headerStartBadge = parts.badge},
                                    parent);
    card->m_badge = parts.badge;
    return card;
}

// Measures the window, not the card. The comparison is strict: a window exactly at the medium
// breakpoint counts as wide.
bool AppSectionCard::windowIsNarrow() const { return deviceSizeWidth(this) < AppBreakpoints::medium; }

// The caller's compact input wins over the window. Border colour, shadow and bottom room ask
// windowIsNarrow() instead, so a card forced compact in a wide window still gets the wide shadow.
bool AppSectionCard::isCompact() const { return m_args.compact.value_or(windowIsNarrow()); }

// A modal card is framed at every width; a tinted one loses its frame when compact.
bool AppSectionCard::isFramed() const { return m_args.isModal || (m_args.tinted && !isCompact()); }

// Settles the starting state once and then keeps it. A scope comes first: with collapsed true, the
// card starts folded even if initiallyExpanded is true. With neither scope nor parent the state
// stays open, so a scope met later, once the card is placed, can still decide.
void AppSectionCard::resolveExpanded() const
{
    if (m_expanded || !m_args.collapsible) {
        return;
    }
    // Read once: the scope decides only where the card starts.
    if (const auto collapsed = AppSectionCollapseScope::collapsedOf(this)) {
        m_expanded = !*collapsed;
    } else if (parentWidget()) {
        m_expanded = m_args.initiallyExpanded;
    }
}

bool AppSectionCard::isExpanded() const
{
    if (!m_args.collapsible) {
        return true;
    }
    resolveExpanded();
    // The fallback serves a card without a parent, whose state is not settled yet.
    return m_expanded.value_or(m_args.initiallyExpanded);
}

// Reads the state through isExpanded(), so a first toggle before any show flips the resolved
// starting value. After it m_expanded is set, and no scope changes it any more.
void AppSectionCard::toggle()
{
    if (!m_args.collapsible) {
        return;
    }
    ensureBuilt();
    m_expanded = !isExpanded();
    applyExpanded();
}

void AppSectionCard::showEvent(QShowEvent* event)
{
    ensureBuilt();
    resolveExpanded();
    applyExpanded();
    QWidget::showEvent(event);
}

// Builds the header for the current compact state and can run many times. The order matters:
// rescue the caller's widgets, empty the column, clear the pointers, then lay out again.
void AppSectionCard::build()
{
    // Set first, because applyExpanded() at the end does nothing on an unbuilt card, and a size
    // hint asked for on the way must not start a second build.
    m_built = true;
    m_builtCompact = isCompact();
    // Take the old header apart, keeping the caller's parts and the body.
    QWidget* const kept[] = {m_args.headerStartLead, m_args.headerStart, m_args.headerStartBadge,
                             m_args.headerTrailing, m_args.body};
    // The parts may sit inside the old tap target and would be deleted with it. The body is left
    // alone, as it stays in its own layout throughout.
    for (QWidget* part : kept) {
        if (part && part != m_args.body) {
            part->setParent(this);
        }
    }
    const auto dropOldHeader = [&kept](QWidget* w) {
        if (w && std::find(std::begin(kept), std::end(kept), w) == std::end(kept)) {
            // Gone at the next turn of the loop, but a show or a render before
            // then would still lay out and paint the old header.
            w->hide();
            w->deleteLater();
        }
    };
    // takeAt() hands over ownership, so each item is deleted here, except the body layout: it is
    // detached and reused, and it needs to have no parent before it can be added again.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (item->layout() == m_bodyLayout) {
            m_bodyLayout->setParent(nullptr);
            continue;
        }
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* inner = row->takeAt(0)) {
                dropOldHeader(inner->widget());
                delete inner;
            }
        }
        dropOldHeader(item->widget());
        delete item;
    }
    // These pointed into the header just taken apart. Painting and applyExpanded() test them for
    // null to learn which pieces the new header has.
    m_target = nullptr;
    m_divider = nullptr;
    m_gap = nullptr;
    m_circle = nullptr;
    m_smallChevron = nullptr;

    const bool mobileChrome = isCompact() && !m_args.isModal;
    // Two header forms for a foldable card. Compact and not modal, or iconed at any width: the
    // whole row is the target and ends in a chevron circle. Otherwise just the start part is the
    // target, with a small chevron. A card that cannot fold gets a plain row.
    const bool circleHeader = m_args.collapsible && (mobileChrome || m_args.iconed);
    const EdgeInsets headerPadding = circleHeader && mobileChrome ? EdgeInsets::symmetric(16, 14) : m_args.headerPadding;
    if (m_args.headerStart) {
        if (circleHeader) {
            // The whole padded row is one target.
            m_target = new KitTapTarget(this);
            auto* row = new QHBoxLayout(m_target);
            row->setContentsMargins(headerPadding.toMargins());
            row->setSpacing(0);
            addHeaderStart(row, m_target, true);
            if (m_args.headerTrailing) {
                // In this form the trailing widget lies inside the tap target; in the wide form it
                // stands beside it, so a tap there does not fold the card.
                m_args.headerTrailing->setParent(m_target);
                row->addWidget(m_args.headerTrailing);
                row->addSpacing(8);
            }
            m_circle = new AppCollapseChevron(isExpanded(), m_target);
            row->addWidget(m_circle);
            m_column->addWidget(m_target);
        } else {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(headerPadding.toMargins());
            row->setSpacing(0);
            if (m_args.collapsible) {
                // Only the start part (title and small chevron) folds the card.
                m_target = new KitTapTarget(this);
                auto* start = new QHBoxLayout(m_target);
                start->setContentsMargins(0, 0, 0, 0);
                start->setSpacing(0);
                addHeaderStart(start, m_target, false);
                start->addSpacing(6);
                // Only room is reserved here; paintHeaderMarks() draws the chevron into it. The
                // item belongs to the target's layout and goes away with it.
                m_smallChevron = new QSpacerItem(kSmallChevron, kSmallChevron, QSizePolicy::Fixed, QSizePolicy::Fixed);
                start->addItem(m_smallChevron);
                start->addStretch(1);
                row->addWidget(m_target, 1);
            } else {
                addHeaderStart(row, this, true);
            }
            if (m_args.headerTrailing) {
                row->addWidget(m_args.headerTrailing);
            }
            m_column->addLayout(row);
        }
        if (m_target) {
            m_target->setOnTap([this] { toggle(); });
            // Assistive technology reads the whole title, even where it is elided on screen. A
            // start part that is not itself a label is searched for one, and without any the
            // target gets no name.
            auto* label = qobject_cast<KitLabel*>(m_args.headerStart);
            if (!label) {
                label = m_args.headerStart->findChild<KitLabel*>();
            }
            if (label) {
                m_target->setAccessibleName(label->fullText());
            }
        }
        if (m_args.showHeaderDivider) {
            // The 16 matches the sideways padding of the compact foldable header.
            m_dividerIndent = mobileChrome && m_args.collapsible ? 16 : 20;
            m_divider = new QSpacerItem(0, 1, QSizePolicy::Minimum, QSizePolicy::Fixed);
            m_column->addItem(m_divider);
        }
    }
    if (m_args.collapsible && m_args.headerStart) {
        m_gap = new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_column->addItem(m_gap);
    }
    m_column->addLayout(m_bodyLayout);
    // Takes up spare height, so a folded card stretched by its parent keeps its header at the top.
    m_column->addStretch(0);
    // Room for frame and shadow lies inside the widget. A framed card with a shadow in a wide
    // window gets 7 + 2 = 9 on every side; an unframed one in a narrow window gets 2, and 6 at the
    // bottom. paintEvent() works out the same figures, so a change here needs the same change
    // there.
    const double frame = isFramed() ? kFramePadding : 0;
    const double shadowRoom = m_args.shadow && m_args.surface == AppSectionSurface::standard ? 2 : 0;
    const double bottomRoom = shadowRoom > 0 && windowIsNarrow() ? 6 : shadowRoom;
    m_column->setContentsMargins(int(frame + shadowRoom), int(frame + shadowRoom), int(frame + shadowRoom),
                                 int(frame + bottomRoom));
    // The new spacers start at their unfolded size, so a rebuild of a folded card has to shrink
    // them again.
    applyExpanded();
}

// Needs a non-null headerStart. With fill false the caller adds its own chevron and stretch after
// the parts, so nothing here may take the spare width.
void AppSectionCard::addHeaderStart(QHBoxLayout* row, QWidget* owner, bool fill)
{
    const bool parts = m_args.headerStartLead || m_args.headerStartBadge;
    if (m_args.headerStartLead) {
        m_args.headerStartLead->setParent(owner);
        row->addWidget(m_args.headerStartLead);
        row->addSpacing(12);
    }
    m_args.headerStart->setParent(owner);
    // A lone start part takes the room left (a caller's own row lays itself
    // out in it); the title with its parts keeps its width, and the room
    // left follows them.
    row->addWidget(m_args.headerStart, fill && !parts ? 1 : 0);
    if (m_args.headerStartBadge) {
        row->addSpacing(10);
        m_args.headerStartBadge->setParent(owner);
        row->addWidget(m_args.headerStartBadge);
    }
    if (fill && parts) {
        row->addStretch(1);
    }
}

// Brings every piece in line with isExpanded(). It may be called repeatedly, and it sets the state
// outright instead of flipping it.
void AppSectionCard::applyExpanded()
{
    if (!m_built) {
        return;
    }
    const bool expanded = isExpanded();
    // A folded card keeps no room for its body's padding either.
    m_bodyLayout->setContentsMargins(expanded ? m_args.bodyPadding.toMargins() : QMargins());
    if (m_args.body) {
        m_args.body->setVisible(expanded);
    }
    // A folded card keeps neither its divider nor the gap under its header.
    if (m_divider) {
        m_divider->changeSize(0, expanded ? 1 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    if (m_gap) {
        m_gap->changeSize(0, expanded ? 10 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    // Changing a spacer's size does not tell its layout; without this the column would go on using
    // the old heights.
    m_column->invalidate();
    if (m_circle) {
        m_circle->setExpanded(expanded);
    }
    if (m_target && m_args.collapsible) {
        m_target->setExpandedState(expanded);
    }
    // The height has changed, so the parent's layout has to ask again. The repaint is for the
    // divider and small chevron, which the card draws itself.
    updateGeometry();
    update();
}

void AppSectionCard::paintHeaderMarks(QPainter& p) const
{
    const ColorScheme s = colorScheme(this);
    if (m_divider && isExpanded()) {
        const QRect slot = m_divider->geometry();
        // The indent comes off both ends: a slot 300 wide with indent 20 gives a line of 260. A
        // slot narrower than both indents gives a width of 0 instead of a negative one.
        p.fillRect(QRectF(slot.x() + m_dividerIndent, slot.y(), std::max(0.0, slot.width() - 2 * m_dividerIndent), 1),
                   withAlpha(s.outlineVariant, isDark(this) ? 0.9 : 0.2));
    }
    if (m_smallChevron && m_target) {
        // Centred in its slot as a fixed-size widget would be.
        const QRect slot = m_smallChevron->geometry();
        // The spacer's geometry is relative to the tap target, while the painter works in the
        // card's coordinates, so the target's position is added. A slot 17 wide and 21 high moves
        // the chevron by 0 and 2.
        const QPoint at = m_target->geometry().topLeft() + slot.topLeft() +
                          QPoint((slot.width() - kSmallChevron) / 2, (slot.height() - kSmallChevron) / 2);
        paintStrokeIcon(p, QRectF(at, QSizeF(kSmallChevron, kSmallChevron)),
                        isExpanded() ? AppGlyphs::chevronUp() : AppGlyphs::chevronDown(), s.outline, 1.5);
    }
}

double AppSectionCard::radius() const { return m_args.surface == AppSectionSurface::standard ? 12 : 16; }

QColor AppSectionCard::borderColor() const
{
    const ColorScheme s = colorScheme(this);
    switch (m_args.surface) {
    case AppSectionSurface::raised:
        return withAlpha(s.primary, 0.1);
    case AppSectionSurface::outlined:
        return withAlpha(s.outlineVariant, 0.7);
    case AppSectionSurface::standard:
        if (isDark(this)) {
            return surfaces(this).hairline();
        }
        // The window decides the border, not the card's own compact input.
        if (windowIsNarrow()) {
            return s.outline;
        }
        return m_args.blend ? s.surfaceContainerLowOr() : s.surfaceContainerLowestOr();
    }
    return s.outline;
}

double AppSectionCard::borderWidth() const
{
    switch (m_args.surface) {
    case AppSectionSurface::raised:
    case AppSectionSurface::outlined:
        return 0.6;
    case AppSectionSurface::standard:
        if (isDark(this)) {
            return 0.5;
        }
        return m_args.blend ? 1.0 : 0.1;
    }
    return 1;
}

// None without a shadow or on a raised or outlined surface, one in a narrow window, two in a wide
// one.
int AppSectionCard::shadowLayers() const
{
    if (!m_args.shadow || m_args.surface != AppSectionSurface::standard) {
        return 0;
    }
    return windowIsNarrow() ? 1 : 2;
}

void AppSectionCard::paintEvent(QPaintEvent*)
{
    // ┌ frame (7, outline-variant 9 % / 18 %) when framed ───────────┐
    // │ ┌ card: fill, border, radius 12 (16 raised/outlined) ──────┐ │
    // │ │ header (padding 20 × 14) │ divider indented 20 │ body 16 │ │
    // │ └──────────────────────────────────────────────────────────┘ │
    // └──────────────────────────────────────────────────────────────┘
    // The chrome is the same for every card of one size and look: it is
    // drawn once into a shared picture, and a screen of cards copies it.
    const ColorScheme s = colorScheme(this);
    const bool dark = isDark(this);
    const double shadowRoom = m_args.shadow && m_args.surface == AppSectionSurface::standard ? 2 : 0;
    const double bottomRoom = shadowRoom > 0 && windowIsNarrow() ? 6 : shadowRoom;
    const bool framed = isFramed();
    const double r = radius();
    const int layers = shadowLayers();
    QColor fill = s.surface;
    if (m_args.surface == AppSectionSurface::raised) {
        fill = dark ? s.surfaceContainerLowOr() : withAlpha(s.primary, 0.06);
    } else if (m_args.surface == AppSectionSurface::outlined) {
        fill = Qt::transparent;
    }
    const double w = borderWidth();
    const QColor border = borderColor();
    const QColor frame = withAlpha(s.outlineVariant, dark ? 0.18 : 0.09);
    const QColor shadow = withAlpha(s.shadowOr(), 0.04);
    const qreal ratio = devicePixelRatioF();
    // The key has to hold everything the picture depends on; an input left out would let one card
    // show another's chrome. Expanded state is absent because folding reaches the picture through
    // the height alone. The last argument joins two colours.
    const QString key = QStringLiteral("zarvo-card|%1x%2@%3|%4|%5|%6|%7|%8|%9|%10|%11|%12")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(shadowRoom)
                            .arg(bottomRoom)
                            .arg(framed)
                            .arg(r)
                            .arg(layers)
                            .arg(fill.rgba())
                            .arg(w)
                            .arg(border.rgba())
                            .arg(QString::number(frame.rgba()) + u'|' + QString::number(shadow.rgba()));
    QPixmap chrome;
    if (!QPixmapCache::find(key, &chrome)) {
        // Sized in device pixels, rounded up: 300 x 121 at ratio 1.5 becomes 450 x 182. Setting
        // the ratio lets the drawing below go on in the widget's own coordinates.
        chrome = QPixmap(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))));
        chrome.setDevicePixelRatio(ratio);
        chrome.fill(Qt::transparent);
        QPainter p(&chrome);
        p.setRenderHint(QPainter::Antialiasing);
        QRectF outer = QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -bottomRoom);
        if (framed) {
            p.setPen(Qt::NoPen);
            p.setBrush(frame);
            p.drawRoundedRect(outer, 12, 12);
            outer = outer.adjusted(kFramePadding, kFramePadding, -kFramePadding, -kFramePadding);
        }
        if (layers == 1) {
            paintBoxShadow(p, outer, r, shadow, QPointF(0, 4), 4);
        } else if (layers == 2) {
            paintBoxShadow(p, outer, r, QColor::fromRgba(0x0A0F172A), QPointF(0, 1), 1);
            paintBoxShadow(p, outer, r, QColor::fromRgba(0x050F172A), QPointF(0, 0), 0, 1);
        }
        // A pen is centred on its path, so the rectangle shrinks by half the border to keep the
        // stroke inside: 0.3 per side for a width of 0.6.
        const QRectF card = outer.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        p.setBrush(fill);
        p.setPen(QPen(border, w));
        p.drawRoundedRect(card, r, r);
        p.end();
        QPixmapCache::insert(key, chrome);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, chrome);
    // Drawn outside the cached picture, since the marks depend on the fold state and on where the
    // layout put the spacers.
    paintHeaderMarks(p);
}

} // namespace zarvo
