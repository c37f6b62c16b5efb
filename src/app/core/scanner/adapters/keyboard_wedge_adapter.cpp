#include "core/scanner/adapters/keyboard_wedge_adapter.h"

#include "core/helpers/clock.h"
#include "core/scanner/scanned_text.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace zarvo {

// The one application-wide key hook. It holds the claim stack of started
// wedges and hands each key press to the newest. Installed on the
// application while any wedge is started.
class WedgeKeyRouter : public QObject {
public:
    static WedgeKeyRouter& instance()
    {
        static auto* router = new WedgeKeyRouter;
        return *router;
    }

    void claim(KeyboardWedgeAdapter* adapter)
    {
        if (!m_stack.empty() && m_stack.back() != adapter) {
            // The previous holder stops hearing: whatever it was collecting is
            // not a burst any more.
            m_stack.back()->cancelIdleTimer();
            m_stack.back()->clear();
        }
        std::erase(m_stack, adapter);
        m_stack.push_back(adapter);
        if (!m_installed && QCoreApplication::instance()) {
            QCoreApplication::instance()->installEventFilter(this);
            m_installed = true;
        }
    }

    void release(KeyboardWedgeAdapter* adapter)
    {
        std::erase(m_stack, adapter);
        if (m_stack.empty() && m_installed && QCoreApplication::instance()) {
            QCoreApplication::instance()->removeEventFilter(this);
            m_installed = false;
        }
    }

    [[nodiscard]] KeyboardWedgeAdapter* top() const { return m_stack.empty() ? nullptr : m_stack.back(); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType() || m_stack.empty()) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        // A key the focused widget ignores travels up to its parents as the
        // same event object: it was seen once already. (A widget's QObject
        // parent is its parent widget.)
        if (key == m_lastEvent && m_lastReceiver && receiver == m_lastReceiver->parent()) {
            m_lastReceiver = receiver;
            return false;
        }
        m_lastEvent = key;
        m_lastReceiver = receiver;
        return m_stack.back()->onKey(key);
    }

private:
    std::vector<KeyboardWedgeAdapter*> m_stack;
    bool m_installed = false;
    const QKeyEvent* m_lastEvent = nullptr;
    QPointer<QObject> m_lastReceiver;
};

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
    WedgeKeyRouter::instance().release(this);
}

QCoro::Task<void> KeyboardWedgeAdapter::dispose()
{
    const auto keep = weak_from_this().lock();
    co_await BaseScannerInputAdapter::dispose();
    cancelIdleTimer();
}

bool KeyboardWedgeAdapter::isListening() const { return WedgeKeyRouter::instance().top() == this; }

QCoro::Task<void> KeyboardWedgeAdapter::onStart()
{
    WedgeKeyRouter::instance().claim(this);
    co_return;
}

QCoro::Task<void> KeyboardWedgeAdapter::onStop()
{
    teardown();
    co_return;
}

void KeyboardWedgeAdapter::teardown()
{
    WedgeKeyRouter::instance().release(this);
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

bool KeyboardWedgeAdapter::onKey(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        return false;
    }
    const qint64 now = clock().monotonicMicros();
    if (isTerminator(event)) {
        cancelIdleTimer();
        const bool hadBurst = !m_buffer.isEmpty();
        if (complete()) {
            m_swallowTerminatorUntil = now + kTrailingTerminatorMicros;
            return true;
        }
        if (!hadBurst && m_swallowTerminatorUntil && now <= *m_swallowTerminatorUntil) {
            m_swallowTerminatorUntil.reset();
            return true;
        }
        m_swallowTerminatorUntil.reset();
        return false;
    }
    const QString text = event->text();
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
    if (m_buffer.size() >= kMaxScannedCodeLength) {
        m_overflow = true;
    } else {
        // An Arabic layout types Eastern Arabic digits for the number row;
        // codes are matched in ASCII digits. Letters stay as typed.
        m_buffer.append(foldDigit(text.front()));
    }
    cancelIdleTimer();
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
    clear();
    if (overflow || text.size() < kMinCodeLength || !first || !last) {
        return false;
    }
    const qint64 wholeMillis = (*last - first->monotonicMicros) / 1000;
    const double meanInterval = double(wholeMillis) / double(text.size() - 1);
    if (meanInterval > kMaxMeanIntervalMillis) {
        return false;
    }
    return emitValue(text, *first);
}

} // namespace zarvo
