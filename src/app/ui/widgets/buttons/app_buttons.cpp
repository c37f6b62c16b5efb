/*
 * Paints the small controls of the button family by hand. Theme colours and layout direction are
 * read while painting, measuring or resizing instead of being stored, so a change needs a repaint,
 * plus a new geometry where the size depends on it. The tappable controls hand their callback to
 * KitTapTarget in the constructor and draw its ink and focus ring on the shape of their own
 * content. The segmented toggle paints just the pill behind its child segments, and its selection
 * is settled at construction, so another value takes a new toggle.
 */
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/layout/mirroring.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_count_badge.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/kit_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zarvo {

// A fixed-size holder for one AppSpinner child. Sizes are cut to whole pixels, so 18.5 becomes 18
// for both holder and child, and an absent colour is passed on as an invalid QColor.
AppButtonSpinner::AppButtonSpinner(double size, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), m_size(size)
{
    auto* spinner = new AppSpinner({.size = size, .color = color.value_or(QColor()), .strokeWidth = 2}, this);
    spinner->setGeometry(0, 0, int(size), int(size));
    setFixedSize(sizeHint());
}

QSize AppButtonSpinner::sizeHint() const { return {int(m_size), int(m_size)}; }

AppButtonCheck::AppButtonCheck(double size, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), m_size(size), m_color(color)
{
    setFixedSize(sizeHint());
}

QSize AppButtonCheck::sizeHint() const { return {int(m_size), int(m_size)}; }

void AppButtonCheck::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without a given colour the tick takes the palette's button text at each paint, so it follows
    // a palette change.
    paintStrokeIcon(p, QRectF(rect()), AppGlyphs::check(), m_color.value_or(palette().color(QPalette::ButtonText)), 2);
}

// ---- AppToolbarIconButton ----

AppToolbarIconButton::AppToolbarIconButton(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    setOncePerTurn(true);
    setOnTap(m_args.onTap);
    setToolTip(m_args.tooltip);
    setAccessibleName(m_args.tooltip);
    // Without a count m_badge stays null, and resizeEvent() relies on that.
    if (m_args.badge) {
        m_badge = BarBadge::count(*m_args.badge, BarBadgeTone::info, this);
    }
    // The size hint depends on the density's minimum tap target, so the layout must ask for it
    // again; a repaint alone would keep the old box.
    watchScopes(this, [this](int) {
        updateGeometry();
        update();
    });
}

QColor AppToolbarIconButton::iconColor() const
{
    // A button without a handler looks faded: its icon drops to 35% opacity.
    return m_args.onTap ? m_args.color : withAlpha(m_args.color, 0.35);
}

// The tap box can be larger than the visible square. A 36 button under a minimum target of 48 gets
// a box of 48, with 6 free on each side of the square.
double AppToolbarIconButton::tapBoxSide() const { return std::max(m_args.buttonSize, density(this).minTapTarget); }

QSize AppToolbarIconButton::sizeHint() const
{
    const int side = int(std::ceil(tapBoxSide()));
    return {side, side};
}

void AppToolbarIconButton::resizeEvent(QResizeEvent* event)
{
    KitTapTarget::resizeEvent(event);
    if (m_badge) {
        m_badge->resize(m_badge->sizeHint());
        // In a 48 box with a 36 button and a badge 16 wide, `inner` is 6 and x is 6 + 36 + 4 - 16
        // = 30, so the badge ends at 46, 4 past the square. Mirrored, x is 2.
        const double inner = (width() - m_args.buttonSize) / 2;
        // 2 above the top edge, 4 past the end edge of the inner square.
        double x = inner + m_args.buttonSize + 4 - m_badge->width();
        if (layoutDirection() == Qt::RightToLeft) {
            x = inner - 4;
        }
        m_badge->move(int(x), int((height() - m_args.buttonSize) / 2 - 2));
    }
}

void AppToolbarIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF inner((width() - m_args.buttonSize) / 2, (height() - m_args.buttonSize) / 2, m_args.buttonSize,
                       m_args.buttonSize);
    QPainterPath shape;
    shape.addRoundedRect(inner, 8, 8);
    // Ink and focus ring take the inner square, not the whole tap box, so the extra tap area stays
    // invisible.
    paintInk(p, shape, m_args.color);
    const double s = m_args.iconSize;
    paintStrokeIcon(p, QRectF(inner.center().x() - s / 2, inner.center().y() - s / 2, s, s), m_args.icon, iconColor());
    paintFocusRing(p, shape);
}

// ---- AppSegmentedToggle ----

namespace {

// One choice of the toggle, showing either a label with an optional count or a bare glyph. Whether
// it is selected is fixed at construction and decides font, ink and background.
class Segment final : public KitTapTarget {
public:
    Segment(const AppSegmentedToggleBase::Item& item, int index, bool selected, QWidget* parent)
        : KitTapTarget(parent), m_item(item), m_selected(selected)
    {
        setOncePerTurn(true);
        // The visible label wins over the tooltip as the accessible name.
        if (const std::optional<QString> name = item.label ? item.label : item.tooltip) {
            setAccessibleName(*name);
        } else {
            // A glyph's id is no name: a glyph-only segment is named by its place.
            const QString place = westernNumber(index + 1);
            keepKitName(this, QStringLiteral("Option ") + place, QStringLiteral("الخيار ") + place);
        }
        if (item.tooltip) {
            setToolTip(*item.tooltip);
        }
        // A count needs a label beside it; on a glyph-only segment it is ignored.
        if (item.label && item.count) {
            // Colours from the badge's own window, read as it paints; the
            // muted count in the muted text colour (the outline colour on
            // this tint reads at about 2:1 in the dark theme).
            m_badge = new AppCountBadge({.count = *item.count,
                                         .selected = selected,
                                         .inactiveColorOf = [](const ColorScheme& s) { return s.onSurfaceVariantOr(); },
                                         .inactiveBgColorOf =
                                             [](const ColorScheme& s) { return withAlpha(s.outlineVariant, 0.5); }},
                                        this);
        }
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // A given width wins over the measured one, even for a label that needs more room.
        if (m_item.width) {
            return QSizeF(*m_item.width, m_item.height).toSize();
        }
        if (!m_item.label) {
            return QSizeF(36, m_item.height).toSize();
        }
        const QFontMetricsF metrics(font());
        // 14 is the 7 kept free on each side, and 6 below is the gap before the badge. A label of
        // 40.3 with a badge of 16 needs 76.3 and is rounded up to 77, so the text is not short of
        // a fraction.
        double w = 14 + metrics.horizontalAdvance(*m_item.label);
        if (m_badge) {
            w += 6 + m_badge->sizeHint().width();
        }
        return QSizeF(std::ceil(w), m_item.height).toSize();
    }
    [[nodiscard]] QColor ink() const
    {
        const ColorScheme scheme = colorScheme(this);
        return m_selected ? m_item.selectedColor.value_or(scheme.primary)
                          : m_item.inactiveColor.value_or(scheme.onSurfaceVariantOr());
    }

protected:
    // Hides QWidget::font(), so that sizeHint() measures with the font paintEvent() draws with.
    // Selected and unselected labels use different text roles and can differ in width.
    [[nodiscard]] QFont font() const
    {
        const TextTheme theme = textTheme(this);
        return (m_selected ? theme.labelMedium() : theme.labelSmall()).font();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        KitTapTarget::resizeEvent(event);
        if (m_badge) {
            const QSize b = m_badge->sizeHint();
            // The badge sits 7 from the end edge, the same margin the label keeps, and moves to
            // the left edge when mirrored.
            int x = width() - 7 - b.width();
            if (layoutDirection() == Qt::RightToLeft) {
                x = 7;
            }
            m_badge->setGeometry(x, (height() - b.height()) / 2, b.width(), b.height());
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Inset by half of the 0.7 pen, which keeps the whole stroke inside the widget.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.35, 0.35, -0.35, -0.35), 8, 8);
        if (m_selected) {
            if (m_item.selectedBgColor) {
                p.fillPath(shape, *m_item.selectedBgColor);
            }
            p.setPen(QPen(withAlpha(colorScheme(this).outlineVariant, 0.3), 0.7));
            p.drawPath(shape);
        } else {
            // Ink is drawn for unselected segments only, since the toggle gives the selected one
            // no tap handler.
            paintInk(p, shape, ink());
        }
        if (m_item.label) {
            p.setFont(font());
            p.setPen(ink());
            QRectF text = QRectF(rect()).adjusted(7, 0, -7, 0);
            if (m_badge) {
                // Takes the badge and its gap of 6 off the end side, so the label is centred in
                // what remains and not under the badge.
                const double b = m_badge->sizeHint().width() + 6;
                text = layoutDirection() == Qt::RightToLeft ? text.adjusted(b, 0, 0, 0) : text.adjusted(0, 0, -b, 0);
            }
            p.drawText(text, Qt::AlignCenter, *m_item.label);
        } else {
            const double s = m_item.iconSize;
            paintStrokeIcon(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s), m_item.icon, ink());
        }
        paintFocusRing(p, shape);
    }

private:
    AppSegmentedToggleBase::Item m_item;
    bool m_selected;
    AppCountBadge* m_badge = nullptr;
};

} // namespace

AppSegmentedToggleBase::AppSegmentedToggleBase(QVariant value, QList<Item> items,
                                               std::function<void(const QVariant&)> onChanged, double radius,
                                               double padding, QWidget* parent)
    : QWidget(parent), m_value(std::move(value)), m_items(std::move(items)), m_radius(radius)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    row->setSpacing(5);
    for (const Item& item : m_items) {
        // If no item equals the value, no segment is selected and all of them can be tapped. Items
        // with equal values are all shown as selected.
        const bool selected = item.value == m_value;
        // The list's size before the append is the segment's zero-based place, from which a
        // nameless glyph gets its spoken number.
        auto* segment = new Segment(item, int(m_segments.size()), selected, this);
        if (!selected) {
            // The item's value is copied into the handler, so the tap does not depend on the
            // loop's reference.
            segment->setOnTap([onChanged, v = item.value] { onChanged(v); });
        }
        row->addWidget(segment);
        m_segments << segment;
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watchScopes(this, [this](int) { update(); });
}

void AppSegmentedToggleBase::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = colorScheme(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    p.fillPath(shape, scheme.surfaceContainerLowestOr());
    p.setPen(QPen(withAlpha(scheme.outlineVariant, 0.3), 1));
    p.drawPath(shape);
}

// ---- AppCircleAction ----

AppCircleAction::AppCircleAction(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    setOncePerTurn(true);
    setOnTap(m_args.onTap);
    setAccessibleName(m_args.label);
    // The disabled state is a property and faded colours, not setEnabled(false): Qt withholds
    // mouse and key input from a disabled widget, and the tap could no longer explain itself.
    setProperty("kitUnavailable", !m_args.enabled);
    watchScopes(this, [this](int) {
        updateGeometry();
        update();
    });
}

QColor AppCircleAction::tint() const
{
    const ColorScheme scheme = colorScheme(this);
    // A scheme without a surface tint leaves that colour invalid; the primary colour then stands
    // in.
    const QColor base = scheme.surfaceTint.isValid() ? scheme.surfaceTint : scheme.primary;
    return m_args.enabled ? base : withAlpha(base, 0.4);
}

QColor AppCircleAction::labelColor() const
{
    const QColor outline = colorScheme(this).outline;
    return m_args.enabled ? outline : withAlpha(outline, 0.4);
}

QSize AppCircleAction::sizeHint() const
{
    // A label 80 wide gives 56 + 10 + 80 + 2 = 148 by 56 beside the disc. Under the disc it gives
    // 80 by 56 plus the line height, and a short label never makes it narrower than the disc.
    const QFontMetricsF metrics(textTheme(this).labelLarge().font());
    const double label = metrics.horizontalAdvance(m_args.label);
    if (m_args.isVerical) {
        return QSizeF(std::max(56.0, label), 56 + metrics.height()).toSize();
    }
    return QSizeF(56 + 10 + label + 2, 56).toSize();
}

void AppCircleAction::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF disc(0, 0, 56, 56);
    QRectF label;
    const QFontMetricsF metrics(textTheme(this).labelLarge().font());
    if (m_args.isVerical) {
        disc.moveLeft((width() - 56) / 2.0);
        label = QRectF(0, 56, width(), metrics.height());
    } else {
        disc.moveTop((height() - 56) / 2.0);
        // 66 is the disc's 56 plus the gap of 10. At width 148 the label spans 66 to 148;
        // mirrored, it spans 0 to 82 and the disc starts at 92, which keeps the same gap.
        label = QRectF(66, 0, width() - 66, height());
        if (rtl) {
            disc.moveLeft(width() - 56);
            label.moveLeft(0);
        }
    }
    QPainterPath circle;
    circle.addEllipse(disc);
    p.fillPath(circle, withAlpha(colorScheme(this).secondary, 0.03));
    paintInk(p, circle, tint());
    // The icon sits in the disc with 8 around it, at most iconSize.
    const double s = std::min(m_args.iconSize, 40.0);
    paintStrokeIcon(p, QRectF(disc.center().x() - s / 2, disc.center().y() - s / 2, s, s), m_args.icon, tint());
    p.setFont(textTheme(this).labelLarge().font());
    p.setPen(labelColor());
    p.drawText(label, (m_args.isVerical ? Qt::AlignHCenter : startAlignment(rtl)) | Qt::AlignVCenter,
               m_args.label);
    paintFocusRing(p, circle);
}

} // namespace zarvo
