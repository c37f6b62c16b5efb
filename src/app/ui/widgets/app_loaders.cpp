/*
 * Draws the program's busy and progress indicators, from a spinner and a bar to a pulsing wrapper
 * and a listening orb. Each widget owns its animations; a tick asks for a repaint, or in the pulse
 * moves the child, and the drawing code reads the animation's current value. Motion starts only
 * when animations are allowed, which is checked on construction and again when the looping widgets
 * are shown. The ring differs: it runs once per change, from the fraction on screen to the new
 * one.
 */
#include "ui/widgets/app_loaders.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <cmath>

namespace zarvo {

namespace {

// Resolved while painting, so an indicator without its own colour follows the scheme in force at
// that moment.
QColor orPrimary(const QWidget* w, const QColor& c) { return c.isValid() ? c : colorScheme(w).primary; }

bool motionAllowed() { return !AppMotion::animationsDisabled(); }

} // namespace

// ── spinner ───────────────────────────────────────────────────────────────

AppSpinner::AppSpinner(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_turn(new KitAnimation(this, std::chrono::milliseconds(1333)))
{
    setFixedSize(sizeHint());
    keepKitName(this, QStringLiteral("Loading"), QStringLiteral("جارٍ التحميل"));
    m_turn->onTick([this] { update(); });
    if (motionAllowed()) {
        m_turn->repeat();
    }
}

QSize AppSpinner::sizeHint() const
{
    // Rounded up so that a fractional size is not cut at the right and bottom edges.
    const int side = int(std::ceil(m_args.size));
    return {side, side};
}

bool AppSpinner::isSpinning() const { return m_turn->isRunning() && !m_turn->isPaused(); }

void AppSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Decided afresh at each showing, so a motion setting changed since construction takes effect.
    if (motionAllowed()) {
        m_turn->repeat();
    } else {
        m_turn->stop();
    }
}

void AppSpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the arc; moving the box in by half its width keeps the whole stroke
    // inside the widget.
    const double half = m_args.strokeWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    QPen pen(orPrimary(this, m_args.color), m_args.strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // A three-quarter arc that turns, its length breathing with the turn.
    const double t = m_turn->rawValue();
    // Starts at 12 o'clock and moves clockwise, since Qt's angles grow the other way. One full
    // turn brings it back to the same place, so the loop has no visible seam.
    const double start = 90 - t * 360;
    // The arc is 90° long at t = 0, 270° at t = 0.5 and 90° again at t = 1. drawArc takes
    // sixteenths of a degree, hence the factor 16 below.
    const double span = -(90 + 180 * std::sin(t * M_PI));
    p.drawArc(box, int(start * 16), int(span * 16));
}

// ── linear bar ────────────────────────────────────────────────────────────

AppLinearBar::AppLinearBar(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_sweep(new KitAnimation(this, std::chrono::milliseconds(1800)))
{
    setMinimumHeight(int(std::ceil(m_args.minHeight)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_args.semanticsLabel);
    m_sweep->onTick([this] { update(); });
    sync();
}

// Passing no value turns the bar back into the travelling, indeterminate form.
void AppLinearBar::setValue(std::optional<double> value)
{
    m_args.value = value;
    sync();
    update();
}

void AppLinearBar::sync()
{
    // A bar with a known value has nothing to animate, so the sweep runs just while the value is
    // absent.
    if (!m_args.value && motionAllowed()) {
        m_sweep->repeat();
    } else {
        m_sweep->stop();
    }
}

void AppLinearBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    sync();
}

QSize AppLinearBar::sizeHint() const { return {160, int(std::ceil(m_args.minHeight))}; }

void AppLinearBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = orPrimary(this, m_args.color);
    const QColor track = m_args.trackColor.isValid() ? m_args.trackColor : withAlpha(color, 0.24);
    const double radius = m_args.borderRadius.value_or(0);
    // The bar keeps its own height and is centred when the widget is taller: 4 high in a widget of
    // 10 starts at y = 3.
    const QRectF box(0, (height() - m_args.minHeight) / 2, width(), m_args.minHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    p.drawRoundedRect(box, radius, radius);
    p.setBrush(color);
    if (m_args.value) {
        // Out-of-range values are held at an empty or full bar. At 0.25 a bar 200 wide is filled
        // for 50, measured from the reading start.
        const double f = std::clamp(*m_args.value, 0.0, 1.0);
        p.drawRoundedRect(rtlRect(QRectF(0, box.top(), box.width() * f, box.height()), this), radius, radius);
        return;
    }
    // A segment that travels across in the reading direction.
    const double t = m_sweep->rawValue();
    // For a width of 200 the segment is 70 long and its x runs from -70 to 200. It starts and ends
    // wholly outside the bar, so the jump back at the end of a cycle is not seen.
    const double w = box.width() * 0.35;
    const double x = -w + t * (box.width() + w);
    // Cuts off the part of the segment that is still outside the bar, which would otherwise show
    // when the widget is larger than the bar.
    p.setClipRect(box);
    p.drawRoundedRect(rtlRect(QRectF(x, box.top(), w, box.height()), this), radius, radius);
}

// ── dots ──────────────────────────────────────────────────────────────────

AppDotLoader::AppDotLoader(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_cycle(new KitAnimation(this, std::chrono::milliseconds(1200)))
{
    setFixedSize(sizeHint());
    m_cycle->onTick([this] { update(); });
    if (motionAllowed()) {
        m_cycle->repeat();
    }
}

// A triangle followed by a rest: it rises to 1 at phase 0.4, falls to 0 at 0.8 and stays dark for
// the remaining fifth. Phase 0.6 gives 0.5.
double AppDotLoader::brightness(double phase)
{
    if (phase < 0.4) {
        return phase / 0.4;
    }
    if (phase < 0.8) {
        return 1 - (phase - 0.4) / 0.4;
    }
    return 0;
}

bool AppDotLoader::isCycling() const { return m_cycle->isRunning(); }

double AppDotLoader::dotOpacity(int index) const
{
    // With the cycle stopped the dots are drawn at full strength, not frozen at some dim point.
    if (!m_cycle->isRunning()) {
        return 1.0;
    }
    // Each dot lags the one before by a fifth of the cycle; the clamp holds later dots at their
    // dimmest until their turn. At 0.6 the first three have phases 0.6, 0.4 and 0.2, so opacities
    // 0.65, 1 and 0.65.
    const double phase = std::clamp(m_cycle->rawValue() - 0.2 * index, 0.0, 1.0);
    return 0.3 + 0.7 * brightness(phase);
}

void AppDotLoader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (motionAllowed()) {
        m_cycle->repeat();
    } else {
        m_cycle->stop();
        // No more ticks will come after the stop, so the steady look has to be painted on request.
        update();
    }
}

QSize AppDotLoader::sizeHint() const
{
    // Gaps lie between dots, one fewer than the dots: 3 of size 8 with gap 6 need 36. A count
    // below 1 still reserves the room of one dot, though none is drawn.
    const int n = std::max(1, m_args.count);
    return {int(std::ceil(n * m_args.size + (n - 1) * m_args.gap)), int(std::ceil(m_args.size))};
}

void AppDotLoader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor color = orPrimary(this, m_args.color);
    for (int i = 0; i < m_args.count; ++i) {
        // Multiplies into the colour's own alpha, so a translucent colour stays translucent at the
        // peak.
        p.setBrush(withAlpha(color, color.alphaF() * dotOpacity(i)));
        const QRectF dot(i * (m_args.size + m_args.gap), 0, m_args.size, m_args.size);
        p.drawEllipse(rtlRect(dot, this));
    }
}

// ── ring ──────────────────────────────────────────────────────────────────

AppProgressRing::AppProgressRing(Args args, QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_fill(new KitAnimation(this, AppMotion::medium, QEasingCurve::OutCubic))
{
    setFixedSize(sizeHint());
    // Drawn at once when first shown; later changes move towards the new fraction.
    m_from = m_to = fraction();
    // With the animation at its end, drawnFraction gives m_to.
    m_fill->reset(1);
    m_fill->onTick([this] { update(); });
    restyle();
    watchScopes(this, [this](int) { restyle(); });
}

void AppProgressRing::setProgress(int value, int total)
{
    // Must be read before m_from, m_to and the animation change. When a run is interrupted, the
    // next one then starts from what is on screen and the arc does not jump.
    const double before = drawnFraction();
    m_args.value = value;
    m_args.total = total;
    const double next = fraction();
    // Comes before the early return because the text can change while the fraction does not: going
    // from 1/2 to 2/4 leaves the arc alone but needs a new label.
    restyle();
    if (next == m_to) {
        return;
    }
    m_from = before;
    m_to = next;
    m_fill->setDuration(AppMotion::fromContext(this, AppMotion::medium));
    // Back to 0 together with the new end points, so the first frame still shows `before`: going
    // from 0.25 to 0.75, the arc is at 0.5 when the eased value is 0.5.
    m_fill->reset(0);
    m_fill->forward();
}

double AppProgressRing::fraction() const
{
    // Nothing to count means an empty ring, and the division below is never by zero.
    if (m_args.total < 1) {
        return 0;
    }
    return std::clamp(double(m_args.value) / m_args.total, 0.0, 1.0);
}

double AppProgressRing::drawnFraction() const { return m_from + (m_to - m_from) * m_fill->value(); }

QString AppProgressRing::centreText() const
{
    if (!m_args.label.isEmpty()) {
        return m_args.label;
    }
    return westernNumber(m_args.value) + u'/' + westernNumber(m_args.total);
}

QColor AppProgressRing::ringColor() const
{
    const QColor base = orPrimary(this, m_args.color);
    // Judged by the counts and not by the drawn arc, so the complete colour appears as soon as the
    // last step is reported. A total of 0 does not count as complete.
    if (m_args.total >= 1 && m_args.value >= m_args.total) {
        return m_args.completeColor.isValid() ? m_args.completeColor : base;
    }
    return base;
}

QSize AppProgressRing::sizeHint() const
{
    const int side = int(std::ceil(m_args.size));
    return {side, side};
}

void AppProgressRing::restyle()
{
    // One node for the whole ring: "2 of 3" / "2 من 3", Western digits in both.
    QString spoken = m_args.semanticsLabel;
    // The explicit spoken text comes first, then the visible label, then the counts written out.
    // The words depend on the language, which is why the constructor also runs this on scope
    // changes.
    if (spoken.isEmpty()) {
        spoken = !m_args.label.isEmpty()
            ? m_args.label
            : westernNumber(m_args.value) + kitText(this, QStringLiteral(" of "), QStringLiteral(" من "))
                + westernNumber(m_args.total);
    }
    setAccessibleName(spoken);
    update();
}

void AppProgressRing::paintEvent(QPaintEvent*)
{
    // ┌ size ───────────────┐
    // │ track circle, stroke │  arc from 12 o'clock, clockwise, fraction × 360°
    // │      "2/3"           │  body-small 500, on-surface
    // └──────────────────────┘
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double half = m_args.strokeWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    QPen track(colorScheme(this).outlineVariant, m_args.strokeWidth);
    track.setCapStyle(Qt::RoundCap);
    p.setPen(track);
    p.drawEllipse(box);
    const double drawn = drawnFraction();
    // At zero the arc is skipped altogether, so its round caps leave no dot at the top.
    if (drawn > 0) {
        QPen arc(ringColor(), m_args.strokeWidth);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        // Starts at 90° and runs clockwise through the minus sign; half done is 0.5 × 360 × 16 =
        // 2880 sixteenths.
        p.drawArc(box, 90 * 16, -int(std::round(drawn * 360 * 16)));
    }
    const TextStyle style = textTheme(this).bodySmall().withWeight(500);
    p.setFont(style.font());
    p.setPen(colorScheme(this).onSurface);
    p.drawText(QRectF(rect()), Qt::AlignCenter, centreText());
}

// ── pulse ─────────────────────────────────────────────────────────────────

AppPulse::AppPulse(QWidget* child, AppPulseStyle style, bool active, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_style(style)
    , m_active(active)
    , m_wave(new KitAnimation(this, std::chrono::milliseconds(1500), QEasingCurve::InOutQuad))
{
    // The child must not be null: it is used here at once and again in each size and geometry
    // call. It becomes this widget's child and is placed by apply, not by a layout.
    m_child->setParent(this);
    m_wave->onTick([this] { apply(); });
    // The effect belongs to the child. The breathe style gets none, and apply tells the two apart
    // by looking for it.
    if (m_style == AppPulseStyle::fade) {
        m_child->setGraphicsEffect(new QGraphicsOpacityEffect(m_child));
    }
    sync();
}

void AppPulse::setActive(bool active)
{
    m_active = active;
    sync();
}

bool AppPulse::isPulsing() const { return m_wave->isRunning(); }

void AppPulse::sync()
{
    if (m_active && motionAllowed()) {
        m_wave->repeat(true);
    } else {
        m_wave->stop();
    }
    // Once stopped there are no ticks, so this call is what returns the child to full opacity and
    // natural size.
    apply();
}

double AppPulse::opacity() const
{
    // Opacity and scale each answer 1 unless their own style is pulsing, so apply can use both
    // without asking which style is set.
    if (!isPulsing() || m_style != AppPulseStyle::fade) {
        return 1.0;
    }
    return 0.5 + 0.5 * m_wave->value();
}

double AppPulse::scale() const
{
    if (!isPulsing() || m_style != AppPulseStyle::breathe) {
        return 1.0;
    }
    // Grows by at most 6 %: a child 100 wide reaches 106.
    return 1.0 + 0.06 * m_wave->value();
}

void AppPulse::apply()
{
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_child->graphicsEffect())) {
        effect->setOpacity(opacity());
        // At full opacity the effect would change nothing, so it is switched off and the child
        // paints directly instead of through an offscreen image.
        effect->setEnabled(opacity() < 1);
    }
    // Scaling starts from the child's hints and not from its current geometry, otherwise the
    // growth would add up from tick to tick. The result is centred, so it spreads evenly to both
    // sides.
    const QSize natural = m_child->sizeHint().expandedTo(m_child->minimumSizeHint());
    const QSizeF scaled = QSizeF(natural) * scale();
    const QPointF centre = QRectF(rect()).center();
    m_child->setGeometry(QRectF(centre.x() - scaled.width() / 2, centre.y() - scaled.height() / 2, scaled.width(),
                                scaled.height())
                             .toRect());
}

// Leaves the scale out, so the surrounding layout stays still while the child breathes.
QSize AppPulse::sizeHint() const { return m_child->sizeHint().expandedTo(m_child->minimumSizeHint()); }

void AppPulse::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    apply();
}

void AppPulse::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    sync();
}

// ── listening orb ─────────────────────────────────────────────────────────

AppListeningOrb::AppListeningOrb(Args args, QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_ring(new KitAnimation(this, std::chrono::milliseconds(1800)))
    , m_float(new KitAnimation(this, std::chrono::milliseconds(3600), QEasingCurve::InOutQuad))
{
    setFixedSize(sizeHint());
    m_ring->onTick([this] { update(); });
    m_float->onTick([this] { update(); });
    sync();
}

void AppListeningOrb::setLive(bool live)
{
    // Setting the same state again leaves the running animations at their present phase.
    if (m_args.live != live) {
        m_args.live = live;
        sync();
        update();
    }
}

void AppListeningOrb::sync()
{
    if (m_args.live && motionAllowed()) {
        m_ring->repeat();
        // Just the full look floats; the flat one has the ring alone.
        if (m_args.look == AppListeningOrbLook::full) {
            m_float->repeat(true);
        }
    } else {
        m_ring->reset(0);
        m_float->reset(0);
    }
}

bool AppListeningOrb::isMoving() const { return m_ring->isRunning() || m_float->isRunning(); }

// Without motion a live orb still needs a visible halo, so the ring rests partway. In the flat
// look 0.45 gives a ring about 1.2 times the disc at roughly 19 % opacity.
double AppListeningOrb::ringPhase() const { return m_ring->isRunning() ? m_ring->rawValue() : 0.45; }

// At most 8 up from the resting place; paintFull subtracts it because y grows downwards.
double AppListeningOrb::floatOffset() const { return m_float->isRunning() ? 8 * m_float->value() : 0; }

QSize AppListeningOrb::sizeHint() const
{
    // Room for the widest halo. The flat ring reaches 1.45 × size plus its pen; the full halo
    // reaches size + 44, so a disc of 100 has a halo of 144 inside a side of 152.
    const double side = m_args.look == AppListeningOrbLook::flat ? 1.5 * m_args.size : m_args.size + 52;
    return {int(std::ceil(side)), int(std::ceil(side))};
}

void AppListeningOrb::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    sync();
}

void AppListeningOrb::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_args.look == AppListeningOrbLook::flat) {
        paintFlat(p);
    } else {
        paintFull(p);
    }
}

void AppListeningOrb::paintFlat(QPainter& p)
{
    const ColorScheme scheme = colorScheme(this);
    const double s = m_args.size;
    const QPointF c = QRectF(rect()).center();
    const double r = ringPhase();
    if (m_args.live) {
        // The ring widens from the disc's edge to 1.45 times its size while fading from 35 % to
        // nothing, so it has vanished by the time the cycle restarts.
        const double d = s * (1 + 0.45 * r);
        p.setPen(QPen(withAlpha(m_args.accent, (1 - r) * 0.35), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, d / 2, d / 2);
    }
    // Live takes the accent; at rest the caller's tint is used faintly, and the scheme's surface
    // colour when there is none. The icon below is coloured by the same order of choice.
    const QColor fill = m_args.live ? m_args.accent
        : m_args.restingTint.isValid() ? withAlpha(m_args.restingTint, 0.12)
                                       : withAlpha(scheme.surfaceContainerHighestOr(), 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(c, s / 2, s / 2);
    const QColor glyph = m_args.live ? scheme.onPrimary
        : m_args.restingTint.isValid() ? m_args.restingTint
                                       : scheme.onSurfaceVariantOr();
    const double g = 0.45 * s;
    paintStrokeIcon(p, QRectF(c.x() - g / 2, c.y() - g / 2, g, g), m_args.icon, glyph);
}

void AppListeningOrb::paintFull(QPainter& p)
{
    const ColorScheme scheme = colorScheme(this);
    const double s = m_args.size;
    // Shifts the painter and not the widget, so dashes, halo, disc and icon rise together and the
    // layout is undisturbed.
    p.translate(0, -floatOffset());
    const QRectF square(rect());
    // 44 dashes of 4.5°, one every 2π / 44, from the right, clockwise.
    const QColor dash = m_args.live ? withAlpha(m_args.accent, 0.25)
        : m_args.restingTint.isValid() ? withAlpha(m_args.restingTint, 0.3)
                                       : scheme.outlineVariant;
    p.setPen(QPen(dash, 1.5));
    p.setBrush(Qt::NoBrush);
    // One unit inside the edge leaves room for half of the 1.5 pen.
    const double radius = std::min(square.width(), square.height()) / 2 - 1;
    const QRectF ring(square.center().x() - radius, square.center().y() - radius, 2 * radius, 2 * radius);
    for (int i = 0; i < 44; ++i) {
        // One step is about 8.18°, so a 4.5° dash is followed by a gap of about 3.68°.
        const double start = i * 360.0 / 44;
        // Qt measures counter-clockwise; negate for clockwise from the right.
        p.drawArc(ring, int(-start * 16), int(-4.5 * 16));
    }
    const QPointF c = square.center();
    if (m_args.live) {
        // Eased so that the halo spreads quickly at first and slows at the end. At u = 0.5 it
        // stands 11 beyond the disc with 14 % opacity, and at u = 1 it is gone.
        const double u = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(ringPhase());
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(m_args.accent, (1 - u) * 0.28));
        p.drawEllipse(c, s / 2 + 22 * u, s / 2 + 22 * u);
        // Painted before the disc, which then covers the middle and leaves the part that falls
        // below and around it.
        paintBoxShadow(p, QRectF(c.x() - s / 2, c.y() - s / 2, s, s), s / 2, withAlpha(m_args.accent, 0.3),
                       QPointF(0, 18), 40);
        // The same hue and saturation at 72 % of the lightness, 0.5 becoming 0.36. The gradient
        // runs to it from the top left of the disc to the bottom right.
        QColor deep = m_args.accent.toHsl();
        deep.setHslF(deep.hslHueF(), deep.hslSaturationF(), std::clamp(deep.lightnessF() * 0.72, 0.0, 1.0));
        QLinearGradient gradient(c - QPointF(s / 2, s / 2), c + QPointF(s / 2, s / 2));
        gradient.setColorAt(0, m_args.accent);
        gradient.setColorAt(1, deep);
        p.setBrush(gradient);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(m_args.restingTint.isValid() ? withAlpha(m_args.restingTint, 0.12) : scheme.surfaceContainerHighestOr());
    }
    // Shared by both states, with the brush chosen above; it has to follow the halo and the shadow
    // so that it lies on top of them.
    p.drawEllipse(c, s / 2, s / 2);
    const QColor glyph = m_args.live ? scheme.onPrimary
        : m_args.restingTint.isValid() ? m_args.restingTint
                                       : scheme.outline;
    const double g = 0.42 * s;
    paintStrokeIcon(p, QRectF(c.x() - g / 2, c.y() - g / 2, g, g), m_args.icon, glyph);
}

} // namespace zarvo
