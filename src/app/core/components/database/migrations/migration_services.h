#pragma once

#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSessionEntries;
class CacheManager;
class CrashReportingClient;

// What the schema steps use besides the file (and the database's own
// column cipher, which seals the till session's credentials). The steps that need a missing
// service fail with an error that names it; a file that needs no such step
// opens without it.
struct MigrationServices {
    // The app session's entries (steps 6, 21, 22, 23 and a set-aside file).
    std::shared_ptr<AppSessionEntries> sessionEntries;
    // The secure store, where earlier versions kept the session under short keys.
    std::shared_ptr<CacheManager> secureStore;
    // Breadcrumb and failure reports; the platform's client when null.
    std::shared_ptr<CrashReportingClient> crashReporting;
    // Awaited inside each step's transaction once the step's statements and
    // its new version are written, before the commit. For inspecting an
    // upgrade half-way; nothing sets it in the running program.
    std::function<QCoro::Task<void>(int version)> insideStep;
};

} // namespace zarvo
