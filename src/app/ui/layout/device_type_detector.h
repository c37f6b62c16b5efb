#pragma once

class QWindow;

namespace zarvo {

// Whether the device is a tablet, by the window's logical size; the shell
// picks its design size by it.
class DeviceTypeDetector {
public:
    // Sets the flag from the application's window (the first top-level one);
    // without a window the flag stays as it is.
    static void detectFormFactor();
    // The same for a given window (none: unchanged).
    static void detectFormFactor(const QWindow* window);
    // The rule: the shorter logical side is at least 600 and below 1024.
    [[nodiscard]] static bool isTabletSize(double physicalWidth, double physicalHeight, double devicePixelRatio);

    [[nodiscard]] static bool isTablet() { return s_tablet; }
    static void setTablet(bool tablet) { s_tablet = tablet; }

private:
    static inline bool s_tablet = false;
};

} // namespace zarvo
