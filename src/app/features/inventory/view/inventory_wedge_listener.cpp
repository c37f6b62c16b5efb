#include "features/inventory/view/inventory_wedge_listener.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/scanner/scanned_text.h"
#include "core/state/guarded_by.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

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

class SilentListener;

// The listener that holds the keyboard now.
QPointer<SilentListener>& claimSlot()
{
    static QPointer<SilentListener> current;
    return current;
}

class SilentListener final : public QObject {
public:
    SilentListener(QObject* context, InventoryWedgeListener::OnCode onCode)
        : QObject(context), m_onCode(std::move(onCode))
    {
        QPointer<SilentListener>& slot = claimSlot();
        if (slot && slot != this) {
            slot->stop();
        }
        slot = this;
        qApp->installEventFilter(this);
    }
    ~SilentListener() override { stop(false); }

    // What a person typed last still reaches the control, unless the
    // listener goes with its page.
    void stop(bool handOverHeld = true)
    {
        if (m_stopped) {
            return;
        }
        if (handOverHeld) {
            handOver();
        } else {
            drop();
        }
        m_stopped = true;
        if (qApp) {
            qApp->removeEventFilter(this);
        }
        if (claimSlot() == this) {
            claimSlot() = nullptr;
        }
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (m_stopped || m_handingOver || event->type() != QEvent::KeyPress || !receiver->isWidgetType()) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        // A key the focused widget ignores travels up to its parents as the
        // same event object: it was seen once already.
        if (key == m_lastEvent && m_lastReceiver && receiver == m_lastReceiver->parent()) {
            m_lastReceiver = receiver;
            return false;
        }
        m_lastEvent = key;
        m_lastReceiver = receiver;

        const qint64 now = clock().monotonicMicros();
        const bool joins = m_lastKeyMicros && now - *m_lastKeyMicros <= qint64(InventoryWedgeListener::kKeyGap.count()) * 1000;
        if (isEnter(key)) {
            if (!m_held.empty() && joins) {
                QString code;
                // An Arabic layout types Eastern Arabic digits for the
                // number row; codes are matched in ASCII digits.
                for (const HeldKey& held : m_held) {
                    code += foldDigit(held.text.front());
                }
                drop();
                deliver(code.trimmed());
                return true;
            }
            handOver();
            return false;
        }
        if (!isCodeKey(key)) {
            handOver();
            return false;
        }
        if (!m_held.empty() && !joins) {
            handOver();
        }
        m_held.push_back({key->key(), key->modifiers(), key->text()});
        m_target = static_cast<QWidget*>(receiver);
        m_lastKeyMicros = now;
        if (m_quiet) {
            m_quiet->cancel();
        }
        // Just past the gap: a key exactly 120 ms later still joins.
        m_quiet = clock().schedule(InventoryWedgeListener::kKeyGap + std::chrono::milliseconds(1), false, this,
                                   [this] {
                                       m_quiet.reset();
                                       handOver();
                                   });
        return true;
    }

private:
    struct HeldKey {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };

    void drop()
    {
        m_held.clear();
        m_lastKeyMicros.reset();
        if (m_quiet) {
            m_quiet->cancel();
            m_quiet.reset();
        }
    }

    // The held keys were typed, not scanned: the focused control gets them.
    void handOver()
    {
        std::vector<HeldKey> held = std::move(m_held);
        const QPointer<QWidget> fallback = m_target;
        drop();
        if (held.empty()) {
            return;
        }
        QPointer<QWidget> to = QApplication::focusWidget() ? QApplication::focusWidget() : fallback.data();
        m_handingOver = true;
        for (const HeldKey& key : held) {
            if (!to) {
                break;
            }
            QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
            QCoreApplication::sendEvent(to, &press);
            if (!to) {
                break;
            }
            QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
            QCoreApplication::sendEvent(to, &release);
        }
        m_handingOver = false;
    }

    void deliver(const QString& code)
    {
        // Codes are never queued: one that comes while the last is handled goes.
        if (code.isEmpty() || m_busy || !m_onCode) {
            return;
        }
        m_busy = true;
        fireAndForget(handle(code));
    }

    QCoro::Task<void> handle(QString code)
    {
        try {
            co_await guardedBy(this, m_onCode(std::move(code)));
        } catch (const std::exception&) {
            m_busy = false;
            throw;
        }
        m_busy = false;
    }

    InventoryWedgeListener::OnCode m_onCode;
    bool m_stopped = false;
    bool m_busy = false;
    bool m_handingOver = false;
    std::vector<HeldKey> m_held;
    QPointer<QWidget> m_target;
    std::optional<qint64> m_lastKeyMicros;
    std::shared_ptr<TimerHandle> m_quiet;
    const QKeyEvent* m_lastEvent = nullptr;
    QPointer<QObject> m_lastReceiver;
};

} // namespace

std::function<void()> InventoryWedgeListener::listenSilently(QObject* context, OnCode onCode)
{
    const QPointer<SilentListener> listener = new SilentListener(context, std::move(onCode));
    return [listener] {
        if (listener) {
            listener->stop();
            listener->deleteLater();
        }
    };
}

bool InventoryWedgeListener::isListening() { return claimSlot() != nullptr; }

} // namespace zarvo
