#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace zarvo::host {

// The program's one top-level window. It stays hidden until the application
// releases its first frame, holds the application's root widget, and can hold
// a close request until the application has shut down what it must.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(QWidget* parent = nullptr);
    ~HostWindow() override;

    // Sets title, origin and outer size (logical pixels; Qt scales them for
    // the screen). False when the native window cannot be created.
    bool open(const QString& title, const QPoint& origin, const QSize& outerSize);

    void setRootWidget(QWidget* root);
    [[nodiscard]] QWidget* rootWidget() const { return m_root; }

    void deferFirstFrame();
    void allowFirstFrame();
    [[nodiscard]] bool firstFrameAllowed() const { return m_frameAllowed; }
    // Shows the window now if a first frame was released, else when it is.
    void requestShow();

    void setCloseHandler(std::function<void(std::function<void()> accept)> handler) { m_closeHandler = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_root;
    bool m_frameAllowed = true;
    bool m_closeAccepted = false;
    bool m_outerSizeApplied = false;
    QSize m_outerSize;
    std::function<void(std::function<void()>)> m_closeHandler;
};

} // namespace zarvo::host
