/*
 * Paints the grounds that cards and pages stand on: blurred backdrops, gradient washes, a
 * strip-topped panel and a raised surface. The containers take over a child widget, hold it in a
 * layout and draw their own look beneath it, reading theme colours while painting so that a
 * repaint is enough after a theme change. The frosted backdrop renders the ancestors of a widget
 * into an image, blurs that and can keep the result in a cache owned by the caller. The raised
 * surface also remembers its last painted look, because a theme change blends from there.
 */
#include "ui/widgets/app_surface_treatments.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/device_type_detector.h"
#include "ui/layout/screen_scale.h"
#include "ui/layout/theme_builder.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_decorations.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <vector>
#include <cmath>
#include <QImage>
#include <QPainterPath>

namespace zarvo {

// Runs a sliding-window average along rows and then columns, three times over, so the cost per
// pixel doesn't grow with `sigma`. A sigma of 4 gives sqrt(65) / 2, rounded to a radius of 4,
// which is a window of 9 pixels. The image must have 32-bit pixels; a null image or a sigma of
// zero or less is left as it is.
void blurImage(QImage& image, double sigma)
{
    if (sigma <= 0 || image.isNull()) {
        return;
    }
    // Three box passes of this width approximate the Gaussian.
    const int radius = std::max(1, int(std::lround(std::sqrt(12.0 * sigma * sigma / 3 + 1) / 2)));
    const int w = image.width();
    const int h = image.height();
    // The pixels once (one detach), then plain pointers: asking the image
    // for each pixel's line cost as much as the blur itself.
    uchar* const bits = image.bits();
    // Counted in pixels, not bytes, because it steps a quint32 pointer. Rows may be padded, so the
    // width can't stand in for it.
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(quint32));
    auto* const pixels = reinterpret_cast<quint32*>(bits);
    std::vector<quint32> line(size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        const qsizetype step = horizontal ? 1 : stride;
        for (int o = 0; o < outer; ++o) {
            quint32* const first = horizontal ? pixels + qsizetype(o) * stride : pixels + o;
            // The line is copied first: results overwrite the pixels in place, while the window
            // still has to subtract the old values behind it.
            for (int i = 0; i < inner; ++i) {
                line[size_t(i)] = first[qsizetype(i) * step];
            }
            int sum[4] = {0, 0, 0, 0};
            // Pixels outside the line add nothing, yet the divisor stays the full window. With a
            // radius of 4, the first pixel of an opaque white line sums 5 of 9 samples and comes
            // out at 141, so the borders fade. Callers need a margin around the part they want to
            // keep.
            auto add = [&](int i, int sign) {
                if (i < 0 || i >= inner) {
                    return;
                }
                const quint32 p = line[size_t(i)];
                for (int c = 0; c < 4; ++c) {
                    sum[c] += sign * int((p >> (8 * c)) & 0xFF);
                }
            };
            for (int i = -radius; i <= radius; ++i) {
                add(i, 1);
            }
            const int n = 2 * radius + 1;
            for (int i = 0; i < inner; ++i) {
                quint32 out = 0;
                for (int c = 0; c < 4; ++c) {
                    out |= quint32(std::clamp(sum[c] / n, 0, 255)) << (8 * c);
                }
                first[qsizetype(i) * step] = out;
                // Moves the window on by one: the pixel leaving on the left goes out, the one
                // entering on the right comes in. The sum is then ready for i + 1.
                add(i - radius, -1);
                add(i + radius + 1, 1);
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

// Collects what the ancestors paint under `self`, blurs it and draws it clipped to `shape`. The
// painter must have its origin at the top-left of `self`, since the image is laid at minus the
// reach. Without a parent there is nothing behind the widget and nothing is drawn.
void paintFrostedBackdrop(QPainter& painter, const QWidget* self, const QPainterPath& shape, double sigma,
                          FrostedBackdropCache* cache, size_t stamp)
{
    QWidget* window = self->window();
    if (!self->parentWidget() || !window) {
        return;
    }
    // The area under `self`, grown by the blur's reach so its edges blur
    // what lies around them too.
    const int reach = int(std::ceil(3 * sigma));
    const QRect under = QRect(self->mapTo(window, QPoint()), self->size()).adjusted(-reach, -reach, reach, reach);
    const qreal ratio = self->devicePixelRatioF();
    const auto lay = [&](const QImage& blurred) {
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
        painter.drawImage(QPointF(-reach, -reach), blurred);
        painter.restore();
    };
    // Each value the image was made from has to match exactly. A change that only the caller knows
    // about must therefore come in through `stamp`, or the old picture is laid again.
    if (cache && !cache->image.isNull() && cache->under == under && cache->window == window->size()
        && cache->ratio == ratio && cache->sigma == sigma && cache->stamp == stamp) {
        lay(cache->image);
        return;
    }
    QImage image(under.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QList<QWidget*> chain;
    // Prepending puts the window first and the direct parent last, so the loop below paints from
    // the back to the front and inner grounds cover outer ones. The walk ends at the window.
    for (QWidget* w = self->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        chain.prepend(w);
    }
    for (QWidget* w : std::as_const(chain)) {
        const QPoint origin = w->mapTo(window, QPoint());
        // The wanted area in the coordinates of `w`, cut to what `w` covers. With `under` at (40,
        // 100) and `w` at (0, 60) it starts at (40, 40), and the render offset becomes (40, 40) +
        // (0, 60) - (40, 100) = (0, 0), the image's corner.
        const QRect source = under.translated(-origin).intersected(w->rect());
        if (source.isEmpty()) {
            continue;
        }
        // Each one's own painting only: its children include `self`.
        w->render(&image, source.topLeft() + origin - under.topLeft(), QRegion(source), QWidget::DrawWindowBackground);
    }
    // The image is in device pixels, so the blur is scaled with it: a sigma of 10 at a ratio of 2
    // needs 20 to look the same.
    blurImage(image, sigma * ratio);
    lay(image);
    if (cache) {
        *cache = FrostedBackdropCache{std::move(image), under, window->size(), ratio, sigma, stamp};
    }
}


namespace {

constexpr double kStrip = 5;
constexpr double kSheetRadius = 28;
// How far the raised surface's shadows reach; kept inside the widget.
constexpr double kShadowReach = 6;

} // namespace

// ── gradient background ─────────────────────────────────────────────────

AppGradientBackground::AppGradientBackground(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (m_args.child) {
        m_args.child->setParent(this);
        box->addWidget(m_args.child);
    }
    watchScopes(this, [this](int) { update(); });
}

// Decides in order: named colours win at any width, then wide windows get none, then the signed-in
// state and the theme choose. Named colours without stops leave the list empty, which paintWash()
// reads as an even spread.
std::optional<AppGradientBackground::Wash> AppGradientBackground::washFor(const QWidget* context, const Args& args)
{
    if (args.colors) {
        return Wash{*args.colors, args.stops.value_or(QList<double>{})};
    }
    if (mediaSize(context).width() >= AppBreakpoints::medium) {
        return std::nullopt;
    }
    const bool dark = isDark(context);
    Wash wash;
    if (args.isAuthed) {
        // The dark theme starts from its secondary header grey.
        const ColorScheme scheme = colorScheme(context);
        const QColor top = dark ? QColor::fromRgba(0xFF616161) : scheme.primary;
        wash.colors = {lerpColor(top, scheme.surface, 0.8), pageBackground(context)};
        wash.stops = {0, 0.14};
    } else if (dark) {
        wash.colors = {QColor(Qt::transparent), QColor(Qt::transparent)};
        wash.stops = {0, 0.8};
    } else {
        wash.colors = StaticZARVOTheme::gredLight();
        wash.stops = {0, 0.3};
    }
    // Given stops replace the preset positions even when the colours are the preset ones.
    if (args.stops) {
        wash.stops = *args.stops;
    }
    return wash;
}

void AppGradientBackground::paintWash(QPainter& painter, const QRectF& box, const Wash& wash)
{
    if (wash.colors.isEmpty()) {
        return;
    }
    QLinearGradient gradient(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    const qsizetype n = wash.colors.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A colour without a stop of its own falls back to its even position: three colours
        // without stops land at 0, 0.5 and 1. A single colour is handled apart, as n - 1 would
        // divide by zero. Beyond the last stop the gradient goes on in its last colour, so with
        // stops {0, 0.14} a box 700 high is plain from 98 down.
        const double at = i < wash.stops.size() ? wash.stops.at(i) : (n == 1 ? 0 : double(i) / double(n - 1));
        gradient.setColorAt(std::clamp(at, 0.0, 1.0), wash.colors.at(i));
    }
    painter.fillRect(box, gradient);
}

void AppGradientBackground::paintEvent(QPaintEvent*)
{
    if (const auto w = wash()) {
        QPainter painter(this);
        paintWash(painter, rect(), *w);
    }
}

// ── glow card ────────────────────────────────────────────────────────────

GlowCard::GlowCard(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    // Clipped card: [backdrop, glow 9 %, dots 80 %] under the child inset by 16.
    m_backdrop = new CardGlowBackdrop(m_args.color, 0.09, 0.8, this);
    // Lets clicks on the glow reach the card instead of ending at a decoration.
    m_backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(m_args.padding.toMargins());
    if (m_args.child) {
        m_args.child->setParent(this);
        box->addWidget(m_args.child);
    }
}

void GlowCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The backdrop is in no layout, so its geometry and mask have to follow the card's size here.
    m_backdrop->setGeometry(rect());
    // Cut to the card's corners.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_args.borderRadius, m_args.borderRadius);
    m_backdrop->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void GlowCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An invalid border colour counts as width 0. Otherwise the outline is pulled in by half the
    // pen, 0.5 for a width of 1, because a stroke is centred on its path and its outer half would
    // be cut off at the widget's edge.
    const double w = m_args.borderColor.isValid() ? m_args.borderWidth : 0;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), m_args.borderRadius,
                         m_args.borderRadius);
    p.fillPath(shape, m_args.surfaceColor.isValid() ? m_args.surfaceColor : colorScheme(this).surface);
    if (w > 0) {
        p.setPen(QPen(m_args.borderColor, w));
        p.drawPath(shape);
    }
}

// ── decoration container ─────────────────────────────────────────────────

DecorationContainer::DecorationContainer(QWidget* child, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, int(kStrip), 0, 0);
    if (child) {
        child->setParent(this);
        box->addWidget(child);
    }
}

QRect DecorationContainer::panel() const { return rect().adjusted(0, int(kStrip), 0, 0); }

void DecorationContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = colorScheme(this);
    // Right to left in both reading directions.
    QLinearGradient strip(width(), 0, 0, 0);
    strip.setColorAt(0, withAlpha(s.primary, 0.99));
    strip.setColorAt(1, withAlpha(s.onPrimaryFixedVariantOr(), 0.9));
    // The gradient fills the full shape and the panel then covers all but its top 5. Both have the
    // same corner radius, so the strip follows the curve; the order of the two fills matters.
    p.fillPath(AppRadius::topShape(kSheetRadius).path(QRectF(rect())), strip);
    p.fillPath(AppRadius::topShape(kSheetRadius).path(QRectF(panel())), s.surface);
}

// ── raised surface ───────────────────────────────────────────────────────

NeumorphicContainer::NeumorphicContainer(QWidget* content, QWidget* parent)
    : QWidget(parent), m_restyle(new KitAnimation(this, kRestyle))
{
    // Starts at the end of the blend, so the surface is drawn in its plain look until a theme
    // change runs the animation.
    m_restyle->reset(1);
    m_restyle->onTick([this] { update(); });
    auto* box = new QVBoxLayout(this);
    const int reach = int(kShadowReach);
    box->setContentsMargins(reach, reach, reach, reach);
    if (content) {
        content->setParent(this);
        box->addWidget(content);
    }
}

QColor NeumorphicContainer::fill() const
{
    const ColorScheme s = colorScheme(this);
    return isDark(this) ? s.surface : s.onPrimary;
}

std::pair<QColor, QColor> NeumorphicContainer::shadows() const
{
    if (isDark(this)) {
        return {QColor(Qt::transparent), QColor(Qt::transparent)};
    }
    return {withAlpha(QColor(0xE0, 0xE0, 0xE0), 0.3), withAlpha(QColor(0x61, 0x61, 0x61), 0.5)};
}

NeumorphicContainer::Look NeumorphicContainer::look() const
{
    const auto [light, dark] = shadows();
    return {fill(), light, dark};
}

// At rest this asks the theme afresh; during a blend it mixes m_from and m_to, which event() must
// have set before starting the animation.
NeumorphicContainer::Look NeumorphicContainer::paintedLook() const
{
    if (!m_restyle->isRunning()) {
        return look();
    }
    const double t = m_restyle->value();
    return {lerpColor(m_from.fill, m_to.fill, t), lerpColor(m_from.light, m_to.light, t),
            lerpColor(m_from.dark, m_to.dark, t)};
}

bool NeumorphicContainer::event(QEvent* event)
{
    if (event->type() == ScopeChangedEvent::eventType() &&
        (static_cast<ScopeChangedEvent*>(event)->kinds() & ScopeChangedEvent::theme)) {
        // From what was on screen (the old theme's look, or a blend still
        // under way) to the new theme's.
        const Look from = m_restyle->isRunning() ? paintedLook() : m_to;
        const Look to = look();
        // A hidden surface, or one never painted (its m_to still has an invalid fill), starts no
        // blend. Neither does a change that leaves all three colours equal.
        if (isVisible() && from.fill.isValid() &&
            (from.fill != to.fill || from.light != to.light || from.dark != to.dark)) {
            m_from = from;
            m_to = to;
            m_restyle->setDuration(AppMotion::fromContext(this, kRestyle));
            m_restyle->reset(0);
            m_restyle->forward();
        } else {
            m_to = to;
        }
        update();
    }
    return QWidget::event(event);
}

// A text scale of 0.8 gives 28; the clamp keeps the result between 8.75 and 35.
double NeumorphicContainer::radius() const
{
    // The design radius of 35, scaled as every length of the design is.
    const QWidget* top = window();
    const ScreenScale scale = ScreenScale::of(DeviceTypeDetector::isTablet(), QSizeF(top->size()));
    return 35 * std::clamp(scale.textScale(), 0.25, 1.0);
}

void NeumorphicContainer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kShadowReach, kShadowReach, -kShadowReach, -kShadowReach);
    // Never more than half the shorter side, so a low box gets round ends and not overlapping
    // corners.
    const double r = std::min(radius(), std::min(box.width(), box.height()) / 2);
    const Look drawn = paintedLook();
    // Records what is on screen at rest. event() starts the next blend from it, because by then
    // the theme already answers with the new colours.
    if (!m_restyle->isRunning()) {
        m_to = drawn;
    }
    const QColor light = drawn.light;
    const QColor dark = drawn.dark;
    // Depth 0.7 from the top-left: the lit edge above-left, the shade below-right.
    const double offset = 0.7 * 4;
    if (light.alpha() > 0) {
        paintBoxShadow(p, box, r, light, QPointF(-offset, -offset), kShadowReach - offset);
        paintBoxShadow(p, box, r, dark, QPointF(offset, offset), kShadowReach - offset);
    }
    QPainterPath shape;
    shape.addRoundedRect(box, r, r);
    p.fillPath(shape, drawn.fill);
}

} // namespace zarvo
