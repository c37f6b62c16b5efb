#pragma once

#include "ui/widgets/scanner/app_scanner_labels.h"
#include "ui/widgets/scanner/scanner_icons.h"
#include "ui/widgets/scanner/scanner_motion.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace zarvo {

class AppActionButton;
class TimerHandle;

enum class AppHardwareScannerVariant { hero, strip, fullscreen };

// The surface shown while a hardware scanner is the input: a trigger prompt,
// the attached device, the last code read and the failure of the last scan.
// It holds no scanning logic; the screen passes its state in.
class AppHardwareScannerPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFailureShowMillis = 1800;

    struct Inputs {
        AppScannerLabels labels;
        AppHardwareScannerVariant variant = AppHardwareScannerVariant::hero;
        bool live = false;
        bool captured = false;
        std::optional<QString> failureMessage;
        // Each new time starts one failure display.
        std::optional<QDateTime> failureAt;
        std::optional<QString> sourceLabel;
        std::optional<QString> lastCode;
        std::function<void()> onPauseResume;
        bool showPauseResume = true;
        double bottomClearance = 110;
    };

    explicit AppHardwareScannerPanel(Inputs inputs, QWidget* parent = nullptr);
    ~AppHardwareScannerPanel() override;
    void setInputs(Inputs inputs);

    // What the panel shows now.
    [[nodiscard]] bool failureLook() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] std::optional<QString> subtitle() const;
    [[nodiscard]] const StrokeIcon& orbGlyph() const;
    [[nodiscard]] QColor accent() const;
    [[nodiscard]] AppActionButton* pauseResumeButton() const { return m_button; }
    [[nodiscard]] QLabel* codeLabel() const { return m_code; }
    [[nodiscard]] QWidget* card() const { return m_card; }
    // The card's emphasis as drawn now: 0 quiet … 1 emphasised, eased over
    // 200 ms (at once under reduced motion).
    [[nodiscard]] double shownEmphasis() const;
    // The orb's disc as drawn now: 0 quiet … 1 in the accent (live or
    // popped), eased over 200 ms (at once under reduced motion).
    [[nodiscard]] double orbFill() const;

    class Orb;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void refresh();

    Inputs m_inputs;
    std::optional<QDateTime> m_lastFailureAt;
    bool m_failureShowing = false;
    std::shared_ptr<TimerHandle> m_failureTimer;

    QWidget* m_card = nullptr;
    Orb* m_orb = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_code = nullptr;
    QWidget* m_device = nullptr;
    AppActionButton* m_button = nullptr;
};

} // namespace zarvo
