/*
 * Classifies a window as tablet-sized or not and keeps the answer in a static flag, which changes
 * only when detection runs again or setTablet() is called.
 */
#include "ui/layout/device_type_detector.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

namespace zarvo {

bool DeviceTypeDetector::isTabletSize(double physicalWidth, double physicalHeight, double devicePixelRatio)
{
    if (devicePixelRatio <= 0) {
        return false;
    }
    // 1600 by 2560 pixels at ratio 2 has a shorter side of 800 and passes; at ratio 1 it is 1600
    // and does not.
    const double shorter = std::min(physicalWidth, physicalHeight) / devicePixelRatio;
    return shorter >= 600 && shorter < 1024;
}

void DeviceTypeDetector::detectFormFactor(const QWindow* window)
{
    if (!window) {
        return;
    }
    const double ratio = window->devicePixelRatio();
    // Qt reports logical sizes; the rule is stated over physical pixels.
    s_tablet = isTabletSize(window->width() * ratio, window->height() * ratio, ratio);
}

void DeviceTypeDetector::detectFormFactor()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    detectFormFactor(windows.isEmpty() ? nullptr : windows.first());
}

} // namespace zarvo
