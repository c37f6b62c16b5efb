#pragma once

#include "core/error/failure.h"
#include "core/helpers/json.h"
#include "features/till_sessions/domain/session_streams.h"

#include <QObject>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Keeps asking the back-end for the session summary while the close sheet
// shows the device's own figures: on every report of being connected, and
// when the last queued operation that held the close has gone out (the
// blocking count falls from one or more to 0). At most one fetch runs at a
// time, with at most one more queued behind it; a summary that arrives
// after stop() is dropped.
class CloseSessionSummaryRefresh : public std::enable_shared_from_this<CloseSessionSummaryRefresh> {
public:
    using Fetch = std::function<QCoro::Task<Json>()>;
    // Rebuilds the figures from a summary and publishes them; throws when
    // the summary cannot be turned into figures.
    using Apply = std::function<void(const Json& summary)>;

    CloseSessionSummaryRefresh(Fetch fetch, Apply apply);
    ~CloseSessionSummaryRefresh();

    // Returns at once.
    void start(ValueStream<bool> connectivity, ValueStream<qint64> blockingCount);
    // Ends every subscription; a fetch in flight is not cancelled, its
    // result is dropped.
    void stop();

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] int fetchesStarted() const { return m_fetches; }

private:
    void refetch();
    QCoro::Task<void> loop();

    Fetch m_fetch;
    Apply m_apply;
    std::unique_ptr<QObject> m_subscriptions;
    bool m_stopped = false;
    bool m_running = false;
    bool m_rerun = false;
    qint64 m_lastBlocking = 0;
    int m_fetches = 0;
};

} // namespace zarvo
