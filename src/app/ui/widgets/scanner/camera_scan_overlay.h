#pragma once

#include "ui/widgets/scanner/scanner_layout.h"
#include "ui/widgets/scanner/scanner_motion.h"

#include <QWidget>
#include <optional>

namespace zarvo {

// Chrome for screens that drive the camera themselves: a dimmed cut-out with
// four corner marks and a laser line sweeping up and down.
class CameraScanOverlay : public QWidget {
    Q_OBJECT
public:
    explicit CameraScanOverlay(double frameSize = kCameraScanFrameSize, QWidget* parent = nullptr);
    void setFrameSize(double frameSize);
    [[nodiscard]] double frameSize() const { return m_frameSize; }

    // The cut-out in this overlay's coordinates.
    [[nodiscard]] QRectF frameRect() const;
    // The laser line's top, from the cut-out's top (0 to frame size − 2).
    [[nodiscard]] double laserTop() const;
    // The four corner marks, top-left, top-right, bottom-left, bottom-right.
    [[nodiscard]] QList<QRectF> cornerRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_frameSize;
    ScannerAnimation m_laser{this, std::chrono::milliseconds(1800), ScannerAnimation::Repeat::pingPong};
};

// The older full-screen overlay at fixed offsets, for phone-sized screens:
// a primary veil with a rounded hole and white corner marks round it.
class QrScanOverlay : public QWidget {
    Q_OBJECT
public:
    explicit QrScanOverlay(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {390, 780}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zarvo
