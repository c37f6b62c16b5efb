/*
 * Runs the ordered shutdown once the event loop has ended, either called directly or through
 * aboutToQuit. Users of a service go before the service, so the order of the calls matters.
 */
#include "app_setup/process_teardown.h"

#include "core/cache/image_cache_managers.h"
#include "core/helpers/process_wide.h"
#include "core/helpers/service_locator.h"
#include "core/networking/auth_failure_stream.h"
#include "core/networking/http_client_manager.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/window_manager.h"
#include "features/lan_trust/lan_trust_module.h"
#include "ui/widgets/picture_source.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace zarvo {

void tearDownProcess(QObject* runner)
{
    // Deleting null does nothing, so a missing runner needs no check.
    delete runner;

    PlatformPlugins& plugins = PlatformPlugins::instance();
    if (plugins.windowManager && plugins.windowManager->root()) {
        plugins.windowManager->setRoot(nullptr);
        // The window deletes a replaced root later; later is now, as the
        // event loop has ended.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Empty sources replace the installed ones first, because a later picture request through
    // those could reach a cache that is being destroyed.
    installPictureSources({});
    ItemImageCacheManager::destroyInstance();
    TenantLogoCacheManager::destroyInstance();
    ProcessWide::tearDown();
    HttpClientManager::instance().abortTransfers();
    closeLanNode(sl());
    sl().reset();
    AuthFailureStream::destroyInstance();
    HttpClientManager::instance().shutDown();
    plugins.releasePlugins();
}

void tearDownOnQuit(QCoreApplication& app, QObject* runner)
{
    // The guarded pointer turns null if the runner is deleted before the quit, which prevents a
    // second delete.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [guarded = QPointer<QObject>(runner)] { tearDownProcess(guarded.data()); });
}

} // namespace zarvo
