#pragma once

// Keeps what the crash-reporting pipeline would send: the records the
// tracking manager's own filter lets through (reporting must be enabled
// first: waitFor(tracker.enableReporting())).

#include "core/logging/error_tracking_manager.h"
#include "core/logging/logger.h"

#include <vector>

namespace zarvo::test {

class RecordingTracker : public ErrorTrackingManagerBase {
public:
    RecordingTracker() : ErrorTrackingManagerBase(logger()) {}
    std::vector<LogMessage> reported;

protected:
    void report(const LogMessage& record) override { reported.push_back(record); }
};

} // namespace zarvo::test
