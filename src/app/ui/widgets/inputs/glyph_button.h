#pragma once

// A small borderless button that draws one kit glyph: the clear, reveal and
// chevron controls of the inputs.

#include "ui/widgets/icon_helper.h"

#include <QToolButton>
#include <functional>

namespace zarvo {

class GlyphButton : public QToolButton {
    Q_OBJECT
public:
    using ColorOf = std::function<QColor(const QWidget*)>;
    GlyphButton(StrokeIcon glyph, double glyphSize, const QString& tooltip, QWidget* parent = nullptr);
    void setGlyph(StrokeIcon glyph);
    void setColorOf(ColorOf color) { m_color = std::move(color); update(); }
    [[nodiscard]] const StrokeIcon& glyph() const { return m_glyph; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    StrokeIcon m_glyph{};
    double m_size{};
    ColorOf m_color{};
    bool m_hovered = false;
};

} // namespace zarvo
