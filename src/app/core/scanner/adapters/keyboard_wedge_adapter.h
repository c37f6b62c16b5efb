#pragma once

#include "core/scanner/adapters/wedge_key_hook.h"
#include "core/scanner/scanner_input_adapter.h"

#include <QString>
#include <memory>
#include <optional>

class QKeyEvent;

namespace zarvo {

class TimerHandle;

// Reads keyboard-emulating scanners: a scan arrives as a fast burst of key
// presses, usually ended by Enter or Tab. Every key press of the application
// is seen before focus handling; a burst fast enough to be a machine is
// published as one code, and its terminator is consumed so that a scan's
// Enter neither submits the focused field nor presses a dialog's default
// button. A person's typing, and its Enter, pass untouched.
//
// Several wedges may be started at once (a page, then a dialog over it): each
// start claims the key hook (wedge_key_hook.h), so the most recently started
// one hears the keys; when it stops, the one before it hears again.
class KeyboardWedgeAdapter : public BaseScannerInputAdapter, private WedgeKeyClaimant {
    Q_OBJECT
public:
    // A gap longer than this starts a new burst.
    static constexpr qint64 kBurstResetGapMicros = 400'000;
    // A burst with no terminator ends this long after its last key.
    static constexpr int kIdleCompleteMillis = 450;
    static constexpr int kMinCodeLength = 3;
    // The largest mean time between a burst's keys, in whole milliseconds.
    static constexpr double kMaxMeanIntervalMillis = 90;
    // A second terminator this soon after a consumed one (CR then LF) is
    // consumed too.
    static constexpr qint64 kTrailingTerminatorMicros = 90'000;

    KeyboardWedgeAdapter();
    ~KeyboardWedgeAdapter() override;

    [[nodiscard]] ScannerSource source() const override { return ScannerSource::keyboardEmulation; }
    [[nodiscard]] bool surfaceManaged() const override { return false; }

    QCoro::Task<void> dispose() override;

    // Whether this adapter is the one hearing the keys now.
    [[nodiscard]] bool isListening() const;

protected:
    QCoro::Task<void> onStart() override;
    QCoro::Task<void> onStop() override;

private:
    bool onWedgeKey(QObject* receiver, QKeyEvent* event) override;
    void onClaimTaken() override;
    // Publishes the collected burst when it qualifies; answers whether it did.
    bool complete();
    void clear();
    void teardown();
    void cancelIdleTimer();

    QString m_buffer;
    bool m_overflow = false;
    std::optional<ScanInstant> m_firstKey;
    std::optional<qint64> m_lastKeyMicros;
    std::shared_ptr<TimerHandle> m_idleTimer;
    std::optional<qint64> m_swallowTerminatorUntil;
};

} // namespace zarvo
