/*
 * Translates the GUI application's state changes into the two lifecycle signals, passing over the
 * inactive state.
 */
#include "core/services/app_lifecycle.h"

#include <QGuiApplication>

namespace zarvo {

std::unique_ptr<AppLifecycle> makeSystemAppLifecycle(QObject* parent)
{
    auto lifecycle = std::make_unique<AppLifecycle>(parent);
    // Checked once, here: an object made before the GUI application exists stays silent. The
    // lifecycle object is also the connection's context, so its destruction ends the connection
    // and `raw` isn't used afterwards.
    if (qGuiApp) {
        // Inactive (another window has the focus) is not the background.
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, lifecycle.get(),
                         [raw = lifecycle.get()](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
                                 Q_EMIT raw->paused();
                             } else if (state == Qt::ApplicationActive) {
                                 Q_EMIT raw->resumed();
                             }
                         });
    }
    return lifecycle;
}

} // namespace zarvo
