#pragma once

#include "core/scanner/scanner_result.h"
#include "ui/widgets/scanner/app_scanner_labels.h"
#include "ui/widgets/kit_tap_target.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class KitAnimation;

class CameraScannerAdapter;

// The control cluster under or over a scanner: which input is in use (or a
// camera/hardware switch), stop/resume, a caption for the mode, and an
// optional results button. Dark glass on the camera surface.
class AppScannerDock : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        AppScannerLabels labels;
        bool isLive = false;
        std::optional<QString> hardwareLabel;
        std::optional<bool> continuous;
        ScannerInputSurface surface = ScannerInputSurface::camera;
        std::function<void(ScannerInputSurface)> onSurfaceChanged;
        std::function<void()> onPauseResume;
        bool showSurfaceSwitch = false;
        // Its failure hides the stop/resume button on the camera surface.
        QPointer<CameraScannerAdapter> camera;
        std::optional<int> resultCount;
        std::function<void()> onResults;
    };

    explicit AppScannerDock(Inputs inputs, QWidget* parent = nullptr);
    void setInputs(Inputs inputs);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {200, heightForWidth(200)}; }

    // The pieces, for whoever needs to reach them (tests, focus order).
    [[nodiscard]] KitPaintedTarget* pauseResumeButton() const { return m_button; }
    [[nodiscard]] KitPaintedTarget* cameraSegment() const { return m_cameraSegment; }
    [[nodiscard]] KitPaintedTarget* hardwareSegment() const { return m_hardwareSegment; }
    [[nodiscard]] KitPaintedTarget* resultsButton() const { return m_results; }
    [[nodiscard]] QRect boxRect() const;
    // How much of the selected fill a segment shows (0..1): the fill moves
    // from one segment to the other over 180 ms.
    [[nodiscard]] double segmentFill(ScannerInputSurface segment) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();
    [[nodiscard]] bool onCamera() const { return m_inputs.surface == ScannerInputSurface::camera; }
    [[nodiscard]] bool buttonShown() const;
    [[nodiscard]] int rowHeight() const;
    [[nodiscard]] int captionHeight() const;
    [[nodiscard]] int resultsHeight() const;
    [[nodiscard]] QColor muted() const;

    Inputs m_inputs;
    KitPaintedTarget* m_button = nullptr;
    KitPaintedTarget* m_cameraSegment = nullptr;
    KitPaintedTarget* m_hardwareSegment = nullptr;
    KitPaintedTarget* m_results = nullptr;
    QMetaObject::Connection m_cameraWatch;
    // 0 with the camera selected, 1 with the hardware scanner.
    KitAnimation* m_selection;
};

} // namespace zarvo
