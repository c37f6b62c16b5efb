#pragma once

#include <QWidget>
#include <optional>

namespace zarvo {

// The text scale the pages below use: the platform's factor held within the
// limits for the window's width (TextScale), so large system text never
// breaks a compact layout and small text never shrinks below the design.
class TextScaleLayer : public QWidget {
    Q_OBJECT
public:
    explicit TextScaleLayer(QWidget* parent = nullptr);

    [[nodiscard]] double factor() const { return m_factor; }
    // The factor of the nearest layer above `context`; 1 without one.
    [[nodiscard]] static double factorOf(const QWidget* context);

    // The platform's own text factor (its accessibility setting); 1 on
    // platforms that offer none. Set before the layer is built or resized.
    static void setPlatformFactor(std::optional<double> factor);
    [[nodiscard]] static double platformFactor();

Q_SIGNALS:
    void factorChanged(double factor);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void recompute();
    double m_factor = 1.0;
};

} // namespace zarvo
