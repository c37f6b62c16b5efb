#pragma once

// The palette's mark at the start of its field: the product's launcher logo.

#include <QWidget>

namespace zarvo {

class PaletteLogo : public QWidget {
    Q_OBJECT
public:
    explicit PaletteLogo(double size = 28, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
};

} // namespace zarvo
