/*
 * Merges the results of several scanner adapters into one stream of accepted codes. Adapter
 * signals arrive in onResult(), which cleans the text, applies the cooldown, asks isRepeat() and
 * emits scanned only if all of them let the result through. That order matters: a result dropped
 * by the lock or the cooldown never reaches the repeat memory. Arming the software trigger widens
 * the window that isRepeat() uses.
 */
#include "core/scanner/scan_arbiter.h"

#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/scanner/adapters/sunmi_scanner_adapter.h"
#include "core/scanner/scanned_text.h"
#include "core/state/guarded_by.h"

namespace zarvo {

ScanArbiter::ScanArbiter(std::vector<std::shared_ptr<ScannerInputAdapter>> adapters) : m_adapters(std::move(adapters)) {}

ScanArbiter::~ScanArbiter()
{
    for (const auto& connection : m_subscriptions) {
        disconnect(connection);
    }
}

QCoro::Task<void> ScanArbiter::start()
{
    if (m_disposed) {
        co_return;
    }
    // shared_from_this() throws std::bad_weak_ptr unless a shared_ptr already owns the arbiter.
    const auto kept = keepAliveUntilDone(shared_from_this());
    // Connecting before any adapter starts keeps early results from being lost; the check keeps a
    // second start() from connecting twice.
    if (m_subscriptions.empty()) {
        for (const auto& adapter : m_adapters) {
            m_subscriptions.push_back(
                connect(adapter.get(), &ScannerInputAdapter::resultEmitted, this, &ScanArbiter::onResult));
        }
    }
    // Copies: a dispose while an adapter starts must not pull the list away.
    const auto adapters = m_adapters;
    for (const auto& adapter : adapters) {
        // Surface-managed adapters are skipped here and in stop(), yet dispose() includes them.
        if (adapter->surfaceManaged()) {
            continue;
        }
        try {
            co_await adapter->start();
        } catch (const std::exception& error) {
            logger().warning(QStringLiteral("Scanner adapter failed to start: ") + QString::fromUtf8(error.what()));
        } catch (...) {
            logger().warning(QStringLiteral("Scanner adapter failed to start"));
        }
    }
}

QCoro::Task<void> ScanArbiter::stop()
{
    const auto kept = keepAliveUntilDone(shared_from_this());
    const auto adapters = m_adapters;
    for (const auto& adapter : adapters) {
        if (!adapter->surfaceManaged()) {
            co_await adapter->stop();
        }
    }
}

QCoro::Task<void> ScanArbiter::dispose()
{
    if (m_disposed) {
        co_return;
    }
    const auto kept = keepAliveUntilDone(shared_from_this());
    // Set before the first co_await, so results arriving while adapters shut down are dropped and
    // a second call returns at once.
    m_disposed = true;
    for (const auto& connection : m_subscriptions) {
        disconnect(connection);
    }
    m_subscriptions.clear();
    const auto adapters = m_adapters;
    for (const auto& adapter : adapters) {
        co_await adapter->dispose();
    }
    Q_EMIT scansClosed();
}

void ScanArbiter::forget(const QStringList& codes)
{
    for (const QString& code : codes) {
        // The table is keyed by cleaned text, so the code must be cleaned as in onResult() to be
        // found.
        if (const std::optional<QString> cleaned = cleanScannedCode(code)) {
            m_lastSeen.remove(*cleaned);
        }
    }
}

void ScanArbiter::armSoftwareTrigger()
{
    for (const auto& adapter : m_adapters) {
        auto* handheld = dynamic_cast<SunmiScannerAdapter*>(adapter.get());
        // An adapter already armed is skipped, so calling this again does not trigger it twice.
        if (handheld && handheld->isRunning() && !handheld->isDisposed() && !handheld->m_armed) {
            handheld->m_armed = true;
            handheld->startTrigger();
        }
    }
    m_softwareTriggerArmed = true;
}

void ScanArbiter::disarmSoftwareTrigger()
{
    m_softwareTriggerArmed = false;
    for (const auto& adapter : m_adapters) {
        auto* handheld = dynamic_cast<SunmiScannerAdapter*>(adapter.get());
        if (!handheld) {
            continue;
        }
        // Both timers are cancelled before the trigger stops, so neither can fire afterwards.
        for (auto* timer : {&handheld->m_triggerTimer, &handheld->m_triggerRestartTimer}) {
            if (*timer) {
                (*timer)->cancel();
                timer->reset();
            }
        }
        if (handheld->m_armed) {
            handheld->m_armed = false;
            handheld->stopTrigger();
        }
    }
}

void ScanArbiter::onResult(const ScannerResult& result)
{
    if (m_disposed || m_locked) {
        return;
    }
    const std::optional<QString> code = cleanScannedCode(result.value);
    if (!code) {
        return;
    }
    const qint64 now = clock().monotonicMicros();
    // After a code accepted at 10.0 s, anything arriving before 10.9 s is dropped, whatever its
    // text.
    if (m_cooldownEnd && now < *m_cooldownEnd) {
        return;
    }
    if (isRepeat(*code, result.monotonicMicros, now)) {
        return;
    }
    m_cooldownEnd = now + kCooldownMicros;
    Q_EMIT scanned(result.copyWith(*code));
}

bool ScanArbiter::isRepeat(const QString& code, qint64 atMicros, qint64 nowMicros)
{
    const qint64 window = m_softwareTriggerArmed ? kArmedDuplicateWindowMicros : kDuplicateWindowMicros;
    const auto seen = m_lastSeen.constFind(code);
    // With the 2 s window, stamps at 0, 1.5 and 3 s make the last two repeats, because each newer
    // stamp moves the reference; one at 5.5 s is accepted. The absolute difference also covers
    // results delivered out of order.
    const bool repeat = seen != m_lastSeen.cend() && std::abs(atMicros - *seen) <= window;
    if (seen == m_lastSeen.cend() || atMicros > *seen) {
        m_lastSeen.insert(code, atMicros);
    }
    for (auto it = m_lastSeen.begin(); it != m_lastSeen.end();) {
        // Entries are kept for the longer, armed window even when disarmed, so arming later still
        // finds them; older ones go, which bounds the table.
        it = *it < nowMicros - kArmedDuplicateWindowMicros ? m_lastSeen.erase(it) : std::next(it);
    }
    return repeat;
}

} // namespace zarvo
