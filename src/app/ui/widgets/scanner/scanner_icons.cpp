/*
 * Holds the scanner glyphs as SVG path strings and paints them in a given colour, size and stroke
 * width. Each accessor builds its icon on the first call and then returns the same object. To
 * paint one, its paths are wrapped in a small SVG document, rendered to a pixmap at device
 * resolution and cached under a key of its look. Icons without path data go to the kit's painter
 * instead.
 */
#include "ui/widgets/scanner/scanner_icons.h"

#include <QCache>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace zarvo {

namespace {
// Each string stays a separate entry, which render later turns into its own path element.
StrokeIcon icon(std::initializer_list<const char*> paths)
{
    StrokeIcon out;
    for (const char* p : paths) {
        out.pathData << QString::fromLatin1(p);
    }
    return out;
}
} // namespace

// The macro is variadic because glyphs have different numbers of paths. The function-local static
// is initialised once, even with several threads, and the returned reference stays valid until the
// program exits.
#define ZARVO_GLYPH(name, ...)                                                                                         \
    const StrokeIcon& ScannerGlyphs::name()                                                                            \
    {                                                                                                                  \
        static const StrokeIcon glyph = icon({__VA_ARGS__});                                                           \
        return glyph;                                                                                                  \
    }

// Coordinates are in the 24 × 24 viewBox that render declares. cameraOff repeats these two paths
// and adds a slash, as flashOff does with flash, so a change to the plain outline has to be made
// in both.
ZARVO_GLYPH(camera, "M3 8.5A2 2 0 0 1 5 6.5h2.5l1.6-2.2h5.8l1.6 2.2H19a2 2 0 0 1 2 2V18a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z",
            "M12 9.8a3.6 3.6 0 1 0 0 7.2a3.6 3.6 0 1 0 0-7.2z")
ZARVO_GLYPH(cameraOff, "M3 8.5A2 2 0 0 1 5 6.5h2.5l1.6-2.2h5.8l1.6 2.2H19a2 2 0 0 1 2 2V18a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z",
            "M12 9.8a3.6 3.6 0 1 0 0 7.2a3.6 3.6 0 1 0 0-7.2z", "M3.5 3.5l17 17")
ZARVO_GLYPH(scanCode, "M4 8.5V5.5A1.5 1.5 0 0 1 5.5 4h3", "M15.5 4h3A1.5 1.5 0 0 1 20 5.5v3",
            "M20 15.5v3a1.5 1.5 0 0 1-1.5 1.5h-3", "M8.5 20h-3A1.5 1.5 0 0 1 4 18.5v-3", "M7.5 8v8", "M10.5 8v8",
            "M13.5 8v8", "M16.5 8v8")
ZARVO_GLYPH(qrCode, "M4 4h6v6H4z", "M14 4h6v6h-6z", "M4 14h6v6H4z", "M14 14h2.5v2.5H14z", "M17.5 17.5H20V20h-2.5z",
            "M14 20h1", "M20 14v1", "M6.5 6.5h1v1h-1z", "M16.5 6.5h1v1h-1z", "M6.5 16.5h1v1h-1z")
ZARVO_GLYPH(play, "M8 5.6v12.8a.8.8 0 0 0 1.2.7l10.2-6.4a.8.8 0 0 0 0-1.4L9.2 4.9A.8.8 0 0 0 8 5.6z")
ZARVO_GLYPH(stop, "M8.5 6h7A2.5 2.5 0 0 1 18 8.5v7a2.5 2.5 0 0 1-2.5 2.5h-7A2.5 2.5 0 0 1 6 15.5v-7A2.5 2.5 0 0 1 8.5 6z")
ZARVO_GLYPH(arrowBack, "M19 12H5", "M11 5.5L4.5 12l6.5 6.5")
ZARVO_GLYPH(check, "M5 12.5l4.5 4.5L19 7.5")
ZARVO_GLYPH(warning, "M10.3 4.2L2.6 17.5A2 2 0 0 0 4.3 20.5h15.4a2 2 0 0 0 1.7-3L13.7 4.2a2 2 0 0 0-3.4 0z", "M12 9.5v4.5",
            "M12 17h.01")
ZARVO_GLYPH(plug, "M9 3v4.5", "M15 3v4.5", "M6.5 7.5h11v3a5.5 5.5 0 0 1-11 0z", "M12 16v5")
ZARVO_GLYPH(vibrate, "M8.5 4h7a1 1 0 0 1 1 1v14a1 1 0 0 1-1 1h-7a1 1 0 0 1-1-1V5a1 1 0 0 1 1-1z", "M4.5 8.5v7",
            "M19.5 8.5v7", "M2 10.5v3", "M22 10.5v3")
ZARVO_GLYPH(sound, "M4 9.5h3.5L12 5.5v13l-4.5-4H4z", "M15.5 9a4 4 0 0 1 0 6", "M18 6.5a7.5 7.5 0 0 1 0 11")
ZARVO_GLYPH(continuous, "M4.5 12a7.5 7.5 0 0 1 13.2-4.9", "M18.5 3.5v4h-4", "M19.5 12a7.5 7.5 0 0 1-13.2 4.9",
            "M5.5 20.5v-4h4")
ZARVO_GLYPH(close, "M6 6l12 12", "M18 6L6 18")
ZARVO_GLYPH(flash, "M13 3L5 13.5h6L10 21l8-10.5h-6z")
ZARVO_GLYPH(flashOff, "M13 3L5 13.5h6L10 21l8-10.5h-6z", "M3.5 3.5l17 17")

#undef ZARVO_GLYPH

namespace {

// The stroke width is in viewBox units and grows with the icon: a width of 2 rendered at 48 pixels
// comes out 4 pixels thick. HexRgb drops the alpha, so opacity is passed as its own attribute.
QPixmap render(const StrokeIcon& icon, int pixels, const QColor& color, double strokeWidth)
{
    QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='none' "
                                 "stroke='%1' stroke-opacity='%2' stroke-width='%3' stroke-linecap='round' "
                                 "stroke-linejoin='round'>")
                      .arg(color.name(QColor::HexRgb))
                      .arg(color.alphaF())
                      .arg(strokeWidth);
    for (const QString& path : icon.pathData) {
        svg += QStringLiteral("<path d='%1'/>").arg(path);
    }
    svg += QStringLiteral("</svg>");
    QSvgRenderer renderer(svg.toUtf8());
    QPixmap pixmap(pixels, pixels);
    // A new QPixmap has undefined contents, so it is cleared before the strokes are drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    return pixmap;
}

} // namespace

void paintStrokeIcon(QPainter& painter, const StrokeIcon& icon, const QRectF& box, const QColor& color,
                     double strokeWidth, bool mirror)
{
    if (icon.pathData.isEmpty()) {
        // A glyph of built paths: the kit's own painter, mirrored here when asked.
        painter.save();
        if (mirror) {
            painter.translate(box.center());
            painter.scale(-1, 1);
            painter.translate(-box.center());
        }
        // The box comes second here, which selects the kit's overload; with this function's
        // argument order the call would recurse.
        paintStrokeIcon(painter, box, icon, color, strokeWidth);
        painter.restore();
        return;
    }
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A box 24 wide at a device ratio of 1.5 needs 36 pixels. The lower bound of 1 avoids an empty
    // pixmap for a box without width.
    const int pixels = std::max(1, int(std::ceil(box.width() * dpr)));
    static QCache<QString, QPixmap> cache(200);
    // The key has to name whatever changes the pixels. The device ratio enters through the pixel
    // count, while position and mirroring are left out because they are applied when drawing, so
    // both directions share one pixmap.
    const QString key = icon.pathData.join(u'|') + QStringLiteral("#%1#%2#%3").arg(pixels).arg(color.rgba()).arg(strokeWidth);
    QPixmap* pixmap = cache.object(key);
    if (!pixmap) {
        pixmap = new QPixmap(render(icon, pixels, color, strokeWidth));
        // The cache now owns the pixmap. With the default cost of 1 against a limit of 200 the new
        // entry is not dropped at once, so the pointer is still valid for the draw below.
        cache.insert(key, pixmap);
    }
    painter.save();
    if (mirror) {
        // Flips about the box's own centre so the icon stays in place: in a box from 0 to 24, x 10
        // lands on 14.
        painter.translate(box.center());
        painter.scale(-1, 1);
        painter.translate(-box.center());
    }
    // The source is given in pixmap pixels and the target in logical units, which keeps the icon
    // sharp on dense screens. The pixmap is square, so a box that is not square stretches it.
    painter.drawPixmap(box, *pixmap, QRectF(pixmap->rect()));
    painter.restore();
}

} // namespace zarvo
