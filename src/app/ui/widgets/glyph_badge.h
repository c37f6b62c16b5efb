/*
 * Declares a fixed-size badge whose look is set once in the constructor; the accessors only read
 * it back.
 */
#pragma once

#include "ui/widgets/icon_helper.h"

#include <QColor>
#include <QWidget>

namespace zarvo {

// A filled circle (or rounded square) with a glyph in it.
class GlyphBadge : public QWidget {
    Q_OBJECT
public:
    GlyphBadge(StrokeIcon glyph, double size, double glyphSize, QColor foreground, QColor background, double radius = -1,
               QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QColor foreground() const { return m_foreground; }
    [[nodiscard]] QColor background() const { return m_background; }
    [[nodiscard]] const StrokeIcon& glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrokeIcon m_glyph;
    double m_size;
    double m_glyphSize;
    QColor m_foreground;
    // An invalid or fully transparent colour leaves the shape unpainted, so the glyph stands
    // alone.
    QColor m_background;
    // Corner radius after the constructor has replaced a negative argument with half the size.
    double m_radius;
};

} // namespace zarvo
