#pragma once

#include "core/scanner/camera/barcode_capture.h"
#include "ui/widgets/scanner/app_scanner_labels.h"
#include "ui/widgets/scanner/scanner_motion.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class CameraErrorActions;
class CameraPreview;
class CameraScannerAdapter;
class AppStatusChip;
class KitPaintedTarget;

enum class ScanFrameStyle { crosshair };
enum class AppScannerDockPlacement { overlayBottom };

// The camera side of a scanning screen: the viewfinder with its scanning,
// paused, capturing and unavailable states. It holds no state of its own:
// it renders its inputs and the adapter's lastError. The screen starts and
// stops the camera; the view only shows it.
class AppCameraScanner : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QPointer<CameraScannerAdapter> camera;
        AppScannerLabels labels;
        bool live = false;
        bool capturing = false;
        bool paused = false;
        std::function<void()> onResume;
        bool canUseScanner = false;
        std::function<void()> onUseScanner;
        bool showStatus = true;
        // Laid over the bottom, at the top, and above the dock; the view takes them.
        QWidget* dock = nullptr;
        QWidget* topOverlay = nullptr;
        QWidget* bottomOverlay = nullptr;
        bool fullBleed = false;
        double windowY = 0.5;
        std::function<void(const CameraFailure&)> onDetectError;
        bool showErrorActions = true;
        ScanFrameStyle frameStyle = ScanFrameStyle::crosshair;
        AppScannerDockPlacement dockPlacement = AppScannerDockPlacement::overlayBottom;
        std::function<void()> onOpenSettings;
    };

    explicit AppCameraScanner(Inputs inputs, QWidget* parent = nullptr);
    ~AppCameraScanner() override;
    void setInputs(Inputs inputs);

    [[nodiscard]] QSize sizeHint() const override { return {390, 520}; }

    // The scan window in this view's coordinates.
    [[nodiscard]] QRectF scanWindow() const;
    // The camera's current failure, as the view shows it.
    [[nodiscard]] std::optional<CameraFailure> failure() const;
    // Whether the unavailable message fits inside the window.
    [[nodiscard]] bool failureMessageFits() const;
    // The height of the unavailable message laid out at `width`.
    [[nodiscard]] double messageHeight(double width) const;

    [[nodiscard]] CameraPreview* preview() const { return m_preview; }
    [[nodiscard]] KitPaintedTarget* resumeButton() const { return m_resume; }
    [[nodiscard]] AppStatusChip* statusChip() const { return m_chip; }
    [[nodiscard]] CameraErrorActions* errorActions() const { return m_errorActions; }
    // The capture flash's success disc scale, 0.4 at the start.
    [[nodiscard]] double captureDiscScale() const;

    // Paints the camera picture and every layer into `painter` (repaint cost).
    void paintLayers(QPainter& painter);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Layer;
    class Flash;
    void apply();
    void place();
    void paintUnavailable(QPainter& painter, const QRectF& area);
    void paintMessage(QPainter& painter, const QRectF& area, double maxWidth);
    void paintFrame(QPainter& painter);
    void paintPaused(QPainter& painter);
    [[nodiscard]] QRectF pausedColumn() const;
    [[nodiscard]] bool frameShown() const;

    Inputs m_inputs;
    CameraPreview* m_preview = nullptr;
    Layer* m_layer = nullptr;
    Flash* m_flash = nullptr;
    KitPaintedTarget* m_resume = nullptr;
    AppStatusChip* m_chip = nullptr;
    AppStatusChip* m_pausedChip = nullptr;
    CameraErrorActions* m_errorActions = nullptr;
    QMetaObject::Connection m_errorWatch;
    ScannerAnimation m_focus{this, std::chrono::milliseconds(2000), ScannerAnimation::Repeat::loop};
    ScannerAnimation m_capture{this, std::chrono::milliseconds(500), ScannerAnimation::Repeat::once};
};

} // namespace zarvo
