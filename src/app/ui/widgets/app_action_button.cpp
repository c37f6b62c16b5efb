/*
 * Sizes and paints a button that shows its label, a spinner or a tick. Setters write into m_args
 * and call refresh(), which passes the state on to the KitTapTarget base, the spinner child and
 * the trailing widget, then repaints. contentSize() is the shared measure: sizeHint(), place() and
 * paintEvent() all start from it, so a change to a gap or an icon size must be made in all of them
 * alike. Positions are worked out left to right and mirrored at the end for right-to-left.
 */
#include "ui/widgets/app_action_button.h"
#include "ui/layout/mirroring.h"

#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_animation.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_loaders.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zarvo {

AppActionButton::AppActionButton(Args args, QWidget* parent) : AppActionButton(std::move(args), IconOnly::never, parent)
{
}

AppActionButton::AppActionButton(const QString& label, std::function<void()> onTap, QWidget* parent)
    : AppActionButton(Args{.label = label, .onTap = std::move(onTap)}, IconOnly::never, parent)
{
}

// The other constructors and both factories end here, so shared setup belongs in this one.
AppActionButton::AppActionButton(Args args, IconOnly iconOnly, QWidget* parent)
    : KitTapTarget(parent), m_args(std::move(args)), m_iconOnly(iconOnly)
{
    setObjectName(QStringLiteral("AppActionButton"));
    setOncePerTurn(true);
    m_spinner = new AppSpinner({.size = 18, .strokeWidth = 2}, this);
    m_spinner->hide();
    // Parenting makes the button the owner; place() decides from then on where the widget sits and
    // whether it shows.
    if (m_args.trailing) {
        m_args.trailing->setParent(this);
    }
    refresh();
    // Font, paddings and minimum sizes are read from the surroundings, so a scope change can alter
    // the size hint as well as the colours.
    watchScopes(this, [this](int) {
        updateGeometry();
        refresh();
    });
    // Only this mode depends on the window width. Crossing the tier changes the size hint and also
    // whether the trailing widget is shown, hence place().
    if (m_iconOnly == IconOnly::compact) {
        watchWindowWidth(this, [this](double) {
            updateGeometry();
            place();
            update();
        });
    }
}

AppActionButton* AppActionButton::icon(Args args, QWidget* parent)
{
    return new AppActionButton(std::move(args), IconOnly::always, parent);
}

AppActionButton* AppActionButton::adaptive(Args args, QWidget* parent)
{
    return new AppActionButton(std::move(args), IconOnly::compact, parent);
}

void AppActionButton::setLoading(bool loading)
{
    m_args.loading = loading;
    refresh();
}

void AppActionButton::setSuccess(bool success)
{
    // Taken before the field is overwritten, so only the step from false to true starts the tick;
    // a repeated setSuccess(true) leaves it as it is.
    const bool arriving = success && !m_args.success;
    m_args.success = success;
    if (arriving) {
        const auto duration = isVisible() ? AppMotion::fromContext(this, AppMotion::short_) : std::chrono::milliseconds(0);
        // Created at the first success and reused later. The duration is set again each time
        // because the motion setting or the visibility may have changed since.
        if (!m_tick) {
            m_tick = new KitAnimation(this, duration, QEasingCurve::OutBack);
            m_tick->onTick([this] { update(); });
        }
        m_tick->setDuration(duration);
        m_tick->reset(0);
        m_tick->forward();
    }
    refresh();
}

// A button constructed with success already true has no animation, so its tick stands at full size
// from the first paint.
double AppActionButton::tickScale() const { return m_tick ? m_tick->value() : 1.0; }

void AppActionButton::setButtonEnabled(bool enabled)
{
    // The wish is kept in m_args because refresh() calls setEnabled() with it each time; a direct
    // setEnabled() would be overwritten by the next refresh.
    m_args.enabled = enabled;
    refresh();
}

void AppActionButton::setLabel(const QString& label)
{
    m_args.label = label;
    refresh();
    updateGeometry();
}

void AppActionButton::setIcon(StrokeIcon icon)
{
    m_args.icon = std::move(icon);
    refresh();
    updateGeometry();
}

void AppActionButton::setOnTap(std::function<void()> onTap)
{
    // Kept even while the tick shows. The base gets an empty action then, and the stored one again
    // once success is cleared.
    m_args.onTap = std::move(onTap);
    refresh();
}

// An empty onTap counts as not tappable too, so an enabled button without an action is painted in
// the same colours as a disabled one.
bool AppActionButton::isTappable() const { return m_args.enabled && !m_args.loading && !m_args.success && m_args.onTap; }

bool AppActionButton::isIconOnly() const
{
    switch (m_iconOnly) {
    case IconOnly::always:
        return true;
    case IconOnly::compact:
        return isCompactLayout(this);
    case IconOnly::never:
        return false;
    }
    return false;
}

void AppActionButton::refresh()
{
    // The tick is no tap target: the action goes while it shows.
    KitTapTarget::setOnTap(m_args.success ? std::function<void()>{} : m_args.onTap);
    KitTapTarget::setLoading(m_args.loading);
    setEnabled(m_args.enabled);
    setAccessibleName(m_args.label);
    // The label is not drawn in this form, so the tooltip carries it.
    if (isIconOnly() && !m_args.label.isEmpty()) {
        setToolTip(m_args.label);
    }
    m_spinner->setVisible(showsSpinner());
    place();
    update();
}

AppButtonStyle AppActionButton::currentStyle() const
{
    // A given style replaces the pill entirely: primary and the background, border and foreground
    // colours in m_args are passed to the pill only.
    if (m_args.style) {
        return m_args.style(this);
    }
    return AppButtonStyles::pill(this, {.primary = m_args.primary,
                                        .background = m_args.backgroundColor,
                                        .borderColor = m_args.borderColor,
                                        .foreground = m_args.foregroundColor});
}

QColor AppActionButton::currentBackground() const { return currentStyle().backgroundFor(isTappable()); }

QColor AppActionButton::currentForeground() const { return currentStyle().foregroundFor(isTappable()); }

QFont AppActionButton::labelFont() const
{
    const TextRole role = m_args.style ? TextRole::labelMedium : currentStyle().text;
    return textTheme(this)[role].font();
}

QSizeF AppActionButton::contentSize() const
{
    // Measured from the label in every state: a button keeps its size as it
    // goes from idle to busy to done.
    const double icon = iconSize();
    if (isIconOnly()) {
        return {icon, icon};
    }
    // With a label 50 wide and a trailing widget 20 wide, the pill needs 50 + 16 + 6 + 20 + 6 =
    // 98. With a given style it is 50 + 18 + 8 + 20 = 96, as no gap is added before the trailing
    // widget.
    const QFontMetricsF metrics(labelFont());
    double w = metrics.horizontalAdvance(m_args.label);
    double h = metrics.height();
    if (!m_args.icon.isEmpty()) {
        w += icon + (m_args.style ? 8 : 6);
        h = std::max(h, icon);
    }
    if (m_args.trailing) {
        const QSize t = m_args.trailing->sizeHint();
        w += t.width() + (m_args.style ? 0 : 6);
        h = std::max(h, double(t.height()));
    }
    return {w, h};
}

QSize AppActionButton::sizeHint() const
{
    const AppButtonStyle style = currentStyle();
    const QSizeF content = contentSize();
    const double w = std::max(style.minWidth, content.width() + 2 * style.paddingH);
    const double h = std::max(style.height, content.height() + 2 * style.paddingV);
    // Rounded up, since text widths are fractional and losing part of a pixel could elide the
    // label. Content of 98.3 with paddingH 12 gives 122.3, so 123.
    return QSizeF(std::ceil(w), std::ceil(h)).toSize();
}

QSize AppActionButton::minimumSizeHint() const
{
    const AppButtonStyle style = currentStyle();
    // Keeps 18 between the paddings, the side of the spinner and the tick; a label that needs more
    // is elided.
    return QSizeF(std::max(style.minWidth, 2 * style.paddingH + 18), style.height).toSize();
}

void AppActionButton::resizeEvent(QResizeEvent* event)
{
    KitTapTarget::resizeEvent(event);
    place();
}

void AppActionButton::place()
{
    m_spinner->setGeometry(QRect((width() - 18) / 2, (height() - 18) / 2, 18, 18));
    if (m_args.trailing) {
        // The trailing widget appears only beside the label, never next to the spinner or the tick
        // or in the icon-only form.
        const bool shown = !showsSpinner() && !showsTick() && !isIconOnly();
        m_args.trailing->setVisible(shown);
        if (shown) {
            const QSizeF content = contentSize();
            const QSize t = m_args.trailing->sizeHint();
            // The far edge of the centred content. At width 200 and content 98 it is 149, so a
            // trailing widget 20 wide starts at 129.
            const double end = (width() + std::min(content.width(), width() - 2 * currentStyle().paddingH)) / 2;
            QRect box(int(end - t.width()), (height() - t.height()) / 2, t.width(), t.height());
            if (layoutDirection() == Qt::RightToLeft) {
                // QRect::right() is the last pixel inside, hence the extra 1. The box from 129 to
                // 148 moves to 200 - 148 - 1 = 51, the mirror image of the edge at 149.
                box.moveLeft(width() - box.right() - 1);
            }
            m_args.trailing->setGeometry(box);
        }
    }
}

void AppActionButton::paintEvent(QPaintEvent*)
{
    // ┌ radius 8 ─────────────────────────────┐
    // │ paddingH [icon gap label gap trailing] │  content centred, or the
    // └───────────────────────────────────────┘  spinner / tick alone
    const AppButtonStyle style = currentStyle();
    const bool tappable = isTappable();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the border, 1 wide, falls on whole pixels instead of being
    // smeared over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, style.radius, style.radius);
    p.fillPath(shape, style.backgroundFor(tappable));
    if (const auto border = style.borderFor(tappable)) {
        p.setPen(QPen(*border, 1));
        p.drawPath(shape);
    }
    if (tappable && (isHovered() || isPressed() || hasFocus())) {
        p.fillPath(shape, style.overlay);
    }
    const QColor fg = style.foregroundFor(tappable);
    // Tested before the spinner, so success wins when loading is still set.
    if (showsTick()) {
        // Grows about the centre: at a scale of 0.5 the tick is 9 wide and stays in the middle.
        const double side = 18 * tickScale();
        paintStrokeIcon(p, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), AppGlyphs::check(), fg, 2);
    } else if (!showsSpinner()) {
        const QSizeF content = contentSize();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const double icon = iconSize();
        // Capped at the room between the paddings; when the content is wider, the label gives way
        // and is elided.
        const double innerW = std::min(content.width(), width() - 2 * style.paddingH);
        double x = (width() - innerW) / 2;
        auto flip = [&](QRectF r) {
            if (rtl) {
                // QRectF::right() is the true edge, so no correction by 1 is needed here, unlike
                // in place().
                r.moveLeft(width() - r.right());
            }
            return r;
        };
        const QColor given = m_args.iconColor ? m_args.iconColor->of(this) : fg;
        // iconColor counts for the pill and for the icon-only form; a styled button with a label
        // paints its icon in the foreground colour.
        const QColor iconColor = !(m_args.style && !isIconOnly()) ? given : fg;
        if (!m_args.icon.isEmpty() || isIconOnly()) {
            paintStrokeIcon(p, flip(QRectF(x, (height() - icon) / 2, icon, icon)), m_args.icon,
                            isIconOnly() ? given : iconColor);
            x += icon + (m_args.style ? 8 : 6);
        }
        if (!isIconOnly()) {
            p.setFont(labelFont());
            p.setPen(fg);
            const double trailingW = m_args.trailing ? m_args.trailing->sizeHint().width() + (m_args.style ? 0 : 6) : 0;
            // What remains after the icon and the trailing widget. In the pill example x has moved
            // on by 22 and the trailing part takes 26, so 98 - 22 - 26 = 50, the label's own
            // width. The 1 added below keeps rounding from eliding a label that just fits.
            const double labelW = std::max(0.0, innerW - (x - (width() - innerW) / 2) - trailingW);
            const QRectF labelBox = flip(QRectF(x, 0, labelW + 1, height()));
            // The label runs in the button's own reading direction, not the
            // painter's (the application's): an Arabic label that ends in a
            // number or a Latin word still ends at the left.
            p.drawText(labelBox, p.fontMetrics().elidedText(m_args.label, Qt::ElideRight, int(labelW + 1)),
                       paragraphOption(Qt::AlignVCenter | startAlignment(rtl), rtl));
        }
    }
    QPainterPath ring;
    ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), style.radius, style.radius);
    paintFocusRing(p, ring);
}

} // namespace zarvo
