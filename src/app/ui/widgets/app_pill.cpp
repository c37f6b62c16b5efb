/*
 * Builds a rounded pill from an optional icon, a label and an optional trailing glyph, then keeps
 * its look in step with theme and window. The three factories only fill one Setup; palette() later
 * turns it into colours, with a gradient winning over custom colours and those over a tone. The
 * constructor creates the children once, and restyle() reapplies margins, font and child colours
 * at the end of construction and on each watched change. paintEvent() reads the palette afresh for
 * fill, ink and outline, while the children keep what the last restyle() gave them.
 */
#include "ui/widgets/app_pill.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

// Measures of one pill size. h and v are the side and top insets, and iconOnly replaces both on
// all four sides once the label is folded away. They are cut to whole pixels where the layout
// takes them.
struct SizeSpec {
    double h;
    double v;
    double iconOnly;
    double font;
    double icon;
    double gap;
};

SizeSpec sizeSpec(AppPillSize size)
{
    switch (size) {
    case AppPillSize::xs:
        return {7, 5, 7, 9, 10, 4};
    case AppPillSize::sm:
        return {7, 5, 9, 10, 20, 5};
    case AppPillSize::md:
        return {10, 7, 9, 12, 20, 7};
    case AppPillSize::lg:
        return {10, 5, 5, 10, 20, 2};
    }
    // Same row as md, for a value that matches none of the enumerators.
    return {10, 7, 9, 12, 20, 7};
}

} // namespace

QColor appPillToneForeground(const QWidget* context, AppPillTone tone) { return appPillPalette(context, tone).foreground; }

// An invalid outline makes paintEvent() draw no border, and translucent tells fillColor() to lay
// the background at 15 % instead of as it is. The success, warning and info tones bring a ready
// background, so they turn translucency off.
AppPillPalette appPillPalette(const QWidget* context, AppPillTone tone)
{
    const ColorScheme s = colorScheme(context);
    const AppStatusTones t = colors(context).tones;
    // With neither a tertiary nor a tertiary container in the scheme, the text, fill and outline
    // of the tertiary tone all come from secondary.
    const QColor tertiary = s.tertiary.isValid() ? s.tertiary : s.secondary;
    switch (tone) {
    case AppPillTone::primary:
        return {s.primary, s.primaryContainerOr(), s.primary, true};
    case AppPillTone::secondary:
        return {s.secondary, s.secondaryContainerOr(), s.secondary, true};
    case AppPillTone::tertiary:
        return {tertiary, s.tertiaryContainer.isValid() ? s.tertiaryContainer : tertiary, tertiary, true};
    case AppPillTone::success:
        return {t.success.foreground, t.success.background, {}, false};
    case AppPillTone::warning:
        return {t.warning.foreground, t.warning.background, {}, false};
    case AppPillTone::info:
        return {t.info.foreground, t.info.background, {}, false};
    case AppPillTone::danger:
        return {s.error, s.errorContainerOr(), s.error, true};
    case AppPillTone::neutral:
        return {s.onSurfaceVariantOr(), s.surfaceContainerHighOr(), s.outlineVariant, true};
    case AppPillTone::transparent:
        return {s.onSurfaceVariantOr(), s.surface, s.outlineVariant, true};
    }
    return {s.onSurface, s.surface, {}, true};
}

AppPill* AppPill::tone(ToneArgs a, QWidget* parent)
{
    auto* pill = new AppPill(Setup{.label = a.label,
                                   .size = a.size,
                                   .uppercase = a.uppercase,
                                   .icon = a.icon,
                                   .trailing = a.trailing,
                                   .iconColor = a.iconColor,
                                   .hideLabelOnCompact = a.hideLabelOnCompact,
                                   .labelStyle = a.labelStyle,
                                   .tone = a.tone},
                             a.onTap, parent);
    if (!a.tooltip.isEmpty()) {
        pill->setToolTip(a.tooltip);
    }
    return pill;
}

// Without an outline colour the foreground is used, so a custom pill has a border whenever its
// foreground is valid. The background is only ever seen at 15 %.
AppPill* AppPill::custom(CustomArgs a, QWidget* parent)
{
    return new AppPill(Setup{.label = a.label,
                             .size = a.size,
                             .uppercase = a.uppercase,
                             .icon = a.icon,
                             .custom = AppPillPalette{a.foreground, a.background,
                                                      a.outline.isValid() ? a.outline : a.foreground, true}},
                       a.onTap, parent);
}

AppPill* AppPill::gradient(const QString& label, QList<QColor> colors, QWidget* parent)
{
    // The label is upper-cased, as Setup's default says. An empty colour list leaves no gradient,
    // custom palette or tone, so palette() ends at neutral.
    return new AppPill(Setup{.label = label, .gradient = std::move(colors)}, {}, parent);
}

AppPill::AppPill(Setup setup, std::function<void()> onTap, QWidget* parent) : KitTapTarget(parent), m_setup(std::move(setup))
{
    const SizeSpec metrics = sizeSpec(m_setup.size);
    // [icon] gap [LABEL, at most 2 lines] gap [trailing], inside the size's insets.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(metrics.h), int(metrics.v), int(metrics.h), int(metrics.v));
    row->setSpacing(int(metrics.gap));
    if (!std::holds_alternative<std::monostate>(m_setup.icon)) {
        m_icon = IconHelper::getIconWidget(m_setup.icon, metrics.icon, IconOptions{.color = m_setup.iconColor});
        m_icon->setParent(this);
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
    // Upper-casing leaves Arabic as it is.
    const QString text = m_setup.uppercase ? m_setup.label.toUpper() : m_setup.label;
    m_label = new KitLabel(text, TextRole::labelSmall, {}, this);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    if (m_setup.trailing) {
        m_trailing = new StrokeIconWidget(*m_setup.trailing, metrics.icon, {}, 1.5, this);
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Assistive technology gets the label in its own case, not the upper-cased text on screen.
    setAccessibleName(m_setup.label);
    if (onTap) {
        setOnTap(std::move(onTap));
    }
    watchScopes(this, [this](int) { restyle(); });
    if (m_setup.hideLabelOnCompact) {
        watchWindowWidth(this, [this](double) { restyle(); });
    }
    // Must come last: it uses the layout and the label without checking them, and sets the font,
    // colours and final margins.
    restyle();
}

// The icon is part of the condition because a pill without one would have nothing left to show
// once its label is hidden.
bool AppPill::isIconOnly() const { return m_setup.hideLabelOnCompact && m_icon && isCompactLayout(this); }

// Hides the non-virtual QWidget::palette(): a call through an AppPill pointer gives these colours,
// one through a QWidget pointer the Qt palette.
AppPillPalette AppPill::palette() const
{
    if (!m_setup.gradient.isEmpty()) {
        return {Qt::white, Qt::transparent, {}, true};
    }
    if (m_setup.custom) {
        return *m_setup.custom;
    }
    return appPillPalette(this, m_setup.tone.value_or(AppPillTone::neutral));
}

QColor AppPill::fillColor() const
{
    const AppPillPalette p = palette();
    return p.translucent ? withAlpha(p.background, 0.15) : p.background;
}

void AppPill::restyle()
{
    const SizeSpec metrics = sizeSpec(m_setup.size);
    const AppPillPalette p = palette();
    TextStyle style = textTheme(this).labelSmall();
    if (m_setup.labelStyle) {
        style = *m_setup.labelStyle;
    } else {
        style.size = metrics.font;
        style.letterSpacing = 0.6;
        style.height = 1.2;
    }
    // Set for both branches, so a caller's labelStyle decides size and spacing but its colour is
    // replaced.
    style.color = p.foreground;
    const bool iconOnly = isIconOnly();
    if (iconOnly) {
        const int inset = int(metrics.iconOnly);
        layout()->setContentsMargins(inset, inset, inset, inset);
    } else {
        layout()->setContentsMargins(int(metrics.h), int(metrics.v), int(metrics.h), int(metrics.v));
    }
    m_label->setVisible(!iconOnly);
    m_label->setStyleOverride(style);
    // The label reads on the pill's fill, laid on the page's surface; a
    // gradient pill keeps its white.
    const QColor fill = fillColor();
    // The text colour and fill are captured by value, so a theme change reaches them only when
    // restyle() installs a new function; just the surface is looked up at call time. A fully
    // transparent fill leaves the foreground unadjusted.
    m_label->setColorOf([fg = p.foreground, fill, gradient = !m_setup.gradient.isEmpty()](const QWidget* w) {
        return gradient || fill.alpha() == 0 ? fg : WcagContrast::readableOn(fg, WcagContrast::blended(fill, colorScheme(w).surfaceContainerHighestOr()));
    });
    // Two lines at most; a longer label is cut.
    m_label->setMaximumHeight(int(std::ceil(2 * QFontMetricsF(style.font()).lineSpacing())));
    // Other kinds of icon widget, and no icon at all, give null here and are left as they are.
    if (auto* glyph = dynamic_cast<StrokeIconWidget*>(m_icon)) {
        glyph->setColor(m_setup.iconColor.isValid() ? m_setup.iconColor : p.foreground);
    }
    if (m_trailing) {
        m_trailing->setColor(p.foreground);
    }
    update();
}

void AppPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppPillPalette colors = palette();
    // The outline is 0.5 wide and centred on the path, so a quarter inset keeps its outer half
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    if (!m_setup.gradient.isEmpty()) {
        // Start to end, left to right, whatever the reading direction.
        QLinearGradient g(box.topLeft(), box.topRight());
        for (int i = 0; i < m_setup.gradient.size(); ++i) {
            // Stops are spread evenly: three colours land at 0, 0.5 and 1. A single colour is put
            // at 0, since the division would be zero by zero.
            g.setColorAt(m_setup.gradient.size() == 1 ? 0 : double(i) / (m_setup.gradient.size() - 1), m_setup.gradient[i]);
        }
        p.fillPath(shape, g);
    } else {
        p.fillPath(shape, fillColor());
    }
    QPainterPath ink;
    ink.addRoundedRect(box, box.height() / 2, box.height() / 2);
    paintInk(p, ink, colors.foreground);
    // Drawn after the ink so that hover and press effects do not cover the border.
    if (colors.outline.isValid()) {
        p.setPen(QPen(colors.outline, 0.5));
        p.drawPath(shape);
    }
    paintFocusRing(p, shape);
}

} // namespace zarvo
