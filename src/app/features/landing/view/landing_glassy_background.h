#pragma once

// The coloured ground of the compact landing headers: a top-to-bottom wash
// from the base colour's shade (primary in light mode, surface in dark) down
// to the base itself, faint orbit rings over it, and an optional overlay.

#include <QColor>
#include <QWidget>

namespace zarvo {

class LandingGlassyBackground : public QWidget {
    Q_OBJECT
public:
    // The overlay is taken over and fills the background.
    explicit LandingGlassyBackground(QWidget* overlay = nullptr, QWidget* parent = nullptr);

    [[nodiscard]] static QColor baseColorOf(const QWidget* context);
    // The base shaded by 0.66: what bars standing on the background take as
    // their flat colour, so they match its top.
    [[nodiscard]] static QColor groundColorOf(const QWidget* context);
    // `color` with its HSL lightness multiplied by `factor` (held to 0…1).
    [[nodiscard]] static QColor shade(const QColor& color, double factor);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zarvo
