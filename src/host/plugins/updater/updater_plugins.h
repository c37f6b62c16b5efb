#pragma once

#include "core/platform/updater.h"

namespace zarvo::host {

// Linux: updates come from the system's packages; the check reports no update.
class NoUpdateUpdaterPlugin final : public UpdaterPlugin {
public:
    QCoro::Task<UpdaterRunResult> launch() override { co_return UpdaterRunResult{}; }
};

// Starts the updater program beside the executable, detached, with an
// argument vector (no shell, no command string).
class ProcessUpdaterPlugin final : public UpdaterPlugin {
public:
    explicit ProcessUpdaterPlugin(QString program, QStringList arguments = {});
    QCoro::Task<UpdaterRunResult> launch() override;

private:
    QString m_program;
    QStringList m_arguments;
};

} // namespace zarvo::host
