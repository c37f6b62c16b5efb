/*
 * Draws the decorative layers behind cards and banners, and the small ribbon. The paint functions
 * work on any painter within a given size, and most take isAr to mirror themselves; the widgets
 * resolve colour and direction from their surroundings and call them. GlassyShapes and
 * OrbitPattern go through StillPicture, which keeps the finished image and paints anew only when
 * size, pixel ratio or the look string changes. The other widgets draw directly at each paint
 * event.
 */
#include "ui/widgets/app_decorations.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/kit_label.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

namespace zarvo {

namespace {

// Centre and radius in the painter's units, and an opacity from 0 to 1.
struct Dot {
    double x, y, r, a;
};

// The dot field's fixed design, on a 280 × 200 card.
constexpr std::array<Dot, 41> kDots{{
    {137.8, 45.3, 1.4, 0.15}, {161.8, 39.3, 1.4, 0.6},  {55.8, 43.5, 1.4, 0.3},   {43.7, 117.0, 2.0, 0.3},
    {93.4, 130.7, 2.0, 0.3},  {112.2, 41.7, 2.0, 0.15}, {62.2, 142.7, 2.0, 0.1},  {87.5, 121.2, 2.0, 0.15},
    {62.0, 68.9, 2.0, 0.1},   {40.6, 54.0, 2.0, 0.3},   {85.2, 20.7, 2.2, 0.77},  {201.4, 159.9, 0.9, 0.15},
    {167.3, 142.9, 0.9, 0.3}, {204.3, 113.5, 0.9, 0.1}, {115.8, 80.1, 0.9, 0.3},  {198.2, 131.2, 0.9, 0.6},
    {90.9, 135.1, 0.9, 0.1},  {79.7, 33.7, 0.9, 0.15},  {90.5, 97.3, 0.9, 0.1},   {207.4, 58.9, 0.9, 0.3},
    {157.7, 169.9, 0.9, 0.3}, {154.3, 71.2, 1.0, 0.77}, {219.4, 85.9, 0.9, 0.15}, {45.4, 88.9, 0.9, 0.1},
    {67.2, 111.2, 0.9, 0.3},  {187.9, 21.6, 0.9, 0.1},  {153.4, 115.2, 0.9, 0.15}, {73.4, 43.9, 0.9, 0.3},
    {153.4, 63.8, 0.9, 0.1},  {164.8, 68.3, 0.9, 0.3},  {43.4, 76.9, 0.9, 0.15},  {141.9, 14.3, 0.9, 0.1},
    {136.5, 40.2, 0.9, 0.1},  {40.4, 155.9, 0.9, 0.3},  {65.1, 16.7, 0.9, 0.1},   {217.4, 62.9, 0.9, 0.3},
    {217.8, 35.5, 1.0, 0.6},  {185.8, 41.3, 1.0, 0.6},  {164.8, 18.3, 1.1, 0.8},  {154.4, 126.9, 0.9, 0.15},
    {90.4, 53.1, 0.9, 0.3},
}};

// Returns one of two open curves laid out on the 402 × 170 field that the compact orbit is scaled
// from. The first has its ends above the top edge and the second below the bottom one, so neither
// shows a loose end inside the field. The reference stays valid, as the paths are static.
const QPainterPath& compactArc(bool b)
{
    // Built once, shared by every paint.
    static const QPainterPath arcs[2] = {
        [] {
            QPainterPath p(QPointF(374.357, -3.72447));
            p.cubicTo(382.099, 21.3356, 383.572, 47.7793, 378.657, 73.4808);
            p.cubicTo(373.742, 99.1824, 362.576, 123.427, 346.055, 144.263);
            p.cubicTo(329.534, 165.1, 308.12, 181.948, 283.531, 193.451);
            p.cubicTo(258.943, 204.954, 231.868, 210.79, 204.485, 210.489);
            p.cubicTo(177.101, 210.188, 150.174, 203.758, 125.87, 191.718);
            p.cubicTo(101.566, 179.678, 80.5636, 162.364, 64.5501, 141.17);
            p.cubicTo(48.5368, 119.976, 37.9589, 95.4928, 33.6654, 69.69);
            p.cubicTo(29.3718, 43.8874, 31.482, 17.483, 39.8267, -7.40038);
            return p;
        }(),
        [] {
            QPainterPath p(QPointF(50.7942, 256.976));
            p.cubicTo(41.1866, 232.571, 37.7265, 206.313, 40.6917, 180.314);
            p.cubicTo(43.6569, 154.315, 52.965, 129.299, 67.8693, 107.277);
            p.cubicTo(82.7737, 85.2554, 102.859, 66.8421, 126.511, 53.52);
            p.cubicTo(150.163, 40.1977, 176.721, 32.3389, 204.05, 30.5765);
            p.cubicTo(231.378, 28.8141, 258.712, 33.1973, 283.854, 43.3727);
            p.cubicTo(308.996, 53.548, 331.243, 69.2311, 348.808, 89.1589);
            p.cubicTo(366.372, 109.087, 378.764, 132.703, 384.989, 158.109);
            p.cubicTo(391.213, 183.515, 391.098, 210.004, 384.651, 235.445);
            return p;
        }(),
    };
    return arcs[b ? 1 : 0];
}

} // namespace

void paintDottedField(QPainter& p, QSizeF size, const QColor& color, bool isAr)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const Dot& d : kDots) {
        p.setBrush(withAlpha(color, d.a));
        // The design is not stretched to the size: the dots keep their distance from the leading
        // edge, and a larger card has more empty room beyond them. Mirrored on a card 280 wide,
        // the dot at 137.8 lands at 142.2.
        const double x = isAr ? size.width() - d.x : d.x;
        p.drawEllipse(QPointF(x, d.y), d.r - 0.47, d.r - 0.47);
    }
    p.restore();
}

namespace {

// The shapes' blur is a fifth of the shorter side wide: drawn and blurred on
// a canvas no larger than this on its shorter side, then scaled up, they look
// the same and cost a fraction (at full size a window-wide layer took
// seconds of the UI thread in a debug build, on every repaint under it).
constexpr double kGlassyCanvasSide = 96;

// Draws the shapes once, unmirrored, on a canvas that may be smaller than the size asked for; the
// caller stretches it. The size must not be empty, as the scale divides by its shorter side. The
// blur radius is taken from the canvas too, so it shrinks with the shapes.
QImage glassyLayer(QSizeF size, const QColor& color)
{
    // A size of 800 × 200 gives a scale of 0.48 and a canvas of 384 × 96. Sizes with a shorter
    // side up to 96 keep scale 1, as the canvas is never made larger than the target.
    const double scale = std::min(1.0, kGlassyCanvasSide / std::min(size.width(), size.height()));
    const QSize canvas(std::max(1, int(std::ceil(size.width() * scale))), std::max(1, int(std::ceil(size.height() * scale))));
    const double w = canvas.width();
    const double h = canvas.height();
    QImage layer(canvas, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before the blur works on the image's pixels.
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        // Alignment (2.44, 0.98) → (0.0, 0.04) in the rectangle's −1…1 frame.
        auto at = [&](double ax, double ay) { return QPointF((ax + 1) / 2 * w, (ay + 1) / 2 * h); };
        // In canvas terms the line runs from (1.72 w, 0.99 h), far outside the right edge, to (0.5
        // w, 0.52 h). The full 20 % is therefore not reached inside the picture, and past the
        // second point the colour stays fully transparent.
        QLinearGradient g(at(2.44, 0.98), at(0.0, 0.04));
        g.setColorAt(0, withAlpha(color, 0.2));
        g.setColorAt(1, withAlpha(color, 0));
        lp.setPen(Qt::NoPen);
        lp.setBrush(g);
        // Each row holds a centre and a full width and height as fractions of the canvas, halved
        // below because drawEllipse takes radii. The shapes reach past the edges on purpose of
        // their numbers: the first is centred at 1.02 of the height, and the canvas cuts off what
        // lies outside.
        for (const auto& [cx, cy, sw, sh] : {std::array{0.55, 1.02, 1.4, 0.9}, std::array{1.02, 0.28, 0.9, 1.05},
                                             std::array{0.8, 0.58, 0.8, 0.6}}) {
            lp.drawEllipse(QPointF(cx * w, cy * h), sw * w / 2, sh * h / 2);
        }
    }
    // The kit's blur, at the radius these shapes were drawn with.
    blurImage(layer, 0.9 * 0.12 * std::min(w, h));
    return layer;
}

} // namespace

void paintGlassyShapes(QPainter& p, QSizeF size, const QColor& color, bool isAr)
{
    // An empty size has to stop here, before glassyLayer() divides by the shorter side.
    if (size.isEmpty()) {
        return;
    }
    const QImage layer = glassyLayer(size, color);
    p.save();
    // The layer is often smaller than its target, and smooth scaling keeps the enlarged blur free
    // of visible steps.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isAr) {
        // The shift followed by the flip maps x to width − x, so the picture mirrors inside its
        // own rectangle.
        p.translate(size.width(), 0);
        p.scale(-1, 1);
    }
    p.drawImage(QRectF(QPointF(0, 0), size), layer);
    p.restore();
}

namespace {
constexpr double kRibbonBandAlpha = 0.55;
constexpr double kRibbonInkContrast = 5.5;
}

// `size` covers the band only. The tail hangs 5 below it, so the caller has to leave that much
// room underneath.
void paintNewRibbon(QPainter& p, QSizeF size, const QColor& color, bool isAr)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (isAr) {
        p.translate(size.width(), 0);
        p.scale(-1, 1);
    }
    const QRectF banner(QPointF(0, 0), size);
    const QPainterPath outline = CornerRadii{0, 8, 8, 0}.path(banner);
    p.fillPath(outline, withAlpha(color, kRibbonBandAlpha));
    QPainterPath tail;
    // A triangle 7 wide and 5 high under the leading end of the band; in the mirrored form the
    // flip above moves it to the right.
    tail.moveTo(0, size.height());
    tail.lineTo(7, size.height());
    tail.lineTo(0, size.height() + 5);
    tail.closeSubpath();
    p.fillPath(tail, withAlpha(color, 0.85));
    QPen dashed(color, 0.6);
    // Dash lengths count in pen widths, so dividing by the 0.6 width gives dashes of 3 and gaps of
    // 2 in the painter's units.
    dashed.setDashPattern({3 / 0.6, 2 / 0.6});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.restore();
}

void paintOrbitPattern(QPainter& p, QSizeF size, const QColor& color, double opacity, bool compact)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(withAlpha(color, opacity), 1);
    p.setBrush(Qt::NoBrush);
    const double w = size.width();
    const double h = size.height();
    if (compact) {
        // The two axes scale separately to fill any size, so the curves stretch when the
        // proportions differ from 402 × 170.
        p.scale(w / 402, h / 170);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawLine(QPointF(147.5, 0), QPointF(147.5, 170));
        p.drawLine(QPointF(255, 0), QPointF(255, 170));
        p.drawPath(compactArc(false));
        p.drawPath(compactArc(true));
    } else {
        p.setPen(pen);
        const double c = w / 2;
        // Radii and centre follow the width alone: at 400 wide both circles have radius 180 around
        // x = 200. Only their vertical places, at h / 3.5 and h / 1.4, depend on the height.
        p.drawEllipse(QPointF(c, h / 3.5), 0.9 * c, 0.9 * c);
        p.drawEllipse(QPointF(c, h / 1.4), 0.9 * c, 0.9 * c);
        p.drawLine(QPointF(c - 100, 0), QPointF(c - 100, h));
        p.drawLine(QPointF(c + 100, 0), QPointF(c + 100, h));
        // The first three lines keep their distance from the top, and the last keeps 120 from the
        // bottom.
        for (double y : {40.0, 150.0, 170.0, h - 120}) {
            p.drawLine(QPointF(0, y), QPointF(w, y));
        }
    }
    p.restore();
}

void paintTopCornerGrid(QPainter& p, QSizeF size, const QColor& lineColor, bool isAr)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(isAr ? size.width() : 0, 0);
    // 0.2618 radians is 15 degrees, the unit rotate() expects. The turn is about the top leading
    // corner, moved to the origin just before, and changes sign with the direction.
    p.rotate((isAr ? 0.2618 : -0.2618) * 180 / M_PI);
    // Width plus height is at least the diagonal, so lines running from −e to e still cover every
    // corner once the grid is turned.
    const double e = size.width() + size.height();
    // The fade is centred on the corner and ends at half of e: on 300 × 100 the lines go from 20 %
    // to 1 % over the first 200 and stay at 1 % beyond.
    QRadialGradient g(QPointF(0, 0), e / 2);
    g.setColorAt(0, withAlpha(lineColor, 0.2));
    g.setColorAt(1, withAlpha(lineColor, 0.01));
    p.setPen(QPen(QBrush(g), 1));
    for (double x = -e; x <= e; x += 48) {
        p.drawLine(QPointF(x, -e), QPointF(x, e));
    }
    for (double y = -e; y <= e; y += 66) {
        p.drawLine(QPointF(-e, y), QPointF(e, y));
    }
    p.restore();
}

// `look` has to name everything the painting depends on besides size and pixel ratio, or an old
// image is returned. The reference is to the one image kept here, which the next call may replace.
const QImage& StillPicture::of(const QWidget* widget, const QString& look, const std::function<void(QPainter&)>& paint)
{
    const qreal ratio = widget->devicePixelRatioF();
    const QSize pixels = widget->size() * ratio;
    // A widget without area gets a null image, which draws nothing, and no painter is opened on
    // it.
    if (pixels.isEmpty()) {
        m_image = QImage();
        return m_image;
    }
    // The ratio is compared as well as the pixels: 100 wide at ratio 2 and 200 wide at ratio 1
    // have equal pixel counts but need different drawings.
    if (m_image.isNull() || m_image.size() != pixels || m_image.devicePixelRatio() != ratio || m_look != look) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that `paint` can draw in the widget's own coordinates
        // at any ratio.
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::transparent);
        QPainter painter(&m_image);
        paint(painter);
        m_look = look;
    }
    return m_image;
}

CardGlowBackdrop::CardGlowBackdrop(QColor color, double glowOpacity, double dotsOpacity, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_glow(glowOpacity), m_dots(dotsOpacity)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CardGlowBackdrop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor color = m_color.isValid() ? m_color : colorScheme(this).primary;
    const bool ar = isAr(this);
    const QRectF box(rect());
    // The glow runs from the top leading corner to the opposite one and is gone at the halfway
    // stop, which leaves the far half of the card plain.
    QLinearGradient g(ar ? box.topRight() : box.topLeft(), ar ? box.bottomLeft() : box.bottomRight());
    g.setColorAt(0, withAlpha(color, m_glow));
    g.setColorAt(0.5, withAlpha(color, 0));
    g.setColorAt(1, withAlpha(color, 0));
    p.fillRect(box, g);
    // Set after the glow is filled, so it weakens the dots alone, on top of each dot's own
    // opacity: 0.6 under a setting of 0.5 shows as 0.3.
    p.setOpacity(m_dots);
    paintDottedField(p, box.size(), color, ar);
}

GlassyShapes::GlassyShapes(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlassyShapes::paintEvent(QPaintEvent*)
{
    // Every repaint of a widget over the shapes repaints them too.
    const QColor color = m_color.isValid() ? m_color : colorScheme(this).primaryContainerOr();
    const bool ar = isAr(this);
    // The key holds the resolved colour, not the given one, so a theme change that alters the
    // default makes a new picture. The direction is added because the mirrored shapes are a
    // different image of the same size.
    const QImage& still = m_still.of(this, color.name(QColor::HexArgb) + (ar ? u'r' : u'l'),
                                     [&](QPainter& p) { paintGlassyShapes(p, QSizeF(size()), color, ar); });
    QPainter(this).drawImage(QPointF(0, 0), still);
}

NewRibbon::NewRibbon(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color))
{
    watchScopes(this, [this](int) {
        updateGeometry();
        update();
    });
}

QString NewRibbon::text() const { return kitText(this, QStringLiteral("New"), QStringLiteral("جديد")); }

QSize NewRibbon::sizeHint() const
{
    const QFontMetrics metrics(textTheme(this).labelSmall().withWeight(600).font());
    // 14 before the word and 16 after it; paintEvent takes the same 30 off the width, so the two
    // must change together.
    return {14 + metrics.horizontalAdvance(text()) + 16, 4 + metrics.height() + 4};
}

void NewRibbon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const ColorScheme s = colorScheme(this);
    const bool ar = isAr(this);
    // The dark theme's primary is a pale tint, and at 55 % over a dark card
    // a mid tone no word reads on: the band takes the light theme's primary
    // there, as the light theme does.
    const QColor band = m_color.isValid() ? m_color : (s.isDark() ? s.inversePrimary : s.primary);
    // The last 5 rows of the widget are kept out of the band for the tail.
    paintNewRibbon(p, QSizeF(width(), height() - 5), band, ar);
    p.setFont(textTheme(this).labelSmall().withWeight(600).font());
    // The band is the colour at 55 % over the card: the word takes the
    // colour on it, darkened or lightened until it reads on that blend over
    // the surface, with room for a card a few tones off it.
    p.setPen(WcagContrast::readableOn(s.onPrimary, WcagContrast::blended(withAlpha(band, kRibbonBandAlpha), s.surface),
                                      kRibbonInkContrast));
    // paintNewRibbon() has restored the painter, so nothing is mirrored here and the word is not
    // drawn reversed. Only its rectangle changes sides in a right-to-left layout.
    p.drawText(rtlRect(QRectF(14, 0, width() - 30, height() - 5), this), Qt::AlignVCenter | Qt::AlignHCenter, text());
}

OrbitPattern::OrbitPattern(QColor color, double opacity, bool compact, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_opacity(opacity), m_compact(compact)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OrbitPattern::paintEvent(QPaintEvent*)
{
    // The orbit never mirrors: it is symmetric by design. Over the sign-in
    // banner it is repainted under every frame of a card moving across it.
    const double inset = m_compact ? 0.1 * deviceSizeWidth(this) : 0;
    // The inset comes from the device's width, not the widget's, so it can change while the
    // widget's size does not and has to be part of the key along with colour, opacity and form.
    const QString look = m_color.name(QColor::HexArgb) + u' ' + QString::number(m_opacity) + u' ' +
                         QString::number(m_compact) + u' ' + QString::number(inset);
    const QImage& still = m_still.of(this, look, [&](QPainter& p) {
        // The pattern is moved in by the inset and narrowed by twice that, so it stays centred: a
        // device width of 400 leaves 40 free on each side of the compact form.
        p.translate(inset, 0);
        paintOrbitPattern(p, QSizeF(width() - 2 * inset, height()), m_color, m_opacity, m_compact);
    });
    QPainter(this).drawImage(QPointF(0, 0), still);
}

TopCornerGrid::TopCornerGrid(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TopCornerGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const ColorScheme s = colorScheme(this);
    // The choice goes from the given colour to the scheme's inverse primary and last to onPrimary,
    // for a scheme that has no inverse primary.
    const QColor line = m_color.isValid() ? m_color : (s.inversePrimary.isValid() ? s.inversePrimary : s.onPrimary);
    paintTopCornerGrid(p, size(), line, isAr(this));
}

} // namespace zarvo
