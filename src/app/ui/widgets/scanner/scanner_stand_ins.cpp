/*
 * Paints a handful of small scanner widgets by hand and opens modals for them. A button hands its
 * drawing to a stored painter function, and the action button plugs its own paint method into that
 * slot, so its clicks, keys and focus come from the shared base. The dot and the chip share one
 * static dot painter and the same pulse formula. Their setInputs stores the values first, then
 * starts or stops the pulse, then syncs the ticker, whose condition reads the flag just stored.
 */
#include "ui/widgets/scanner/scanner_stand_ins.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/scanner/scanner_icons.h"
#include "ui/widgets/scanner/scanner_painters.h"
#include "ui/widgets/scanner/scanner_tokens.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace zarvo {

PaintedButton::PaintedButton(const QString& accessibleLabel, Painter painter, QSize size, QWidget* parent)
    : QAbstractButton(parent), m_painter(std::move(painter)), m_size(size)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // During construction this virtual call reaches PaintedButton::setLabel, not an override, so a
    // subclass has to store its own copy of the label.
    setLabel(accessibleLabel);
    resize(size);
}

void PaintedButton::setPainter(Painter painter)
{
    m_painter = std::move(painter);
    update();
}

void PaintedButton::setLabel(const QString& label)
{
    setAccessibleName(label);
    setToolTip(label);
}

// Changes only what sizeHint() reports and tells the layout to ask again; a button outside a
// layout keeps its current size.
void PaintedButton::setPreferredSize(QSize size)
{
    m_size = size;
    updateGeometry();
}

void PaintedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An empty painter is allowed and leaves the button blank; calling an empty std::function
    // would throw.
    if (m_painter) {
        m_painter(painter, *this);
    }
}

void PaintedButton::keyPressEvent(QKeyEvent* event)
{
    // Both Enter keys, main and keypad, go through click(), so they emit the same signals as a
    // mouse click and do nothing on a disabled button. Space is left to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void paintFocusRing(QPainter& painter, const PaintedButton& button, const QRectF& rect, double radius)
{
    // The gallery shows the focused look without a focused window.
    if (!button.hasFocus() && !button.property("showFocusRing").toBool()) {
        return;
    }
    // Saving and restoring keeps the ring's pen and brush from leaking into whatever the caller
    // paints next.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colorScheme(&button).primary, AppBorder::focus));
    // A stroke is centred on its path, so the path is moved in by 1 to keep the ring from being
    // cut at the widget's edge.
    painter.drawPath(AppRadius::all(radius).path(rect.adjusted(1, 1, -1, -1)));
    painter.restore();
}

// ---------------------------------------------------------------------------

PulseDot::PulseDot(QWidget* parent) : QWidget(parent), m_ticker(this, [this] { return m_pulsing; })
{
    // Clicks go through the dot to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PulseDot::setInputs(const QColor& color, double size, bool pulsing, bool glow)
{
    m_color = color;
    m_size = size;
    m_glow = glow;
    // The pulse is touched only when the flag changes, so repeated calls with the same value don't
    // make the fade jump back to its start.
    if (pulsing != m_pulsing) {
        m_pulsing = pulsing;
        if (pulsing) {
            m_pulse.start();
        } else {
            m_pulse.stop();
        }
    }
    m_ticker.sync();
    updateGeometry();
}

QSize PulseDot::sizeHint() const
{
    // Rounds up so that a fractional size is not cut off: 7.5 asks for 8 pixels.
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void PulseDot::paint(QPainter& painter, const QRectF& rect, const QColor& color, bool glow, double opacity)
{
    painter.save();
    // Multiplies with the opacity already set, so a dot at 0.5 on a painter at 0.5 comes out at
    // 0.25.
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    // The glow goes down first so that the sharp disc covers its middle.
    if (glow) {
        QPainterPath disc;
        disc.addEllipse(rect);
        paintBlurredPath(painter, disc, color, 5);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(rect);
    painter.restore();
}

void PulseDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Centres the dot in whatever room the layout gave: 20 pixels of width and a size of 8 leave 6
    // on either side.
    const QRectF dot((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    // A pulse value of 0 gives opacity 0.5 and a value of 1 gives 1.0; a dot at rest is fully
    // opaque.
    paint(painter, dot, m_color, m_glow, m_pulsing ? 0.5 + 0.5 * m_pulse.value() : 1.0);
}

// ---------------------------------------------------------------------------

namespace {
constexpr double kChipPadH = 16;
constexpr double kChipPadV = 10;
constexpr double kChipGap = 8;
constexpr double kChipDot = 8;
// Both colours are opaque here; the fill gets its transparency when it is painted.
const QColor kGlassChipFill = QColor::fromRgba(0xFF0A111F);
const QColor kGlassChipText = QColor::fromRgba(0xFFEAF2FF);
} // namespace

GlassStatusChip::GlassStatusChip(QWidget* parent) : QWidget(parent), m_ticker(this, [this] { return m_live; })
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
}

void GlassStatusChip::setInputs(const QString& label, bool live, std::optional<QColor> labelColor)
{
    m_label = label;
    m_labelColor = labelColor;
    setAccessibleName(label);
    if (live != m_live) {
        m_live = live;
        if (live) {
            m_pulse.start();
        } else {
            m_pulse.stop();
        }
    }
    m_ticker.sync();
    updateGeometry();
    // Resizes the chip to its new label at once, for use outside a layout. It has to follow the
    // assignment of m_label, which sizeHint() measures.
    adjustSize();
}

QSize GlassStatusChip::sizeHint() const
{
    // Has to measure with the font paintEvent uses. A label 40 wide and 16 high gives 2 * 16 + 8 +
    // 8 + 40 = 88 by 2 * 10 + 16 = 36.
    const QFontMetricsF metrics(textTheme(this).labelSmall().font());
    return {int(std::ceil(2 * kChipPadH + kChipDot + kChipGap + metrics.horizontalAdvance(m_label))),
            int(std::ceil(2 * kChipPadV + std::max(kChipDot, metrics.height())))};
}

void GlassStatusChip::paintEvent(QPaintEvent*)
{
    // | 16 | dot 8 | 8 | label | 16 |, 10 above and below.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the one-pixel outline lies wholly inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath pill = AppRadius::all(AppRadius::pill).path(box);
    painter.fillPath(pill, withAlpha(kGlassChipFill, 0.55));
    painter.setPen(QPen(withAlpha(Qt::white, 0.14), 1.0));
    painter.drawPath(pill);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Positions are worked out from the left and passed through rtlRect, so both directions share
    // one set of sums.
    const QRectF dot(kChipPadH, (height() - kChipDot) / 2, kChipDot, kChipDot);
    const QColor accent = m_live ? colorScheme(this).primary : withAlpha(Qt::white, 0.38);
    PulseDot::paint(painter, rtlRect(dot, width(), rtl), accent, m_live, m_live ? 0.5 + 0.5 * m_pulse.value() : 1.0);

    const TextStyle style = textTheme(this).labelSmall();
    painter.setFont(style.font());
    painter.setPen(m_labelColor.value_or(kGlassChipText));
    // What remains after padding, dot and gap: at a width of 88 this is 40, the label's width that
    // sizeHint() counted in.
    const QRectF text(kChipPadH + kChipDot + kChipGap, 0, width() - 2 * kChipPadH - kChipDot - kChipGap, height());
    painter.drawText(rtlRect(text, width(), rtl), Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_label);
}

// ---------------------------------------------------------------------------

ScannerActionButton::ScannerActionButton(const QString& label, Look look, std::function<void()> onTap,
                                         QWidget* parent)
    : PaintedButton(label, {}, {}, parent), m_label(label), m_look(look)
{
    // Set in the body because the function captures this; the base was built with an empty painter
    // and size.
    setPainter([this](QPainter& painter, const PaintedButton&) { paintButton(painter); });
    const bool pill = look == Look::filledPill || look == Look::outlinedPill;
    setPreferredSize({naturalWidth(), pill ? kPillHeight : kStyledHeight});
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) {
            onTap();
        }
    });
}

void ScannerActionButton::setLabel(const QString& label)
{
    m_label = label;
    PaintedButton::setLabel(label);
    update();
}

// The label plus 20 on either side, rounded up: a text 61.2 wide gives 102.
int ScannerActionButton::naturalWidth() const
{
    const QFontMetricsF metrics(textTheme(this).labelLarge().font());
    return int(std::ceil(metrics.horizontalAdvance(m_label) + 2 * 20));
}

void ScannerActionButton::paintButton(QPainter& painter)
{
    const ColorScheme scheme = colorScheme(this);
    const bool pill = m_look == Look::filledPill || m_look == Look::outlinedPill;
    const bool filled = m_look == Look::filledPill || m_look == Look::primary;
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = pill ? AppRadius::pill : AppRadius::button;
    const QPainterPath shape = AppRadius::all(radius).path(box);
    // The fill is settled in steps, and a later one wins: primary for filled looks, nearly opaque
    // surface for secondary, nothing for an outlined pill, and the pressed colour over them all.
    QColor fill = filled ? scheme.primary : QColor(Qt::transparent);
    if (!filled && m_look == Look::secondary) {
        fill = withAlpha(scheme.surface, 0.9);
    }
    if (isDown()) {
        fill = filled ? scheme.primary.darker(115) : withAlpha(scheme.onSurface, 0.08);
    }
    painter.fillPath(shape, fill);
    // Outlined pills stand on the dark camera panel; the styled secondary
    // button on an ordinary surface.
    const bool onCamera = m_look == Look::outlinedPill;
    if (!filled) {
        painter.setPen(QPen(onCamera ? withAlpha(Qt::white, 0.45) : withAlpha(scheme.outline, 0.8), AppBorder::thin));
        painter.drawPath(shape);
    }
    painter.setFont(textTheme(this).labelLarge().font());
    painter.setPen(filled ? scheme.onPrimary : (onCamera ? QColor(Qt::white) : scheme.onSurface));
    const QFontMetricsF metrics(painter.font());
    // At a natural width of 102 the box is 100 and the text may take 84, so a label of 61.2 fits
    // whole; it is shortened only when the button is squeezed.
    painter.drawText(box, Qt::AlignCenter, metrics.elidedText(m_label, Qt::ElideRight, box.width() - 16));
    // Takes the full rectangle, since paintFocusRing does its own inset.
    paintFocusRing(painter, *this, QRectF(rect()), radius);
}

// ---------------------------------------------------------------------------

void showAdaptiveModal(QWidget* context, const QString& title, QWidget* child, int maxWidth,
                       std::function<void()> onClosed)
{
    // The kit's adaptive modal on the window's own modal host: a bottom sheet
    // on compact windows, a side sheet on wide ones, counted by the host.
    AdaptiveModalOptions options;
    options.title = title;
    options.maxWidth = maxWidth;
    options.semanticLabel = title;
    ModalRoute* route = AppModal::openAdaptive(context, child, std::move(options));
    // Without a route nothing is connected and onClosed does not run. With one, the route is the
    // connection's context, so what onClosed captures has to stay valid until the route closes.
    if (route && onClosed) {
        QObject::connect(route, &ModalRoute::closed, route, [onClosed = std::move(onClosed)] { onClosed(); });
    }
}

} // namespace zarvo
