#pragma once

#include "ui/widgets/scanner/scanner_icons.h"

#include <QCheckBox>
#include <QList>
#include <QWidget>
#include <functional>

namespace zarvo {

// One switch row: icon, title over description, and the switch.
struct AppScannerSetting {
    StrokeIcon icon;
    QString title;
    QString description;
    bool value = false;
    // Absent: the switch shows its value and does not react.
    std::function<void(bool)> onChanged;
};

// A switch painted as a track with a thumb; a check box for keyboards and
// screen readers.
class ScannerSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit ScannerSwitch(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {44, 26}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// The scanner settings rows (continuous, beep, vibrate), divided by hairlines.
// It holds no state: the caller rebuilds it when a switch changes.
class AppScannerSettingsList : public QWidget {
    Q_OBJECT
public:
    explicit AppScannerSettingsList(QList<AppScannerSetting> settings, QWidget* parent = nullptr);
    [[nodiscard]] const QList<ScannerSwitch*>& switches() const { return m_switches; }
    [[nodiscard]] int dividerCount() const { return m_dividers; }

private:
    QList<ScannerSwitch*> m_switches;
    int m_dividers = 0;
};

// Opens `child` in an adaptive modal titled `title`, at most 480 wide.
void showAppScannerSettings(QWidget* context, const QString& title, QWidget* child,
                            std::function<void()> onClosed = {});

} // namespace zarvo
