/*
 * Tests an event first against its own signature's last pass, then against the shared window; only
 * events that pass are recorded, so refused repeats do not prolong the wait.
 */
#include "core/logging/sentry_rate_limiter.h"

namespace zarvo {

bool SentryRateLimiter::allow(const QString& signature, qint64 nowMicros)
{
    const auto last = m_lastPass.constFind(signature);
    if (last != m_lastPass.constEnd() && nowMicros - *last < kSignatureWindowMicros) {
        return false;
    }
    while (!m_window.empty() && nowMicros - m_window.front() >= kWindowMicros) {
        m_window.pop_front();
    }
    if (int(m_window.size()) >= kMaxPerWindow) {
        return false;
    }
    m_window.push_back(nowMicros);
    m_lastPass.insert(signature, nowMicros);
    // Drops only expired signatures, so live ones keep their limit.
    if (m_lastPass.size() > kMaxSignatures) {
        for (auto it = m_lastPass.begin(); it != m_lastPass.end();) {
            it = nowMicros - it.value() >= kSignatureWindowMicros ? m_lastPass.erase(it) : std::next(it);
        }
    }
    return true;
}

} // namespace zarvo
