/*
 * Turns reports from two streams into summary fetches that do not overlap. A trigger calls
 * refetch(), which starts loop() or, while one runs, sets m_rerun so that the loop goes round once
 * more. The object must be owned by a shared_ptr, because the callbacks and the loop reach it
 * through weak_from_this(). stop() is final, since start() does not clear m_stopped.
 */
#include "features/till_sessions/application/close_session_summary_refresh.h"

#include "core/helpers/async.h"
#include "core/logging/dev_log.h"
#include "core/state/guarded_by.h"

namespace zarvo {

CloseSessionSummaryRefresh::CloseSessionSummaryRefresh(Fetch fetch, Apply apply)
    : m_fetch(std::move(fetch)), m_apply(std::move(apply))
{
}

CloseSessionSummaryRefresh::~CloseSessionSummaryRefresh() = default;

void CloseSessionSummaryRefresh::start(ValueStream<bool> connectivity, ValueStream<qint64> blockingCount)
{
    m_subscriptions = std::make_unique<QObject>();
    m_lastBlocking = 0;
    const std::weak_ptr<CloseSessionSummaryRefresh> weak = weak_from_this();
    if (connectivity) {
        connectivity(m_subscriptions.get(), [weak](const bool& connected) {
            if (const auto self = weak.lock(); self && connected) {
                self->refetch();
            }
        });
    }
    if (blockingCount) {
        blockingCount(m_subscriptions.get(), [weak](const qint64& count) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // The last queued operation holding the close went out.
            const bool drained = self->m_lastBlocking >= 1 && count == 0;
            // Counts of 2, 1, 0 refetch once, at the 0. A first count of 0 does not, as
            // m_lastBlocking starts at 0.
            self->m_lastBlocking = count;
            if (drained) {
                self->refetch();
            }
        });
    }
}

void CloseSessionSummaryRefresh::stop()
{
    m_stopped = true;
    m_subscriptions.reset();
}

void CloseSessionSummaryRefresh::refetch()
{
    if (m_stopped) {
        return;
    }
    if (m_running) {
        m_rerun = true;
        return;
    }
    m_running = true;
    fireAndForget(loop());
}

QCoro::Task<void> CloseSessionSummaryRefresh::loop()
{
    do {
        // Cleared before the fetch, so a trigger arriving during it earns another round.
        m_rerun = false;
        ++m_fetches;
        try {
            // The sheet may let go while a fetch runs: its summary then goes nowhere.
            const auto summary = co_await guardedQuietly(weak_from_this(), m_fetch());
            if (!summary) {
                // The object may be gone here, so this returns without touching m_running.
                co_return;
            }
            if (m_stopped) {
                break;
            }
            m_apply(*summary);
        } catch (const std::exception& error) {
            DevLog::channel(QStringLiteral("session"))(QStringLiteral("[CloseSession] backend summary refresh failed (")
                                                       + QString::fromUtf8(error.what()) + u')');
        }
    } while (m_rerun && !m_stopped);
    m_running = false;
}

} // namespace zarvo
