#pragma once

#include "ui/widgets/scanner/scanner_icons.h"
#include "ui/widgets/kit_tap_target.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

// A round 44 × 44 glass button of the scanner chrome.
class AppScannerGlassButton : public KitPaintedTarget {
    Q_OBJECT
public:
    AppScannerGlassButton(bool dark, StrokeIcon icon, const QString& tooltip, std::function<void()> onTap,
                          QWidget* parent = nullptr, bool mirrorIcon = false);
    // The same button with another look, label or action.
    void setInputs(bool dark, StrokeIcon icon, const QString& tooltip, std::function<void()> onTap);
    [[nodiscard]] const StrokeIcon& icon() const { return m_icon; }

private:
    bool m_dark;
    StrokeIcon m_icon;
    bool m_mirrorIcon;
};

// A pill saying which mode runs: a dot (primary while active) and a label.
class AppScannerStatusChip : public QWidget {
    Q_OBJECT
public:
    AppScannerStatusChip(bool dark, const QString& label, bool active, QWidget* parent = nullptr);
    void setInputs(bool dark, const QString& label, bool active);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] bool isActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_dark;
    QString m_label;
    bool m_active;
};

struct AppScannerHeaderStatus {
    QString label;
    bool active = false;
};

struct AppScannerHeaderAction {
    StrokeIcon icon;
    QString tooltip;
    std::function<void()> onTap;
};

// The bar floating over a scanner: back, a status pill, the screen's actions.
class AppScannerHeader : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        bool dark = true;
        std::function<void()> onBack;
        std::optional<QString> backTooltip;
        AppScannerHeaderStatus status;
        QList<AppScannerHeaderAction> actions;
        // Keep the pill at the true centre whatever the number of actions.
        bool centerStatus = false;
    };

    explicit AppScannerHeader(Inputs inputs, QWidget* parent = nullptr);
    void setInputs(Inputs inputs);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    [[nodiscard]] AppScannerGlassButton* backButton() const { return m_back; }
    [[nodiscard]] AppScannerStatusChip* statusChip() const { return m_chip; }
    [[nodiscard]] const QList<AppScannerGlassButton*>& actionButtons() const { return m_actions; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void place();

    Inputs m_inputs;
    AppScannerGlassButton* m_back = nullptr;
    AppScannerStatusChip* m_chip = nullptr;
    QList<AppScannerGlassButton*> m_actions;
};

} // namespace zarvo
