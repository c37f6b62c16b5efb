#pragma once

#include "app_setup/boot_report.h"
#include "app_setup/boot_steps.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class ErrorTrackingManager;
class WindowManagerPlugin;

// Runs the timed start-up phases and hands the first screen to the window.
class AppRunner : public QObject {
    Q_OBJECT
public:
    AppRunner(QStringList arguments, BootReport* report, BootSteps steps, std::shared_ptr<WindowManagerPlugin> window,
              std::function<void(int)> exitProcess, QObject* parent = nullptr);
    ~AppRunner() override;

    // Completes when a first screen has been handed to the window.
    QCoro::Task<void> run();

    [[nodiscard]] bool instanceFlag() const { return m_instanceFlag; }
    // What the process should exit with: 1 while the last start-up (boot or
    // launch) ended on the initialisation-failed screen, 0 otherwise. One per
    // process: the host reads it after its event loop ends.
    [[nodiscard]] static int exitCode();
    [[nodiscard]] const std::shared_ptr<ErrorTrackingManager>& errorTracking() const { return m_errorTracking; }

private:
    QCoro::Task<void> boot();
    // Also the retry action of the initialisation-failed screen.
    QCoro::Task<void> launch();

    void showRoot(QWidget* root);
    // Logs the first frame when `shell` first paints.
    void logFirstPaint(QWidget* shell);

    QStringList m_arguments;
    bool m_bindingReady = false;
    std::shared_ptr<ErrorTrackingManager> m_errorTracking;
    BootReport* m_report;
    bool m_instanceFlag = true;
    BootSteps m_steps;
    std::shared_ptr<WindowManagerPlugin> m_window;
    std::function<void(int)> m_exitProcess;
};

} // namespace zarvo
