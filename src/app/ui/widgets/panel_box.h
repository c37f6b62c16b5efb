#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;

namespace zarvo {

// A rounded panel: `fill`, then a 1-wide `border` when valid.
void paintPanel(QPainter& painter, const QRectF& box, double radius, const QColor& fill, const QColor& border);

// A widget painted as a rounded panel in colours read from its theme.
class PanelBox : public QWidget {
    Q_OBJECT
public:
    using ColorOf = std::function<QColor(const QWidget*)>;
    PanelBox(double radius, ColorOf fill, ColorOf border, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    ColorOf m_fill;
    ColorOf m_border;
};

} // namespace zarvo
