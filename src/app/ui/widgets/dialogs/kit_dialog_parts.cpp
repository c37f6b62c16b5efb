/*
 * Draws the kit's round close button and its action button by hand, reading the colour scheme at
 * each paint so that a theme change shows with the next repaint. In the action button one busy
 * flag ties the parts together: setBusy() shows the spinner, the click handler drops taps and
 * paintEvent() leaves out the label. The fill comes from fillColor(), which callers can also
 * query.
 */
#include "ui/widgets/dialogs/kit_dialog_parts.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/kit_label.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

namespace zarvo {


namespace {

class RoundCloseButton final : public KitGlyphButton {
public:
    RoundCloseButton(QWidget* parent)
        : KitGlyphButton(AppGlyphs::close(), 15, 28, [](const QWidget* w) { return colorScheme(w).outline; }, parent)
    {
        setFixedSize(28, 28);
        keepKitName(this, QStringLiteral("Close"), QStringLiteral("إغلاق"));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner scope ends this painter before the base class paints over the disc,
            // because Qt allows only one active painter on a widget at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colorScheme(this).surfaceContainerHighOr());
            painter.drawEllipse(QRectF(rect()));
        }
        KitGlyphButton::paintEvent(event);
    }
};

} // namespace

KitGlyphButton* roundCloseButton(std::function<void()> onTap, QWidget* parent)
{
    auto* button = new RoundCloseButton(parent);
    button->setOnTap(std::move(onTap));
    return button;
}

KitActionButton::KitActionButton(Look look, std::function<void()> onTap, QWidget* parent)
    : QPushButton(parent), m_look(look), m_spinner(new AppSpinner({18, QColor(), 2}, this))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
    // The width stretches with the layout. The height follows the 48 of sizeHint() and can be
    // squeezed no lower than the 44 set above.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_spinner->hide();
    connect(this, &QPushButton::clicked, this, [this, onTap = std::move(onTap)] {
        // A busy button stays enabled and keeps its normal colours, so clicks still arrive and are
        // dropped here. An empty callback is ignored as well.
        if (!m_busy && onTap) {
            onTap();
        }
    });
}

void KitActionButton::setAccent(const QColor& accent)
{
    m_accent = accent;
    update();
}

void KitActionButton::setBusy(bool busy)
{
    // Repeating the current state changes nothing, so callers need not track it.
    if (m_busy == busy) {
        return;
    }
    m_busy = busy;
    m_spinner->setVisible(busy);
    // Centres the spinner: one 18 units wide in a button of 200 by 48 goes to (91, 15).
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    setAccessibleDescription(busy ? bilingualText(this, "Loading", "جارٍ التحميل") : QString());
    update();
}

QColor KitActionButton::fillColor() const
{
    const ColorScheme scheme = colorScheme(this);
    const QColor accent = m_accent.isValid() ? m_accent : scheme.primary;
    QColor fill = m_look == Look::primary ? accent : withAlpha(accent, 0.12);
    // Tested last so that the disabled grey replaces the accent in both looks.
    if (!isEnabled()) {
        fill = withAlpha(scheme.onSurface, 0.12);
    }
    return fill;
}

QSize KitActionButton::sizeHint() const
{
    const QFontMetrics metrics(textTheme(this).labelLarge().font());
    // The 40 gives 20 units of room on each side, so a text 60 wide asks for 100 by 48.
    return {metrics.horizontalAdvance(text()) + 40, 48};
}

void KitActionButton::paintEvent(QPaintEvent*)
{
    // ┌──────────── radius 12 ────────────┐
    // │           label / spinner          │  48 high, labelLarge 600
    // └────────────────────────────────────┘
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const QColor accent = m_accent.isValid() ? m_accent : scheme.primary;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, fillColor());
    if (underMouse() && isEnabled() && !m_busy) {
        painter.fillPath(shape, withAlpha(m_look == Look::primary ? scheme.onPrimary : accent, 0.08));
    }
    if (hasFocus()) {
        painter.setPen(QPen(withAlpha(accent, 0.6), 2));
        painter.drawPath(shape);
    }
    // Repeated at each paint because the button may have been resized since setBusy() placed the
    // spinner.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    // Fill and focus ring are already drawn, so a busy button loses only its label.
    if (m_busy) {
        return;
    }
    QColor ink = m_look == Look::primary ? scheme.onPrimary : accent;
    if (!isEnabled()) {
        ink = withAlpha(scheme.onSurface, 0.38);
    }
    painter.setFont(textTheme(this).labelLarge().withWeight(600).font());
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace zarvo
