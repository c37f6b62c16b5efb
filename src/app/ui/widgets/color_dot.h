#pragma once

// A filled circle of one colour and a fixed size: a status, a tender's way
// or a chip's leading mark. It takes no pointer events; what lies beneath
// it is pressed.

#include <QColor>
#include <QWidget>

namespace zarvo {

class ColorDot final : public QWidget {
public:
    ColorDot(QColor color, int size, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    [[nodiscard]] const QColor& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace zarvo
