#include "features/inventory/view/inventory_wedge_listener.h"

#include "core/helpers/async.h"
#include "core/scanner/adapters/holding_keyboard_wedge.h"
#include "core/state/guarded_by.h"

#include <QPointer>

namespace zarvo {

namespace {

class SilentListener;

// The listener that holds the keyboard now.
QPointer<SilentListener>& claimSlot()
{
    static QPointer<SilentListener> current;
    return current;
}

// Claims the scanner layer's key hook over whoever holds it (the till's
// wedge, say) and gives it back when stopped or destroyed; the wedge, its
// child, goes with it.
class SilentListener final : public QObject {
public:
    SilentListener(QObject* context, InventoryWedgeListener::OnCode onCode)
        : QObject(context), m_onCode(std::move(onCode)),
          m_wedge(new HoldingKeyboardWedge([this](const QString& code) { deliver(code); }, this))
    {
        QPointer<SilentListener>& slot = claimSlot();
        if (slot && slot != this) {
            slot->stop();
        }
        slot = this;
        m_wedge->listen();
    }

    void stop()
    {
        if (m_stopped) {
            return;
        }
        m_stopped = true;
        if (claimSlot() == this) {
            claimSlot() = nullptr;
        }
        // Last: what a person typed is handed over, and its control may
        // close the page.
        m_wedge->stop();
    }

private:
    void deliver(const QString& code)
    {
        // Codes are never queued: one that comes while the last is handled goes.
        if (m_stopped || code.isEmpty() || m_busy || !m_onCode) {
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
    HoldingKeyboardWedge* m_wedge;
    bool m_stopped = false;
    bool m_busy = false;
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
