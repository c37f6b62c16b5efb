/*
 * Works out the colours, shapes and sizes of the controls on an app bar, and paints the badges,
 * icon buttons and title blocks that use them. A BarStyle placed on a host widget offers ink,
 * shape and ground to the widgets below it; paintOf finds the nearest one and turns it into a
 * BarPaint, which picks each colour from the ink, the darkness of the ground and the hover state.
 * An icon button owns its badge and places it again when size, direction or scope changes. Scope
 * changes reach the widgets here through watchScopes, so they keep no colours of their own. Stroke
 * glyphs and a watcher for the window's width complete the set.
 */
#include "ui/widgets/app_bar/bar_style.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace zarvo {

QString toString(BarInk ink)
{
    return ink == BarInk::onColor ? QStringLiteral("BarInk.onColor") : QStringLiteral("BarInk.onSurface");
}

QString toString(BarControlShape shape)
{
    return shape == BarControlShape::circle ? QStringLiteral("BarControlShape.circle")
                                            : QStringLiteral("BarControlShape.rounded");
}

QString toString(BarBadgeTone tone)
{
    switch (tone) {
    case BarBadgeTone::alert:
        return QStringLiteral("BarBadgeTone.alert");
    case BarBadgeTone::info:
        return QStringLiteral("BarBadgeTone.info");
    case BarBadgeTone::online:
        return QStringLiteral("BarBadgeTone.online");
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new tone is left out of the switch.
    return {};
}

namespace {

// Converts an sRGB channel in 0..1 to linear light, since the luminance weights only hold for
// linear values. The curve is a straight line near black and a power above it: 0.5 gives about
// 0.21.
double linearChannel(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Alpha here counts from 0 to 255, while the withAlpha calls below take a fraction: 221 is about
// 0.87 and 138 about 0.54.
QColor black(int alpha) { return QColor(0, 0, 0, alpha); }

} // namespace

// Tells whether white ink suits the colour. The test holds up to a luminance of about 0.337: pure
// red (0.2126) gives 0.2626² ≈ 0.069 and is dark, pure green (0.7152) gives about 0.59 and is
// light. Alpha plays no part.
bool BarPaint::isDarkColor(const QColor& color)
{
    const double l = 0.2126 * linearChannel(color.redF()) + 0.7152 * linearChannel(color.greenF()) + 0.0722 * linearChannel(color.blueF());
    return (l + 0.05) * (l + 0.05) <= 0.15;
}

BarPaint BarPaint::resolve(const QWidget* context, std::optional<QColor> ground, BarInk ink)
{
    BarPaint paint;
    paint.ink = ink;
    paint.ground = ground;
    // Without a ground the bar counts as dark, so onColor ink comes out white. The test before the
    // dereference also guards the empty optional.
    paint.darkGround = !ground || isDarkColor(*ground);
    paint.scheme = colorScheme(context);
    return paint;
}

// Hover matters only for onSurface ink, which turns to the primary colour. On a coloured ground
// the glyph keeps its ink, and the hover shows in fill and outline instead.
QColor BarPaint::foreground(bool hovered) const
{
    if (ink == BarInk::onColor) {
        return darkGround ? QColor(Qt::white) : black(221);
    }
    if (hovered) {
        return scheme.primary;
    }
    return scheme.isDark() ? withAlpha(Qt::white, 0.7) : withAlpha(Qt::black, 0.58);
}

QColor BarPaint::title() const
{
    if (ink == BarInk::onColor) {
        return darkGround ? QColor(Qt::white) : black(221);
    }
    return scheme.onSurface;
}

// A softer step below title() for the subtitle and its icon, chosen by the same ink and ground
// rules.
QColor BarPaint::secondary() const
{
    if (ink == BarInk::onColor) {
        return darkGround ? withAlpha(Qt::white, 0.75) : black(138);
    }
    return scheme.onSurfaceVariantOr();
}

// Hover strengthens the line in the ground's contrast colour for onColor ink, but swaps it for a
// faint primary tint on a plain surface.
QColor BarPaint::outline(bool hovered) const
{
    if (ink == BarInk::onColor) {
        if (darkGround) {
            return withAlpha(Qt::white, hovered ? 0.45 : 0.25);
        }
        return withAlpha(Qt::black, hovered ? 0.38 : 0.22);
    }
    if (hovered) {
        return withAlpha(scheme.primary, 0.2);
    }
    return scheme.isDark() ? withAlpha(Qt::white, 0.16) : withAlpha(Qt::black, 0.22);
}

// For onColor ink the fill is a translucent veil, so the ground shows through: white from 0.15 to
// 0.25 on a dark ground, black from 0.08 to 0.16 on a light one.
QColor BarPaint::fill(bool hovered) const
{
    if (ink == BarInk::onColor) {
        if (darkGround) {
            return withAlpha(Qt::white, hovered ? 0.25 : 0.15);
        }
        return withAlpha(Qt::black, hovered ? 0.16 : 0.08);
    }
    if (hovered) {
        return withAlpha(scheme.primary, 0.1);
    }
    // A light scheme uses the surface colour itself rather than a veil, so there the outline is
    // what sets the resting pill apart from a bar of the same colour.
    return scheme.isDark() ? withAlpha(Qt::white, 0.08) : scheme.surface;
}

QColor BarPaint::focusOutline() const
{
    if (ink == BarInk::onColor) {
        return darkGround ? withAlpha(Qt::white, 0.6) : withAlpha(Qt::black, 0.55);
    }
    return scheme.primary;
}

BarStyle::BarStyle(QWidget* host, Args args) : InheritedScope(host), m_args(std::move(args)) {}

// Sets the style of a host, reusing the scope already there. Calling it again with new values is
// therefore the way to update, and the returned pointer stays the same.
BarStyle* BarStyle::install(QWidget* host, Args args)
{
    if (BarStyle* existing = on(host)) {
        existing->setArgs(std::move(args));
        return existing;
    }
    auto* style = new BarStyle(host, std::move(args));
    // Widgets below may have been reading an outer scope, or none, until now, so they have to be
    // told that a nearer one exists.
    style->notifySubtree(ScopeChangedEvent::other);
    return style;
}

BarStyle* BarStyle::on(const QWidget* host)
{
    // The lookup asks for this class's own meta object, which is what makes the static_cast valid.
    // The result is null when the host carries no BarStyle, and install relies on that.
    return static_cast<BarStyle*>(InheritedScope::on(host, staticMetaObject));
}

void BarStyle::setArgs(Args args)
{
    // Compared before the move below, because afterwards args no longer holds its values. Equal
    // ink, shape and ground cause no notification, so repeated installs with the same style cost
    // no repaint.
    const bool changed = args.ink != m_args.ink || args.shape != m_args.shape || args.ground != m_args.ground;
    m_args = std::move(args);
    if (changed) {
        notifySubtree(ScopeChangedEvent::other);
    }
}

// Resolves the colours for a widget from the nearest BarStyle above it. With no scope, or one
// without an ink, the ink is onSurface; a ground set on the scope is passed on either way.
BarPaint BarStyle::paintOf(const QWidget* context)
{
    const BarStyle* style = InheritedScope::nearest<BarStyle>(context);
    if (style) {
        // Records the widget as a reader of this scope. That changes the scope's own bookkeeping,
        // hence the cast away from const.
        const_cast<BarStyle*>(style)->addDependent(context);
    }
    const BarInk ink = style && style->m_args.ink ? *style->m_args.ink : BarInk::onSurface;
    return BarPaint::resolve(context, style ? style->m_args.ground : std::nullopt, ink);
}

// Falls back to rounded when there is no scope or it names no shape. Unlike paintOf, it does not
// register the widget as a dependent.
BarControlShape BarStyle::shapeOf(const QWidget* context)
{
    const BarStyle* style = InheritedScope::nearest<BarStyle>(context);
    return style && style->m_args.shape ? *style->m_args.shape : BarControlShape::rounded;
}

// Keeps the touch square between 38 and 46 whatever the density asks for: 30 becomes 38, 42 stays,
// 48 becomes 46.
double BarControl::tapBoxFor(double minTapTarget) { return std::clamp(minTapTarget, 38.0, 46.0); }

// Turns a wanted distance x between visible pills into layout spacing. Each tap box reaches past
// its pill by the bleed, so that much is taken off for every side that borders the gap: 2 between
// two buttons, 1 beside something without a bleed. If the bleeds already exceed x the result is 0,
// never negative.
double BarControl::gapFor(double minTapTarget, double x, int sides)
{
    const double bleed = (tapBoxFor(minTapTarget) - kPill) / 2;
    return std::max(0.0, x - bleed * sides);
}

double BarControl::tapBox(const QWidget* context) { return tapBoxFor(density(context).minTapTarget); }

double BarControl::bleed(const QWidget* context) { return (tapBox(context) - kPill) / 2; }

double BarControl::gap(const QWidget* context, double x, int sides)
{
    return gapFor(density(context).minTapTarget, x, sides);
}

// ---- BarBadge ----

BarBadge::BarBadge(std::optional<int> count, BarBadgeTone tone, QWidget* parent)
    : QWidget(parent), m_count(count), m_tone(tone)
{
    // Clicks on the badge go through to the button beneath, so the badge does not cut a hole in
    // the tap area.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The badge sizes itself because its button moves it by hand rather than through a layout.
    resize(sizeHint());
    watchScopes(this, [this](int) { update(); });
}

BarBadge* BarBadge::count(int count, BarBadgeTone tone, QWidget* parent) { return new BarBadge(count, tone, parent); }

BarBadge* BarBadge::dot(BarBadgeTone tone, QWidget* parent) { return new BarBadge(std::nullopt, tone, parent); }

// Also turns a dot into a counted badge, since m_count then holds a value.
void BarBadge::setCount(int count)
{
    m_count = count;
    resize(sizeHint());
    updateGeometry();
    update();
}

// Empty for a dot and for counts below 1; 99 shows as "99", and 100 and above as "99+", which
// bounds the badge's width.
QString BarBadge::text() const
{
    if (!m_count || *m_count < 1) {
        return {};
    }
    return *m_count >= 100 ? QStringLiteral("99+") : QString::number(*m_count);
}

// Padding starts at two digits. A single digit is centred in the 15 minimum width instead, which
// keeps its badge round.
double BarBadge::horizontalInset() const { return m_count && *m_count >= 10 ? 4 : 0; }

static QFont badgeFont(const QWidget* w)
{
    TextStyle style = textTheme(w).labelSmall();
    style.size = 9;
    style.weight = 700;
    style.height = 1.0;
    return style.font();
}

// Size without the ring: nothing when hidden, 10 by 10 for a dot, otherwise 15 high and at least
// 15 wide. A two-digit text 11 wide gives 11 + 2 × 4 = 19, while one 6 wide gives 14 and is raised
// to 15.
QSizeF BarBadge::bodySize() const
{
    if (!isVisibleBadge()) {
        return {0, 0};
    }
    if (!m_count) {
        return {10, 10};
    }
    const QFontMetricsF metrics(badgeFont(this));
    const double width = std::max(15.0, metrics.horizontalAdvance(text()) + 2 * horizontalInset());
    return {width, 15};
}

QSize BarBadge::sizeHint() const
{
    const QSizeF body = bodySize();
    // Returns before the ring is added, so a hidden badge takes no space at all.
    if (body.isEmpty()) {
        return {0, 0};
    }
    return QSizeF(body.width() + 2 * kRing, body.height() + 2 * kRing).toSize();
}

QColor BarBadge::background() const
{
    const ColorScheme scheme = colorScheme(this);
    switch (m_tone) {
    case BarBadgeTone::alert:
        return scheme.error;
    case BarBadgeTone::info:
        return scheme.primary;
    case BarBadgeTone::online:
        return colors(this).success;
    }
    return scheme.error;
}

QColor BarBadge::foreground() const
{
    const ColorScheme scheme = colorScheme(this);
    switch (m_tone) {
    case BarBadgeTone::alert:
        return scheme.onError;
    case BarBadgeTone::info:
        return scheme.onPrimary;
    case BarBadgeTone::online:
        return colors(this).onSuccess;
    }
    return scheme.onError;
}

// The ring takes the bar's ground, or the surface colour without one, so that it blends with the
// bar and separates the badge from the pill it overlaps.
QColor BarBadge::ringColor() const
{
    const BarStyle* style = InheritedScope::nearest<BarStyle>(this);
    if (style && style->args().ground) {
        return *style->args().ground;
    }
    return colorScheme(this).surface;
}

void BarBadge::paintEvent(QPaintEvent*)
{
    if (!isVisibleBadge()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF body = bodySize();
    const QRectF outer(0, 0, body.width() + 2 * kRing, body.height() + 2 * kRing);
    // A radius of half the height gives a circle when the badge is square and a capsule when the
    // text widens it.
    const double outerRadius = outer.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(ringColor());
    p.drawRoundedRect(outer, outerRadius, outerRadius);
    const QRectF inner = outer.adjusted(kRing, kRing, -kRing, -kRing);
    p.setBrush(background());
    p.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    if (m_count) {
        p.setPen(foreground());
        p.setFont(badgeFont(this));
        p.drawText(inner, Qt::AlignCenter, text());
    }
}

// ---- AppBarIconButton ----

AppBarIconButton::AppBarIconButton(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    setOncePerTurn(true);
    setOnTap(m_args.onTap);
    setAccessibleName(m_args.semanticLabel);
    setToolTip(m_args.tooltip.value_or(m_args.semanticLabel));
    if (m_args.badge) {
        // The button becomes the badge's parent and so deletes it. setParent hides a widget, which
        // is why show() follows.
        m_args.badge->setParent(this);
        m_args.badge->show();
    }
    // A scope change can alter the density and the badge's font as well as colours, so the size
    // hint and the badge's position are renewed along with the paint.
    watchScopes(this, [this](int) {
        updateGeometry();
        placeBadge();
        update();
    });
}

// The button's own shape wins over the one offered by the scope.
BarControlShape AppBarIconButton::shape() const { return m_args.shape.value_or(BarStyle::shapeOf(this)); }

QSize AppBarIconButton::sizeHint() const
{
    const int side = int(std::lround(BarControl::tapBox(this)));
    return {side, side};
}

// The visible pill keeps its fixed size, centred in whatever size the layout gives; the rest of
// the widget is only tap area.
QRectF AppBarIconButton::pillRect() const
{
    return QRectF((width() - BarControl::kPill) / 2, (height() - BarControl::kPill) / 2, BarControl::kPill,
                  BarControl::kPill);
}

void AppBarIconButton::setIcon(StrokeIcon icon)
{
    m_args.icon = std::move(icon);
    update();
}

void AppBarIconButton::setSemanticLabel(const QString& label)
{
    m_args.semanticLabel = label;
    setAccessibleName(label);
    setToolTip(m_args.tooltip.value_or(label));
}

void AppBarIconButton::placeBadge()
{
    BarBadge* badge = m_args.badge;
    if (!badge) {
        return;
    }
    // Measured afresh first, because the position below depends on the badge's current width and
    // height.
    badge->resize(badge->sizeHint());
    const QRectF pill = pillRect();
    // The badge's body sits 2 past the pill's end and top (or bottom) edges.
    const double ring = BarBadge::kRing;
    // The outer edge of the badge widget, ring included. QRectF edges are exact, without the
    // one-pixel offset of QRect: for a pill ending at 40 the body ends at 42 and the ring beyond
    // that.
    const double right = pill.right() + 2 + ring;
    double x = right - badge->width();
    if (layoutDirection() == Qt::RightToLeft) {
        // Right to left, the end edge is the left one, so the badge starts there and grows
        // inwards; its width is not needed.
        x = pill.left() - 2 - ring;
    }
    const double y = m_args.badgeAtBottom ? pill.bottom() + 2 + ring - badge->height() : pill.top() - 2 - ring;
    badge->move(int(std::lround(x)), int(std::lround(y)));
    badge->raise();
}

void AppBarIconButton::resizeEvent(QResizeEvent* event)
{
    KitTapTarget::resizeEvent(event);
    placeBadge();
}

bool AppBarIconButton::event(QEvent* event)
{
    // A change of direction need not come with a resize, so the badge has to be moved to the other
    // side here.
    if (event->type() == QEvent::LayoutDirectionChange) {
        placeBadge();
    }
    return KitTapTarget::event(event);
}

void AppBarIconButton::paintEvent(QPaintEvent*)
{
    const BarPaint bar = paint();
    // A button that cannot act shows no hover, even with the pointer over it.
    const bool hovered = isHovered() && isActionable();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = pillRect();
    QPainterPath outline;
    const bool onColor = bar.ink == BarInk::onColor;
    const double borderWidth = onColor ? 1.0 : 0.5;
    // A stroke is centred on its path, so the path moves in by half the line width. With a 1 wide
    // border the inset is 0.5, and the line then ends exactly at the pill's edge.
    const QRectF edge = pill.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    if (shape() == BarControlShape::circle) {
        outline.addEllipse(edge);
    } else {
        outline.addRoundedRect(edge, 10, 10);
    }
    p.fillPath(outline, bar.fill(hovered));
    p.setPen(QPen(bar.outline(hovered), borderWidth));
    p.drawPath(outline);
    const QRectF content = pill.adjusted(m_args.inset, m_args.inset, -m_args.inset, -m_args.inset);
    // A builder replaces the icon and gets the whole inset area. The inset is equal on all sides,
    // so it leaves a plain glyph's centre and size unchanged.
    if (m_args.iconBuilder) {
        m_args.iconBuilder(p, content, bar, hovered);
    } else {
        const QRectF glyph(content.center().x() - BarControl::kGlyph / 2, content.center().y() - BarControl::kGlyph / 2,
                           BarControl::kGlyph, BarControl::kGlyph);
        paintStrokeIcon(p, glyph, m_args.icon, bar.foreground(hovered));
    }
    if (hasFocus()) {
        QPainterPath ring;
        if (shape() == BarControlShape::circle) {
            ring.addEllipse(pill.adjusted(-2, -2, 2, 2));
        } else {
            // The ring lies 2 outside the pill, so its radius is 10 + 2 to keep the corners
            // concentric.
            ring.addRoundedRect(pill.adjusted(-2, -2, 2, 2), 12, 12);
        }
        paintFocusRing(p, ring);
    }
}

// ---- CompactHeaderIdentity ----

CompactHeaderIdentity::CompactHeaderIdentity(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setAccessibleName(m_args.subtitle.isEmpty() ? m_args.title : m_args.title + QStringLiteral(", ") + m_args.subtitle);
    watchScopes(this, [this](int) {
        updateGeometry();
        update();
    });
}

// Uses the same row heights as paintEvent, so both must change together. The title row is twice
// its font size, 32 for a size of 16, and the subtitle row is at least 15 to hold its icon.
QSize CompactHeaderIdentity::sizeHint() const
{
    const TextTheme theme = textTheme(this);
    const QFontMetricsF title(theme.titleMedium().font());
    double h = theme.titleMedium().size * 2.0;
    double w = title.horizontalAdvance(m_args.title);
    if (showsSubtitle()) {
        const QFontMetricsF sub(theme.labelMedium().font());
        h += std::max(15.0, theme.labelMedium().size);
        // 19 is the 15 wide icon plus a gap of 4.
        w = std::max(w, (m_args.hideIcon ? 0 : 19) + sub.horizontalAdvance(m_args.subtitle));
    }
    // Rounded up, because a width even a fraction too small would cut the text off with an
    // ellipsis.
    return QSizeF(std::ceil(w), std::ceil(h)).toSize();
}

void CompactHeaderIdentity::paintEvent(QPaintEvent*)
{
    const BarPaint bar = BarStyle::paintOf(this);
    const TextTheme theme = textTheme(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double titleH = theme.titleMedium().size * 2.0;
    const double subH = showsSubtitle() ? std::max(15.0, theme.labelMedium().size) : 0;
    // Centres both rows as one block; without a subtitle subH is 0 and the title alone is centred.
    const double top = (height() - titleH - subH) / 2;
    const Qt::Alignment align = startAlignment(rtl) | Qt::AlignVCenter;
    p.setFont(theme.titleMedium().font());
    p.setPen(bar.title());
    const QRectF titleBox(0, top, width(), titleH);
    // The metrics come from the painter's current font, so setFont has to run before the text is
    // shortened.
    p.drawText(titleBox, align, p.fontMetrics().elidedText(m_args.title, Qt::ElideRight, width()));
    if (!showsSubtitle()) {
        return;
    }
    double x = 0;
    const double rowTop = top + titleH;
    if (!m_args.hideIcon) {
        QRectF icon(0, rowTop + (subH - 15) / 2, 15, 15);
        if (rtl) {
            icon.moveRight(width());
        }
        paintStrokeIcon(p, icon, m_args.isLocation ? BarGlyphs::pin() : BarGlyphs::person(), bar.secondary());
        x = 19;
    }
    p.setFont(theme.labelMedium().font());
    p.setPen(bar.secondary());
    QRectF sub(x, rowTop, width() - x, subH);
    if (rtl) {
        // Moving keeps the width, which leaves the icon's room on the right. In a width of 200 the
        // text takes 0 to 181 and the icon 185 to 200.
        sub.moveLeft(0);
    }
    p.drawText(sub, align, p.fontMetrics().elidedText(m_args.subtitle, Qt::ElideRight, int(sub.width())));
}

// ---- glyphs ----

namespace {

// Each string is one path in SVG path syntax, stroked separately from the others. The name is
// passed along with the icon.
StrokeIcon barGlyph(const QString& name, QStringList data) { return StrokeIcon{name, {}, std::move(data)}; }

} // namespace

// Points left in both layout directions; no mirroring happens here.
StrokeIcon BarGlyphs::back() { return barGlyph("back", {"M19 12H5", "M11 6l-6 6 6 6"}); }
StrokeIcon BarGlyphs::grid()
{
    return barGlyph("grid", {"M4 4h6v6H4z", "M14 4h6v6h-6z", "M4 14h6v6H4z", "M14 14h6v6h-6z"});
}
StrokeIcon BarGlyphs::menu() { return barGlyph("menu", {"M4 6h16", "M4 12h16", "M4 18h16"}); }
StrokeIcon BarGlyphs::moon() { return barGlyph("moon", {"M20 14.5A8 8 0 0 1 9.5 4a8 8 0 1 0 10.5 10.5z"}); }
StrokeIcon BarGlyphs::sun()
{
    // The disc is made of two half arcs, because an SVG arc that ends where it starts draws
    // nothing. The round parts of language, person and pin do the same.
    return barGlyph("sun", {"M12 8a4 4 0 1 0 0 8a4 4 0 1 0 0-8z", "M12 2v2", "M12 20v2", "M2 12h2", "M20 12h2",
                         "M4.9 4.9l1.4 1.4", "M17.7 17.7l1.4 1.4", "M4.9 19.1l1.4-1.4", "M17.7 6.3l1.4-1.4"});
}
StrokeIcon BarGlyphs::language()
{
    return barGlyph("language", {"M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18z", "M3 12h18",
                              "M12 3c2.5 2.5 3.5 5.5 3.5 9s-1 6.5-3.5 9", "M12 3c-2.5 2.5-3.5 5.5-3.5 9s1 6.5 3.5 9"});
}
StrokeIcon BarGlyphs::bell()
{
    return barGlyph("bell", {"M6 16V11a6 6 0 0 1 12 0v5l2 2H4z", "M10 20a2 2 0 0 0 4 0"});
}
StrokeIcon BarGlyphs::sliders()
{
    return barGlyph("sliders", {"M4 6h10", "M18 6h2", "M16 4v4", "M4 12h4", "M12 12h8", "M10 10v4", "M4 18h12",
                             "M20 18h0", "M18 16v4"});
}
StrokeIcon BarGlyphs::ellipsisVertical()
{
    // Each stroke is almost without length, so what shows as a dot is the pen's own width and
    // caps.
    return barGlyph("ellipsis", {"M12 5h.01", "M12 12h.01", "M12 19h.01"});
}
StrokeIcon BarGlyphs::lock() { return barGlyph("lock", {"M6 11h12v9H6z", "M8 11V8a4 4 0 0 1 8 0v3"}); }
StrokeIcon BarGlyphs::print()
{
    return barGlyph("print", {"M7 9V3h10v6", "M7 17H4v-8h16v8h-3", "M7 14h10v7H7z"});
}
StrokeIcon BarGlyphs::person()
{
    return barGlyph("person", {"M12 4a4 4 0 1 0 0 8a4 4 0 1 0 0-8z", "M4 20c1.5-4 4.5-6 8-6s6.5 2 8 6"});
}
StrokeIcon BarGlyphs::pin()
{
    return barGlyph("pin", {"M12 21s-7-6.5-7-12a7 7 0 0 1 14 0c0 5.5-7 12-7 12z", "M12 7a2 2 0 1 0 0 4a2 2 0 1 0 0-4z"});
}
StrokeIcon BarGlyphs::chat()
{
    return barGlyph("chat", {"M4 5h16v11H9l-5 4z", "M8 9h8", "M8 12h5"});
}
StrokeIcon BarGlyphs::refresh()
{
    return barGlyph("refresh", {"M20 11a8 8 0 0 0-14.5-4.5", "M4 4v4h4", "M4 13a8 8 0 0 0 14.5 4.5", "M20 20v-4h-4"});
}
StrokeIcon BarGlyphs::fingerprint()
{
    return barGlyph("fingerprint", {"M6 10a6 6 0 0 1 12 0v2", "M9 20c1-2 1.5-4 1.5-8a1.5 1.5 0 0 1 3 0c0 3-.5 6-2 9",
                                 "M16 18c.5-1.5 1-3.5 1-6", "M7 14c0 2-.5 3.5-1 4.5"});
}
StrokeIcon BarGlyphs::plus() { return barGlyph("plus", {"M12 5v14", "M5 12h14"}); }

} // namespace zarvo

namespace zarvo {

namespace {

// Reports width changes of the window that holds a widget. It filters the events of both, and it
// is a child of the widget, so the raw m_widget pointer cannot outlive its target.
class WindowWidthWatch final : public QObject {
public:
    WindowWidthWatch(QWidget* widget, std::function<void(double)> onResize)
        : QObject(widget), m_widget(widget), m_onResize(std::move(onResize))
    {
        widget->installEventFilter(this);
        attach();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Either event can mean that the widget now sits in another window, so the window is
        // looked up again.
        if (watched == m_widget && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
            attach();
        } else if (watched == m_window && event->type() == QEvent::Resize) {
            const double width = m_window->width();
            // Changes of height alone are dropped. The filter runs before the window handles the
            // event, so the callback sees the new window width while the layouts inside may still
            // have their old sizes.
            if (width != m_lastWidth) {
                m_lastWidth = width;
                m_onResize(width);
            }
        }
        // The events are only observed; false lets them go on to their receiver.
        return false;
    }

private:
    void attach()
    {
        QWidget* window = m_widget->window();
        if (window == m_window) {
            return;
        }
        const bool moved = bool(m_window);
        if (m_window) {
            m_window->removeEventFilter(this);
        }
        m_window = window;
        if (window != m_widget) {
            window->installEventFilter(this);
        }
        // Stored before the callback, so a resize event that brings the same width afterwards is
        // not reported twice.
        m_lastWidth = window->width();
        // The first call, from the constructor, only records the width. Later calls that find a
        // different window always report, even at an equal width. m_attachedOnce covers a former
        // window that was destroyed, which leaves the QPointer null and moved false.
        if (moved || m_attachedOnce) {
            m_onResize(m_lastWidth);
        }
        m_attachedOnce = true;
    }
    QWidget* m_widget;
    QPointer<QWidget> m_window;
    double m_lastWidth = -1;
    bool m_attachedOnce = false;
    std::function<void(double)> m_onResize;
};

} // namespace

// Calls onResize for later changes only, so the caller reads the starting width itself. The watch
// lasts as long as the widget, and whatever the callback captures must last as long too.
void watchWindowWidth(QWidget* widget, std::function<void(double width)> onResize)
{
    new WindowWidthWatch(widget, std::move(onResize));
}

} // namespace zarvo
