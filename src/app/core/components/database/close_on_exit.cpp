#include "core/components/database/close_on_exit.h"

#include "core/components/database/app_database.h"
#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/platform/window_manager.h"

#include <QCoreApplication>

namespace zarvo {

namespace {
QCoro::Task<void> closeThenExit(std::function<std::shared_ptr<AppDatabase>()> provider, std::function<void()> exit)
{
    try {
        if (const std::shared_ptr<AppDatabase> database = provider ? provider() : nullptr) {
            co_await database->closeForExit();
        }
    } catch (...) {
        // Closing never fails by design; if it does, the exit still goes on.
        logger().error(QStringLiteral("Closing the database for exit failed"), LoggedError::current());
    }
    // On the next turn: the window is still inside its close event when
    // closing finished at once, and a close asked for from there is lost.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(exit), Qt::QueuedConnection);
}
} // namespace

void closeDatabaseOnWindowClose(WindowManagerPlugin& window, std::function<std::shared_ptr<AppDatabase>()> database)
{
    window.setCloseHandler([database = std::move(database)](std::function<void()> accept) {
        fireAndForget(closeThenExit(database, std::move(accept)));
    });
}

} // namespace zarvo
