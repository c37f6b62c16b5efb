/*
 * Keeps one body mark per thread and draws tokens from a process-wide atomic counter that starts
 * at 1, leaving 0 to mean "no body".
 */
#include "core/components/database/executor/running_body.h"

#include <atomic>

namespace zarvo::db {

namespace {
thread_local quint64 t_runningBody = 0;
std::atomic<quint64> g_lastToken{0};
} // namespace

quint64 runningBody() { return t_runningBody; }

void setRunningBody(quint64 token) { t_runningBody = token; }

quint64 newTransactionToken()
{
    return g_lastToken.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace zarvo::db
