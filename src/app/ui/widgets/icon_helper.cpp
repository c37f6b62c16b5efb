/*
 * Defines the kit's glyphs as paths on a 24 × 24 grid, paints them, and turns an icon value of
 * several kinds into a widget. The small builders at the top make paths, the AppGlyphs functions
 * combine them into a named StrokeIcon, and paintStrokeIcon() scales that into a box. MoneyGlyphs
 * carry SVG path data instead, which goes to the other paintStrokeIcon() overload.
 * IconHelper::getIconWidget() picks a widget by the type held in the value and falls back to the
 * broken-image glyph when it finds nothing to draw.
 */
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/money_glyphs.h"

#include "ui/widgets/app_lottie.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/remote_icon.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>

namespace zarvo {

namespace {

// Carries state, not just a label: paintStrokeIcon() flips path data when the name ends with this.
// As StrokeIcon equality compares names, a mirrored glyph also differs from its source.
const QString kMirroredSuffix = QStringLiteral(".mirrored");

StrokePath stroke(QPainterPath path)
{
    StrokePath s;
    s.path = std::move(path);
    return s;
}

StrokeIcon glyph(QString name, QList<StrokePath> paths)
{
    StrokeIcon icon;
    icon.name = std::move(name);
    icon.paths = std::move(paths);
    return icon;
}

// A filled disc. It is painted with a brush and no pen, so its size follows the radius alone and
// ignores the icon's stroke width.
StrokePath dot(QPointF centre, double radius)
{
    QPainterPath p;
    p.addEllipse(centre, radius, radius);
    StrokePath s;
    s.path = p;
    s.filled = true;
    return s;
}

QPainterPath circle(QPointF centre, double radius)
{
    QPainterPath p;
    p.addEllipse(centre, radius, radius);
    return p;
}

QPainterPath polyline(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first) {
            p.moveTo(pt);
            first = false;
        } else {
            p.lineTo(pt);
        }
    }
    // Closing joins the last edge to the first with the pen's join; merely returning to the first
    // point would leave two line caps there.
    if (closed) {
        p.closeSubpath();
    }
    return p;
}

QPainterPath roundedRect(QRectF rect, double radius)
{
    QPainterPath p;
    p.addRoundedRect(rect, radius, radius);
    return p;
}

// A triangle with softened corners, pointing up.
QPainterPath softTriangle()
{
    QPainterPath p;
    p.moveTo(10.3, 4.2);
    // The sides stop short of each corner and a curve bridges the gap. The control point only
    // pulls the curve: here the ends are at y 4.2 and the control at 1.6, so the tip reaches (4.2
    // + 2 × 1.6 + 4.2) / 4 = 2.9.
    p.quadTo(12, 1.6, 13.7, 4.2);
    p.lineTo(21.2, 17.6);
    p.quadTo(22.6, 20.5, 19.4, 20.5);
    p.lineTo(4.6, 20.5);
    p.quadTo(1.4, 20.5, 2.8, 17.6);
    p.closeSubpath();
    return p;
}

} // namespace

void paintStrokeIcon(QPainter& painter, const QRectF& box, const StrokeIcon& icon, const QColor& color,
                     double strokeWidth)
{
    if (icon.isEmpty() || box.isEmpty()) {
        return;
    }
    if (!icon.pathData.isEmpty()) {
        // Path data is painted first by the other overload, told by the name whether to flip. An
        // icon that also has built paths goes on and gets them drawn on top.
        paintStrokeIcon(painter, icon, box, color, strokeWidth, icon.name.endsWith(kMirroredSuffix));
        if (icon.paths.isEmpty()) {
            return;
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale, so the glyph keeps its proportions: a 48 × 32 box gives 32
    // / 24 = 1.33 and a 32 wide drawing centred in the 48.
    const double scale = std::min(box.width(), box.height()) / 24.0;
    painter.translate(box.center());
    painter.scale(scale, scale);
    // Transforms apply to points in reverse order of these calls: the grid centre (12, 12) moves
    // to the origin, is scaled there, and then lands on the centre of the box.
    painter.translate(-12, -12);
    for (const StrokePath& path : icon.paths) {
        const QColor c = path.color.isValid() ? path.color : color;
        if (path.filled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(c);
        } else {
            // Pen widths are in grid units and grow with the scale: 1.5 in a 48 box is drawn 3
            // wide. A path's own positive width wins over the caller's.
            QPen pen(c, path.width > 0 ? path.width : strokeWidth);
            pen.setCapStyle(path.cap);
            pen.setJoinStyle(path.join);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawPath(path.path);
    }
    painter.restore();
}

StrokeIcon mirrored(const StrokeIcon& icon)
{
    // Built paths are flipped here; path data is flipped when painted, by
    // the name's suffix (mirroring twice gives the glyph back).
    const bool undo = icon.name.endsWith(kMirroredSuffix);
    // Adds the suffix or takes it off, so a second call restores the original name. The paths
    // start empty and are filled in below.
    StrokeIcon out = glyph(undo ? icon.name.chopped(kMirroredSuffix.size()) : icon.name + kMirroredSuffix, {});
    out.pathData = icon.pathData;
    // Maps x to 24 - x and leaves y alone. The chevronEnd points at x 9, 15, 9 become 15, 9, 15,
    // which points left.
    const QTransform flip(-1, 0, 0, 1, 24, 0);
    // Taken by value, so the source icon stays unchanged and the copy keeps its colour, width,
    // cap, join and fill.
    for (StrokePath p : icon.paths) {
        p.path = flip.map(p.path);
        out.paths << p;
    }
    return out;
}

StrokeIcon AppGlyphs::close()
{
    return glyph(QStringLiteral("close"), {stroke(polyline({{6, 6}, {18, 18}})), stroke(polyline({{18, 6}, {6, 18}}))});
}

StrokeIcon AppGlyphs::crossCircle()
{
    return glyph(QStringLiteral("crossCircle"),
            {stroke(circle({12, 12}, 9)), stroke(polyline({{9, 9}, {15, 15}})), stroke(polyline({{15, 9}, {9, 15}}))});
}

StrokeIcon AppGlyphs::checkCircle()
{
    return glyph(QStringLiteral("checkCircle"),
            {stroke(circle({12, 12}, 9)), stroke(polyline({{8, 12.3}, {10.8, 15}, {16, 9.5}}))});
}

StrokeIcon AppGlyphs::infoCircle()
{
    return glyph(QStringLiteral("infoCircle"),
            {stroke(circle({12, 12}, 9)), stroke(polyline({{12, 11}, {12, 16.5}})), dot({12, 7.8}, 1.1)});
}

StrokeIcon AppGlyphs::warningTriangle()
{
    return glyph(QStringLiteral("warningTriangle"),
            {stroke(softTriangle()), stroke(polyline({{12, 9}, {12, 13.5}})), dot({12, 16.8}, 1.1)});
}

StrokeIcon AppGlyphs::alertTriangle()
{
    return glyph(QStringLiteral("alertTriangle"),
            {stroke(polyline({{12, 3}, {22, 20.5}, {2, 20.5}}, true)), stroke(polyline({{12, 9.5}, {12, 14}})),
             dot({12, 17.2}, 1.1)});
}

StrokeIcon AppGlyphs::chevronDown() { return glyph(QStringLiteral("chevronDown"), {stroke(polyline({{6, 9}, {12, 15}, {18, 9}}))}); }
StrokeIcon AppGlyphs::chevronUp() { return glyph(QStringLiteral("chevronUp"), {stroke(polyline({{6, 15}, {12, 9}, {18, 15}}))}); }
StrokeIcon AppGlyphs::chevronEnd() { return glyph(QStringLiteral("chevronEnd"), {stroke(polyline({{9, 6}, {15, 12}, {9, 18}}))}); }

// The back sheet is an open line from the front sheet's top edge at (16, 8) round to its left edge
// at (8, 16), so nothing shows through the front one.
StrokeIcon AppGlyphs::copy()
{
    return glyph(QStringLiteral("copy"),
            {stroke(roundedRect({8, 8, 12, 12}, 2.5)),
             stroke(polyline({{16, 8}, {16, 6}, {15, 4}, {6, 4}, {4, 6}, {4, 15}, {6, 16}, {8, 16}}))});
}

StrokeIcon AppGlyphs::check() { return glyph(QStringLiteral("check"), {stroke(polyline({{5, 12.5}, {9.5, 17}, {19, 7.5}}))}); }

namespace {
// Shared by file() and filePdf(). The closing diagonal from (19, 8) to (14, 3) is the cut corner;
// the callers add the fold below it.
QPainterPath pageOutline()
{
    return polyline({{14, 3}, {6, 3}, {5, 4}, {5, 20}, {6, 21}, {18, 21}, {19, 20}, {19, 8}, {14, 3}}, true);
}
} // namespace

StrokeIcon AppGlyphs::file()
{
    return glyph(QStringLiteral("file"), {stroke(pageOutline()), stroke(polyline({{14, 3}, {14, 8}, {19, 8}}))});
}

StrokeIcon AppGlyphs::filePdf()
{
    return glyph(QStringLiteral("filePdf"),
            {stroke(pageOutline()), stroke(polyline({{14, 3}, {14, 8}, {19, 8}})), stroke(polyline({{8.5, 12.5}, {15.5, 12.5}})),
             stroke(polyline({{8.5, 16}, {13, 16}}))});
}

StrokeIcon AppGlyphs::image()
{
    return glyph(QStringLiteral("image"),
            {stroke(roundedRect({3, 4, 18, 16}, 2.5)), stroke(circle({8.5, 9.5}, 1.6)),
             stroke(polyline({{3.5, 18}, {9, 13}, {13, 16.5}, {16, 13.5}, {20.5, 18}}))});
}

// The frame is two open pieces with gaps at the left (y 13 to 17) and the right (y 11 to 15); the
// zigzag runs between them as the crack. brokenGlyph() uses this as the fallback picture.
StrokeIcon AppGlyphs::brokenImage()
{
    return glyph(QStringLiteral("brokenImage"),
            {stroke(polyline({{21, 11}, {21, 6.5}, {19.5, 4}, {4.5, 4}, {3, 6.5}, {3, 13}})),
             stroke(polyline({{3, 17}, {3, 17.5}, {4.5, 20}, {19.5, 20}, {21, 17.5}, {21, 15}})),
             stroke(polyline({{3, 13}, {8, 9}, {11, 12}, {14, 9.5}, {21, 15}}))});
}

StrokeIcon AppGlyphs::download()
{
    return glyph(QStringLiteral("download"),
            {stroke(polyline({{12, 4}, {12, 15}})), stroke(polyline({{7.5, 10.5}, {12, 15}, {16.5, 10.5}})),
             stroke(polyline({{5, 19.5}, {19, 19.5}}))});
}

StrokeIcon AppGlyphs::trash()
{
    return glyph(QStringLiteral("trash"),
            {stroke(polyline({{4, 7}, {20, 7}})), stroke(polyline({{9, 7}, {9.5, 4}, {14.5, 4}, {15, 7}})),
             stroke(polyline({{6, 7}, {7, 20}, {17, 20}, {18, 7}}))});
}

// Both lid curves share their end points at the eye's corners. With controls at y 5.5 the upper
// one peaks at (12 + 3 × 5.5 + 3 × 5.5 + 12) / 8 = 7.1, clear of the iris, whose top is at 9.
StrokeIcon AppGlyphs::eye()
{
    QPainterPath lid;
    lid.moveTo(2.5, 12);
    lid.cubicTo(6, 5.5, 18, 5.5, 21.5, 12);
    lid.cubicTo(18, 18.5, 6, 18.5, 2.5, 12);
    return glyph(QStringLiteral("eye"), {stroke(lid), stroke(circle({12, 12}, 3))});
}

StrokeIcon AppGlyphs::mic()
{
    QPainterPath cup;
    cup.moveTo(5.5, 11);
    // Its lowest point is (11 + 6 × 19.5 + 11) / 8 = 17.4, so the stem starting at 17.5 meets it.
    cup.cubicTo(5.5, 19.5, 18.5, 19.5, 18.5, 11);
    return glyph(QStringLiteral("mic"),
            {stroke(roundedRect({9, 3, 6, 11}, 3)), stroke(cup), stroke(polyline({{12, 17.5}, {12, 21}}))});
}

StrokeIcon AppGlyphs::store()
{
    return glyph(QStringLiteral("store"),
            {stroke(polyline({{4, 9}, {5.5, 4}, {18.5, 4}, {20, 9}, {4, 9}}, true)),
             stroke(polyline({{5, 9}, {5, 20}, {19, 20}, {19, 9}})), stroke(polyline({{10, 20}, {10, 14}, {14, 14}, {14, 20}}))});
}

// The paths stay empty, so paintStrokeIcon() returns after the path-data overload. The circle is
// two half arcs, because an SVG arc that ends where it starts draws nothing.
StrokeIcon MoneyGlyphs::banknotes()
{
    return StrokeIcon{QStringLiteral("banknotes"),
                      {},
                      {QStringLiteral("M3 7h18v10H3z"), QStringLiteral("M12 9.5a2.5 2.5 0 1 1 0 5a2.5 2.5 0 1 1 0-5z"),
                       QStringLiteral("M6.5 10v4"), QStringLiteral("M17.5 10v4")}};
}

StrokeIcon MoneyGlyphs::creditCard()
{
    return StrokeIcon{QStringLiteral("credit-card"),
                      {},
                      {QStringLiteral("M4 6h16a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2z"),
                       QStringLiteral("M2 10h20"), QStringLiteral("M6 14.5h4")}};
}

StrokeIcon MoneyGlyphs::moneyBag()
{
    return StrokeIcon{QStringLiteral("money-bag"),
                      {},
                      {QStringLiteral("M9 3h6l-2 3h-2z"),
                       QStringLiteral("M11 6C7 8 4.5 12 4.5 15.5A4.5 4.5 0 0 0 9 20h6a4.5 4.5 0 0 0 4.5-4.5C19.5 12 17 8 13 6"),
                       QStringLiteral("M14 10.5h-3a1.25 1.25 0 0 0 0 2.5h2a1.25 1.25 0 0 1 0 2.5h-3"),
                       QStringLiteral("M12 9.5v1"), QStringLiteral("M12 15.5v1")}};
}

// The lower edge steps by 3 across and 2 up or down, giving teeth between y 21.5 and 19.5 before
// the outline closes.
StrokeIcon MoneyGlyphs::receipt()
{
    return StrokeIcon{QStringLiteral("receipt"),
                      {},
                      {QStringLiteral("M6 2.5h12v19l-3-2-3 2-3-2-3 2z"), QStringLiteral("M9 7h6"),
                       QStringLiteral("M9 10.5h6"), QStringLiteral("M9 14h3.5")}};
}

StrokeIcon AppGlyphs::box()
{
    return glyph(QStringLiteral("box"),
            {stroke(polyline({{12, 3}, {20.5, 7.5}, {20.5, 16.5}, {12, 21}, {3.5, 16.5}, {3.5, 7.5}}, true)),
             stroke(polyline({{3.5, 7.5}, {12, 12}, {20.5, 7.5}})), stroke(polyline({{12, 12}, {12, 21}}))});
}

StrokeIcon AppGlyphs::search()
{
    return glyph(QStringLiteral("search"), {stroke(circle({11, 11}, 7)), stroke(polyline({{16, 16}, {20.5, 20.5}}))});
}

StrokeIcon AppGlyphs::tag()
{
    return glyph(QStringLiteral("tag"),
            {stroke(polyline({{3.5, 4.5}, {3.5, 11}, {13, 20.5}, {20.5, 13}, {11, 3.5}, {4.5, 3.5}}, true)),
             dot({8, 8}, 1.3)});
}

StrokeIcon AppGlyphs::link()
{
    // The capsules span x 2.5 to 13.5 and 10.5 to 21.5, so they overlap by 3; a radius of half the
    // height makes the ends round.
    return glyph(QStringLiteral("link"),
            {stroke(roundedRect({2.5, 8.5, 11, 7}, 3.5)), stroke(roundedRect({10.5, 8.5, 11, 7}, 3.5))});
}

StrokeIcon AppGlyphs::pencil()
{
    QPainterPath outline;
    outline.moveTo(4, 20);
    outline.lineTo(4.5, 16);
    outline.lineTo(16, 4.5);
    outline.lineTo(19.5, 8);
    outline.lineTo(8, 19.5);
    outline.closeSubpath();
    return glyph(QStringLiteral("pencil"), {stroke(outline)});
}

// Kept by hand: a new glyph shows up here only once it is added. MoneyGlyphs are not part of it.
QList<StrokeIcon> AppGlyphs::all()
{
    return {close(), crossCircle(), checkCircle(), infoCircle(), warningTriangle(), alertTriangle(), chevronDown(),
            chevronUp(), chevronEnd(), copy(), check(), file(), filePdf(), image(), brokenImage(), download(),
            trash(), eye(), mic(), store(), box(), search(), tag(), link(), pencil()};
}

StrokeIconWidget::StrokeIconWidget(StrokeIcon icon, double size, QColor color, double strokeWidth, QWidget* parent)
    : QWidget(parent), m_icon(std::move(icon)), m_size(size), m_color(std::move(color)), m_strokeWidth(strokeWidth)
{
    // Relies on m_size being set by the initialiser list. A size of 17.5 gives an 18 pixel widget,
    // while paintEvent() still draws into 17.5.
    setFixedSize(sizeHint());
    // Clicks and hover go to the widget underneath, so an icon inside a button does not swallow
    // the tap.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void StrokeIconWidget::setIcon(StrokeIcon icon)
{
    // Repaints without comparing first: StrokeIcon equality looks at name and path data only and
    // would miss a change in built paths.
    m_icon = std::move(icon);
    update();
}

void StrokeIconWidget::setColor(const QColor& color)
{
    if (color != m_color) {
        m_color = color;
        update();
    }
}

QSize StrokeIconWidget::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

void StrokeIconWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintStrokeIcon(p, QRectF(QPointF(0, 0), QSizeF(m_size, m_size)), m_icon,
                    m_color.isValid() ? m_color : QColor(Qt::black), m_strokeWidth);
}

namespace {

// An icon-font glyph: the QIcon's pixmap at the widget's size and ratio.
class GlyphIconWidget : public QWidget {
public:
    GlyphIconWidget(QIcon icon, double size, QWidget* parent = nullptr) : QWidget(parent), m_icon(std::move(icon))
    {
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_icon.paint(&p, rect());
    }

private:
    QIcon m_icon;
};

// A picture from the assets, tinted when a colour is given.
class SvgIconWidget : public QWidget {
public:
    SvgIconWidget(const QString& path, double size, QColor tint, QWidget* parent = nullptr)
        : QWidget(parent), m_renderer(path), m_tint(std::move(tint))
    {
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The file is loaded in the constructor, so this already has its answer before the widget is
    // shown.
    [[nodiscard]] bool isValid() const { return m_renderer.isValid(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (!m_tint.isValid()) {
            m_renderer.render(&p, rect());
            return;
        }
        const qreal dpr = devicePixelRatioF();
        // The layer is sized in device pixels to stay sharp: a 24 widget at ratio 2 gets 48 × 48.
        // Setting the ratio on the image lets the painter below keep using logical coordinates.
        QImage layer(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, and the tint below follows whatever alpha is there.
        layer.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the layer is drawn onto the widget.
            QPainter lp(&layer);
            m_renderer.render(&lp, rect());
            // SourceIn keeps the picture's alpha and replaces its colour: a pixel half covered by
            // the drawing becomes the tint at half strength.
            lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            lp.fillRect(rect(), m_tint);
        }
        p.drawImage(QPointF(0, 0), layer);
    }

private:
    QSvgRenderer m_renderer;
    QColor m_tint;
};

QWidget* brokenGlyph(double size, const IconOptions& options, double defaultWidth)
{
    return new StrokeIconWidget(AppGlyphs::brokenImage(), size, options.color,
                                options.strokeWidth.value_or(defaultWidth));
}

QString assetPath(const QString& text) { return kitAssetPath(text); }

} // namespace

bool IconHelper::isNetworkReference(const QString& text)
{
    return text.startsWith(QStringLiteral("http://")) || text.startsWith(QStringLiteral("https://"));
}

// Widgets created here get no parent, so the caller must place or delete the result. A QIcon is
// drawn as it is, without the colour from the options, and a built component comes back with
// neither size nor options applied.
QWidget* IconHelper::getIconWidget(const IconValue& icon, double size, const IconOptions& options)
{
    if (const auto* glyph = std::get_if<StrokeIcon>(&icon)) {
        return new StrokeIconWidget(*glyph, size, options.color, options.strokeWidth.value_or(1.5));
    }
    if (const auto* font = std::get_if<QIcon>(&icon)) {
        return new GlyphIconWidget(*font, size);
    }
    if (const auto* build = std::get_if<std::function<QWidget*()>>(&icon)) {
        // Calling an empty std::function throws, so it is tested first. An empty builder and one
        // that returns null both end in the broken glyph.
        if (*build) {
            if (QWidget* built = (*build)()) {
                return built;
            }
        }
        return brokenGlyph(size, options, 1);
    }
    if (const auto* text = std::get_if<QString>(&icon)) {
        // Lower case serves the suffix test only, so Logo.SVG is accepted; the original text is
        // passed on because paths can be case-sensitive.
        const QString lower = text->toLower();
        const bool network = isNetworkReference(*text);
        if (lower.endsWith(QStringLiteral(".json"))) {
            if (network) {
                return new RemoteIcon(*text, RemoteIcon::Kind::lottie, size, options);
            }
            auto* player = new AppLottie(AppLottie::Args{.asset = assetPath(*text),
                                                         .play = options.repeat ? LottiePlay::loop : LottiePlay::once,
                                                         .delegates = options.delegates});
            player->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
            return player;
        }
        if (lower.endsWith(QStringLiteral(".svg"))) {
            if (network) {
                return new RemoteIcon(*text, RemoteIcon::Kind::svg, size, options);
            }
            auto* svg = new SvgIconWidget(assetPath(*text), size, options.color);
            // A local picture can be checked at once, so an unreadable one is deleted and replaced
            // by the broken glyph, as is text with any other ending, such as logo.png.
            if (svg->isValid()) {
                return svg;
            }
            delete svg;
        }
        return brokenGlyph(size, options, 1.5);
    }
    // Reached when the value holds no icon at all.
    return brokenGlyph(size, options, 1);
}

} // namespace zarvo
