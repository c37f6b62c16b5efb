/*
 * Collects key presses into m_buffer and decides afterwards, from their timing, whether a scanner
 * typed them. onWedgeKey lets the characters through to the focused control while copying them; a
 * terminator or the idle timer then calls complete(), which empties the buffer and publishes it if
 * it was fast enough. Only terminators are ever consumed. Keys arrive only while this adapter
 * holds the newest claim on the key hook, and losing the claim discards a half-collected burst.
 */
#include "core/scanner/adapters/keyboard_wedge_adapter.h"

#include "core/helpers/clock.h"
#include "core/scanner/adapters/wedge_key_hook.h"
#include "core/scanner/scanned_text.h"
#include "core/state/guarded_by.h"

#include <QKeyEvent>

namespace zarvo {

namespace {

bool isTerminator(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return true;
    default:
        break;
    }
    // Some scanners end with a bare line feed (Ctrl+J).
    const QString text = event->text();
    return text == u"\n" || text == u"\r";
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

} // namespace

KeyboardWedgeAdapter::KeyboardWedgeAdapter() = default;

KeyboardWedgeAdapter::~KeyboardWedgeAdapter()
{
    cancelIdleTimer();
    WedgeKeyHook::release(this);
}

QCoro::Task<void> KeyboardWedgeAdapter::dispose()
{
    const auto kept = keepAliveUntilDone(shared_from_this());
    co_await BaseScannerInputAdapter::dispose();
    cancelIdleTimer();
}

bool KeyboardWedgeAdapter::isListening() const { return WedgeKeyHook::holder() == this; }

QCoro::Task<void> KeyboardWedgeAdapter::onStart()
{
    WedgeKeyHook::claim(this);
    co_return;
}

QCoro::Task<void> KeyboardWedgeAdapter::onStop()
{
    teardown();
    co_return;
}

void KeyboardWedgeAdapter::teardown()
{
    WedgeKeyHook::release(this);
    cancelIdleTimer();
    clear();
    m_swallowTerminatorUntil.reset();
}

void KeyboardWedgeAdapter::cancelIdleTimer()
{
    if (m_idleTimer) {
        m_idleTimer->cancel();
        m_idleTimer.reset();
    }
}

void KeyboardWedgeAdapter::clear()
{
    m_buffer.clear();
    m_overflow = false;
    m_firstKey.reset();
    m_lastKeyMicros.reset();
}

void KeyboardWedgeAdapter::onClaimTaken()
{
    cancelIdleTimer();
    clear();
}

bool KeyboardWedgeAdapter::onWedgeKey(QObject* /*receiver*/, QKeyEvent* event)
{
    // A key held down repeats fast enough to resemble a scanner, so repeats are not collected.
    if (event->isAutoRepeat()) {
        return false;
    }
    const qint64 now = clock().monotonicMicros();
    if (isTerminator(event)) {
        cancelIdleTimer();
        // Read before complete(), which empties the buffer whether or not it publishes.
        const bool hadBurst = !m_buffer.isEmpty();
        if (complete()) {
            m_swallowTerminatorUntil = now + kTrailingTerminatorMicros;
            return true;
        }
        // With CR then LF, CR publishes and opens a 90 ms window; LF then finds no burst and is
        // consumed too. The window serves one terminator, so a further Enter passes.
        if (!hadBurst && m_swallowTerminatorUntil && now <= *m_swallowTerminatorUntil) {
            m_swallowTerminatorUntil.reset();
            return true;
        }
        m_swallowTerminatorUntil.reset();
        return false;
    }
    const QString text = event->text();
    // Shift alone brings no text, so it neither joins nor breaks a burst.
    if (text.size() != 1 || isControl(text.front())) {
        return false;
    }
    if (m_lastKeyMicros && now - *m_lastKeyMicros > kBurstResetGapMicros) {
        clear();
    }
    if (!m_firstKey) {
        m_firstKey = ScanInstant::now();
    }
    m_lastKeyMicros = now;
    // An overlong burst is marked and later refused whole, rather than published cut short.
    if (m_buffer.size() >= kMaxScannedCodeLength) {
        m_overflow = true;
    } else {
        // An Arabic layout types Eastern Arabic digits for the number row;
        // codes are matched in ASCII digits. Letters stay as typed.
        m_buffer.append(foldDigit(text.front()));
    }
    cancelIdleTimer();
    // Every collected key restarts this wait. It is longer than the 400 ms reset gap, so a key
    // that still belongs to the burst arrives before it ends.
    m_idleTimer = clock().schedule(std::chrono::milliseconds(kIdleCompleteMillis), false, this, [this] {
        m_idleTimer.reset();
        complete();
    });
    return false;
}

bool KeyboardWedgeAdapter::complete()
{
    const QString text = m_buffer;
    const bool overflow = m_overflow;
    const std::optional<ScanInstant> first = m_firstKey;
    const std::optional<qint64> last = m_lastKeyMicros;
    // Cleared before publishing, so whatever reacts to the value finds no old burst here.
    clear();
    if (overflow || text.size() < kMinCodeLength || !first || !last) {
        return false;
    }
    const qint64 wholeMillis = (*last - first->monotonicMicros) / 1000;
    // n keys have n - 1 gaps, and the minimum length of 3 rules out dividing by zero. Ten keys
    // over 450 ms average 50 and pass; three keys over 200 ms average 100 and are refused as
    // typing.
    const double meanInterval = double(wholeMillis) / double(text.size() - 1);
    if (meanInterval > kMaxMeanIntervalMillis) {
        return false;
    }
    // The terminator is consumed only if emitValue answers true.
    return emitValue(text, *first);
}

} // namespace zarvo
