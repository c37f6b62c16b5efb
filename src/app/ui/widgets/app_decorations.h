#pragma once

// Purely visual layers stacked behind content: painters that draw on a
// canvas of a given size, and thin widgets that take their colours from the
// theme and their mirroring from the language. All mirror in Arabic except
// the orbit pattern.

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace zarvo {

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
    QImage m_drawn;
    QColor m_drawnColor;
    bool m_drawnAr = false;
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
