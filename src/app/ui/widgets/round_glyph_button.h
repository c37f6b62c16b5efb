#pragma once

#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <functional>

namespace zarvo {

// A round button filled with one colour, a glyph in another.
class RoundGlyphButton : public KitTapTarget {
    Q_OBJECT
public:
    RoundGlyphButton(StrokeIcon glyph, double size, double glyphSize, QColor fill, QColor glyphColor,
                     std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrokeIcon m_glyph;
    double m_size;
    double m_glyphSize;
    QColor m_fill;
    QColor m_glyphColor;
};

} // namespace zarvo
