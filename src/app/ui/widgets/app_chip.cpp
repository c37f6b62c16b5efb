/*
 * Builds and paints the chips and the live dot. AppChip lays out the widgets handed over in its
 * Args, keeps the target colours there and paints a blend from the colours last drawn towards
 * them, driven by m_colors. The derived chips pass their parts through the base constructor and
 * look them up with findChild afterwards, since only then are they children. Quantity, removable
 * and filter chips work out their colours again whenever watchScopes reports a change and hand
 * them to setColors. AppPulseDot runs its own repeating animation, from which both its opacity and
 * its diameter are read at paint time.
 */
#include "ui/widgets/app_chip.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <algorithm>
#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

QColor glassFill() { return withAlpha(QColor::fromRgba(0xFF0A111F), 0.55); }

// A status chip's own tint of its colour, and the ratio a chip's label is
// held to: a little over 4.5:1, for the cards lighter (or darker) than the
// ground it is measured on.
constexpr double kStatusTint = 0.12;
constexpr double kChipInkContrast = 4.8;

} // namespace

QColor chipInkOnTint(const QWidget* context, const QColor& tone, double tint)
{
    const QColor ground = colorScheme(context).surfaceContainerHighestOr();
    // The tint is flattened over the ground before measuring, because a contrast ratio needs two
    // opaque colours. With a tint of 0.12 the ink is judged against 12 % tone over 88 % ground.
    return WcagContrast::readableOn(tone, WcagContrast::blended(withAlpha(tone, tint), ground), kChipInkContrast);
}

namespace {

constexpr std::chrono::milliseconds kChipChange{180};

} // namespace

AppChip::AppChip(Args args, QWidget* parent)
    : KitTapTarget(parent), m_args(std::move(args)), m_colors(new KitAnimation(this, kChipChange, QEasingCurve::OutCubic))
{
    // The blend stands at its end from the start. While the animation is not running,
    // paintedFill() and paintedBorder() return the targets and the from-colours are not read.
    m_colors->reset(1);
    m_colors->onTick([this] { update(); });
    // [leading] gap [label] [trailing], inside the padding.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m_args.padding.toMargins());
    row->setSpacing(0);
    // The gap belongs to the leading widget and is left out with it. No gap is added before the
    // trailing widget, so a chip that wants one has to make it itself, as AppFilterChip does with
    // a label margin.
    if (m_args.leading) {
        m_args.leading->setParent(this);
        row->addWidget(m_args.leading, 0, Qt::AlignVCenter);
        row->addSpacing(int(m_args.leadingGap));
    }
    if (m_args.label) {
        m_args.label->setParent(this);
        // A label that is not flexible is pinned to its own hint. A flexible one gets the stretch,
        // and with the chip's Maximum policy below it can shrink under its hint but does not grow
        // past it.
        if (!m_args.flexibleLabel) {
            m_args.label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        }
        row->addWidget(m_args.label, m_args.flexibleLabel ? 1 : 0, Qt::AlignVCenter);
    }
    if (m_args.trailing) {
        m_args.trailing->setParent(this);
        row->addWidget(m_args.trailing, 0, Qt::AlignVCenter);
    }
    setSizePolicy(m_args.flexibleLabel ? QSizePolicy::Maximum : QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_args.onTap) {
        setOnTap(m_args.onTap);
    }
    // Only a KitLabel can supply the name here. With any other label widget the chip is left
    // without one until somebody sets it.
    if (auto* text = qobject_cast<KitLabel*>(m_args.label)) {
        setAccessibleName(text->fullText());
    }
}

// This is the target colour, which during a change differs from paintedFill(). An invalid QColor
// means none was given, and the scheme is then read at each call, so the default follows the
// theme.
QColor AppChip::fill() const { return m_args.backgroundColor.isValid() ? m_args.backgroundColor : colorScheme(this).surface; }

QColor AppChip::border() const
{
    return m_args.borderColor.isValid() ? m_args.borderColor : withAlpha(colorScheme(this).outline, 0.2);
}

// 999 stands for a full pill: paintEvent cuts the radius to half the box height, so the corners
// become half circles.
double AppChip::inkRadius() const { return m_args.borderRadius.value_or(999); }

// Either colour may be invalid, which puts that part back on its theme default in fill() or
// border().
void AppChip::setColors(QColor fill, QColor border)
{
    // From what is drawn now, so a change during a change does not jump.
    m_fromFill = paintedFill();
    m_fromBorder = paintedBorder();
    // The targets may be replaced only after both starting colours are taken, because
    // paintedFill() and paintedBorder() blend towards these very fields. A change that is 40 %
    // done thus hands its 40 % mix on as the new start.
    m_args.backgroundColor = std::move(fill);
    m_args.borderColor = std::move(border);
    // Before it is shown a chip simply takes its colours.
    m_colors->setDuration(isVisible() ? AppMotion::fromContext(this, kChipChange) : std::chrono::milliseconds(0));
    // Back to 0, where the blend shows the from-colours, then on towards 1, where it shows the
    // targets.
    m_colors->reset(0);
    m_colors->forward();
    update();
}

QColor AppChip::paintedFill() const
{
    return m_colors->isRunning() ? lerpColor(m_fromFill, fill(), m_colors->value()) : fill();
}

QColor AppChip::paintedBorder() const
{
    return m_colors->isRunning() ? lerpColor(m_fromBorder, border(), m_colors->value()) : border();
}

void AppChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = m_args.borderWidth;
    // A stroke is centred on its path, so the box is drawn in by half the border width to keep the
    // outer half inside the widget: 0.3 on each side for the default 0.6.
    const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    // The radius cannot exceed half the height. The default 7 holds on a box 20 high but becomes 6
    // on one 12 high.
    const double r = std::min(m_args.borderRadius.value_or(7), box.height() / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, r, r);
    p.fillPath(shape, paintedFill());
    // The ink follows the given radius, else a pill.
    const double ink = std::min(inkRadius(), box.height() / 2);
    QPainterPath inkShape;
    inkShape.addRoundedRect(box, ink, ink);
    // The ink lies over the fill and under the border, so the edge stays clear while the chip is
    // pressed. The focus ring comes last, on the ink's shape and not on the fill's.
    paintInk(p, inkShape, colorScheme(this).onSurface);
    p.setPen(QPen(paintedBorder(), w));
    p.drawPath(shape);
    paintFocusRing(p, inkShape);
}

// ── status ───────────────────────────────────────────────────────────────

AppStatusChip::AppStatusChip(Args args, QWidget* parent) : AppStatusChip(std::move(args), false, parent) {}

AppStatusChip* AppStatusChip::glass(Args args, QWidget* parent) { return new AppStatusChip(std::move(args), true, parent); }

// The lambda runs as the base constructor's argument, before any member of this class exists, so
// it may use only the parameters. It copies out of `a` and leaves it whole, because the member
// initialisers and the body read it again afterwards.
AppStatusChip::AppStatusChip(Args a, bool glassForm, QWidget* parent)
    : AppChip(
          [&] {
              Args& in = a;
              AppChip::Args out;
              const QColor color = in.color;
              const QColor labelColor = in.labelColor;
              const QColor fill = in.backgroundColor;
              auto* label = new KitLabel(
                  in.label, glassForm ? TextRole::bodySmall : TextRole::labelSmall,
                  [color, glassForm, labelColor, fill](const QWidget* w) {
                      // The glass form skips the contrast step: its fill is fixed and dark, and a
                      // label colour that was given is used exactly as it is.
                      if (glassForm) {
                          return labelColor.isValid() ? labelColor : QColor::fromRgba(0xFFEAF2FF);
                      }
                      // The label reads on the chip's fill: the one given, or
                      // its own tint of its colour.
                      const QColor ink = color.isValid() ? color : colorScheme(w).primary;
                      if (!fill.isValid()) {
                          // The fraction has to be the one the default fill below is made with, or
                          // the ink would be measured against a background that is not painted.
                          return chipInkOnTint(w, ink, kStatusTint);
                      }
                      // A given fill may be translucent, so it too is flattened over the highest
                      // container before the ink is measured on it.
                      return WcagContrast::readableOn(
                          ink, WcagContrast::blended(fill, colorScheme(w).surfaceContainerHighestOr()), kChipInkContrast);
                  });
              label->setWeight(glassForm ? 500 : 600);
              label->setAlignment(Qt::AlignCenter);
              out.label = label;
              out.flexibleLabel = in.flexible;
              out.onTap = in.onTap;
              if (glassForm) {
                  out.borderRadius = 999;
                  out.backgroundColor = glassFill();
                  out.borderColor = withAlpha(Qt::white, 0.14);
                  out.borderWidth = 1.0;
                  out.padding = in.padding.value_or(EdgeInsets{16, 10, 16, 10});
                  out.leadingGap = 8;
                  // An invalid colour is passed on as it is: the dot then takes the scheme's
                  // primary each time it paints. The resting dot, white at 38 %, neither pulses
                  // nor glows.
                  out.leading = in.live ? new AppPulseDot(color.isValid() ? color : QColor(), 8, true, true)
                                        : new AppPulseDot(withAlpha(Qt::white, 0.38), 8, false, false);
              } else {
                  out.leading = in.leading;
                  out.padding = in.padding.value_or(EdgeInsets::symmetric(8, 4));
                  out.backgroundColor = in.backgroundColor.isValid() ? in.backgroundColor : withAlpha(color, kStatusTint);
                  out.borderColor = in.borderColor.isValid() ? in.borderColor : withAlpha(color, 0.22);
              }
              return out;
          }(),
          parent)
    , m_color(a.color)
    , m_glass(glassForm)
    , m_live(a.live)
{
    // The base constructor has already made the label a child of this chip, which is what lets the
    // lookup find it.
    m_label = findChild<KitLabel*>();
    if (glassForm) {
        // Only the glass form makes a dot of its own, so m_dot stays null in the plain form.
        m_dot = findChild<AppPulseDot*>();
    }
    setAccessibleName(a.label);
}

void AppStatusChip::setLabel(const QString& label)
{
    if (m_label->fullText() == label) {
        return;
    }
    m_label->setText(label);
    setAccessibleName(label);
    // updateGeometry() tells a parent layout that the hint has changed, and adjustSize() resizes a
    // chip that stands in no layout.
    updateGeometry();
    adjustSize();
}

QString AppStatusChip::label() const { return m_label->fullText(); }

void AppStatusChip::setLive(bool live)
{
    // The glass check also guards m_dot, which is null in the plain form. There the call does
    // nothing and isLive() keeps the value the chip was built with.
    if (!m_glass || live == m_live) {
        return;
    }
    m_live = live;
    // The same two looks as in the constructor. Switching the glow resizes the dot, for the 8 px
    // dot between 8 and 18, which is why the chip's geometry is renewed below.
    m_dot->setColor(live ? m_color : withAlpha(Qt::white, 0.38), live);
    m_dot->setPulsing(live);
    updateGeometry();
    adjustSize();
}

// ── quantity ─────────────────────────────────────────────────────────────

AppQuantityChip::AppQuantityChip(const QVariant& quantity, QWidget* parent)
    : AppChip(AppChip::Args{.label = new KitLabel(QString(), TextRole::labelMedium,
                                                  [](const QWidget* w) { return colors(w).tones.neutral.foreground; }),
                            .flexibleLabel = true},
              parent)
    , m_quantity(quantity)
    , m_label(findChild<KitLabel*>())
{
    m_label->setElided(true);
    // Both the neutral tone and the language of the text come from the surroundings, so one
    // function sets everything, once now and again at each scope change.
    auto refresh = [this] {
        const ToneColors neutral = colors(this).tones.neutral;
        setColors(neutral.background, withAlpha(neutral.foreground, 0.2));
        m_label->setText(text());
        // An elided label could be squeezed to nothing, so it is held to its full text up to a
        // limit of 200. A text 90 wide gets at least 91, while one 260 wide gets 200 and may be
        // cut short.
        m_label->setMinimumWidth(std::min(m_label->fontMetrics().horizontalAdvance(text()) + 1, 200));
        setAccessibleName(text());
    };
    watchScopes(this, [refresh](int) { refresh(); });
    refresh();
}

// A double is written with up to 12 significant digits and without trailing zeros: 2.0 gives "2"
// and 1.25 gives "1.25", while values from 1e12 up turn to exponent form. Any other type goes
// through QVariant::toString(), which is empty for a null value and leaves just the caption and
// the colon.
QString AppQuantityChip::text() const
{
    // The quantity as the order carries it, a number or a text; Western digits.
    const QString value = m_quantity.typeId() == QMetaType::Double
        ? QString::number(m_quantity.toDouble(), 'g', 12)
        : m_quantity.toString();
    return kitText(this, QStringLiteral("QTY"), QStringLiteral("الكمية")) + QStringLiteral(": ") + value;
}

// ── removable ────────────────────────────────────────────────────────────

AppRemovableChip::AppRemovableChip(const QString& label, std::function<void()> onRemove, QColor color, QWidget* parent)
    : AppChip(AppChip::Args{.label = new KitLabel(label, TextRole::labelSmall),
                            .trailing = new KitGlyphButton(AppGlyphs::close(), 14, 20,
                                                           [color](const QWidget* w) {
                                                               return color.isValid() ? color : colorScheme(w).primary;
                                                           }),
                            .padding = EdgeInsets{8, 2, 4, 2}},
              parent)
    , m_remove(findChild<KitGlyphButton*>())
{
    m_remove->setAccessibleName(kitText(this, QStringLiteral("Remove ") + label, QStringLiteral("إزالة ") + label));
    // The handler sits on the mark alone. The base got no onTap, so a tap on the rest of the chip
    // removes nothing.
    m_remove->setOnTap(std::move(onRemove));
    auto refresh = [this, color] {
        // The same choice as for the mark's glyph, so fill, edge and mark share one colour, at 8
        // %, 30 % and full strength.
        const QColor accent = color.isValid() ? color : colorScheme(this).primary;
        setColors(withAlpha(accent, 0.08), withAlpha(accent, 0.3));
    };
    watchScopes(this, [refresh](int) { refresh(); });
    refresh();
}

// ── filter ───────────────────────────────────────────────────────────────

AppFilterChip::AppFilterChip(Args args, QWidget* parent)
    : AppChip(AppChip::Args{.label = new KitLabel(args.label, TextRole::labelMedium),
                            .leading = args.leading,
                            .trailing = args.trailing,
                            .onTap = args.onTap,
                            .padding = args.padding},
              parent)
    , m_args(std::move(args))
    , m_label(findChild<KitLabel*>())
{
    // The label stays on one line because restyle() fixes its width from a single run of text.
    m_label->setWordWrap(false);
    // This has to come before restyle(), which adds the label's margins to the width it fixes.
    if (m_args.trailing) {
        // Label and trailing (a price) sit 4 apart.
        m_label->setContentsMargins(0, 0, 4, 0);
    }
    watchScopes(this, [this](int) { restyle(); });
    restyle();
}

void AppFilterChip::setSelected(bool selected)
{
    // An unchanged state is dropped here, so repeated calls do not start the colour change over
    // again.
    if (m_args.selected != selected) {
        m_args.selected = selected;
        restyle();
    }
}

// Brings colours, weight and width in line with m_args.selected and the current theme. Each
// selected colour falls back on its own to one made from the primary; a given foreground does not
// alter the default fill or edge.
void AppFilterChip::restyle()
{
    const ColorScheme s = colorScheme(this);
    const bool on = m_args.selected;
    const QColor accent = m_args.selectedForegroundColor.isValid() ? m_args.selectedForegroundColor : s.primary;
    const QColor muted = s.onSurfaceVariantOr();
    setColors(on ? (m_args.selectedBackgroundColor.isValid() ? m_args.selectedBackgroundColor
                                                              : withAlpha(s.primary, isDark(this) ? 0.16 : 0.08))
                 : s.surface,
              on ? (m_args.selectedBorderColor.isValid() ? m_args.selectedBorderColor : withAlpha(s.primary, 0.28))
                 : withAlpha(s.outline, 0.28));
    // The colours are captured as resolved now, so the label keeps them until the next restyle().
    // The scope watch in the constructor is what renews them after a theme change.
    m_label->setColorOf([on, accent, muted](const QWidget*) { return on ? accent : muted; });
    m_label->setWeight(on ? 600 : 400);
    // The width of the bolder face is kept either way, so selecting a chip
    // moves nothing beside it.
    const QFont bold = m_label->style().withWeight(600).font();
    // The sum is the text at weight 600, both margins and one spare pixel: a text 52 wide with the
    // 4 px margin gives 57, selected or not.
    m_label->setFixedWidth(QFontMetrics(bold).horizontalAdvance(m_label->fullText()) + m_label->contentsMargins().left()
                            + m_label->contentsMargins().right() + 1);
    m_label->setAlignment(Qt::AlignCenter);
    update();
}

// ── pulse dot ────────────────────────────────────────────────────────────

AppPulseDot::AppPulseDot(QColor color, double size, bool pulsing, bool glow, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_size(size)
    , m_pulsing(pulsing)
    , m_glow(glow)
    , m_pulse(new KitAnimation(this, std::chrono::milliseconds(1300)))
{
    fitBox();
    // Taps pass through the dot to the chip or other widget it lies on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pulse->onTick([this] { update(); });
    setPulsing(pulsing);
}

// m_pulsing records what was asked for even when animations are disabled. opacity() relies on this
// to tell a pulse held still from a dot that is meant to be steady.
void AppPulseDot::setPulsing(bool pulsing)
{
    m_pulsing = pulsing;
    if (pulsing && !AppMotion::animationsDisabled()) {
        // Resumes from where the pulse stands.
        m_pulse->repeat(true);
    } else {
        m_pulse->stop();
    }
    update();
}

// An invalid colour selects the scheme's primary at paint time. The box is refitted only when the
// glow changes, as the colour has no effect on it.
void AppPulseDot::setColor(const QColor& color, bool glow)
{
    m_color = color;
    if (glow != m_glow) {
        m_glow = glow;
        fitBox();
    }
    update();
}

void AppPulseDot::fitBox()
{
    // Room for the largest dot and the glow around it.
    const int side = int(std::ceil(std::max(m_size, m_largest) + (m_glow ? 10 : 0)));
    setFixedSize(side, side);
}

void AppPulseDot::setGrowth(double factor, double largest)
{
    // A negative factor counts as no growth, and a limit under the resting size is raised to that
    // size. The box takes the full limit at once, so the pulse itself never changes the layout.
    m_growth = std::max(0.0, factor);
    m_largest = std::max(m_size, largest);
    fitBox();
    update();
}

double AppPulseDot::diameter() const
{
    if (!m_pulsing || m_growth <= 0 || !m_pulse->isRunning()) {
        return m_size;
    }
    // With size 8, factor 0.5 and limit 10, a pulse value of 0.2 gives 8.8, while the 12 reached
    // at full value is cut to 10.
    return std::min(m_size * (1 + m_growth * m_pulse->rawValue()), m_largest);
}

bool AppPulseDot::isPulsePaused() const { return m_pulse->isPaused(); }

void AppPulseDot::setPulse(std::chrono::milliseconds fade, double lowest)
{
    m_lowest = std::clamp(lowest, 0.0, 1.0);
    m_pulse->setDuration(fade);
    // A dot that is meant to pulse is set going again after the new duration is in place. One that
    // is not only stores the values for later.
    if (m_pulsing) {
        setPulsing(true);
    }
    update();
}

std::chrono::milliseconds AppPulseDot::pulseFade() const { return m_pulse->duration(); }

void AppPulseDot::paintDot(QPainter& p, const QRectF& rect, const QColor& color, bool glow, double opacity)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the painter's own opacity, so a fade the caller has set still counts: 0.5
    // there and 0.5 here give 0.25. The save and restore around it leave the caller's painter as
    // it was.
    p.setOpacity(p.opacity() * opacity);
    if (glow) {
        paintBoxShadow(p, rect, rect.width() / 2, color, QPointF(), 10);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(rect);
    p.restore();
}

double AppPulseDot::opacity() const
{
    if (!m_pulsing) {
        return 1.0;
    }
    // A pulse held still (reduced motion) stands at half strength at least,
    // so a dot that fades out to nothing still shows.
    if (!m_pulse->isRunning()) {
        return std::max(m_lowest, 0.5);
    }
    // Maps the pulse value from 0–1 to the range from m_lowest to 1: with 0.5 as the lowest, a
    // value of 0.4 gives 0.7.
    return m_lowest + (1 - m_lowest) * m_pulse->rawValue();
}

void AppPulseDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor color = m_color.isValid() ? m_color : colorScheme(this).primary;
    // Measured from the centre because the box is larger than the dot when there is glow or
    // growth. An 8 px dot in an 18 px box spans 5 to 13.
    const QPointF c = QRectF(rect()).center();
    const double d = diameter();
    paintDot(p, QRectF(c.x() - d / 2, c.y() - d / 2, d, d), color, m_glow, opacity());
}

} // namespace zarvo
