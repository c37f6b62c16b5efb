/*
 * Shows the state of a hardware barcode scanner as a card, a one-line strip or a full-screen page,
 * with an animated disc, a title, a hint, the device name and the last code. Data comes in through
 * setInputs, which starts or restarts the failure timer, rebuilds the child widgets when the shape
 * changes, and then lets refresh push texts, colours and states into them. The disc and the card
 * keep a pointer to the panel and ask it for the accent while they paint, so a change of look
 * needs a repaint of them too. The failure look outranks the captured one, which outranks live and
 * paused. The child pointers are cast by variant, so rebuild has to run before refresh whenever
 * the variant changes.
 */
#include "ui/widgets/scanner/app_hardware_scanner_panel.h"

#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/scanner/scanner_painters.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

namespace zarvo {

namespace {

// One line, ended with an ellipsis when it does not fit.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // One line tall enough for the ink of its font, tails and dots included.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, lineHeight()}; }
    // A width of 0 keeps a long code or title from widening the layout; the label takes the width
    // it is given and paintEvent cuts the text to that.
    [[nodiscard]] QSize sizeHint() const override { return {0, lineHeight()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        // The start side follows the reading direction, as a plain label's does.
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
        // The whole label, ink included: the text option clips to it.
        const QRect line = rect();
        // A sentence opening with a Latin word still reads in the page's direction.
        painter.drawText(line, shown, paragraphOption(align | Qt::AlignVCenter, layoutDirection() == Qt::RightToLeft));
    }

private:
    // Contents margins are added on top of the ink height, so a label with margins keeps the full
    // line for its letters.
    [[nodiscard]] int lineHeight() const
    {
        const QMargins m = contentsMargins();
        return inkLineHeight(font()) + m.top() + m.bottom();
    }
};

// A wrapped title whose words cross-fade over 200 ms when they change: the
// old text fades out as the new one fades in.
class CrossFadeLabel : public QLabel {
public:
    // The fade starts at its end value, 1, which stands for "the current text is fully in".
    explicit CrossFadeLabel(QWidget* parent) : QLabel(parent), m_fade(new KitAnimation(this, AppMotion::short_))
    {
        m_fade->reset(1);
        m_fade->onTick([this] { update(); });
    }
    // Called on each refresh, so an unchanged text has to leave at once; otherwise a theme change
    // or a repeated input would start the fade again with the same words on both sides.
    void setTextFading(const QString& text)
    {
        if (text == this->text()) {
            return;
        }
        m_previous = this->text();
        setText(text);
        // Words fade only when there is something on screen to fade from. A hidden label, or one
        // that had no text yet, gets a duration of 0 and simply takes the new words.
        m_fade->setDuration(isVisible() && !m_previous.isEmpty() ? AppMotion::fromContext(this, AppMotion::short_)
                                                                 : std::chrono::milliseconds(0));
        // Back to 0 first, so a change in the middle of a fade starts a full new one. The text
        // that was still coming in is then the one going out.
        m_fade->reset(0);
        m_fade->forward();
    }

protected:
    // At rest the plain label does the painting. During a fade both texts are drawn by hand in the
    // same rectangle with opposite opacities: at t = 0.25 the old words have 0.75 and the new ones
    // 0.25.
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_fade->isRunning()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        // QLabel's own painting is bypassed here, so its mirroring of the alignment and its word
        // wrap have to be repeated in the flags.
        const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextWordWrap;
        const double t = m_fade->value();
        painter.setOpacity(1 - t);
        painter.drawText(contentsRect(), flags, m_previous);
        painter.setOpacity(t);
        painter.drawText(contentsRect(), flags, text());
    }

private:
    KitAnimation* m_fade;
    // The words on their way out; read only while the fade runs.
    QString m_previous;
};

// The full screen is the one shape without a card, so this test also separates the deep disc and
// the pulsing dot from the flat look.
bool isFullscreen(AppHardwareScannerVariant v) { return v == AppHardwareScannerVariant::fullscreen; }

// `top` laid over `bottom`, both possibly translucent.
QColor over(const QColor& top, const QColor& bottom)
{
    const double ta = top.alphaF();
    const double ba = bottom.alphaF();
    // Source-over with straight alpha. An accent of 0.14 over a base of 0.72 gives 0.14 + 0.72 ×
    // 0.86 = 0.7592, and the accent's share of each channel is 0.14 / 0.7592, about 0.18.
    const double a = ta + ba * (1 - ta);
    // Two fully transparent colours would make the channel formula divide by zero.
    if (a <= 0) {
        return QColor(Qt::transparent);
    }
    auto channel = [&](double t, double b) { return (t * ta + b * ba * (1 - ta)) / a; };
    return QColor::fromRgbF(float(channel(top.redF(), bottom.redF())), float(channel(top.greenF(), bottom.greenF())),
                            float(channel(top.blueF(), bottom.blueF())), float(a));
}

} // namespace

// The animated disc: a flat look in the hero and strip shapes, a deep,
// floating one with a dashed ring on the full screen.
class AppHardwareScannerPanel::Orb : public QWidget {
public:
    // The widget is larger than its disc because the effects paint inside its bounds. The flat
    // look needs room for a ring of 1.45 × size and its pen: a disc of 55 gets a side of 83 for a
    // ring of 79.75. The deep look adds 52 for the dashed ring and 8 in height for the float, so a
    // disc of 130 gets 182 by 190.
    Orb(AppHardwareScannerPanel* panel, double size, bool heroLook)
        : QWidget(panel), m_panel(panel), m_size(size), m_heroLook(heroLook)
    {
        setObjectName(QStringLiteral("scannerOrb"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int side = int(std::ceil(heroLook ? size + 52 : 1.5 * size));
        setFixedSize(side, side + (heroLook ? 8 : 0));
        m_fill->onTick([this] { update(); });
    }

    // How far the disc has eased into its active colours; the panel hands it on through orbFill.
    [[nodiscard]] double fill() const { return m_fill->value(); }

    // Takes the new state and starts only the animations whose part of it changed, so repeated
    // calls with the same values don't disturb a running ring, float or pop.
    void sync(bool live, bool popped)
    {
        // Compared with the old fields, so this has to come before they are overwritten below.
        // Live and popped share one active colour: going from live to captured while live leaves
        // the fill alone.
        if ((live || popped) != (m_live || m_popped)) {
            // The first look is taken as it stands; changes after it ease.
            m_fill->setDuration(m_synced ? AppMotion::fromContext(this, AppMotion::short_) : std::chrono::milliseconds(0));
            (live || popped) ? m_fill->forward() : m_fill->reverse();
        }
        m_synced = true;
        // The pop runs on both edges. The animation counts up each time, and paintEvent reads
        // m_popped to decide whether that means growing or settling back.
        if (popped != m_popped) {
            m_popped = popped;
            m_pop.setDuration(AppMotion::fromContext(this, AppMotion::short_));
            m_pop.stop(0.0);
            m_pop.start(true);
        }
        if (live != m_live) {
            m_live = live;
            if (live) {
                m_ring.start(true);
                // The float moves the whole deep disc; the flat look has no room reserved for it
                // and doesn't read its value.
                if (m_heroLook) {
                    m_float.start();
                }
            } else {
                m_ring.stop(0.0);
                m_float.stop();
            }
        }
        // Repaints even when neither flag changed: a failure that follows a capture keeps popped
        // true, yet the glyph turns from the check to the warning and the accent to the error
        // colour.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        const QColor accent = m_panel->accent();
        const QColor onAccent = m_panel->failureLook() ? scheme.onError : colors(this).onSuccess;
        // Active switches at once and picks the dashed ring's colour, while the eased fill value
        // below blends the disc and the glyph.
        const bool active = m_live || m_popped;
        // How far the disc has gone over to its active colours.
        const double on = std::clamp(m_fill->value(), 0.0, 1.0);
        // This curve overshoots, so the scales below briefly pass their end value before they
        // settle.
        const double popT = easeOutBack(m_pop.value());
        const double s = m_size;
        if (!m_heroLook) {
            const QPointF c(width() / 2.0, height() / 2.0);
            // The ring gives way while a capture or a failure shows, though its animation keeps
            // running and it reappears once the pop ends.
            if (m_live && !m_popped) {
                const double t = m_ring.value();
                // The ring grows out of the disc's edge and fades as it goes: a disc of 55 sends
                // it from 55 at an alpha of 0.35 to 79.75 at 0.
                const double d = s * (1 + 0.45 * t);
                painter.setPen(QPen(withAlpha(accent, (1 - t) * 0.35), 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(c, d / 2, d / 2);
            }
            // Both directions meet at 1.12, so the disc shrinks from the size it had reached. In
            // this look the pop scales the disc and leaves the glyph's size alone.
            const double scale = m_popped ? 1.0 + 0.12 * popT : 1.12 - 0.12 * popT;
            // The scale counts only during a pop or while popped. Without that test a disc that
            // has not popped yet, with the pop value at 0, would be drawn at 1.12 times its size.
            const double d = s * (m_pop.isRunning() || m_popped ? scale : 1.0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(lerpColor(withAlpha(scheme.surfaceContainerHighestOr(), 0.8), accent, on));
            painter.drawEllipse(c, d / 2, d / 2);
            const double g = 0.45 * s;
            paintStrokeIcon(painter, m_panel->orbGlyph(), QRectF(c - QPointF(g / 2, g / 2), QSizeF(g, g)),
                            lerpColor(scheme.onSurfaceVariantOr(), onAccent, on), 1.8);
            return;
        }
        // The whole orb floats up by 8 × v.
        const double lift = 8 * easeInOut(m_float.value());
        // At rest the square sits 8 below the top and at full lift it touches the top, which uses
        // up the 8 added to the widget's height. Ring, disc, shadow and glyph are all placed from
        // it and so move together.
        const QRectF square(0, 8 - lift, s + 52, s + 52);
        paintDashedRing(painter, square, active ? withAlpha(accent, 0.25) : scheme.outlineVariant);
        const QPointF c = square.center();
        const QRectF disc(c - QPointF(s / 2, s / 2), QSizeF(s, s));
        // The quiet disc stays underneath while the active one fades in over it, and is left out
        // once the active one covers it.
        if (on < 1) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(scheme.surfaceContainerHighestOr());
            painter.drawEllipse(disc);
        }
        if (on > 0) {
            painter.save();
            painter.setOpacity(on);
            // The darker end of the gradient keeps hue and saturation and takes 0.72 of the
            // lightness, so 0.5 becomes 0.36.
            QColor deep = accent.toHsl();
            deep.setHslF(deep.hslHueF(), deep.hslSaturationF(), std::clamp(deep.lightnessF() * 0.72, 0.0, 1.0),
                         deep.alphaF());
            QPainterPath shadow;
            shadow.addEllipse(disc.translated(0, 18));
            paintBlurredPath(painter, shadow, withAlpha(accent, 0.3), 20);
            if (m_live && !m_popped) {
                const double u = easeOut(m_ring.value());
                // The halo spreads at most 22 beyond the disc, inside the margin of 26 that the
                // square leaves on each side.
                const double spread = 22 * u;
                painter.setPen(Qt::NoPen);
                painter.setBrush(withAlpha(accent, (1 - u) * 0.28));
                painter.drawEllipse(disc.adjusted(-spread, -spread, spread, spread));
            }
            QLinearGradient fill(disc.topLeft(), disc.bottomRight());
            fill.setColorAt(0, accent);
            fill.setColorAt(1, deep.toRgb());
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(disc);
            painter.restore();
        }
        // Same scheme as the flat look, but here the glyph pops and the disc keeps its size. For a
        // disc of 130 the glyph goes from 54.6 to about 59.
        const double scale = m_popped ? 1.0 + 0.08 * popT : 1.08 - 0.08 * popT;
        const double g = 0.42 * s * (m_pop.isRunning() || m_popped ? scale : 1.0);
        paintStrokeIcon(painter, m_panel->orbGlyph(), QRectF(c - QPointF(g / 2, g / 2), QSizeF(g, g)),
                        lerpColor(scheme.outline, onAccent, on), 1.6);
    }

private:
    // Asked for accent, glyph and failure look at paint time, so no copies can go stale; the panel
    // owns this widget as its parent.
    AppHardwareScannerPanel* m_panel;
    double m_size;
    bool m_heroLook;
    bool m_live = false;
    bool m_popped = false;
    ScannerAnimation m_ring{this, std::chrono::milliseconds(1800), ScannerAnimation::Repeat::loop};
    ScannerAnimation m_float{this, std::chrono::milliseconds(3600), ScannerAnimation::Repeat::pingPong};
    ScannerAnimation m_pop{this, std::chrono::milliseconds(200), ScannerAnimation::Repeat::once};
    KitAnimation* m_fill = new KitAnimation(this, AppMotion::short_, QEasingCurve::OutCubic);
    // False until the first sync, which makes a panel created live appear in its active colours
    // without easing into them.
    bool m_synced = false;
};

namespace {

// The device line: a leading mark, the device name and "· connected".
class DevicePill : public QWidget {
public:
    DevicePill(AppHardwareScannerPanel* panel, AppHardwareScannerVariant variant)
        : QWidget(panel), m_variant(variant)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The pulse follows only a change of live, while the texts are taken on each call. Both
    // strings enter the size hint, so the layout has to be told by updateGeometry.
    void setInputs(QString name, QString connected, bool live)
    {
        m_name = std::move(name);
        m_connected = std::move(connected);
        if (live != m_live) {
            m_live = live;
            // Only the full screen's pill has the pulsing dot.
            if (live && isFullscreen(m_variant)) {
                m_pulse.start();
            } else {
                m_pulse.stop();
            }
        }
        update();
        setAccessibleName(m_name + QStringLiteral(" · ") + m_connected);
        updateGeometry();
    }
    // Never squeezed below its line: the tails of Arabic words would go.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    // Adds up what paintEvent lays out: inset, mark, a gap of 8, text, inset, and 1 spare for
    // rounding. In the hero shape that is 12 + 13 + 8 + text + 12 + 1. A change to the spacing
    // there has to be made here as well, or the text gets clipped.
    [[nodiscard]] QSize sizeHint() const override
    {
        const auto [h, v] = insets();
        const QFontMetricsF strong(nameFont());
        const QFontMetricsF base(baseFont());
        const double text = strong.horizontalAdvance(m_name) + base.horizontalAdvance(QStringLiteral(" · ") + m_connected);
        // Tall enough for the ink of the script that draws it.
        return {int(std::ceil(2 * h + mark() + 8 + text + 1)),
                int(std::ceil(2 * v + std::max(inkLineHeight(baseFont()), inkLineHeight(nameFont()))))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        const bool boxed = m_variant != AppHardwareScannerVariant::strip;
        if (boxed) {
            // Half a unit in on each side keeps the outline's pen of width 1 wholly inside the
            // widget.
            const QPainterPath pill = AppRadius::all(AppRadius::pill).path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
            painter.fillPath(pill, isFullscreen(m_variant) ? scheme.surface : withAlpha(scheme.surface, 0.4));
            painter.setPen(QPen(withAlpha(scheme.outlineVariant, 0.5), 1));
            painter.drawPath(pill);
        }
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const auto [h, v] = insets();
        // Positions are worked out as if reading left to right; rtlRect then mirrors each box
        // within the widget's width.
        const QRectF markBox(h, (height() - mark()) / 2, mark(), mark());
        if (isFullscreen(m_variant)) {
            AppPulseDot::paintDot(painter, rtlRect(markBox, width(), rtl), m_live ? colors(this).success : scheme.outline, false,
                            m_live ? 0.5 + 0.5 * m_pulse.value() : 1.0);
        } else {
            paintStrokeIcon(painter, ScannerGlyphs::plug(), rtlRect(markBox, width(), rtl), scheme.onSurfaceVariantOr());
        }
        // One line: the name in its own weight, then " · " and the status
        // word, in the widget's reading direction.
        const double x = h + mark() + 8;
        // What remains after the mark and both insets: a hero pill 200 wide has x = 33 and room
        // for 200 − 33 − 12 = 155.
        const double room = width() - x - h;
        const QString name = m_name;
        const QString text = name + QStringLiteral(" · ") + m_connected;
        QTextLayout layout(text, baseFont());
        QTextOption option(startAlignment(rtl) | Qt::AlignVCenter);
        option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        QTextCharFormat strong;
        strong.setFont(nameFont());
        strong.setForeground(scheme.onSurface);
        QTextCharFormat rest;
        rest.setFont(baseFont());
        rest.setForeground(scheme.onSurfaceVariantOr());
        // The two ranges meet at the end of the name and cover the text without a gap. A name of 2
        // characters with the status "on" gives 0–2 in the strong format and the 5 characters of "
        // · on" in the other.
        layout.setFormats({{0, int(name.size()), strong}, {int(name.size()), int(text.size() - name.size()), rest}});
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(room);
        layout.endLayout();
        painter.save();
        // The line doesn't wrap and isn't shortened, so a name too long for the room is cut here
        // instead of running over the inset or the mark.
        painter.setClipRect(rtlRect(QRectF(x, 0, room, height()), width(), rtl));
        layout.draw(&painter, rtlRect(QRectF(x, (height() - line.height()) / 2, room, line.height()), width(), rtl).topLeft());
        painter.restore();
    }

private:
    // Horizontal first, then vertical; sizeHint and paintEvent both read them from here so that
    // they agree.
    [[nodiscard]] std::pair<double, double> insets() const
    {
        switch (m_variant) {
        case AppHardwareScannerVariant::fullscreen:
            return {17, 10};
        case AppHardwareScannerVariant::hero:
            return {12, 6};
        case AppHardwareScannerVariant::strip:
            return {0, 0};
        }
        return {0, 0};
    }
    [[nodiscard]] double mark() const { return isFullscreen(m_variant) ? 8 : 13; }
    [[nodiscard]] QFont baseFont() const
    {
        return (isFullscreen(m_variant) ? textTheme(this).labelMedium() : textTheme(this).bodySmall()).font();
    }
    // Same base style as the status word with a heavier weight. It is wider for that, which is why
    // sizeHint measures the two parts with their own fonts.
    [[nodiscard]] QFont nameFont() const
    {
        const TextStyle base = isFullscreen(m_variant) ? textTheme(this).labelMedium() : textTheme(this).bodySmall();
        return base.withWeight(isFullscreen(m_variant) ? 700 : 500).font();
    }

    AppHardwareScannerVariant m_variant;
    QString m_name;
    QString m_connected;
    bool m_live = false;
    ScannerAnimation m_pulse{this, std::chrono::milliseconds(1300), ScannerAnimation::Repeat::pingPong};
};

// The glass card of the hero and strip shapes.
class PanelCard : public QWidget {
public:
    // Each tick also repaints the panel, which draws the card's shadow itself and reads the
    // strength from emphasis().
    explicit PanelCard(AppHardwareScannerPanel* panel)
        : QWidget(panel), m_panel(panel), m_emphasis(new KitAnimation(this, AppMotion::short_))
    {
        m_emphasis->onTick([this] {
            update();
            m_panel->update(); // the shadow under the card
        });
    }
    // Called on each refresh; the check keeps an emphasis that is already on its way from being
    // started again.
    void setEmphasis(bool on)
    {
        if (on == m_on) {
            return;
        }
        m_on = on;
        // Before it shows the card simply takes its look.
        m_emphasis->setDuration(isVisible() ? AppMotion::fromContext(this, AppMotion::short_) : std::chrono::milliseconds(0));
        if (on) {
            m_emphasis->forward();
        } else {
            m_emphasis->reverse();
        }
    }
    [[nodiscard]] double emphasis() const { return m_emphasis->value(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Frosted glass under a base fill; the emphasised look (a tinted
        // gradient from the top-end corner to the bottom-start corner and an
        // accent border) fades in over the quiet one.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        const bool dark = isDark(this);
        const QColor base = withAlpha(scheme.surface, dark ? 0.60 : 0.72);
        const QColor accent = m_panel->accent();
        // The border is 1.5 wide at full emphasis, and half of that, 0.75, is the inset that keeps
        // it inside the card.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        const QPainterPath shape = AppRadius::all(AppRadius::xl).path(box);
        const double t = emphasis();
        // The orb and the title animating on the glass repaint their own
        // part of the card every frame: the blurred backdrop is laid again
        // for those. A repaint of the whole card (the window or the panel
        // painted anew, a new theme) blurs what lies behind it now.
        if (event->region().boundingRect().contains(rect())) {
            m_backdrop = {};
        }
        // The key holds the colours, the theme's darkness and the emphasis in thousandths (0.25
        // counts as 250), because the panel's shadow behind the glass changes with the emphasis.
        paintFrostedBackdrop(painter, this, shape, 14, &m_backdrop,
                             qHashMulti(0, scheme.surface.rgba(), scheme.shadowOr().rgba(), dark, qRound(t * 1000)));
        painter.fillPath(shape, base);
        if (t > 0) {
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            QLinearGradient fill(rtl ? box.topLeft() : box.topRight(), rtl ? box.bottomRight() : box.bottomLeft());
            // Each stop is the accent already mixed onto the base. The tint drops from 0.14, or
            // 0.18 in the dark, to 0.05 at about a third of the way and to none at the far corner.
            fill.setColorAt(0, over(withAlpha(accent, dark ? 0.18 : 0.14), base));
            fill.setColorAt(0.35, over(withAlpha(accent, 0.05), base));
            fill.setColorAt(1, base);
            painter.save();
            painter.setOpacity(t);
            painter.fillPath(shape, fill);
            painter.restore();
        }
        const QColor quietBorder = withAlpha(scheme.outlineVariant, 0.6);
        // Colour and width move together with the fade: halfway through, the border is 1.25 wide.
        painter.setPen(QPen(lerpColor(quietBorder, withAlpha(accent, 0.35), t), 1 + 0.5 * t));
        painter.drawPath(shape);
    }

private:
    AppHardwareScannerPanel* m_panel;
    KitAnimation* m_emphasis;
    bool m_on = false;
    FrostedBackdropCache m_backdrop;
};

} // namespace

// The first setInputs finds no children and builds them, so the scope watch added afterwards has
// something to refresh when a theme or another watched scope changes.
AppHardwareScannerPanel::AppHardwareScannerPanel(Inputs inputs, QWidget* parent) : QWidget(parent)
{
    setInputs(std::move(inputs));
    watchScopes(this, [this](int) { refresh(); });
}

// The pending callback uses this panel, so it is cancelled before the panel goes.
AppHardwareScannerPanel::~AppHardwareScannerPanel()
{
    if (m_failureTimer) {
        m_failureTimer->cancel();
    }
}

void AppHardwareScannerPanel::setInputs(Inputs inputs)
{
    // Has to be decided before the new inputs replace the old. The first call always builds; later
    // ones rebuild only for the values that rebuild turns into structure. The orb is tested as
    // well because the full screen has no card.
    const bool reshape = !m_card && !m_orb ? true : inputs.variant != m_inputs.variant
                                                        || inputs.showPauseResume != m_inputs.showPauseResume
                                                        || inputs.bottomClearance != m_inputs.bottomClearance;
    m_inputs = std::move(inputs);
    // The time identifies a failure. The same inputs may be set again without prolonging the look,
    // and a newer time cancels the running timer and starts a full period. An empty time doesn't
    // end a look that is already showing.
    if (m_inputs.failureAt && m_inputs.failureAt != m_lastFailureAt) {
        m_lastFailureAt = m_inputs.failureAt;
        if (m_failureTimer) {
            m_failureTimer->cancel();
        }
        m_failureShowing = true;
        m_failureTimer = clock().schedule(std::chrono::milliseconds(kFailureShowMillis), false, this, [this] {
            m_failureTimer.reset();
            m_failureShowing = false;
            refresh();
        });
    }
    // Rebuild comes first because refresh fills the widgets it creates and casts them by the
    // current variant.
    if (reshape) {
        rebuild();
    }
    refresh();
}

// Both parts are needed: the timer ends the look, and inputs without a message end it sooner. The
// title relies on this test when it dereferences the message.
bool AppHardwareScannerPanel::failureLook() const { return m_failureShowing && m_inputs.failureMessage.has_value(); }

QColor AppHardwareScannerPanel::accent() const { return failureLook() ? colorScheme(this).error : colors(this).success; }

// The first match wins: failure, captured, live, then paused. A capture that arrives with live off
// still reads as captured. A label that isn't set gives an empty title.
QString AppHardwareScannerPanel::title() const
{
    const AppScannerLabels& l = m_inputs.labels;
    if (failureLook()) {
        return *m_inputs.failureMessage;
    }
    if (m_inputs.captured) {
        return l.hardwareCaptured.value_or(QString());
    }
    if (m_inputs.live) {
        return m_inputs.variant == AppHardwareScannerVariant::strip ? l.hardwareListening.value_or(QString())
                                                                    : l.hardwareReady.value_or(QString());
    }
    return l.hardwarePaused.value_or(QString());
}

// Depends on live alone, so the hint stays the same through a capture or a failure. The strip has
// none, and refresh then leaves the subtitle label untouched.
std::optional<QString> AppHardwareScannerPanel::subtitle() const
{
    if (m_inputs.variant == AppHardwareScannerVariant::strip) {
        return std::nullopt;
    }
    return m_inputs.live ? m_inputs.labels.hardwareTriggerHint.value_or(QString())
                         : m_inputs.labels.hardwarePausedHint.value_or(QString());
}

// Follows the same order as the title, so a failure shows the warning even when the inputs still
// say captured.
const StrokeIcon& AppHardwareScannerPanel::orbGlyph() const
{
    if (failureLook()) {
        return ScannerGlyphs::warning();
    }
    return m_inputs.captured ? ScannerGlyphs::check() : ScannerGlyphs::qrCode();
}

// Replaces the whole widget tree for the current variant. Texts, fonts and colours are left to
// refresh, which has to follow.
void AppHardwareScannerPanel::rebuild()
{
    // A widget holds one layout, so the old one has to go before the new QVBoxLayout can take its
    // place. Deleting it leaves the widgets alive; they are dealt with below.
    delete layout();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Deletion waits for the event loop because a tap on the button can lead through
        // onPauseResume and setInputs back to here, while that button is still running its
        // handler. Hiding keeps the old pieces off the screen until then. Pieces inside a card or
        // scroll area go with it.
        child->deleteLater();
    }
    // These two aren't made for every set of inputs, so a left-over pointer would reach a deleted
    // widget. The other child pointers are all assigned again below.
    m_card = nullptr;
    m_button = nullptr;
    const AppHardwareScannerVariant variant = m_inputs.variant;
    const double orbSize = variant == AppHardwareScannerVariant::hero ? 55
                         : variant == AppHardwareScannerVariant::strip ? 35
                                                                       : 130;
    m_orb = new Orb(this, orbSize, isFullscreen(variant));
    const bool strip = variant == AppHardwareScannerVariant::strip;
    // The type has to match the cast in refresh: the strip gets the eliding label, the other two
    // shapes the fading one.
    m_title = strip ? static_cast<QLabel*>(new ElidingLabel(this)) : new CrossFadeLabel(this);
    m_subtitle = new QLabel(this);
    m_code = new ElidingLabel(this);
    m_device = new DevicePill(this, variant);
    for (QLabel* label : {m_title, m_subtitle, m_code}) {
        // Failure messages and codes come from outside: never markup.
        label->setTextFormat(Qt::PlainText);
    }
    m_code->setLayoutDirection(Qt::LeftToRight);
    markLeftToRightIsland(m_code);
    if (m_inputs.showPauseResume) {
        // The callback is looked up at the time of the tap, so a handler passed in by a later
        // setInputs takes effect without a rebuild.
        m_button = new AppActionButton({.label = m_inputs.live ? m_inputs.labels.pause : m_inputs.labels.resume,
                                        .onTap = [this] {
                                            if (m_inputs.onPauseResume) {
                                                m_inputs.onPauseResume();
                                            }
                                        },
                                        .style = AppButtonStyles::secondaryOf()},
                                       this);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    switch (variant) {
    case AppHardwareScannerVariant::hero: {
        outer->setSpacing(13);
        auto* card = new PanelCard(this);
        m_card = card;
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(20, 26, 20, 26);
        column->setSpacing(0);
        // The pieces were created as children of the panel; adding them to a layout that sits on
        // the card makes them the card's children.
        column->addWidget(m_orb, 0, Qt::AlignHCenter);
        column->addSpacing(12);
        column->addWidget(m_title);
        column->addSpacing(4);
        column->addWidget(m_subtitle);
        column->addSpacing(12);
        column->addWidget(m_device, 0, Qt::AlignHCenter);
        column->addSpacing(10);
        column->addWidget(m_code);
        for (QLabel* label : {m_title, m_subtitle, m_code}) {
            label->setAlignment(Qt::AlignHCenter);
        }
        m_subtitle->setWordWrap(true);
        outer->addWidget(card);
        if (m_button) {
            outer->addWidget(m_button);
        }
        break;
    }
    case AppHardwareScannerVariant::strip: {
        outer->setSpacing(0);
        auto* card = new PanelCard(this);
        m_card = card;
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(0);
        row->addWidget(m_orb, 0, Qt::AlignVCenter);
        row->addSpacing(12);
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(m_title);
        column->addSpacing(2);
        column->addWidget(m_device);
        column->addWidget(m_code);
        // The stretch gives the text column all the width left beside the orb. The title and the
        // code ask for a width of 0 and would have nothing to show without it.
        row->addLayout(column, 1);
        row->addSpacing(8);
        // The subtitle is in no layout here and would otherwise sit unplaced on top of the panel.
        m_subtitle->hide();
        outer->addWidget(card);
        if (m_button) {
            outer->addWidget(m_button);
        }
        break;
    }
    case AppHardwareScannerVariant::fullscreen: {
        // Centred, and scrolled when the screen is too short for it.
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        useKitScrollBars(scroll);
        auto* content = new QWidget;
        content->setAutoFillBackground(false);
        outer->addWidget(scroll);
        auto* form = new QVBoxLayout(content);
        // The clearance is read only here, which is why setInputs counts a change of it as a
        // reshape. Fractions are cut off.
        form->setContentsMargins(32, 80, 32, int(m_inputs.bottomClearance));
        form->setSpacing(0);
        for (QWidget* piece : {static_cast<QWidget*>(m_orb), static_cast<QWidget*>(m_title),
                               static_cast<QWidget*>(m_subtitle), static_cast<QWidget*>(m_device),
                               static_cast<QWidget*>(m_code), static_cast<QWidget*>(m_button)}) {
            // The button is null when pause and resume aren't shown.
            if (piece) {
                piece->setParent(content);
            }
        }
        scroll->setWidget(content);
        // The panel paints the device pill's shadow on its own background, outside the scrolled
        // content, so it has to repaint for the shadow to follow the pill.
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
        QVBoxLayout* outerForm = form;
        outerForm->addStretch(1);
        outerForm->addWidget(m_orb, 0, Qt::AlignHCenter);
        outerForm->addSpacing(28);
        outerForm->addWidget(m_title);
        outerForm->addSpacing(7);
        m_subtitle->setWordWrap(true);
        m_subtitle->setMaximumWidth(280);
        // Lets the subtitle use nearly the whole row up to its limit and centres it beyond that:
        // in a row of 400 it stops at 280 and leaves 60 on each side.
        auto* subtitleRow = new QHBoxLayout;
        subtitleRow->addStretch(1);
        subtitleRow->addWidget(m_subtitle, 100);
        subtitleRow->addStretch(1);
        outerForm->addLayout(subtitleRow);
        outerForm->addSpacing(18);
        outerForm->addWidget(m_device, 0, Qt::AlignHCenter);
        if (m_button) {
            outerForm->addSpacing(16);
            outerForm->addWidget(m_button, 0, Qt::AlignHCenter);
        }
        // Matches the stretch at the top; together they centre the pieces when there is height to
        // spare and shrink to nothing when there isn't.
        outerForm->addStretch(1);
        m_title->setAlignment(Qt::AlignHCenter);
        m_subtitle->setAlignment(Qt::AlignHCenter);
        m_code->hide();
        break;
    }
    }
}

// Brings the existing widgets in line with the inputs and the theme. It may run at any time,
// because the setters it uses for fades and animations compare with the state they already have.
void AppHardwareScannerPanel::refresh()
{
    // Until the first rebuild there is nothing to fill.
    if (!m_orb) {
        return;
    }
    const TextTheme theme = textTheme(this);
    const ColorScheme scheme = colorScheme(this);
    auto style = [&](QLabel* label, TextStyle s, const QColor& color) {
        label->setFont(s.font());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    };
    const AppHardwareScannerVariant variant = m_inputs.variant;
    const QString titleText = title();
    if (variant == AppHardwareScannerVariant::strip) {
        style(m_title, theme.titleSmall(), scheme.onSurface);
        m_title->setText(titleText);
        // Logical: the label turns it to the right in Arabic.
        m_title->setAlignment(Qt::AlignLeft);
    } else {
        style(m_title, variant == AppHardwareScannerVariant::hero ? theme.titleMedium() : theme.titleLarge().withWeight(700),
              scheme.onSurface);
        // The direction is settled for the shown text only; the accessible name below keeps the
        // bare title.
        static_cast<CrossFadeLabel*>(m_title)->setTextFading(withBaseDirection(titleText, layoutDirection() == Qt::RightToLeft));
        m_title->setWordWrap(true);
    }
    m_title->setAccessibleName(titleText);
    if (const std::optional<QString> sub = subtitle()) {
        style(m_subtitle, variant == AppHardwareScannerVariant::hero ? theme.labelMedium() : theme.bodySmall(),
              scheme.onSurfaceVariantOr());
        m_subtitle->setText(withBaseDirection(*sub, layoutDirection() == Qt::RightToLeft));
    }
    // The code line shows once there is a code, and not at all on the full screen. Hiding it keeps
    // an empty line out of the layout.
    if (m_inputs.lastCode && variant != AppHardwareScannerVariant::fullscreen) {
        TextStyle code = variant == AppHardwareScannerVariant::hero ? theme.bodySmall() : theme.titleSmall();
        if (variant == AppHardwareScannerVariant::hero) {
            code.size = 11.5;
        }
        style(m_code, code, variant == AppHardwareScannerVariant::hero ? scheme.outline : scheme.onSurface);
        m_code->setText(*m_inputs.lastCode);
        m_code->show();
    } else {
        m_code->hide();
    }
    static_cast<DevicePill*>(m_device)->setInputs(m_inputs.sourceLabel.value_or(QString()),
                                                  m_inputs.labels.hardwareConnected.value_or(QString()), m_inputs.live);
    // A capture and a failure both count as popped; the orb tells them apart by asking the panel
    // for the glyph and accent.
    m_orb->sync(m_inputs.live, m_inputs.captured || failureLook());
    if (m_card) {
        // A capture alone doesn't raise the card: with live off it keeps the quiet look while the
        // orb pops.
        static_cast<PanelCard*>(m_card)->setEmphasis(m_inputs.live || failureLook());
        // A failure while live leaves the emphasis on but changes the accent, and setEmphasis
        // doesn't repaint for that.
        m_card->update();
    }
    if (m_button) {
        m_button->setLabel(m_inputs.live ? m_inputs.labels.pause : m_inputs.labels.resume);
    }
    setAccessibleName(titleText);
    update();
}

// The full screen has no card and reports 0.
double AppHardwareScannerPanel::shownEmphasis() const
{
    return m_card ? static_cast<const PanelCard*>(m_card)->emphasis() : 0.0;
}

double AppHardwareScannerPanel::orbFill() const { return m_orb ? m_orb->fill() : 0.0; }

void AppHardwareScannerPanel::paintEvent(QPaintEvent*)
{
    const QColor shadow = colorScheme(this).shadowOr();
    if (!isFullscreen(m_inputs.variant)) {
        // The emphasised card's shadow: 10 down, blur 26, fading with it.
        const double t = shownEmphasis();
        // The card is a direct child of the panel, so its geometry is already in the coordinates
        // painted here.
        if (m_card && t > 0) {
            QPainter painter(this);
            paintBoxShadow(painter, QRectF(m_card->geometry()), AppRadius::xl, withAlpha(shadow, 0.08 * t), QPointF(0, 10),
                           26);
        }
        return;
    }
    // Three layers: a vertical wash, a success glow at the top edge towards
    // the end side, a primary glow at the bottom edge towards the start side.
    QPainter painter(this);
    const ColorScheme scheme = colorScheme(this);
    const QRectF area(rect());
    QLinearGradient wash(area.topLeft(), area.bottomLeft());
    wash.setColorAt(0, scheme.surface);
    wash.setColorAt(1, scheme.surfaceContainerLowOr());
    painter.fillRect(area, wash);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double shorter = std::min(area.width(), area.height());
    const double middle = area.width() / 2;
    // Turns "towards the end side" into a sign, so both glows swap sides in a right-to-left
    // layout.
    const double endward = rtl ? -1 : 1;
    // The outer stop is the same colour at an alpha of 0, so the glow thins out without shifting
    // its hue.
    auto glow = [&](QPointF centre, double radius, const QColor& color) {
        QRadialGradient g(centre, radius);
        g.setColorAt(0, color);
        g.setColorAt(1, withAlpha(color, 0));
        painter.fillRect(area, g);
    };
    // With a width of 400 the top glow is centred at 320 and the bottom one at 40; right to left
    // they lie at 80 and 360.
    glow(QPointF(middle + endward * 0.6 * middle, 0), 0.9 * shorter, withAlpha(colors(this).success, 0.10));
    glow(QPointF(middle - endward * 0.8 * middle, area.height()), 0.8 * shorter, withAlpha(scheme.primary, 0.08));
    // The device pill's shadow: 4 down, blur 14.
    if (m_device && m_device->isVisible()) {
        // The pill lies inside the scrolled content, so its position has to be mapped to the
        // panel, which also takes in the scroll offset.
        const QRectF pill(m_device->mapTo(this, QPoint()), m_device->size());
        paintBoxShadow(painter, pill, pill.height() / 2, withAlpha(shadow, 0.07), QPointF(0, 4), 14);
    }
}

} // namespace zarvo
