#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace zarvo {

struct UpdaterRunResult {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// Starts the separate updater program, which itself tells the user what it
// finds. Started with an argument vector, never through a shell. Throws
// std::runtime_error when the program cannot be run at all.
class UpdaterPlugin {
public:
    virtual ~UpdaterPlugin() = default;
    virtual QCoro::Task<UpdaterRunResult> launch() = 0;
};

} // namespace zarvo
