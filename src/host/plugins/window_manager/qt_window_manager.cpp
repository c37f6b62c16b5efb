/*
 * Passes window-manager calls on to a HostWindow that it does not own. The window may be destroyed
 * first; the QPointer then reads as null, and the methods do nothing or return an empty value.
 * waitUntilReadyToShow sets title, size, state and position before it calls back from the event
 * loop.
 */
#include "plugins/window_manager/qt_window_manager.h"

#include "host_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace zarvo::host {

QtWindowManager::QtWindowManager(HostWindow* window) : m_window(window) {}

void QtWindowManager::waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready)
{
    // With no window, ready is never called.
    if (!m_window) {
        return;
    }
    if (!options.title.isEmpty()) {
        m_window->setWindowTitle(options.title);
    }
    if (options.size) {
        m_window->resize(*options.size);
    }
    // Clears these three state bits and keeps the others.
    m_window->setWindowState(m_window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    if (options.center) {
        if (QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen()) {
            // Centres the whole frame in the area that panels and taskbars leave free: an 800x600
            // frame in 1920x1040 at 0,0 goes to 560,220.
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    // Ready once the event loop runs again, as the native window then exists.
    QPointer<HostWindow> window = m_window;
    // The window as context cancels the call when it is destroyed before the timer fires.
    QTimer::singleShot(0, m_window, [window, ready = std::move(ready)] {
        if (window && ready) {
            ready();
        }
    });
}

void QtWindowManager::show()
{
    if (m_window) {
        m_window->requestShow();
    }
}

void QtWindowManager::focus()
{
    // A hidden window is left alone: focus never shows it.
    if (m_window && m_window->isVisible()) {
        m_window->activateWindow();
        m_window->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void QtWindowManager::bringToFront()
{
    if (!m_window) {
        return;
    }
    // Raising does not restore a minimised window, so that comes first.
    if (m_window->isMinimized()) {
        m_window->showNormal();
    }
    m_window->requestShow();
    m_window->raise();
    m_window->activateWindow();
}

bool QtWindowManager::isVisible() const { return m_window && m_window->isVisible(); }
QString QtWindowManager::title() const { return m_window ? m_window->windowTitle() : QString(); }

void QtWindowManager::setRoot(QWidget* root)
{
    if (m_window) {
        m_window->setRootWidget(root);
    } else {
        // The caller has given root away, so with no window to take it, it is deleted here rather
        // than leaked.
        delete root;
    }
}

QWidget* QtWindowManager::root() const { return m_window ? m_window->rootWidget() : nullptr; }
void QtWindowManager::deferFirstFrame()
{
    if (m_window) {
        m_window->deferFirstFrame();
    }
}
void QtWindowManager::allowFirstFrame()
{
    if (m_window) {
        m_window->allowFirstFrame();
    }
}
void QtWindowManager::setCloseHandler(std::function<void(std::function<void()>)> handler)
{
    if (m_window) {
        m_window->setCloseHandler(std::move(handler));
    }
}
QWidget* QtWindowManager::window() const { return m_window; }

} // namespace zarvo::host
