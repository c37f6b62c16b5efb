#pragma once

#include "core/scanner/scanner_input_adapter.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

// Merges the adapters of one scanning screen into one stream of accepted
// codes (`scanned`): each code cleaned, nothing taken during a short cooldown
// after an accepted code, and repeats of a code dropped while they keep
// coming within the repeat window. Owns its adapters: dispose() disposes them.
//
// Every time is measured on the monotonic clock (arrival for the cooldown,
// the results' own stamps for the repeat window).
class ScanArbiter : public QObject, public std::enable_shared_from_this<ScanArbiter> {
    Q_OBJECT
public:
    static constexpr qint64 kDuplicateWindowMicros = 2'000'000;
    static constexpr qint64 kArmedDuplicateWindowMicros = 6'000'000;
    static constexpr qint64 kCooldownMicros = 900'000;

    explicit ScanArbiter(std::vector<std::shared_ptr<ScannerInputAdapter>> adapters);
    ~ScanArbiter() override;

    [[nodiscard]] const std::vector<std::shared_ptr<ScannerInputAdapter>>& adapters() const { return m_adapters; }

    // Subscribes once, then starts every adapter the arbiter manages, in
    // order; one adapter's failure to start does not stop the others.
    QCoro::Task<void> start();
    // Stops the adapters it manages, in order; the first failure ends it.
    QCoro::Task<void> stop();
    // Drops everything from here on, unsubscribes, disposes the adapters in
    // order and ends `scanned`. A second call does nothing.
    QCoro::Task<void> dispose();

    // While locked every result is dropped and not recorded.
    void lock() { m_locked = true; }
    void unlock() { m_locked = false; }
    [[nodiscard]] bool isLocked() const { return m_locked; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // The next scan of these codes is not taken for a repeat (the cooldown
    // still applies).
    void forget(const QStringList& codes);
    // The screen did not take the code just handed over (its own repeat
    // rule dropped it): no cooldown follows that code.
    void endCooldown() { m_cooldownEnd.reset(); }

    // Arms the continuous trigger of built-in handheld scanners and widens the
    // repeat window while armed.
    void armSoftwareTrigger();
    void disarmSoftwareTrigger();
    [[nodiscard]] bool isSoftwareTriggerArmed() const { return m_softwareTriggerArmed; }

Q_SIGNALS:
    void scanned(const zarvo::ScannerResult& result);
    void scansClosed();

private:
    void onResult(const ScannerResult& result);
    bool isRepeat(const QString& code, qint64 atMicros, qint64 nowMicros);

    const std::vector<std::shared_ptr<ScannerInputAdapter>> m_adapters;
    std::vector<QMetaObject::Connection> m_subscriptions;
    bool m_locked = false;
    bool m_disposed = false;
    bool m_softwareTriggerArmed = false;
    std::optional<qint64> m_cooldownEnd;
    // Cleaned code → the latest monotonic stamp recorded for it.
    QHash<QString, qint64> m_lastSeen;
};

} // namespace zarvo
