#include "host_window.h"

#include "windows/platform_shell.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QTimer>
#include <QWindow>

namespace zarvo::host {

HostWindow::HostWindow(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("HostWindow"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

HostWindow::~HostWindow() = default;

bool HostWindow::open(const QString& title, const QPoint& origin, const QSize& outerSize)
{
    setWindowTitle(title);
    m_outerSize = outerSize;
    move(origin);
    resize(outerSize);
    winId(); // creates the native window now
    if (!windowHandle()) {
        return false;
    }
    // On Windows the outer rectangle is set now, frame included, and the
    // frame fix of showEvent is not needed.
    m_outerSizeApplied = prepareNativeWindow(*this, origin, outerSize);
    return true;
}

void HostWindow::setRootWidget(QWidget* root)
{
    if (m_root == root) {
        return;
    }
    if (m_root) {
        m_layout->removeWidget(m_root);
        m_root->hide();
        // Deleted later: the old root may be the sender of the signal that
        // replaced it (a retry button).
        m_root->deleteLater();
    }
    m_root = root;
    if (root) {
        root->setParent(this);
        m_layout->addWidget(root);
        root->show();
    }
}

void HostWindow::deferFirstFrame() { m_frameAllowed = false; }

void HostWindow::allowFirstFrame()
{
    m_frameAllowed = true;
    if (!isVisible()) {
        show();
    }
}

void HostWindow::requestShow()
{
    if (m_frameAllowed) {
        show();
    }
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeHandler && !m_closeAccepted) {
        event->ignore();
        QPointer<HostWindow> self(this);
        m_closeHandler([self] {
            if (self) {
                self->m_closeAccepted = true;
                self->close();
            }
        });
        return;
    }
    QWidget::closeEvent(event);
}

void HostWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_outerSizeApplied && m_outerSize.isValid()) {
        m_outerSizeApplied = true;
        // The size given at creation is the outer size, frame included; the
        // frame is known once the window manager has decorated the window.
        QTimer::singleShot(0, this, [this] {
            const QSize frame = frameGeometry().size() - geometry().size();
            if (!frame.isEmpty() && frame.width() >= 0 && frame.height() >= 0) {
                resize(m_outerSize - frame);
            }
        });
    }
}

} // namespace zarvo::host
