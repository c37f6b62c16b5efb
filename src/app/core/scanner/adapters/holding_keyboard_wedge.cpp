#include "core/scanner/adapters/holding_keyboard_wedge.h"

#include "core/helpers/clock.h"
#include "core/scanner/scanned_text.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace zarvo {

namespace {

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// A key a scanner types as part of a code: one printable character, with no
// command modifier.
bool isCodeKey(const QKeyEvent* event)
{
    const QString text = event->text();
    if (event->isAutoRepeat() || text.size() != 1) {
        return false;
    }
    const char16_t u = text.front().unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
        return false;
    }
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

HoldingKeyboardWedge::HoldingKeyboardWedge(OnCode onCode, QObject* parent) : QObject(parent), m_onCode(std::move(onCode)) {}

HoldingKeyboardWedge::~HoldingKeyboardWedge()
{
    drop();
    WedgeKeyHook::release(this);
}

void HoldingKeyboardWedge::listen() { WedgeKeyHook::claim(this); }

void HoldingKeyboardWedge::stop()
{
    // Released first: the control the keys go to may close this wedge's screen.
    WedgeKeyHook::release(this);
    handOver();
}

bool HoldingKeyboardWedge::isListening() const { return WedgeKeyHook::holder() == this; }

void HoldingKeyboardWedge::onClaimTaken() { handOver(); }

bool HoldingKeyboardWedge::onWedgeKey(QObject* receiver, QKeyEvent* event)
{
    const qint64 now = clock().monotonicMicros();
    const bool joins = m_lastKeyMicros && now - *m_lastKeyMicros <= qint64(kKeyGap.count()) * 1000;
    if (isEnter(event)) {
        if (joins) {
            QString code;
            for (const HeldKey& held : m_held) {
                // An Arabic layout types Eastern Arabic digits for the
                // number row; codes are matched in ASCII digits.
                code += foldDigit(held.text.front());
            }
            code = code.trimmed();
            if (code.size() >= kMinCodeLength) {
                drop();
                if (m_onCode) {
                    m_onCode(code);
                }
                return true;
            }
        }
        handOver();
        return false;
    }
    if (!isCodeKey(event)) {
        handOver();
        return false;
    }
    if (!m_held.empty() && !joins) {
        handOver();
    }
    m_held.push_back({event->key(), event->modifiers(), event->text()});
    m_target = receiver;
    m_lastKeyMicros = now;
    if (m_quiet) {
        m_quiet->cancel();
    }
    // Just past the gap: a key exactly kKeyGap later still joins.
    m_quiet = clock().schedule(kKeyGap + std::chrono::milliseconds(1), false, this, [this] {
        m_quiet.reset();
        handOver();
    });
    return true;
}

void HoldingKeyboardWedge::drop()
{
    m_held.clear();
    m_lastKeyMicros.reset();
    if (m_quiet) {
        m_quiet->cancel();
        m_quiet.reset();
    }
}

// The held keys were typed, not scanned: the focused control gets them.
void HoldingKeyboardWedge::handOver()
{
    const std::vector<HeldKey> held = std::move(m_held);
    const QPointer<QObject> fallback = m_target;
    drop();
    if (held.empty()) {
        return;
    }
    // The control that has the focus now, which for a window of widgets is
    // its focused widget.
    QObject* to = QGuiApplication::focusObject() ? QGuiApplication::focusObject() : fallback.data();
    if (to) {
        WedgeKeyHook::replay(to, held);
    }
}

} // namespace zarvo
