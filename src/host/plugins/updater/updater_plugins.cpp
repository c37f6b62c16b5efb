/*
 * Starts the updater program detached, so that it outlives this process, and reports one that is
 * missing, not executable or not startable as a std::runtime_error to whoever awaits launch.
 */
#include "updater_plugins.h"

#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace zarvo::host {

ProcessUpdaterPlugin::ProcessUpdaterPlugin(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments))
{
}

QCoro::Task<UpdaterRunResult> ProcessUpdaterPlugin::launch()
{
    if (!QFileInfo(m_program).isExecutable()) {
        throw std::runtime_error("The updater program is missing: " + m_program.toStdString());
    }
    if (!QProcess::startDetached(m_program, m_arguments)) {
        throw std::runtime_error("The updater program could not be started: " + m_program.toStdString());
    }
    // Returned as soon as the program has started; nothing waits for its end.
    co_return UpdaterRunResult{};
}

} // namespace zarvo::host
