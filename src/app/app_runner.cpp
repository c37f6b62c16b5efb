/*
 * Drives start-up as coroutines, from the boot phases to the first screen. run() awaits boot() and
 * then takes one of three ways: the failure screen when boot threw, the second-copy screen when
 * the instance flag is false, or launch(). The first frame is deferred early in boot(), so each
 * path that shows a screen must also allow it. launch() can run again from its own failure screen,
 * so its steps have to bear repeating. Where guardedQuietly yields a false result, the coroutine
 * returns without touching a member again.
 */
#include "app_runner.h"

#include "app_setup/app.h"
#include "app_setup/initialization_failed_app.h"
#include "app_setup/second_copy_app.h"
#include "core/components/database/close_on_exit.h"
#include "core/logging/error_tracking_manager.h"
#include "core/logging/logger.h"
#include "core/platform/window_manager.h"
#include "core/state/guarded_by.h"

#include <QEvent>
#include <QWidget>
#include <atomic>
#include <stdexcept>

namespace zarvo {

namespace {
// Shared by the whole process and not tied to a runner's lifetime. A retry that succeeds puts it
// back to 0 after an earlier failure.
std::atomic<int> s_exitCode{0};
} // namespace

int AppRunner::exitCode() { return s_exitCode.load(); }

AppRunner::AppRunner(QStringList arguments, BootReport* report, BootSteps steps,
                     std::shared_ptr<WindowManagerPlugin> window, std::function<void(int)> exitProcess,
                     QObject* parent)
    : QObject(parent)
    , m_arguments(std::move(arguments))
    , m_report(report)
    , m_steps(std::move(steps))
    , m_window(std::move(window))
    , m_exitProcess(std::move(exitProcess))
{
}

AppRunner::~AppRunner() = default;

namespace {

// Tells the boot report when the shell first paints, then removes itself.
class FirstPaintWatch : public QObject {
public:
    // The shell is the parent, so the watch is deleted with it even if no paint ever comes.
    FirstPaintWatch(QWidget* shell, BootReport* report) : QObject(shell), m_report(report)
    {
        shell->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at once because deleteLater() acts only later, and a second paint before
            // then would be reported again.
            watched->removeEventFilter(this);
            m_report->firstFrame();
            deleteLater();
        }
        return false;
    }

private:
    BootReport* m_report;
};

} // namespace

void AppRunner::logFirstPaint(QWidget* shell) { new FirstPaintWatch(shell, m_report); }

void AppRunner::showRoot(QWidget* root)
{
    if (!m_window) {
        throw std::runtime_error("No window to show the application in");
    }
    m_window->setRoot(root);
}

QCoro::Task<void> AppRunner::run()
{
    m_report->start();
    std::optional<LoggedError> bootError;
    QString bootStack;
    try {
        if (!co_await guardedQuietly(this, boot())) {
            co_return;
        }
    } catch (...) {
        // Captured inside the handler, while the exception is still the current one.
        bootError = LoggedError::current();
        bootStack = currentStackTrace();
    }
    if (bootError) {
        logger().error(QStringLiteral("Boot failed"), bootError, bootStack);
        // Releases only the hold that boot() placed; when boot() found no window there is nothing
        // to release.
        if (m_bindingReady && m_window) {
            m_window->allowFirstFrame();
        }
        // Set before showRoot, which throws when there is no window; the exit code must already
        // say 1 by then.
        s_exitCode = 1;
        showRoot(new InitializationFailedApp(bootError->text));
        co_return;
    }
    if (!m_instanceFlag) {
        const auto config = co_await guardedQuietly(this, SecondCopyApp::load(m_steps.readSecondCopySettings));
        if (!config) {
            co_return;
        }
        showRoot(new SecondCopyApp(*config, m_exitProcess));
        logger().info(QStringLiteral("Second-copy screen shown"));
        m_window->allowFirstFrame();
        co_return;
    }
    co_await launch();
}

QCoro::Task<void> AppRunner::boot()
{
    if (!m_window) {
        throw std::runtime_error("The window binding is not available");
    }
    m_bindingReady = true;
    m_window->deferFirstFrame();

    m_steps.installErrorPlumbing();
    m_errorTracking = co_await m_report->phase(QStringLiteral("errors"), m_steps.enableErrorTracking);
    m_steps.installBlocRuntime();
    co_await m_report->phase(QStringLiteral("date-formatting"), m_steps.initDateFormatting);
    m_instanceFlag = co_await m_report->phase(QStringLiteral("instance-lock"), m_steps.claimDatabase);
    // Runs for a second copy too and is told the flag, so it has to follow the instance-lock
    // phase.
    auto platformStep = [this] { return m_steps.initPlatform(m_arguments, m_instanceFlag); };
    co_await m_report->phase(QStringLiteral("platform"), platformStep);
    if (m_instanceFlag) {
        co_await m_report->phase(QStringLiteral("firebase"), m_steps.initFirebase);
        co_await m_report->phase(QStringLiteral("deps"), m_steps.initDependencies);
    }
}

QCoro::Task<void> AppRunner::launch()
{
    // Also when launching fails: the store may have opened during boot.
    closeDatabaseOnWindowClose(*m_window, m_steps.databaseForExit);
    std::optional<LoggedError> failure;
    QString failureStack;
    try {
        if (!co_await guardedQuietly(this,
                                     m_report->phase(QStringLiteral("update-check"), m_steps.triggerUpdateCheck))) {
            co_return;
        }
        auto compose = [this]() -> QCoro::Task<CompositionResult> {
            // A null result from enableErrorTracking does not stop boot(); it ends here as a
            // failed launch.
            if (!m_errorTracking) {
                throw std::runtime_error("Crash reporting was not set up before compose");
            }
            co_return co_await m_steps.composeDependencies();
        };
        auto composition = co_await guardedQuietly(this, m_report->phase(QStringLiteral("compose"), compose));
        if (!composition) {
            co_return;
        }
        m_report->log();
        s_exitCode = 0;
        auto* shell = new App(std::move(*composition));
        // The watch goes on before the shell reaches the window, so the first paint cannot be
        // missed.
        logFirstPaint(shell);
        showRoot(shell);
        // Still inside the try: a throw here replaces the shell with the failure screen and sets
        // the exit code to 1.
        m_steps.startPushNotifications();
    } catch (...) {
        failure = LoggedError::current();
        failureStack = currentStackTrace();
    }
    if (failure) {
        logger().error(QStringLiteral("Launch failed"), failure, failureStack);
        s_exitCode = 1;
        try {
            showRoot(new InitializationFailedApp(failure->text, [this] { return launch(); }));
        } catch (...) {
            // The rethrow skips the call at the end of the function, so the frame is released here
            // first.
            m_window->allowFirstFrame();
            throw;
        }
    }
    // Reached after success and after a handled failure, once a root is in place, so the first
    // frame has something to show.
    m_window->allowFirstFrame();
}

} // namespace zarvo
