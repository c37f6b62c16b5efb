#pragma once

// A paint device that keeps the text painted on it: every run of text the
// painter hands its engine, in logical order, with the box it went to. A
// test reads what a delegate painted (the words, where they stand, in which
// order the eye meets them) without matching pixels, and where its glyphs'
// ink lies, in which pen, inside which clip and from which widget (a painter
// redirected from a widget names it as its device). Of everything else only
// the box of each filled or stroked shape is kept.

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace zarvo::test {

struct PaintedRun {
    QString text;
    // From the run's left edge to its advance, ascent to descent.
    QRectF box;
    // The glyphs' outlines' bounds (the fonts' glyph boxes are rounded out by
    // a pixel or two); empty for a run of marks that only steer direction.
    QRectF ink;
    // The clip the painter held; null when it held none.
    QRectF clip;
    QColor pen;
    QFont font;
    // What the painter was begun on: the widget painting, when redirected.
    const QPaintDevice* paintedOn = nullptr;
};

// A filled or stroked shape as the painter handed it over, in device
// coordinates, with the pen it was outlined in (none: `stroked` false).
struct PaintedShape {
    QPainterPath path;
    bool stroked = false;
    qreal penWidth = 0;
    QColor pen;
};

class PaintedTextDevice : public QPaintDevice {
public:
    explicit PaintedTextDevice(QSize size) : m_size(size) { m_engine.device = this; }

    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_engine; }
    [[nodiscard]] const std::vector<PaintedRun>& runs() const { return m_runs; }
    [[nodiscard]] const std::vector<QRectF>& shapes() const { return m_shapes; }
    [[nodiscard]] const std::vector<PaintedShape>& paths() const { return m_paths; }

    // The runs whose middle lies between `top` and `bottom`, joined left to
    // right as they stand on the line.
    [[nodiscard]] std::vector<PaintedRun> lineLeftToRight(qreal top, qreal bottom) const
    {
        std::vector<PaintedRun> line;
        for (const PaintedRun& run : m_runs) {
            if (run.box.center().y() >= top && run.box.center().y() < bottom) {
                line.push_back(run);
            }
        }
        std::sort(line.begin(), line.end(), [](const PaintedRun& a, const PaintedRun& b) { return a.box.left() < b.box.left(); });
        return line;
    }
    [[nodiscard]] QString textLeftToRight(qreal top, qreal bottom) const
    {
        QString joined;
        for (const PaintedRun& run : lineLeftToRight(top, bottom)) {
            joined += run.text;
        }
        return joined;
    }
    // The run holding `part`; nullptr when none does.
    [[nodiscard]] const PaintedRun* runWith(const QString& part) const
    {
        for (const PaintedRun& run : m_runs) {
            if (run.text.contains(part)) {
                return &run;
            }
        }
        return nullptr;
    }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform) {
                transform = state.transform();
            }
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath& path) override
        {
            const QPainterPath mapped = transform.map(path);
            device->m_shapes.push_back(mapped.boundingRect());
            const QPainter* by = painter();
            const bool stroked = by && by->pen().style() != Qt::NoPen;
            device->m_paths.push_back({mapped, stroked, stroked ? by->pen().widthF() : 0, stroked ? by->pen().color() : QColor()});
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            // Laid out again on their own, the marks that steer direction
            // would draw as boxes.
            QString glyphs = item.text();
            glyphs.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
            QPainterPath outlines;
            if (!glyphs.trimmed().isEmpty()) {
                outlines.addText(at, item.font(), glyphs);
            }
            const QPainter* by = painter();
            const bool clipped = by && by->hasClipping();
            device->m_runs.push_back({item.text(), transform.mapRect(box),
                                      outlines.isEmpty() ? QRectF() : transform.mapRect(outlines.boundingRect()),
                                      clipped ? transform.mapRect(by->clipBoundingRect()) : QRectF(),
                                      by ? by->pen().color() : QColor(), item.font(), by ? by->device() : nullptr});
        }
        [[nodiscard]] Type type() const override { return QPaintEngine::User; }
        PaintedTextDevice* device = nullptr;
        QTransform transform;
    };
    QSize m_size;
    mutable Engine m_engine;
    std::vector<PaintedRun> m_runs;
    std::vector<QRectF> m_shapes;
    std::vector<PaintedShape> m_paths;
};

} // namespace zarvo::test
