#pragma once

#include "core/scanner/camera/barcode_capture.h"
#include "ui/widgets/scanner/app_scanner_labels.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace zarvo {

class AppActionButton;
class CameraScannerAdapter;

// The way out of a failed camera: open the system's camera settings (when
// permission was denied), retry, and switch to the hardware scanner.
class CameraErrorActions : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        AppScannerLabels labels;
        CameraFailure error;
        QPointer<CameraScannerAdapter> camera;
        bool canUseScanner = false;
        std::function<void()> onUseScanner;
        // Where wrapped pills line up: centre in the view, start in a pane.
        Qt::Alignment alignment = Qt::AlignHCenter;
        // One full-width row at the standard control height (stacked when too narrow).
        bool expand = false;
        // The platform's open-application-settings call; none where there is none.
        std::function<void()> onOpenSettings;
    };

    explicit CameraErrorActions(Inputs inputs, QWidget* parent = nullptr);
    void setInputs(Inputs inputs);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] const QList<AppActionButton*>& buttons() const { return m_buttons; }
    // Whether the expanded buttons stand in one row at the current width.
    [[nodiscard]] bool inOneRow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    [[nodiscard]] QList<QRect> layoutFor(int width) const;

    Inputs m_inputs;
    QList<AppActionButton*> m_buttons;
};

} // namespace zarvo
