#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zarvo {

struct WindowOptions {
    bool center = true;
    QString title;
    bool normalTitleBar = true;
    std::optional<QSize> size;
};

// The program's main window as the application sees it: options, showing and
// focusing, the root widget inside it, and the close request.
class WindowManagerPlugin {
public:
    virtual ~WindowManagerPlugin() = default;

    virtual void ensureInitialized() = 0;
    // Applies the options and calls `ready` once the window can be shown.
    virtual void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    // Restores, raises and activates the window.
    virtual void bringToFront() = 0;
    [[nodiscard]] virtual bool isVisible() const = 0;
    [[nodiscard]] virtual QString title() const = 0;

    // The widget tree shown in the window. The window takes ownership; a
    // replaced root is deleted.
    virtual void setRoot(QWidget* root) = 0;
    [[nodiscard]] virtual QWidget* root() const = 0;
    // Nothing is drawn between deferFirstFrame() and allowFirstFrame(): the
    // window stays hidden until a first screen is ready.
    virtual void deferFirstFrame() = 0;
    virtual void allowFirstFrame() = 0;

    // When set, a close request is held until the handler calls `accept`.
    virtual void setCloseHandler(std::function<void(std::function<void()> accept)> handler) = 0;
    [[nodiscard]] virtual QWidget* window() const = 0;
};

} // namespace zarvo
