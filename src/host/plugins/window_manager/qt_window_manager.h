/*
 * Declares the adapter that puts the WindowManagerPlugin interface on one HostWindow; it keeps no
 * window state of its own, so each query asks the window.
 */
#pragma once

#include "core/platform/window_manager.h"

#include <QPointer>

namespace zarvo::host {

class HostWindow;

// The window-manager plug-in over the host window.
class QtWindowManager final : public WindowManagerPlugin {
public:
    explicit QtWindowManager(HostWindow* window);

    // Nothing to prepare: the constructor receives a window that already exists.
    void ensureInitialized() override {}
    void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready) override;
    void show() override;
    void focus() override;
    void bringToFront() override;
    bool isVisible() const override;
    QString title() const override;
    void setRoot(QWidget* root) override;
    QWidget* root() const override;
    void deferFirstFrame() override;
    void allowFirstFrame() override;
    void setCloseHandler(std::function<void(std::function<void()> accept)> handler) override;
    QWidget* window() const override;

private:
    // Not owned, and null once the window has been destroyed.
    QPointer<HostWindow> m_window;
};

} // namespace zarvo::host
