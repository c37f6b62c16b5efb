#pragma once

// Purely visual layers stacked behind content: painters that draw on a
// canvas of a given size, and thin widgets that take their colours from the
// theme and their mirroring from the language. All mirror in Arabic except
// the orbit pattern.

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace zarvo {

// A still picture of a widget, drawn once per size, pixel ratio and look and
// then copied: a widget that something moves over (an animation above it, a
// card sliding in) draws it again only when one of those changes. Copying it
// is one blend of its pixels, where drawing it again would rasterise its
// curves and gradients once more for every repaint of the area.
class StillPicture {
public:
    // The picture of `widget`'s whole area; `look` names all it shows beyond
    // the widget's size (colours, direction), and `paint` draws it anew when
    // any of them changed.
    const QImage& of(const QWidget* widget, const QString& look, const std::function<void(QPainter&)>& paint);

private:
    QImage m_image;
    QString m_look;
};

void paintDottedField(QPainter& painter, QSizeF size, const QColor& color, bool isAr);
void paintGlassyShapes(QPainter& painter, QSizeF size, const QColor& color, bool isAr);
void paintNewRibbon(QPainter& painter, QSizeF size, const QColor& color, bool isAr);
void paintOrbitPattern(QPainter& painter, QSizeF size, const QColor& color, double opacity, bool compact);
void paintTopCornerGrid(QPainter& painter, QSizeF size, const QColor& lineColor, bool isAr);

// A soft accent glow from the top-start corner and a field of 41 dots.
class CardGlowBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit CardGlowBackdrop(QColor color = {}, double glowOpacity = 0.09, double dotsOpacity = 0.8,
                              QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    double m_glow;
    double m_dots;
};

class GlassyShapes : public QWidget {
    Q_OBJECT
public:
    explicit GlassyShapes(QColor color = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    StillPicture m_still;
};

// "New" / "جديد" on a ribbon with a dashed edge and a folded tail.
class NewRibbon : public QWidget {
    Q_OBJECT
public:
    explicit NewRibbon(QColor color = {}, QWidget* parent = nullptr);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

class OrbitPattern : public QWidget {
    Q_OBJECT
public:
    explicit OrbitPattern(QColor color = Qt::white, double opacity = 0.09, bool compact = false, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    double m_opacity;
    bool m_compact;
    StillPicture m_still;
};

class TopCornerGrid : public QWidget {
    Q_OBJECT
public:
    explicit TopCornerGrid(QColor color = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace zarvo
