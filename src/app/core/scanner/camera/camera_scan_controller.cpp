/*
 * Holds the state and scan region of a camera component, announcing only real changes, and stops
 * or reopens the camera as the application is hidden and shown.
 */
#include "core/scanner/camera/camera_scan_controller.h"

#include "core/helpers/async.h"

#include <QGuiApplication>

namespace zarvo {

namespace {
QCoro::Task<void> quietly(QCoro::Task<void> task)
{
    try {
        co_await task;
    } catch (const CameraScanException&) {
        // Kept in the controller's state; the view shows it.
    }
}
} // namespace

void CameraScanController::setState(State next)
{
    if (next == m_state) {
        return;
    }
    m_state = std::move(next);
    Q_EMIT stateChanged();
}

void CameraScanController::setScanRegion(std::optional<ScanRegion> region)
{
    if (region == m_scanRegion) {
        return;
    }
    m_scanRegion = std::move(region);
    onScanRegionChanged();
}

void CameraScanController::setFollowsApplicationLifecycle(bool follow)
{
    if (follow == m_followsLifecycle) {
        return;
    }
    m_followsLifecycle = follow;
    // On the first call the connection is still empty and disconnecting it does nothing.
    disconnect(m_lifecycle);
    if (follow && qGuiApp) {
        m_lifecycle = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                              &CameraScanController::onApplicationStateChanged);
    }
}

void CameraScanController::onApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        // A camera that was already stopped is not marked, so activation does not open it. If
        // Suspended follows Hidden, the first mark stays.
        if (m_state.isRunning) {
            m_pausedByLifecycle = true;
            fireAndForget(quietly(stop()));
        }
        break;
    case Qt::ApplicationActive:
        if (m_pausedByLifecycle) {
            // Cleared before start(), so one pause leads to one attempt to reopen, even if that
            // fails.
            m_pausedByLifecycle = false;
            fireAndForget(quietly(start()));
        }
        break;
    case Qt::ApplicationInactive:
        break;
    }
}

} // namespace zarvo
